/*
 * Measures the time from the process's spawn to its first frame and the memory used by then,
 * prints both and quits. The spawn time is read from the environment when the probe is set up and
 * travels in the callback that runs after the frame.
 */
#include "StartupProbe.h"

#include "FirstFrame.h"

#include <QCoreApplication>
#include <QFile>

#include <chrono>
#include <cstdio>

namespace koriv {

namespace {

constexpr char variable[] = "KORIV_BENCH_PROBE";

qint64 nowNs()
{
    using namespace std::chrono;
    // The system clock, not a steady one: the spawn time is taken outside this process, as time
    // since the epoch.
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

// A field of /proc/self/smaps_rollup in kB, or -1 where there is none.
qint64 rollupKb(const QByteArray &rollup, const char *field)
{
    // The newline ties the name to the start of a line, so "Pss" does not match inside "SwapPss";
    // the 2 added below skips that newline and the colon.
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

} // namespace

bool startupProbeEnabled()
{
    static const bool enabled = qEnvironmentVariableIsSet(variable);
    return enabled;
}

void probeFirstFrame(QWidget *window)
{
    const qint64 spawnedNs = qEnvironmentVariable(variable).toLongLong();
    afterFirstFrame(window, [spawnedNs] {
        report(spawnedNs);
        QCoreApplication::quit();
    });
}

} // namespace koriv
