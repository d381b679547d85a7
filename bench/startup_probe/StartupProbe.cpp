// The start-up probe of the benchmarks, loaded into an unchanged program with
// LD_PRELOAD (bench/run.sh): the portal and the bare window are timed alike.
// It does nothing unless the environment variable KORIV_BENCH_PROBE is set
// when the process starts; its value is the moment the process was spawned,
// in nanoseconds since the epoch. Once the first window's first frame is on
// screen, the probe writes one line to stdout — the time since the spawn, and
// the resident and proportional set sizes — and quits the application.
//
// It hooks the program from outside only: a start-up routine that Qt calls
// as the application is made installs an event filter on it, which takes
// the first widget paint as the window's first frame. The paint and the
// flush to the window system happen within one event: a zero timer started
// from it fires after both.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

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

class FirstFrameProbe : public QObject
{
public:
    explicit FirstFrameProbe(qint64 spawnedNs)
        : QObject(QCoreApplication::instance())
        , m_spawnedNs(spawnedNs)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                report(m_spawnedNs);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    const qint64 m_spawnedNs;
};

void startProbe()
{
    if (qEnvironmentVariableIsSet(variable))
        new FirstFrameProbe(qEnvironmentVariable(variable).toLongLong());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
