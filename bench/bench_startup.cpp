// Start-up: from the start of the process to the end of the main window's first paint.
// tovhost --demo (the simulator started, the demo's data laid out, the module loaded,
// the pane docked with the demo account, the sample page open) against a bare Qt Widgets
// program that shows one empty main window of the same size. Both run offscreen and time
// themselves on the monotonic clock (StartupProbe.h); the phases of the last run of each
// are kept as counters (milliseconds from the process's start) to show where time goes.
#include "PairedTiming.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// One start of a program: the phases it printed, in nanoseconds from the spawn.
std::map<std::string, long long> startOnce(const std::vector<std::string>& argv)
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    posix_spawn_file_actions_adddup2(&actions, devNull, STDERR_FILENO);

    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    const long long spawned = now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(devNull);
    if (failed)
        throw std::runtime_error("cannot start " + argv[0]);

    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);

    std::map<std::string, long long> phases;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        char name[64];
        long long when = 0;
        if (std::sscanf(line.c_str(), "phase %63s %lld", name, &when) == 2)
            phases[name] = when - spawned;
        at = end == std::string::npos ? text.size() : end + 1;
    }
    if (!phases.count("painted"))
        throw std::runtime_error(argv[0] + " did not report its first paint");
    return phases;
}

const std::vector<std::string> kTovhost = {TOV_BENCH_TOVHOST, "--demo"};
const std::vector<std::string> kTovhostNoModule = {TOV_BENCH_TOVHOST, "--no-module"};
const std::vector<std::string> kBare = {TOV_BENCH_BARE_WINDOW};
// The bare window with one label: in Latin letters, and in Japanese as the pane's are.
const std::vector<std::string> kLatinLabel = {TOV_BENCH_BARE_WINDOW, "--label", "Affiliate"};
const std::vector<std::string> kJapaneseLabel = {TOV_BENCH_BARE_WINDOW, "--label", "アフィリエイト"};

void timedStarts(benchmark::State& state, const std::vector<std::string>& argv)
{
    std::map<std::string, long long> last;
    for (auto _ : state) {
        last = startOnce(argv);
        state.SetIterationTime(static_cast<double>(last.at("painted")) / 1e9);
    }
    for (const auto& [name, at] : last)
        state.counters["ms_" + name] = static_cast<double>(at) / 1e6;
}

void Baseline_BareWindow(benchmark::State& state)
{
    timedStarts(state, kBare);
}

void Startup_TovhostDemo(benchmark::State& state)
{
    timedStarts(state, kTovhost);
}

// Without the module and the demo: the host's own share.
void Startup_TovhostNoModule(benchmark::State& state)
{
    timedStarts(state, kTovhostNoModule);
}

// The two started in turn, in alternating order (PairedTiming.h); paired_ratio is the goal.
void Paired_TovhostDemoAgainstBareWindow(benchmark::State& state)
{
    pairedAgainstBaseline(state, [] { startOnce(kTovhost); }, [] { startOnce(kBare); });
}

// The floor under any window that draws text: the bare window with one label against the
// empty bare window, started in turn as above.
void Paired_LatinLabelAgainstBareWindow(benchmark::State& state)
{
    pairedAgainstBaseline(state, [] { startOnce(kLatinLabel); }, [] { startOnce(kBare); });
}

void Paired_JapaneseLabelAgainstBareWindow(benchmark::State& state)
{
    pairedAgainstBaseline(state, [] { startOnce(kJapaneseLabel); }, [] { startOnce(kBare); });
}

} // namespace

BENCHMARK(Baseline_BareWindow)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(Startup_TovhostDemo)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(Startup_TovhostNoModule)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(Paired_TovhostDemoAgainstBareWindow)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(Paired_LatinLabelAgainstBareWindow)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(Paired_JapaneseLabelAgainstBareWindow)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

int main(int argc, char** argv)
{
    // Both programs run offscreen, with the probe on; the demo's simulator is on loopback.
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("TOV_STARTUP_PROBE", "1", 1);
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
