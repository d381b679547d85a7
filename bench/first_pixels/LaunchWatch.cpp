/*
 * Times a program's start from outside: the constructor subscribes to the X server's window and
 * damage events, then `time` forks and execs the program and feeds those events to `handle`.
 * Windows created under the root are tracked in a `Run`, and once one is mapped, damage to it
 * makes `checkFrame` read its pixels back and ask `frameIsReady` for a verdict. The run ends on an
 * accepted frame, an error, the child's exit or the deadline. `drainAfter` then clears the child
 * and its events, so that the same connection can serve the next run.
 */
#include "LaunchWatch.h"

#include <xcb/damage.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <unordered_map>

namespace {

double monotonicMs(const timespec &t)
{
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return monotonicMs(t);
}

// CPU time of every live thread of `pid`, from the scheduler's own count.
double cpuMs(pid_t pid)
{
    // A server pid of 0 or less means its CPU time is not measured.
    if (pid <= 0)
        return 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::unique_ptr<DIR, int (*)(DIR *)> dir(opendir(tasks.c_str()), closedir);
    if (!dir)
        return 0;
    double total = 0;
    while (const dirent *entry = readdir(dir.get())) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream stat(tasks + '/' + entry->d_name + "/schedstat");
        // The first number in schedstat is the thread's time on the CPU in nanoseconds.
        double ns = 0;
        if (stat >> ns)
            total += ns / 1e6;
    }
    return total;
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// xcb replies are malloc'ed and owned by the caller. Calls that drop the result still wait for the
// server's answer, which is how this code makes a round trip.
template <typename T>
Reply<T> reply(T *raw)
{
    return Reply<T>(raw, &std::free);
}

} // namespace

struct LaunchWatch::Run
{
    Readiness readiness;
    double execMs = 0;
    LaunchTiming timing;
    std::unordered_map<xcb_window_t, xcb_damage_damage_t> windows;  // created since exec
    // The first tracked window to be mapped; later ones are ignored, so frames are judged on this
    // window alone.
    xcb_window_t mapped = 0;
    bool damagedBeforeMap = false;
    bool done = false;
};

LaunchWatch::LaunchWatch(pid_t serverPid)
    : m_serverPid(serverPid)
{
    int screenIndex = 0;
    m_conn = xcb_connect(nullptr, &screenIndex);
    if (xcb_connection_has_error(m_conn)) {
        m_failure = "cannot open the display";
        return;
    }
    // Keeps the launched program from inheriting this connection across exec.
    fcntl(xcb_get_file_descriptor(m_conn), F_SETFD, FD_CLOEXEC);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_conn));
    for (int i = 0; i < screenIndex; ++i)
        xcb_screen_next(&screens);
    m_root = screens.data->root;

    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_conn, &xcb_damage_id);
    if (!damage || !damage->present) {
        m_failure = "the display has no DAMAGE extension";
        return;
    }
    // The server assigns extension event codes at run time, so the code is an offset from the base
    // it reports.
    m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    reply(xcb_damage_query_version_reply(m_conn, xcb_damage_query_version(m_conn, 1, 1), nullptr));

    // Reports creation and mapping of the root's direct children, the top-level windows.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_conn, m_root, XCB_CW_EVENT_MASK, &mask);
    // The pointer out of the way, so that no hover feedback changes the frames.
    xcb_warp_pointer(m_conn, XCB_NONE, m_root, 0, 0, 0, 0, 0, 0);
    // A round trip: the event mask is in force before any program is started.
    reply(xcb_get_input_focus_reply(m_conn, xcb_get_input_focus(m_conn), nullptr));
}

LaunchWatch::~LaunchWatch()
{
    if (m_conn)
        xcb_disconnect(m_conn);
}

LaunchTiming LaunchWatch::time(const std::string &program, Readiness readiness, int timeoutMs)
{
    Run run;
    run.readiness = readiness;
    int started[2];
    if (pipe2(started, O_CLOEXEC) != 0)
        return {false, "pipe failed"};
    const double serverBefore = cpuMs(m_serverPid);

    const pid_t child = fork();
    if (child == 0) {
        close(started[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // Timed as it ships, from outside: no probe (a baseline build may
        // carry one in the portal itself).
        unsetenv("KORIV_BENCH_PROBE");
        char *const argv[] = {const_cast<char *>(program.c_str()), nullptr};
        // Read in the child just before exec, so the fork is not counted; the monotonic clock is
        // the same in both processes.
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        (void)!write(started[1], &t, sizeof t);
        execv(argv[0], argv);
        _exit(127);
    }
    // With the parent's write end closed, the read below returns 0 instead of blocking if the
    // child dies before writing.
    close(started[1]);
    timespec execAt{};
    const bool forked = child > 0 && read(started[0], &execAt, sizeof execAt) == sizeof execAt;
    close(started[0]);
    if (!forked)
        return {false, "cannot start " + program};
    run.execMs = monotonicMs(execAt);

    const double deadline = run.execMs + timeoutMs;
    pollfd fd{xcb_get_file_descriptor(m_conn), POLLIN, 0};
    while (!run.done) {
        // Empty xcb's own queue before polling: events it has already read from the socket would
        // not wake `poll`.
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_conn)) {
            handle(event, run);
            std::free(event);
            if (run.done)
                break;
        }
        if (run.done)
            break;
        if (xcb_connection_has_error(m_conn)) {
            run.timing.error = "lost the display";
            break;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            run.timing.error = program + " ended before its final frame";
            // The child is already reaped here, so 0 is passed to clear the events without killing
            // or waiting again.
            drainAfter(0);
            return run.timing;
        }
        const double left = deadline - nowMs();
        if (left <= 0) {
            const std::string last = run.timing.error.empty() ? "no frame" : "last frame: " + run.timing.error;
            run.timing.error = "no final frame within " + std::to_string(timeoutMs) + " ms (" + last + ")";
            break;
        }
        xcb_flush(m_conn);
        // Wakes at least every 50 ms to notice a child that exited without an event. The added 1
        // rounds up: 12.7 ms left waits 13, and 0.4 ms waits 1 rather than spinning on 0.
        poll(&fd, 1, std::min(int(left) + 1, 50));
    }
    if (run.done) {
        // Read before `drainAfter` kills the child, whose /proc entry goes with it.
        run.timing.cpuMs = cpuMs(child);
        if (m_serverPid > 0)
            run.timing.serverCpuMs = cpuMs(m_serverPid) - serverBefore;
    }
    drainAfter(child);
    return run.timing;
}

