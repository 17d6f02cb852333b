// Port operations per second of the simulated rack: bursts of data writes, queued
// serial reads, single status reads, and a whole 1 MiB download and read-back.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "sim/model/sim_port.h"
#include "support/temp_rack.h"

namespace {

using pinbus::driverx::PortOp;

constexpr std::size_t kBurstBytes = 32768;  // the host's burst buffer
constexpr std::size_t kImageBytes = 1u << 20;

struct OpenRack {
  vantix::test::TempRack rack{"0"};
  sim::SimPort port{rack.open(), 0x378};

  void command(std::uint8_t code) {
    for (std::uint8_t v : {0x4F, 0xCF, 0x00, 0x80}) port.write(0, v);
    port.write(0, code);
  }
  void start_at_zero(std::uint8_t code) {
    command(0xC);
    for (int i = 0; i < 5; ++i) port.write(0, i % 2 ? 0x00 : 0x80);
    command(code);
  }
};

std::vector<std::uint8_t> nibble_burst(std::size_t bytes) {
  std::vector<std::uint8_t> burst;
  for (std::size_t i = 0; i < bytes / 2; ++i) {
    const auto b = static_cast<std::uint8_t>(i * 13);
    burst.push_back(static_cast<std::uint8_t>((b & 0xF) | 0x80));
    burst.push_back(static_cast<std::uint8_t>(b >> 4));
  }
  return burst;
}

// One byte read: 8 clock edges, a status read after each.
struct ByteQueue {
  std::array<std::uint8_t, 8> slots{};
  std::array<PortOp, 16> ops{};
  ByteQueue() {
    for (std::size_t i = 0; i < 8; ++i) {
      ops[2 * i] = {false, 0, static_cast<std::uint8_t>(i % 2 ? 0x09 : 0x89), nullptr};
      ops[2 * i + 1] = {true, 1, 0, &slots[i]};
    }
  }
};

void BM_BurstWrite(benchmark::State& state) {
  OpenRack r;
  const std::vector<std::uint8_t> burst = nibble_burst(kBurstBytes);
  r.start_at_zero(0xA);
  for (auto _ : state) r.port.write_burst(0, burst);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * burst.size()));
  state.SetLabel("port writes");
}
BENCHMARK(BM_BurstWrite);

void BM_QueuedRead(benchmark::State& state) {
  OpenRack r;
  ByteQueue q;
  r.start_at_zero(0x9);
  for (auto _ : state) {
    r.port.execute(q.ops);
    benchmark::DoNotOptimize(q.slots);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * q.ops.size()));
  state.SetLabel("queued port ops");
}
BENCHMARK(BM_QueuedRead);

void BM_SingleStatusRead(benchmark::State& state) {
  OpenRack r;
  for (auto _ : state) benchmark::DoNotOptimize(r.port.read(1));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_SingleStatusRead);

// 1 MiB to an 8-bit emulator in bursts (2 M port writes), then read back byte by byte
// in queues (16 M port operations).
void BM_DownloadAndReadBack1MiB(benchmark::State& state) {
  OpenRack r;
  const std::vector<std::uint8_t> burst = nibble_burst(kBurstBytes);
  ByteQueue q;
  for (auto _ : state) {
    r.start_at_zero(0xA);
    for (std::size_t done = 0; done < kImageBytes; done += kBurstBytes / 2)
      r.port.write_burst(0, burst);
    r.start_at_zero(0x9);
    for (std::size_t i = 0; i < kImageBytes; ++i) r.port.execute(q.ops);
    benchmark::DoNotOptimize(q.slots);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * (2 + 16) * kImageBytes));
  state.SetLabel("port ops");
}
BENCHMARK(BM_DownloadAndReadBack1MiB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
