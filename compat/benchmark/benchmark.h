// The part of Google Benchmark's interface that the programs of bench/ use,
// for the web build, which has no benchmark library of its own: the State
// and its range-for loop, range(), PauseTiming and ResumeTiming, counters,
// SkipWithError, DoNotOptimize and ClobberMemory, BENCHMARK with Arg,
// ArgName and Unit, and BENCHMARK_MAIN
// (benchmark_main.cpp beside this file). Each benchmark is run, as the
// library does, with more iterations until a run lasts the minimum time,
// and its line is printed in the library's console format,
//   NAME   TIME UNIT   CPU UNIT   ITERATIONS
// so that the same benchmark of the native and the web build can be paired.
// Options: --benchmark_filter=REGEX, --benchmark_min_time=SECONDS.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace benchmark {

enum TimeUnit { kNanosecond, kMicrosecond, kMillisecond, kSecond };

using IterationCount = int64_t;

// The value's address escapes to code the compiler cannot see, which may
// read and write all memory.
template <class T>
inline void DoNotOptimize(T const& value) {
  asm volatile("" : : "r"(&value) : "memory");
}
inline void ClobberMemory() {
  asm volatile("" : : : "memory");
}

class State {
 public:
  State(IterationCount iterations, std::vector<int64_t> args)
      : total_(iterations), args_(std::move(args)) {}

  struct __attribute__((unused)) Value {};
  class Iterator {
   public:
    explicit Iterator(State* state) : state_(state), left_(state ? state->total_ : 0) {}
    Value operator*() const { return Value(); }
    Iterator& operator++() {
      --left_;
      return *this;
    }
    bool operator!=(const Iterator&) {
      if (left_ > 0) return true;
      state_->Finish();
      return false;
    }

   private:
    State* state_;
    IterationCount left_;
  };
  Iterator begin() {
    Start();
    return Iterator(this);
  }
  Iterator end() { return Iterator(nullptr); }

  int64_t range(size_t index = 0) const { return index < args_.size() ? args_[index] : 0; }
  IterationCount iterations() const { return total_; }

  void SkipWithError(const char* message) {
    error_ = message ? message : "";
    skipped_ = true;
    total_ = 0;
  }
  bool error_occurred() const { return skipped_; }

  // The time between the two is left out of the run's times.
  void PauseTiming() {
    real_seconds_ += std::chrono::duration<double>(Clock::now() - real_start_).count();
    cpu_seconds_ += static_cast<double>(std::clock() - cpu_start_) / CLOCKS_PER_SEC;
  }
  void ResumeTiming() { Start(); }

  // Printed after the times, NAME=VALUE, as the library's console does.
  std::map<std::string, double> counters;

  // For the runner.
  double real_seconds() const { return real_seconds_; }
  double cpu_seconds() const { return cpu_seconds_; }
  const std::string& error() const { return error_; }

 private:
  using Clock = std::chrono::steady_clock;
  void Start() {
    cpu_start_ = std::clock();
    real_start_ = Clock::now();
  }
  void Finish() { PauseTiming(); }

  IterationCount total_;
  std::vector<int64_t> args_;
  bool skipped_ = false;
  std::string error_;
  Clock::time_point real_start_;
  std::clock_t cpu_start_ = 0;
  double real_seconds_ = 0.0;
  double cpu_seconds_ = 0.0;
};

namespace internal {

class Benchmark {
 public:
  using Function = void (*)(State&);
  Benchmark(const char* name, Function function) : name_(name), function_(function) {}

  Benchmark* Arg(int64_t value) {
    args_.push_back({value});
    return this;
  }
  Benchmark* ArgName(const std::string& name) {
    arg_names_ = {name};
    return this;
  }
  Benchmark* Unit(TimeUnit unit) {
    unit_ = unit;
    return this;
  }

  // Each run of the benchmark: its name and its arguments.
  std::vector<std::pair<std::string, std::vector<int64_t>>> Runs() const {
    if (args_.empty()) return {{name_, {}}};
    std::vector<std::pair<std::string, std::vector<int64_t>>> runs;
    for (const auto& args : args_) {
      std::string name = name_;
      for (size_t i = 0; i < args.size(); ++i) {
        name += '/';
        if (i < arg_names_.size() && !arg_names_[i].empty()) name += arg_names_[i] + ':';
        name += std::to_string(args[i]);
      }
      runs.emplace_back(name, args);
    }
    return runs;
  }
  Function function() const { return function_; }
  TimeUnit unit() const { return unit_; }

