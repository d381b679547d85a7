// The claim on Linux: a local socket at the key's path, which later starts
// connect to and ask the first to come forward.

#include "SingleInstance.h"

#include "UiLog.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QWidget>

namespace koriv {

namespace {

constexpr int answerTimeoutMs = 2000;
const QByteArray showRequest = QByteArrayLiteral("show\n");
const QByteArray shownAnswer = QByteArrayLiteral("ok\n");

// Whether a portal listens at `key`; if so it was asked to come forward.
bool askRunning(const QString &key)
{
    QLocalSocket socket;
    socket.connectToServer(key);
    if (!socket.waitForConnected(answerTimeoutMs))
        return false;
    socket.write(showRequest);
    socket.waitForBytesWritten(answerTimeoutMs);
    // Its answer tells that it took the request; one that never answers
    // still holds the display.
    if (!socket.waitForReadyRead(answerTimeoutMs))
        qCWarning(lcInstance, "the portal already running on this display did not answer");
    return true;
}

} // namespace

class SingleInstance::Claim : public QObject
{
public:
    QLocalServer server;
    QPointer<QWidget> window;

    void answer(QLocalSocket *socket)
    {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == showRequest && window)
                bringToFront(window);
            socket->write(shownAnswer);
            socket->disconnectFromServer();
        });
    }
};

SingleInstance::SingleInstance(const QString &key)
{
    if (key.isEmpty()) {
        m_claim = std::make_unique<Claim>();
        return;
    }
    // Two starts at once: one claims while the other waits, then finds it.
    QLockFile lock(key + QLatin1String(".lock"));
    if (!lock.tryLock(answerTimeoutMs))
        qCWarning(lcInstance, "could not lock %s", qPrintable(lock.fileName()));
    if (askRunning(key))
        return;
    auto claim = std::make_unique<Claim>();
    claim->server.setSocketOptions(QLocalServer::UserAccessOption);
    // Nothing answered: a socket left there is a crashed portal's.
    QLocalServer::removeServer(key);
    if (!claim->server.listen(key))
        qCWarning(lcInstance, "cannot listen at %s: %s", qPrintable(key), qPrintable(claim->server.errorString()));
    QObject::connect(&claim->server, &QLocalServer::newConnection, claim.get(), [c = claim.get()] {
        while (QLocalSocket *socket = c->server.nextPendingConnection())
            c->answer(socket);
    });
    m_claim = std::move(claim);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::isFirst() const
{
    return m_claim != nullptr;
}

void SingleInstance::serve(QWidget *window)
{
    if (m_claim)
        m_claim->window = window;
}

} // namespace koriv
