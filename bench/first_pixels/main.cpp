// Start-up as the user sees it: from exec to the first frame on screen that
// shows the window's final pixels, measured from outside the program through
// the X server, for several programs in turn.
//
//   bench_first_pixels [--rounds N] [--server-pid PID] [--pause-ms MS]
//                      LABEL:READINESS:PROGRAM...
//
// READINESS is "painted" (anything drawn) or "logos" (the portal's home grid
// with every logo). The first program is the reference, the floor. Each round
// runs every program once, starting one further along the list each round so
// that no program always follows the same one. Writes one "name value" line per
// figure and run on stdout:
//   first_pixels_ms.LABEL, first_pixels_cpu_ms.LABEL, first_pixels_server_cpu_ms.LABEL
//   first_pixels_frames.LABEL (frames read back, the final one included: 1 when
//     the first frame drawn was already the final one)
//   first_pixels_pair_ratio.LABEL (each program against the reference, same round)
// and a summary of medians and ratios on stderr. Exits 1 when a run fails.

#include "LaunchWatch.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

struct Program
{
    std::string label;
    Readiness readiness;
    std::string path;
};

struct Options
{
    int rounds = 7;
    pid_t serverPid = 0;
    int pauseMs = 200;
    std::vector<Program> programs;
};

bool parseProgram(const std::string &arg, Program *program)
{
    const auto first = arg.find(':');
    const auto second = first == std::string::npos ? first : arg.find(':', first + 1);
    if (second == std::string::npos)
        return false;
    program->label = arg.substr(0, first);
    program->path = arg.substr(second + 1);
    return !program->label.empty() && !program->path.empty()
           && parseReadiness(arg.substr(first + 1, second - first - 1), &program->readiness);
}

bool parseOptions(int argc, char **argv, Options *options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--rounds" && hasValue)
            options->rounds = std::atoi(argv[++i]);
        else if (arg == "--server-pid" && hasValue)
            options->serverPid = std::atoi(argv[++i]);
        else if (arg == "--pause-ms" && hasValue)
            options->pauseMs = std::atoi(argv[++i]);
        else {
            Program program;
            if (!parseProgram(arg, &program))
                return false;
            options->programs.push_back(program);
        }
    }
    return options->rounds > 0 && options->programs.size() >= 2;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void emit(const std::string &name, double value)
{
    std::printf("%s %.3f\n", name.c_str(), value);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    if (!parseOptions(argc, argv, &options)) {
        std::fprintf(stderr, "usage: %s [--rounds N] [--server-pid PID] [--pause-ms MS] "
                             "LABEL:painted|logos:PROGRAM... (two programs or more, the floor first)\n",
                     argv[0]);
        return 2;
    }
    LaunchWatch watch(options.serverPid);
    if (!watch.failure().empty()) {
        std::fprintf(stderr, "%s\n", watch.failure().c_str());
        return 1;
    }

    const std::size_t count = options.programs.size();
    std::map<std::string, std::vector<double>> wall, cpu, pairRatio;
    for (int round = 0; round < options.rounds; ++round) {
        std::vector<double> ms(count);
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t i = (k + std::size_t(round)) % count;
            const Program &program = options.programs[i];
            usleep(useconds_t(options.pauseMs) * 1000);
            const LaunchTiming t = watch.time(program.path, program.readiness, 30000);
            if (!t.ok) {
                std::fprintf(stderr, "%s: %s\n", program.label.c_str(), t.error.c_str());
                return 1;
            }
            ms[i] = t.firstPixelsMs;
            wall[program.label].push_back(t.firstPixelsMs);
            cpu[program.label].push_back(t.cpuMs);
            emit("first_pixels_ms." + program.label, t.firstPixelsMs);
            emit("first_pixels_cpu_ms." + program.label, t.cpuMs);
            emit("first_pixels_frames." + program.label, t.framesSeen);
            if (options.serverPid > 0)
                emit("first_pixels_server_cpu_ms." + program.label, t.serverCpuMs);
            std::fprintf(stderr, "round %d %-10s %7.1f ms (mapped at %.1f, %d frame%s read), cpu %.1f ms\n",
                         round + 1, program.label.c_str(), t.firstPixelsMs, t.mappedMs, t.framesSeen,
                         t.framesSeen == 1 ? "" : "s", t.cpuMs);
        }
        for (std::size_t i = 1; i < count; ++i) {
            const double r = ms[i] / ms[0];
            pairRatio[options.programs[i].label].push_back(r);
            emit("first_pixels_pair_ratio." + options.programs[i].label, r);
        }
    }

    const std::string &floor = options.programs[0].label;
    std::fprintf(stderr, "\n%d rounds; medians, exec to final first frame:\n", options.rounds);
    for (const Program &program : options.programs) {
        const double m = median(wall[program.label]);
        std::fprintf(stderr, "  %-10s %7.1f ms  cpu %6.1f ms", program.label.c_str(), m,
                     median(cpu[program.label]));
        if (program.label != floor)
            std::fprintf(stderr, "  ratio %.3f (median of pairs %.3f)", m / median(wall[floor]),
                         median(pairRatio[program.label]));
        std::fprintf(stderr, "\n");
    }
    return 0;
}
