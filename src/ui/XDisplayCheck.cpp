#include "XDisplayCheck.h"

#include <QByteArray>
#include <QThread>

#include <xcb/xcb.h>

namespace koriv {

namespace {

// QT_QPA_PLATFORM may name one platform, with options after a colon, or a
// list to try in turn; only a lone "xcb" or none at all means X11 for sure.
bool qtWillUseX11()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return platform == "xcb" || platform.startsWith("xcb:");
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// A server resetting after its last client left refuses connections for a
// moment: a few tries, 50 ms apart, ride that out.
constexpr int attempts = 4;

} // namespace

XDisplayCheck::XDisplayCheck()
{
    if (!qtWillUseX11())
        return;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        m_connection = xcb_connect(nullptr, nullptr);  // reads DISPLAY
        if (xcb_connection_has_error(m_connection) == 0 || attempt == attempts)
            return;
        xcb_disconnect(m_connection);
        QThread::msleep(50);
    }
}

XDisplayCheck::~XDisplayCheck()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

QString XDisplayCheck::failureMessage() const
{
    if (!m_connection || xcb_connection_has_error(m_connection) == 0)
        return {};
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty()) {
        return QStringLiteral("Vivevoz KORIV : aucun affichage n'a pu être ouvert, la variable DISPLAY "
                              "n'est pas définie. Définissez DISPLAY avec un affichage X actif, "
                              "par exemple DISPLAY=:0.");
    }
    return QStringLiteral("Vivevoz KORIV : impossible d'ouvrir l'affichage « %1 ». Définissez DISPLAY "
                          "avec un affichage X actif, par exemple DISPLAY=:0.")
            .arg(display);
}

} // namespace koriv
