// Whole transfers through vxloader's transfer engine beside dpload32 doing the same work on
// the same simulated rack, in the same run: a 1 MiB binary into one emulator and into a group
// of four, with and without verify. Prints the best wall time of each side, their ratio and
// the rack's port operations per image byte.
// Usage: transfer_engine_compare   (RUNS=n, default 3)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/started_program.h"
#include "gui/app/program.h"
#include "gui/app/project/project_tree.h"
#include "gui/model/transfer_record.h"
#include "gui/platform/application.h"
#include "gui/platform/testing/scripted_dialogs.h"
#include "support/console_process.h"
#include "support/temp_rack.h"

namespace {

using vantix::test::TempRack;

// One MiB, 1,048,576 bytes: the size of the image file and the divisor for the per-byte rates, so
// 2,097,152 port operations in a run read as 2.00 per byte.
constexpr int kImageBytes = 1 << 20;
// Both sides use this port. dpload32 gets it as /P278, the started program gets kPort, and main
// sets the rack's unit 0 to 0x278 to match.
constexpr int kPort = 0x278;

// One benchmark row. The emulator count and each one's ROM size split the same 1 MiB image either
// as 1 × 1024 KiB or as 4 × 256 KiB.
struct Case {
  const char* name;
  const char* chain;
  int emulators;
  int rom_kib;  // per emulator
  bool verify;
};

const Case kCases[] = {
    {"one emulator, download", "0/capacity=0x100000", 1, 1024, false},
    {"one emulator, download + verify", "0/capacity=0x100000", 1, 1024, true},
    {"group of four, download",
     "0/capacity=0x40000,0/capacity=0x40000,0/capacity=0x40000,0/capacity=0x40000", 4, 256, false},
    {"group of four, download + verify",
     "0/capacity=0x40000,0/capacity=0x40000,0/capacity=0x40000,0/capacity=0x40000", 4, 256, true},
};

// best_ms is the fastest run, while the two rates come from the last run, because note_counters
// overwrites them each time.
struct Measure {
  double best_ms = 0;
  double ops_per_byte = 0;    // port register operations per image byte
  double calls_per_byte = 0;  // driver calls per image byte
};

// The sum of the rack's register accesses of every kind; driver calls are left out here and kept
// as a rate of their own.
std::uint64_t port_ops(const sim::Counters& c) {
  return c.data_writes + c.data_reads + c.status_reads + c.control_writes + c.control_reads;
}

void note_counters(Measure& m, const sim::Counters& before, const sim::Counters& after) {
  m.ops_per_byte = double(port_ops(after) - port_ops(before)) / kImageBytes;
  m.calls_per_byte = double(after.driver_calls - before.driver_calls) / kImageBytes;
}

// A pattern rather than zeros: byte i is (13i + 1) mod 256, so bytes 0, 1 and 20 are 1, 14 and 5.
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

// Each run starts dpload32 as a whole process, so its time includes process start and exit; the
// rack's counters are read before and after each run.
Measure run_loader(const Case& c, const TempRack& rack, const QString& image_path, int runs) {
  const std::vector<std::string> args{
      image_path.toStdString(),           "/R" + std::to_string(c.rom_kib), "/P278", "/F1",
      "/E" + std::to_string(c.emulators), c.verify ? "/V1" : "/V0"};
  Measure m;
  for (int run = 0; run < runs; ++run) {
    const sim::Counters before = rack.open().counters();
    QElapsedTimer timer;
    timer.start();
    const auto result = vantix::test::run_program(DPLOAD32_PATH, args, rack.dir());
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (result.status != 0) fail("dpload32: " + result.out);
    note_counters(m, before, rack.open().counters());
    if (run == 0 || ms < m.best_ms) m.best_ms = ms;
  }
  return m;
}

Measure run_engine(const Case& c, const TempRack& rack, const QString& image_path, int runs) {
  using namespace vantix;
  // One started program serves every run of the case, and its recorded boxes are checked once
  // after the last run.
  bench::StartedProgram started(kPort);
  app::Program& program = *started.program;
  const platform::testing::ScriptedDialogs& dialogs = started.dialogs;

  const QString project = started.folders.program_folder.filePath("bench.vxp");
  // A one-file project whose SEND is kImageBytes - 1, or 1,048,575, so from SSTART 0 the section
  // covers the whole image.
  const QByteArray section =
      "[FILES]\nFILE0=" + image_path.toUtf8() +
      "\n[FILE0]\nALWAYSFULLSIZE=0\nSSTART=0\nSEND=" + QByteArray::number(kImageBytes - 1) +
      "\nFIRSTUNIT=1\nEMULATORS=" + QByteArray::number(c.emulators) + "\n";
  if (!write_file(project, section)) fail("project file");
  app::TSetupOP& main = program.SetupOP();
  main.project().LoadProject(project);
  main.ProjTree().setCurrentItem(app::project_root(main.ProjTree())->child(0));
  model::records::TVXPdata& session = program.state().session;
  // Sizes are in bytes: 256 KiB gives 262,144, and four of these hold the 1 MiB image.
  for (int k = 0; k < c.emulators; ++k) session.emulators[k].configured_size = c.rom_kib * 1024;
  session.auto_release_reset = 1;

  Measure m;
  for (int run = 0; run < runs; ++run) {
    program.VX2em().ClosePort(session);  // the rack is free between runs
    const sim::Counters before = rack.open().counters();
    QElapsedTimer timer;
    timer.start();
    // The busy flag and busy UI bracket the access. EndAccess runs only when BeginAccess
    // succeeded, and the verify runs only after a successful download.
    session.busy = 1;
    main.BeginBusyUi(true);
    bool ok = main.BeginAccess(workbench::ResetAccess::kHoldInReset);
    if (ok) {
      session.operation_code = model::OpDownload;
      ok = main.RunTransfer();
      if (ok && c.verify) {
        session.operation_code = model::OpVerifyFile;
        ok = main.RunTransfer();
      }
      main.EndAccess(session.auto_release_reset);
    }
    main.EndBusyUi();
    session.busy = 0;
    // The port is closed inside the timed span, so the measured time covers open, bracket,
    // transfer and close.
    program.VX2em().ClosePort(session);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!ok) fail("engine: " + session.status_text.toStdString());
    note_counters(m, before, rack.open().counters());
    if (run == 0 || ms < m.best_ms) m.best_ms = ms;
  }
  // The dialogs record boxes instead of showing them, so a box from any run ends the benchmark
  // with the first box's text.
  if (!dialogs.boxes().empty())
    fail("engine showed a box: " + dialogs.boxes().front().text.toStdString());
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  // This is set before the application object is built, because Qt picks its platform plugin at
  // that point; offscreen needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  vantix::platform::Application application(argc, argv);
  const char* runs_text = std::getenv("RUNS");
  // RUNS=5 gives 5 runs; RUNS=0, or text that atoi reads as 0, gives 1; unset gives 3.
  const int runs = runs_text ? std::max(1, std::atoi(runs_text)) : 3;
  std::printf(
      "1 MiB binary, best of %d runs: dpload32 (whole process) and the engine of vxloader "
      "(port open, bracket, transfer, port closed)\n\n",
      runs);
  std::printf("%-34s %10s %10s %7s %14s %14s\n", "", "dpload32", "engine", "ratio", "ops/byte ld",
              "ops/byte eng");
  for (const Case& c : kCases) {
    // Each case gets a fresh rack. Both sides share it, so its counters accumulate and each side
    // reports differences rather than totals.
    TempRack rack(c.chain);
    rack.set(0, "port", "0x278");
    QTemporaryDir folder;
    const QString image_path = folder.filePath("one.bin");
    if (!write_file(image_path, image())) fail("image");
    const Measure loader = run_loader(c, rack, image_path, runs);
    const Measure engine = run_engine(c, rack, image_path, runs);
    // The ratio is the engine's time over dpload32's, so 0.50 means the engine took half as long.
    std::printf("%-34s %8.1f ms %7.1f ms %7.2f %14.2f %14.2f\n", c.name, loader.best_ms,
                engine.best_ms, engine.best_ms / loader.best_ms, loader.ops_per_byte,
                engine.ops_per_byte);
    std::printf("%-34s %10s %10s %7s %14.4f %14.4f  (driver calls/byte)\n", "", "", "", "",
                loader.calls_per_byte, engine.calls_per_byte);
  }
  return 0;
}
