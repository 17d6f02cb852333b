// The hardware monitor in the running program against a simulated Tessel III whose target
// runs: a burst of 2048 samples (bus reading and list formatting timed apart, best of RUNS),
// poll passes per second as the idle step drives them, and the CPU the idle program uses
// with the monitor shown, while the program is active and while it is not.
// Usage: monitor_measure   (RUNS=n, default 5; offscreen unless QT_QPA_PLATFORM says otherwise,
// e.g. QT_QPA_PLATFORM=xcb under xvfb-run, where the program can really lose the activation)
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench/started_program.h"
#include "gui/app/program.h"
#include "gui/monitor/hardware_monitor.h"
#include "gui/platform/application.h"
#include "gui/platform/testing/scripted_dialogs.h"
#include "support/temp_rack.h"

namespace {

using namespace vantix;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "failed: %s\n", what);
  std::exit(1);
}

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// CPU share of one core and poll passes per second while the event loop runs for `ms`.
struct IdleFigures {
  double cpu_percent;
  double passes_per_second;
};
IdleFigures idle_for(monitor::THMonitor& monitor, int ms) {
  const std::uint64_t passes = monitor.poll_passes();
  const double cpu = cpu_seconds();
  QElapsedTimer wall;
  wall.start();
  QTest::qWait(ms);
  const double seconds = double(wall.nsecsElapsed()) / 1e9;
  return {100.0 * (cpu_seconds() - cpu) / seconds,
          double(monitor.poll_passes() - passes) / seconds};
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  platform::Application application(argc, argv);
  const char* runs_text = std::getenv("RUNS");
  const int runs = runs_text ? std::max(1, std::atoi(runs_text)) : 5;

  test::TempRack rack("3");
  rack.set(0, "port", "0x278");
  bench::StartedProgram started(0x278);
  app::Program& program = *started.program;
  const platform::testing::ScriptedDialogs& dialogs = started.dialogs;
  monitor::THMonitor& monitor = program.HMonitor();
  monitor.show();
  monitor.activateWindow();
  if (!QTest::qWaitForWindowActive(&monitor)) fail("the monitor never became active");

  double best_read = 0, best_format = 0;
  for (int run = 0; run < runs; ++run) {
    monitor.SelectCaptureMode(monitor::kCaptureOnTrigger);
    monitor.CaptureBurst();
    const double read = double(monitor.burst_read_ns()) / 1e6;
    const double format = double(monitor.burst_format_ns()) / 1e6;
    if (run == 0 || read < best_read) best_read = read;
    if (run == 0 || format < best_format) best_format = format;
  }
  monitor.SelectCaptureMode(monitor::kCaptureAlways);
  std::printf("Burst of 2048 samples, best of %d: reading %.1f ms, formatting %.1f ms\n", runs,
              best_read, best_format);

  const IdleFigures active = idle_for(monitor, 2000);
  std::printf("Monitor shown, program active:   %8.0f poll passes/s, CPU %5.1f %% of a core\n",
              active.passes_per_second, active.cpu_percent);

  // Another window of the program takes the activation and goes: nothing of the program is
  // active any more, the monitor stays shown.
  QWidget other;
  other.show();
  other.activateWindow();
  static_cast<void>(QTest::qWaitForWindowActive(&other));  // the state is checked below
  other.hide();
  QTest::qWait(100);
  if (QGuiApplication::applicationState() == Qt::ApplicationActive) {
    std::printf("Monitor shown, program inactive: not measured (the platform keeps it active)\n");
  } else {
    const IdleFigures inactive = idle_for(monitor, 2000);
    std::printf("Monitor shown, program inactive: %8.0f poll passes/s, CPU %5.1f %% of a core\n",
                inactive.passes_per_second, inactive.cpu_percent);
  }
  monitor.hide();
  const IdleFigures hidden = idle_for(monitor, 2000);
  std::printf("Monitor hidden:                  %8.0f poll passes/s, CPU %5.1f %% of a core\n",
              hidden.passes_per_second, hidden.cpu_percent);
  if (!dialogs.boxes().empty()) fail("a box was shown");
  return 0;
}