 private:
  std::string name_;
  Function function_;
  std::vector<std::vector<int64_t>> args_;
  std::vector<std::string> arg_names_;
  TimeUnit unit_ = kNanosecond;
};

inline std::vector<std::unique_ptr<Benchmark>>& Registry() {
  static std::vector<std::unique_ptr<Benchmark>> registry;
  return registry;
}

inline Benchmark* Register(const char* name, Benchmark::Function function) {
  Registry().push_back(std::make_unique<Benchmark>(name, function));
  return Registry().back().get();
}

// As the library prints a time: three significant places at least, in a
// column of ten.
inline std::string FormatTime(double time) {
  const char* format = time < 1.0     ? "%10.3f"
                       : time < 10.0  ? "%10.2f"
                       : time < 100.0 ? "%10.1f"
                       : time > 9.9e9 ? "%1.4e"
                                      : "%10.0f";
  char text[32];
  std::snprintf(text, sizeof text, format, time);
  return text;
}

inline int RunAll(int argc, char** argv) {
  std::string filter = ".";
  double min_time = 0.5;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--benchmark_filter=", 0) == 0) {
      filter = arg.substr(19);
    } else if (arg.rfind("--benchmark_min_time=", 0) == 0) {
      min_time = std::atof(arg.c_str() + 21);  // "0.5" or "0.5s"
    } else {
      std::fprintf(stderr, "%s: unrecognized command-line flag: %s\n", argv[0], argv[i]);
      return 1;
    }
  }
  std::regex pattern;
  try {
    pattern = std::regex(filter);
  } catch (const std::regex_error&) {
    std::fprintf(stderr, "%s: could not compile benchmark filter: %s\n", argv[0], filter.c_str());
    return 1;
  }

  struct Selected {
    std::string name;
    std::vector<int64_t> args;
    const Benchmark* benchmark;
  };
  std::vector<Selected> selected;
  size_t width = 10;
  for (const auto& benchmark : Registry()) {
    for (auto& [name, args] : benchmark->Runs()) {
      if (!std::regex_search(name, pattern)) continue;
      width = std::max(width, name.size());
      selected.push_back({name, args, benchmark.get()});
    }
  }
  if (selected.empty()) {
    std::fprintf(stderr, "Failed to match any benchmarks against regex: %s\n", filter.c_str());
    return 1;
  }
  char header[256];
  std::snprintf(header, sizeof header, "%-*s %13s %15s %12s", static_cast<int>(width), "Benchmark",
                "Time", "CPU", "Iterations");
  const std::string rule(std::string(header).size(), '-');
  std::printf("%s\n%s\n%s\n", rule.c_str(), header, rule.c_str());
  std::fflush(stdout);

  for (const auto& run : selected) {
    // More iterations until a run lasts the minimum time, as the library
    // does: ten times more while a run is short.
    IterationCount iterations = 1;
    for (;;) {
      State state(iterations, run.args);
      run.benchmark->function()(state);
      if (state.error_occurred()) {
        std::printf("%-*s ERROR OCCURRED: '%s'\n", static_cast<int>(width), run.name.c_str(),
                    state.error().c_str());
        break;
      }
      const double seconds = state.real_seconds();
      if (seconds >= min_time || iterations >= 1000000000) {
        static const double kScale[] = {1e9, 1e6, 1e3, 1.0};
        static const char* const kLabel[] = {"ns", "us", "ms", "s"};
        const TimeUnit unit = run.benchmark->unit();
        const double scale = kScale[unit] / static_cast<double>(iterations);
        std::printf("%-*s %s %-4s %s %-4s %10lld", static_cast<int>(width), run.name.c_str(),
                    FormatTime(seconds * scale).c_str(), kLabel[unit],
                    FormatTime(state.cpu_seconds() * scale).c_str(), kLabel[unit],
                    static_cast<long long>(iterations));
        for (const auto& [name, value] : state.counters) {
          std::printf(" %s=%g", name.c_str(), value);
        }
        std::printf("\n");
        break;
      }
      const double multiplier =
          seconds / min_time > 0.1 ? min_time * 1.4 / std::max(seconds, 1e-9) : 10.0;
      iterations =
          std::max(static_cast<IterationCount>(multiplier * static_cast<double>(iterations) + 0.5),
                   iterations + 1);
    }
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace internal

}  // namespace benchmark

#define KOSMORA_BENCHMARK_CONCAT2(a, b) a##b
#define KOSMORA_BENCHMARK_CONCAT(a, b) KOSMORA_BENCHMARK_CONCAT2(a, b)
#define BENCHMARK(function)                                                           \
  [[maybe_unused]] static ::benchmark::internal::Benchmark* KOSMORA_BENCHMARK_CONCAT( \
      kosmora_benchmark_, __LINE__) = ::benchmark::internal::Register(#function, function)
#define BENCHMARK_MAIN()                              \
  int main(int argc, char** argv) {                   \
    return ::benchmark::internal::RunAll(argc, argv); \
  }                                                   \
  int main(int, char**)
