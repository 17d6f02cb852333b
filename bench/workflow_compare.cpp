// A one-click download with verify through the whole of vxloader (the tray icon's left
// click, the project download, the access bracket, the transfer and the verify) beside
// dpload32 doing the same on the same simulated rack, in the same run: a project of one 1 MiB
// binary file into one emulator and into a group of four. Prints the best wall time of each
// side (the program from the click to " Success: ") and their ratio, with the rack's port at
// full host speed and at a real port's 1,000 ns per register access, where the physical limit
// of the transfer is shown beside them (2 accesses per byte written, 16 per byte read).
// Usage: workflow_compare   (RUNS=n, default 3; PORT_NS="0 1000", the access times to run)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "bench/started_program.h"
#include "gui/app/program.h"
#include "gui/platform/application.h"
#include "gui/platform/testing/scripted_dialogs.h"
#include "gui/platform/tray.h"
#include "support/console_process.h"
#include "support/temp_rack.h"

namespace {

using vantix::test::TempRack;

constexpr int kImageBytes = 1 << 20;
constexpr int kPort = 0x278;

struct Case {
  const char* name;
  const char* chain;
  int emulators;
  int rom_kib;  // per emulator
};

const Case kCases[] = {
    {"one emulator, download + verify", "0/capacity=0x100000", 1, 1024},
    {"group of four, download + verify",
     "0/capacity=0x40000,0/capacity=0x40000,0/capacity=0x40000,0/capacity=0x40000", 4, 256},
};

QByteArray image() {
  QByteArray bytes(kImageBytes, '\0');
  for (int i = 0; i < kImageBytes; ++i) bytes[i] = char((i * 13 + 1) & 0xFF);
  return bytes;
}

bool write_file(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "failed: %s\n", what.c_str());
  std::exit(1);
}

double run_loader(const Case& c, const TempRack& rack, const QString& image_path, int runs) {
  const std::vector<std::string> args{image_path.toStdString(),
                                      "/R" + std::to_string(c.rom_kib),
                                      "/P278",
                                      "/F1",
                                      "/E" + std::to_string(c.emulators),
                                      "/V1"};
  double best = 0;
  for (int run = 0; run < runs; ++run) {
    QElapsedTimer timer;
    timer.start();
    const auto result = vantix::test::run_program(DPLOAD32_PATH, args, rack.dir());
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (result.status != 0) fail("dpload32: " + result.out);
    if (run == 0 || ms < best) best = ms;
  }
  return best;
}

double run_program(const Case& c, const QString& image_path, int runs) {
  using namespace vantix;
  bench::StartedProgram started(kPort, true);
  app::Program& program = *started.program;
  const platform::testing::ScriptedDialogs& dialogs = started.dialogs;

  const QString project = started.folders.program_folder.filePath("bench.vxp");
  const QByteArray text = "[FILES]\nFILE0=" + image_path.toUtf8() +
                          "\n[FILE0]\nFIRSTUNIT=1\nEMULATORS=" + QByteArray::number(c.emulators) +
                          "\n";
  if (!write_file(project, text)) fail("project file");
  app::TSetupOP& main = program.SetupOP();
  main.project().LoadProject(project);
  model::records::TVXPdata& session = program.state().session;
  for (int k = 0; k < c.emulators; ++k) session.emulators[k].configured_size = c.rom_kib * 1024;
  session.auto_release_reset = 1;
  session.verify_after_download = 1;

  double best = 0;
  for (int run = 0; run < runs; ++run) {
    program.VX2em().ClosePort(session);  // as dpload32, each run opens the port afresh
    session.link_closed = 0;
    session.status_text.clear();
    QElapsedTimer timer;
    timer.start();
    emit main.tray()->qt_icon().activated(QSystemTrayIcon::Trigger);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!session.status_text.startsWith(QStringLiteral(" Success: ")) ||
        !session.status_text.contains(QStringLiteral("Verifying")))
      fail("vxloader: " + session.status_text.toStdString());
    if (run == 0 || ms < best) best = ms;
  }
  if (!dialogs.boxes().empty())
    fail("vxloader showed a box: " + dialogs.boxes().front().text.toStdString());
  return best;
}

// Register accesses of a download with verify: two per byte written, sixteen per byte read.
constexpr double kAccessesPerImageByte = 2 + 16;

std::vector<unsigned> port_times() {
  const char* text = std::getenv("PORT_NS");
  std::istringstream in(text ? text : "0 1000");
  std::vector<unsigned> times;
  for (unsigned ns; in >> ns;) times.push_back(ns);
  return times;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  vantix::platform::Application application(argc, argv);
  const char* runs_text = std::getenv("RUNS");
  const int runs = runs_text ? std::max(1, std::atoi(runs_text)) : 3;
  std::printf(
      "Project of one 1 MiB binary, download + verify, best of %d runs: dpload32 (whole "
      "process) and vxloader (tray click to \" Success: \")\n\n",
      runs);
  std::printf("%-34s %8s %12s %12s %12s %7s\n", "", "port_ns", "limit", "dpload32", "vxloader",
              "ratio");
  for (const unsigned port_ns : port_times()) {
    const double limit_ms = kImageBytes * kAccessesPerImageByte * port_ns / 1e6;
    for (const Case& c : kCases) {
      TempRack rack(c.chain);
      rack.set(0, "port", "0x278");
      rack.set(0, "port_ns", std::to_string(port_ns));
      QTemporaryDir folder;
      const QString image_path = folder.filePath("one.bin");
      if (!write_file(image_path, image())) fail("image");
      const double loader = run_loader(c, rack, image_path, runs);
      const double program = run_program(c, image_path, runs);
      std::printf("%-34s %8u %9.1f ms %9.1f ms %9.1f ms %7.2f\n", c.name, port_ns, limit_ms, loader,
                  program, program / loader);
    }
  }
  return 0;
}
