#include "StartupProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace koriv {

namespace {

constexpr char variable[] = "KORIV_BENCH_PROBE";

qint64 nowNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

// A field of /proc/self/smaps_rollup in kB, or -1 where there is none.
qint64 rollupKb(const QByteArray &rollup, const char *field)
{
    const qsizetype at = rollup.indexOf(QByteArray("\n") + field + ':');
    if (at < 0)
        return -1;
    const qsizetype start = at + qstrlen(field) + 2;
    return rollup.mid(start, rollup.indexOf('\n', start) - start).replace("kB", "").trimmed().toLongLong();
}

void report(qint64 spawnedNs)
{
    QFile file(QStringLiteral("/proc/self/smaps_rollup"));
    const QByteArray rollup = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    std::printf("koriv-probe startup_ms=%.2f rss_kb=%lld pss_kb=%lld\n", (nowNs() - spawnedNs) / 1e6,
                rollupKb(rollup, "Rss"), rollupKb(rollup, "Pss"));
    std::fflush(stdout);
}

// Reports after the first paint in the window. Opaque pages hide the window
// itself from painting, so any widget's paint counts. Painting and the flush
// to the screen happen within one event: a zero timer posted from it runs
// after both.
class FirstFrame : public QObject
{
public:
    FirstFrame(QWidget *window, qint64 spawnedNs)
        : QObject(window)
        , m_window(window)
        , m_spawned(spawnedNs)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                report(m_spawned);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    QWidget *m_window;
    qint64 m_spawned;
};

} // namespace

bool startupProbeEnabled()
{
    static const bool enabled = qEnvironmentVariableIsSet(variable);
    return enabled;
}

void probeFirstFrame(QWidget *window)
{
    new FirstFrame(window, qEnvironmentVariable(variable).toLongLong());
}

} // namespace koriv
