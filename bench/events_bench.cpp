// The events table (kosmora --events): one year of events, about 50, and
// 200 years, both from 2027, found from the engine's longitudes, and the
// year's table as the page receives it, its lines written as text. The
// targets: a year in under 10 ms, 200 years in under a second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "astro/calendar.h"
#include "astro/events.h"
#include "views/events_table.h"

namespace {

void BM_Events(benchmark::State& state) {
  const auto years = static_cast<int16_t>(state.range(0));
  const kos::JulianDay from = kos::DateToJulianDay(2027, 1, 1.0);
  const kos::JulianDay to = kos::DateToJulianDay(static_cast<int16_t>(2027 + years), 1, 1.0);
  int64_t events = 0;
  for (auto _ : state) {
    events = 0;
    kos::FindEvents(from, to, [&events](const kos::SkyEvent& event) {
      benchmark::DoNotOptimize(event);
      ++events;
      return true;
    });
  }
  state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_Events)->Arg(1)->Arg(200)->ArgName("years")->Unit(benchmark::kMillisecond);

void BM_EventsTableText(benchmark::State& state) {
  const kos::JulianDay from = kos::DateToJulianDay(2027, 1, 1.0);
  const kos::JulianDay to = kos::DateToJulianDay(2028, 1, 1.0);
  for (auto _ : state) {
    std::string text = kos::EventsTableText(from, to);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_EventsTableText)->Unit(benchmark::kMillisecond);

}  // namespace
