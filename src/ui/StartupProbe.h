#pragma once

class QWidget;

namespace koriv {

// Start-up instrumentation for the benchmarks, compiled only into builds made
// with KORIV_BENCH and off unless the environment variable KORIV_BENCH_PROBE
// is set when the process starts (read once). Its value is the moment the
// process was spawned, in nanoseconds since the epoch. Once the window's first
// frame is on screen, the probe writes one line to stdout — the time since the
// spawn, and the resident and proportional set sizes — and quits the
// application.
bool startupProbeEnabled();

// Watches `window`'s first frame; call before showing it, only when enabled.
void probeFirstFrame(QWidget *window);

} // namespace koriv
