#pragma once
// The paired measure behind every goal ratio: the work and its baseline timed in turn, in
// alternating order, so that both see the same state of a busy machine (a peer's drift,
// the other core's load). The case's own time is the work's; the ratio of the two sums is
// reported as paired_ratio. after() runs untimed once both have run.
#include <benchmark/benchmark.h>

#include <chrono>

template <typename Work, typename Baseline, typename After>
void pairedAgainstBaseline(benchmark::State& state, Work work, Baseline baseline, After after)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration baseTime{}, workTime{};
    bool baseFirst = true;
    for (auto _ : state) {
        Clock::duration workOnce{};
        const auto runBase = [&] {
            const auto start = Clock::now();
            baseline();
            baseTime += Clock::now() - start;
        };
        const auto runWork = [&] {
            const auto start = Clock::now();
            work();
            workOnce = Clock::now() - start;
        };
        if (baseFirst) {
            runBase();
            runWork();
        } else {
            runWork();
            runBase();
        }
        baseFirst = !baseFirst;
        workTime += workOnce;
        state.SetIterationTime(std::chrono::duration<double>(workOnce).count());
        after();
    }
    state.counters["paired_ratio"] = baseTime.count() ? double(workTime.count()) / double(baseTime.count()) : 0.0;
}

template <typename Work, typename Baseline>
void pairedAgainstBaseline(benchmark::State& state, Work work, Baseline baseline)
{
    pairedAgainstBaseline(state, work, baseline, [] {});
}
