// Port operations and driver calls per payload byte of block transfers, counted by the
// simulated rack, and the wall time of those transfers on the simulator: 1 MiB written,
// read and verified in 8 KiB calls, on one 8-bit emulator and on a group of four.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pbus32.h"
#include "support/temp_rack.h"

namespace {

constexpr unsigned kImageBytes = 1u << 20;
constexpr unsigned kCallBytes = 8192;

enum class Transfer { kWrite, kRead, kVerify };

const char* const kChains[] = {"0/capacity=0x100000",
                               "0/capacity=0x40000,0/capacity=0x40000,0/capacity=0x40000,"
                               "0/capacity=0x40000"};

void BM_Transfer(benchmark::State& state) {
  const auto transfer = static_cast<Transfer>(state.range(0));
  const bool group = state.range(1) != 0;
  vantix::test::TempRack rack(kChains[group ? 1 : 0]);
  const unsigned char count = group ? 4 : 1;
  std::vector<std::uint8_t> image(kImageBytes);
  for (unsigned i = 0; i < kImageBytes; ++i) image[i] = static_cast<std::uint8_t>(i * 13 + 1);
  sim::Counters before{}, after{};
  std::uint64_t payload = 0;

  if (pb_init(0x378, 0) != count) {
    state.SkipWithError(pb_last_error());
    return;
  }
  if (transfer != Transfer::kWrite)
    for (unsigned add = 0; add < kImageBytes; add += kCallBytes)
      dp_write_block(1, count, add, 0, image.data() + add, kCallBytes, 0, 0, 0);
  pb_shutdown();
  before = rack.open().counters();

  pb_init(0x378, 0);
  std::vector<std::uint8_t> back(kCallBytes);
  for (auto _ : state) {
    for (unsigned add = 0; add < kImageBytes; add += kCallBytes) {
      int result = 0;
      switch (transfer) {
        case Transfer::kWrite:
          result = dp_write_block(1, count, add, 0, image.data() + add, kCallBytes, 0, 0, 0);
          break;
        case Transfer::kRead:
          result = dp_read_block(1, count, add, 0, back.data(), kCallBytes, 0, 0);
          break;
        case Transfer::kVerify:
          result = dp_verify_block(1, count, add, 0, image.data() + add, kCallBytes, 0, 0) ==
                           static_cast<int>(kCallBytes)
                       ? 0
                       : -1;
          break;
      }
      if (result != 0) {
        state.SkipWithError("transfer failed");
        break;
      }
    }
    payload += kImageBytes;
  }
  pb_shutdown();
  after = rack.open().counters();

  using sim::Counters;
  const auto per_byte = [&](std::uint64_t Counters::*field) {
    return static_cast<double>(after.*field - before.*field) / static_cast<double>(payload);
  };
  const double port_ops = per_byte(&Counters::data_writes) + per_byte(&Counters::data_reads) +
                          per_byte(&Counters::status_reads) + per_byte(&Counters::control_writes) +
                          per_byte(&Counters::control_reads);
  state.counters["ops_per_byte"] = port_ops;
  state.counters["writes_per_byte"] = per_byte(&Counters::data_writes);
  state.counters["calls_per_8k_call"] = per_byte(&Counters::driver_calls) * kCallBytes;
  state.SetBytesProcessed(static_cast<std::int64_t>(payload));
}

BENCHMARK(BM_Transfer)
    ->ArgNames({"kind", "group"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
