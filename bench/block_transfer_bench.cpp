// Port operations and driver calls per payload byte of block transfers, counted by the
// simulated rack, and the wall time of those transfers on the simulator: an image written,
// read and verified in 8 KiB calls, on one 8-bit emulator and on a group of four, with the
// rack's port at full host speed (port_ns 0) and at a real port's 1,000 ns per register
// access. At a real port's speed the throughput is shown beside the physical limit: a byte
// written costs two accesses (two nibbles), a byte read sixteen (eight clocked bits, each a
// write and a status read), so 1,000 ns gives about 500 KB/s and 62 KB/s.
//
// The simulated port cannot hold that limit exactly on every host: its clock reads and the
// host's own interrupts add to each access. So beside the fraction of the limit stands the
// fraction the same host reaches with accesses that do nothing else (host_floor), and the
// transfer's share of that (of_floor): the part the library itself answers for.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "pbus32.h"
#include "sim/model/access_cycle.h"
#include "support/temp_rack.h"

namespace {

constexpr unsigned kImageBytes = 1u << 20;
// At a real port's speed a smaller image keeps a run short; the per-call cost is the same.
constexpr unsigned kTimedImageBytes = 64u << 10;
constexpr unsigned kCallBytes = 8192;

enum class Transfer { kWrite, kRead, kVerify };

// The fraction of the limit that bare accesses of `port_ns` reach on this host.
double host_floor(std::uint32_t port_ns) {
  constexpr int kAccesses = 200000;
  sim::PortTimeline timeline;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kAccesses; ++i) sim::AccessCycle cycle(timeline, port_ns);
  const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
  return kAccesses * static_cast<double>(port_ns) / spent.count();
}

// Register accesses a payload byte needs at the least.
constexpr double accesses_per_byte(Transfer transfer) {
  return transfer == Transfer::kWrite ? 2.0 : 16.0;
}

const char* const kChains[] = {"0/capacity=0x100000",
                               "0/capacity=0x40000,0/capacity=0x40000,0/capacity=0x40000,"
                               "0/capacity=0x40000"};

void BM_Transfer(benchmark::State& state) {
  const auto transfer = static_cast<Transfer>(state.range(0));
  const bool group = state.range(1) != 0;
  const auto port_ns = static_cast<std::uint32_t>(state.range(2));
  const unsigned image_bytes = port_ns == 0 ? kImageBytes : kTimedImageBytes;
  vantix::test::TempRack rack(kChains[group ? 1 : 0]);
  const unsigned char count = group ? 4 : 1;
  std::vector<std::uint8_t> image(image_bytes);
  for (unsigned i = 0; i < image_bytes; ++i) image[i] = static_cast<std::uint8_t>(i * 13 + 1);
  sim::Counters before{}, after{};
  std::uint64_t payload = 0;

  if (pb_init(0x378, 0) != count) {
    state.SkipWithError(pb_last_error());
    return;
  }
  if (transfer != Transfer::kWrite)
    for (unsigned add = 0; add < image_bytes; add += kCallBytes)
      dp_write_block(1, count, add, 0, image.data() + add, kCallBytes, 0, 0, 0);
  pb_shutdown();
  rack.set(0, "port_ns", std::to_string(port_ns));
  before = rack.open().counters();

  pb_init(0x378, 0);
  std::vector<std::uint8_t> back(kCallBytes);
  std::chrono::steady_clock::duration spent{};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (unsigned add = 0; add < image_bytes; add += kCallBytes) {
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
    spent += std::chrono::steady_clock::now() - start;
    payload += image_bytes;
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

  const double seconds = std::chrono::duration<double>(spent).count();
  const double kb_per_s = static_cast<double>(payload) / seconds / 1000.0;
  state.counters["KB/s"] = kb_per_s;
  if (port_ns != 0) {
    const double limit = 1e9 / (accesses_per_byte(transfer) * port_ns) / 1000.0;
    state.counters["limit_KB/s"] = limit;
    state.counters["of_limit"] = kb_per_s / limit;
    const double floor = host_floor(port_ns);
    state.counters["host_floor"] = floor;
    state.counters["of_floor"] = kb_per_s / limit / floor;
  }
}

BENCHMARK(BM_Transfer)
    ->ArgNames({"kind", "group", "port_ns"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {0, 1000}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
