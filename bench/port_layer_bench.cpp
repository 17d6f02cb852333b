// The library's own cost per port operation, measured against the null backend, which
// does nothing but latch the data register. A chain count with nothing attached makes a
// fixed sequence of port operations: deselect, a status read, one select pulse, a status
// read, deselect, each write followed by `pace` reads of the data register.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pbus32.h"

namespace {

namespace fs = std::filesystem;

class NullPort {
 public:
  NullPort() {
    dir_ = fs::temp_directory_path() / ("pinbus-null-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    std::ofstream(dir_ / "pinbus.conf") << "[PINBUS]\nbackend=null\n";
    ::setenv("PINBUS_CONFIG", (dir_ / "pinbus.conf").c_str(), 1);
  }
  ~NullPort() { fs::remove_all(dir_); }

 private:
  fs::path dir_;
};

// Port operations of one empty chain count at pace p: 6 writes, each followed by p reads
// (select-pulse halves by 2p), and 2 status reads.
long ops_per_count(int pace) {
  return 6 + 4 * pace + 4 * pace + 2;
}

void BM_ChainCountOnNullPort(benchmark::State& state) {
  NullPort port;
  const auto pace = static_cast<unsigned char>(state.range(0));
  if (pb_init(0x378, pace) != 0) {
    state.SkipWithError(pb_last_error());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(pb_get_count());
  pb_shutdown();
  const double ops = static_cast<double>(state.iterations()) * ops_per_count(pace);
  state.counters["port_ops"] = benchmark::Counter(ops, benchmark::Counter::kIsRate);
  // Seconds per port operation, shown with an SI prefix (e.g. "4n" for 4 ns).
  state.counters["per_op"] =
      benchmark::Counter(ops, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ChainCountOnNullPort)->Arg(0)->Arg(4);

}  // namespace

BENCHMARK_MAIN();
