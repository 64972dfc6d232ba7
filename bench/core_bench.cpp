// The rules and the model without a display: one simulated hour of play through the headless
// binding, a press every 100 to 1000 ms at a random point, every dialog answered Yes. Reports
// events (presses and timer ticks) per second of real time.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/table.h"
#include "rules/names.h"
#include "scene/zappling_scene.h"
#include "toolkit/headless/headless.h"

using namespace zappling;

namespace {

constexpr Milliseconds Hour = 60 * 60 * 1000;

void OneHourOfPlay(benchmark::State& state) {
    double events = 0;
    for (auto _ : state) {
        Headless game(zapplingScene(), zapplingRoutes(), 1);
        std::mt19937 player(2);
        std::uniform_int_distribution<Milliseconds> pause(100, 1000);
        std::uniform_real_distribution<float> x(0.f, 9075.f), y(0.f, 6390.f);
        Milliseconds nextPress = pause(player);
        while (game.now() < Hour) {
            const Milliseconds nextTick = *game.nextTickDue();
            if (nextTick <= nextPress) {
                game.advance(nextTick - game.now());
            } else {
                game.advance(nextPress - game.now());
                game.pressAt(x(player), y(player));
                nextPress += pause(player);
            }
            ++events;
        }
        benchmark::DoNotOptimize(game.scene().element(names::E_Killed).text);
    }
    state.counters["events"] = benchmark::Counter(events, benchmark::Counter::kIsRate);
}
BENCHMARK(OneHourOfPlay)->Unit(benchmark::kMillisecond)->Repetitions(9);

// Collects the rate of every repetition, for the table.
class Rates final : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                rates.push_back(run.counters.at("events").value);
            }
        }
    }
    std::vector<double> rates;
};

} // namespace

int main(int argc, char* argv[]) {
    benchmark::Initialize(&argc, argv);
    Rates rates;
    benchmark::RunSpecifiedBenchmarks(&rates);
    const Stats s = statsOf(rates.rates);
    printRow("Headless play: events per second (one simulated hour)", "events/s", shown(s), "-",
             "-", "none: watched for regressions", true);
    return 0;
}
