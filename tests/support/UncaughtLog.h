#pragma once

#include <QStringList>
#include <QtGlobal>

namespace koriv {

// Records the errors reported as uncaught (category "koriv.uncaught") while it
// exists. Other messages go on to the handler installed before it; recorded
// ones too unless `quiet` (a soak reports hundreds).
class UncaughtLog
{
public:
    explicit UncaughtLog(bool quiet = false);
    ~UncaughtLog();
    UncaughtLog(const UncaughtLog &) = delete;
    UncaughtLog &operator=(const UncaughtLog &) = delete;

    const QStringList &messages() const { return m_messages; }
    void clear() { m_messages.clear(); }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QStringList m_messages;
    bool m_quiet;
    QtMessageHandler m_previous;
};

} // namespace koriv