void LaunchWatch::handle(xcb_generic_event_t *event, Run &run)
{
    // Taken before any request to the server, so reading the pixels back does not add to the
    // measured time.
    const double at = nowMs();
    // The top bit only marks events sent by another client.
    const std::uint8_t type = event->response_type & 0x7F;
    if (type == XCB_CREATE_NOTIFY) {
        const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
        if (created->parent != m_root)
            return;
        const xcb_damage_damage_t damage = xcb_generate_id(m_conn);
        // This level reports once when the damage goes from empty to non-empty, then stays silent
        // until it is subtracted.
        xcb_damage_create(m_conn, damage, created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        run.windows[created->window] = damage;
        xcb_flush(m_conn);
    } else if (type == XCB_MAP_NOTIFY) {
        const auto *mapped = reinterpret_cast<xcb_map_notify_event_t *>(event);
        if (run.mapped || mapped->event != m_root || !run.windows.count(mapped->window))
            return;
        run.mapped = mapped->window;
        run.timing.mappedMs = at - run.execMs;
        // A frame drawn before the map notice reached us is on screen now.
        if (run.damagedBeforeMap)
            checkFrame(run, at);
    } else if (type == m_damageEvent) {
        const auto *damaged = reinterpret_cast<xcb_damage_notify_event_t *>(event);
        const auto window = run.windows.find(damaged->drawable);
        if (window == run.windows.end())
            return;
        // Re-arms the report before the pixels are read, so anything drawn after this point raises
        // a new event and gets its own check.
        xcb_damage_subtract(m_conn, window->second, XCB_NONE, XCB_NONE);
        if (damaged->drawable != run.mapped) {
            run.damagedBeforeMap = true;
            return;
        }
        checkFrame(run, at);
    }
}

bool LaunchWatch::checkFrame(Run &run, double atMs)
{
    auto geometry = reply(xcb_get_geometry_reply(m_conn, xcb_get_geometry(m_conn, run.mapped), nullptr));
    // No reply means the request failed, for instance because the window is already gone; the run
    // goes on.
    if (!geometry)
        return false;
    auto image = reply(xcb_get_image_reply(
        m_conn,
        xcb_get_image(m_conn, XCB_IMAGE_FORMAT_Z_PIXMAP, run.mapped, 0, 0, geometry->width, geometry->height,
                      ~0u),
        nullptr));
    if (!image)
        return false;
    ++run.timing.framesSeen;
    Frame frame;
    frame.width = geometry->width;
    frame.height = geometry->height;
    frame.stride = geometry->width;
    frame.pixels = reinterpret_cast<const std::uint32_t *>(xcb_get_image_data(image.get()));
    // Four bytes a pixel are needed: an 860 x 710 window takes 2,441,600. Less ends the run with
    // `ok` still false, as later frames would be no different.
    if (xcb_get_image_data_length(image.get()) < frame.width * frame.height * 4) {
        run.timing.error = "frames other than 32 bits a pixel are not supported";
        run.done = true;
        return false;
    }
    std::string why;
    if (!frameIsReady(run.readiness, frame, &why)) {
        run.timing.error = why;  // replaced if a later frame is ready
        return false;
    }
    run.timing.ok = true;
    run.timing.error.clear();
    run.timing.firstPixelsMs = atMs - run.execMs;
    run.done = true;
    return true;
}

// Kills and reaps `child` unless it is 0, then discards the events left over from the run.
void LaunchWatch::drainAfter(pid_t child)
{
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    // The server closes the program's windows once it sees the connection
    // gone; a round trip then leaves no event of this run for the next one.
    reply(xcb_get_input_focus_reply(m_conn, xcb_get_input_focus(m_conn), nullptr));
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_conn))
        std::free(event);
}
