// The snapshot list as the monitor feeds it, window shown: 100,000 live addresses appended
// (with and without range filters, and with the event loop running after every entry as
// the monitor's idle polling does), and a 2048-sample burst formatted in batch mode and
// painted. The rss_growth_kb counter is the resident memory gained over all iterations.
//
//   QT_QPA_PLATFORM=offscreen build/bench/snapshot_list_speed
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QListView>
#include <memory>

#include "gui/monitor/hardware_monitor.h"
#include "gui/monitor/range_filters.h"
#include "gui/monitor/snapshot_list.h"
#include "gui/platform/application.h"
#include "gui/service/emulator_service.h"
#include "gui/workbench/app_state.h"
#include "stand_in_workbench.h"

using namespace vantix::monitor;
using namespace vantix::workbench;

namespace {

struct Windows {
  AppState state;
  vantix::service::TVX2em vx;  // no port opened: the list needs none
  testing::StandInWorkbench workbench{state};
  THMonitor monitor{state, vx, workbench};
  TSSLform list{state, monitor, workbench};
  Tfilterform filters{state, workbench};
  Windows() {
    state.session.rom_address = 0x8000;
    list.show();
    monitor.show();
    QCoreApplication::processEvents();
  }
  void use_ranges() {
    state.session.use_filters = 1;
    for (int k = 0; k < 4; ++k) {
      state.session.filter_enables[k] = 1;
      state.session.filter_ranges[2 * k] = 0x8000 + 0x4000 * k;
      state.session.filter_ranges[2 * k + 1] = 0x8000 + 0x4000 * k + 0x3FFF;
      state.session.filter_colours[2 * k] = 0x8080FF;
    }
  }
};

long resident_kb() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

constexpr int kAddresses = 100'000;
constexpr int kBurst = 2048;

void append_addresses(benchmark::State& state, bool ranges) {
  Windows w;
  if (ranges) w.use_ranges();
  // One round first, so that every ring slot holds a string of its final size.
  for (int n = 0; n < kAddresses; ++n) w.list.AddSnapshotEntry(QString(), n & 0xFFFF);
  QCoreApplication::processEvents();
  const long before = resident_kb();
  for (auto _ : state) {
    for (int n = 0; n < kAddresses; ++n) w.list.AddSnapshotEntry(QString(), n & 0xFFFF);
    QCoreApplication::processEvents();  // the one scroll and repaint
  }
  state.counters["rss_growth_kb"] = double(resident_kb() - before);
  state.counters["rows"] = w.list.row_count();
  state.SetItemsProcessed(state.iterations() * kAddresses);
}

void BM_Append100k(benchmark::State& state) {
  append_addresses(state, false);
}
BENCHMARK(BM_Append100k)->Unit(benchmark::kMillisecond);

void BM_Append100kWithRanges(benchmark::State& state) {
  append_addresses(state, true);
}
BENCHMARK(BM_Append100kWithRanges)->Unit(benchmark::kMillisecond);

// Live mode: the event loop runs between two polls, so each entry gets its scroll. Arg 1:
// the list window hidden (the monitor running without it).
void BM_AppendWithEventLoopPerEntry(benchmark::State& state) {
  Windows w;
  if (state.range(1) == 1) w.list.hide();
  for (int n = 0; n < 5000; ++n) w.list.AddSnapshotEntry(QString(), n);
  QCoreApplication::processEvents();
  const int entries = int(state.range(0));
  for (auto _ : state) {
    for (int n = 0; n < entries; ++n) {
      w.list.AddSnapshotEntry(QString(), n);
      QCoreApplication::processEvents();
    }
  }
  state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(BM_AppendWithEventLoopPerEntry)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond);

// The monitor's formatting of a burst: "n: " and the translated address per sample, in
// batch mode, then the list scrolled and painted once.
void BM_Burst2048(benchmark::State& state) {
  Windows w;
  QListView& view = w.list.PGMhistory();
  for (auto _ : state) {
    w.list.SetListBatchMode(true);
    for (int n = 0; n < kBurst; ++n)
      w.list.AddSnapshotEntry(QString::number(n) + QStringLiteral(": "), 0x100 + n);
    w.list.SetListBatchMode(false);
    view.viewport()->repaint();
    QCoreApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_Burst2048)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  vantix::platform::Application application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
