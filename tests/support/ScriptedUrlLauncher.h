#pragma once

#include "launcher/LaunchOptions.h"
#include "launcher/UrlLauncher.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPromise>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace koriv {

// A URL launcher for tests: answers each operation as scripted per address,
// records every call, and never touches the system. Answers always come from
// the event loop (after `delay` ms), never inside the call.
class ScriptedUrlLauncher : public QObject, public UrlLauncher
{
    Q_OBJECT

public:
    enum class Outcome { True, False, Error };

    struct Call
    {
        enum Op { CanLaunch, Launch } op;
        QString address;
        std::optional<LaunchOptions> options; // set for Launch only

        friend bool operator==(const Call &, const Call &) = default;
    };

    explicit ScriptedUrlLauncher(QObject *parent = nullptr);

    // How `op` answers for `address`; an Error carries `errorText` in its LauncherError.
    void script(Call::Op op, const QString &address, Outcome outcome, const QString &errorText = {});
    // How `op` answers for addresses with no script of their own (True unless set).
    void setDefault(Call::Op op, Outcome outcome, const QString &errorText = {});
    void setDelay(int ms) { m_delayMs = ms; }
    // Asked for each call's delay in ms, in place of the fixed one (e.g. random delays).
    void setDelays(std::function<int()> nextDelay) { m_nextDelay = std::move(nextDelay); }
    // While set, calls are recorded but their futures stay unfinished.
    void setNeverAnswer(bool never) { m_neverAnswer = never; }
    // Calls for `address` wait, recorded, until releaseHeld() lets them answer
    // as scripted: a slow answer whose order does not depend on timers.
    void hold(const QString &address) { m_held.insert(address); }
    void releaseHeld();

    QList<Call> calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

    QFuture<bool> canLaunch(const QString &address) override;
    QFuture<bool> launch(const QString &address, const LaunchOptions &options) override;

signals:
    void called();

private:
    struct Answer
    {
        Outcome outcome = Outcome::True;
        QString errorText;
    };

    QFuture<bool> answer(Call call);
    void settle(const std::shared_ptr<QPromise<bool>> &promise, const Answer &scripted, int delayMs);

    QHash<QString, Answer> m_scripts[2];
    Answer m_defaults[2];
    int m_delayMs = 0;
    std::function<int()> m_nextDelay;
    bool m_neverAnswer = false;
    QList<Call> m_calls;
    std::vector<std::shared_ptr<QPromise<bool>>> m_unanswered; // kept so they stay pending
    QSet<QString> m_held;
    std::vector<std::pair<std::shared_ptr<QPromise<bool>>, Answer>> m_waiting;
};

} // namespace koriv
