#pragma once

#include "FrameCheck.h"

#include <xcb/xcb.h>

#include <string>
#include <sys/types.h>

// One start-up, measured from outside the program.
struct LaunchTiming
{
    bool ok = false;
    std::string error;
    double firstPixelsMs = 0;  // from just before exec to the final frame's damage
    double mappedMs = 0;       // from just before exec to the window's mapping
    double cpuMs = 0;          // CPU time of the program's threads by then
    double serverCpuMs = 0;    // CPU time the X server spent meanwhile (0 when not watched)
    int framesSeen = 0;        // damaged frames read back, the final one included
};

// Starts programs on the X display of $DISPLAY and times each one from exec to
// the moment its top-level window first shows its final pixels. Watches the
// root window for new top-level windows (the display must run no window
// manager), follows their drawing through the DAMAGE extension and reads each
// damaged frame back to judge it.
class LaunchWatch
{
public:
    // `serverPid`: the X server's process, whose CPU time is reported, or 0.
    explicit LaunchWatch(pid_t serverPid);
    ~LaunchWatch();
    LaunchWatch(const LaunchWatch &) = delete;
    LaunchWatch &operator=(const LaunchWatch &) = delete;

    // Empty when the display and its DAMAGE extension are usable.
    const std::string &failure() const { return m_failure; }

    // Runs `program` without arguments, its output discarded, waits for its
    // final frame (at most `timeoutMs`), then kills it.
    LaunchTiming time(const std::string &program, Readiness readiness, int timeoutMs);

private:
    struct Run;

    void handle(xcb_generic_event_t *event, Run &run);
    bool checkFrame(Run &run, double atMs);
    void drainAfter(pid_t child);

    xcb_connection_t *m_conn = nullptr;
    xcb_window_t m_root = 0;
    std::uint8_t m_damageEvent = 0;
    pid_t m_serverPid = 0;
    std::string m_failure;
};
