/*
 * Answers URL launcher calls from a script instead of the system. Both operations go through
 * answer(), which picks the scripted outcome, records the call, and then keeps the promise
 * unanswered, holds it for releaseHeld(), or passes it to settle(). A timer there finishes the
 * future, so a caller gets it back unfinished.
 */
#include "ScriptedUrlLauncher.h"

#include "launcher/LauncherError.h"

#include <QTimer>

namespace koriv {

ScriptedUrlLauncher::ScriptedUrlLauncher(QObject *parent)
    : QObject(parent)
{
}

void ScriptedUrlLauncher::script(Call::Op op, const QString &address, Outcome outcome,
                                 const QString &errorText)
{
    m_scripts[op].insert(address, {outcome, errorText});
}

void ScriptedUrlLauncher::setDefault(Call::Op op, Outcome outcome, const QString &errorText)
{
    m_defaults[op] = {outcome, errorText};
}

QFuture<bool> ScriptedUrlLauncher::canLaunch(const QString &address)
{
    return answer({Call::CanLaunch, address, std::nullopt});
}

QFuture<bool> ScriptedUrlLauncher::launch(const QString &address, const LaunchOptions &options)
{
    return answer({Call::Launch, address, options});
}

QFuture<bool> ScriptedUrlLauncher::answer(Call call)
{
    // Chosen at the time of the call, so later script changes do not affect it, and read before
    // the call is moved into the record.
    const Answer scripted = m_scripts[call.op].value(call.address, m_defaults[call.op]);
    m_calls.append(std::move(call));
    emit called();

    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QFuture<bool> future = promise->future();
    if (m_neverAnswer) {
        // Destroying an unfinished QPromise cancels its future, so the promise is kept alive here.
        m_unanswered.push_back(std::move(promise));
        return future;
    }
    if (m_held.contains(m_calls.constLast().address)) {
        m_waiting.emplace_back(std::move(promise), scripted);
        return future;
    }
    settle(promise, scripted, m_nextDelay ? m_nextDelay() : m_delayMs);
    return future;
}

void ScriptedUrlLauncher::releaseHeld()
{
    m_held.clear();
    // The waiting list is emptied before its promises are settled, so each is answered once.
    for (const auto &[promise, scripted] : std::exchange(m_waiting, {}))
        settle(promise, scripted, 0);
}

void ScriptedUrlLauncher::settle(const std::shared_ptr<QPromise<bool>> &promise,
                                 const Answer &scripted, int delayMs)
{
    // With this object as context, the timer is dropped if the launcher is destroyed first.
    QTimer::singleShot(delayMs, this, [promise, scripted] {
        if (scripted.outcome == Outcome::Error) {
            const QString text = scripted.errorText.isEmpty() ? QStringLiteral("scripted launcher error")
                                                              : scripted.errorText;
            promise->setException(std::make_exception_ptr(LauncherError(text)));
        } else {
            promise->addResult(scripted.outcome == Outcome::True);
        }
        promise->finish();
    });
}

} // namespace koriv
