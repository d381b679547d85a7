// The claim on Windows: a named object of the user's session
// (win32/SessionInstance), whose holder later starts ask to come forward.

#include "SingleInstance.h"

#include "UiLog.h"
#include "win32/SessionInstance.h"

#include <QWidget>

#include <optional>

namespace koriv {

namespace {

constexpr unsigned answerTimeoutMs = 5000;

} // namespace

class SingleInstance::Claim
{
public:
    std::optional<win32::SessionInstance> session;
};

SingleInstance::SingleInstance(const QString &key)
{
    auto claim = std::make_unique<Claim>();
    if (!key.isEmpty()) {
        claim->session.emplace(key.toStdWString());
        if (!claim->session->isFirst()) {
            if (!claim->session->askFirstToShow(answerTimeoutMs))
                qCWarning(lcInstance, "the portal already running in this session did not answer");
            return;
        }
    }
    m_claim = std::move(claim);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::isFirst() const
{
    return m_claim != nullptr;
}

void SingleInstance::serve(QWidget *window)
{
    if (m_claim && m_claim->session && !m_claim->session->serve(reinterpret_cast<void *>(window->winId())))
        qCWarning(lcInstance, "later starts cannot reach this portal");
}

} // namespace koriv
