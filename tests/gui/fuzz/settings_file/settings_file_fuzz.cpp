// libFuzzer target for reading and writing the settings file ORvx3.cfg on the INI reader,
// without windows: what start-up reads (the program options, the timing defaults, the
// project to open, the window positions), what the exit command writes, and the project
// history. Input: the settings file's bytes.
//
// What must hold, besides AddressSanitizer and UndefinedBehaviorSanitizer staying quiet:
// - a settings file written at exit reads at the next start to the same options, the same
//   project and timing defaults, and the windows where they were left;
// - writing again at that exit gives the same bytes;
// - the history holds the opened project first, once, and at most ten entries; opening the
//   same project again changes no entry and no other value (HISTORY is rewritten as a
//   whole, so it moves to the end of the file).
#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <tuple>

#include "gui/model/documents/program_settings.h"
#include "gui/model/documents/project_history.h"
#include "gui/model/documents/window_positions.h"
#include "gui/model/records/startup_values.h"
#include "gui/model/records/storage_keys.h"
#include "gui/model/timing_settings.h"
#include "gui/platform/ini_file.h"

using namespace vantix;
using platform::IniFile;

namespace {

const QSize kScreen(1280, 1024);
// Where a window stays when its remembered corner is off the screen.
constexpr int kUnmovedLeft = 5;
constexpr int kUnmovedTop = 7;
constexpr std::array kWindows = {model::SavedWindow::kMainWindow, model::SavedWindow::kMonitor,
                                 model::SavedWindow::kEditor, model::SavedWindow::kSnapshotList};
const QSize kUnresizedWindow(300, 200);
// A widget bounds its size to 0 .. QWIDGETSIZE_MAX whatever the file asks for.
constexpr int kLargestWidget = (1 << 24) - 1;

[[noreturn]] void fail(const char* what, const QString& detail = {}) {
  std::fprintf(stderr, "settings file: %s\n%s\n", what, detail.toUtf8().constData());
  std::abort();
}

// What a start takes from the settings file.
struct Started {
  model::records::TVXPdata session;
  model::records::FileOptionRecords files;
  model::TVXtiming timing_defaults;
  QString project;
  std::array<QRect, kWindows.size()> windows;
};

std::unique_ptr<Started> start(const IniFile& ini) {
  auto started = std::make_unique<Started>();
  model::records::apply_startup_values(started->session, started->files);
  model::read_program_settings(ini, started->session);
  started->timing_defaults =
      model::read_timing(ini, QString::fromLatin1(model::records::keys::kTimingDefaultsSection));
  started->project = model::startup_project(ini, started->session, QStringLiteral("/Project1.vxp"));
  for (std::size_t w = 0; w < kWindows.size(); ++w) {
    const model::WindowPlacement placement = model::restored_placement(ini, kWindows[w], kScreen);
    const QSize size = placement.size.value_or(kUnresizedWindow)
                           .boundedTo(QSize(kLargestWidget, kLargestWidget))
                           .expandedTo(QSize(0, 0));
    started->windows[w] = QRect(
        QPoint(placement.left.value_or(kUnmovedLeft), placement.top.value_or(kUnmovedTop)), size);
  }
  return started;
}

QByteArray written_at_exit(const IniFile& base, const Started& started) {
  IniFile ini = base;
  model::write_program_settings(ini, started.session, started.project);
  if (started.session.remember_window_positions)
    for (std::size_t w = 0; w < kWindows.size(); ++w)
      model::write_placement(ini, kWindows[w], started.windows[w]);
  return ini.to_bytes();
}

// Every key of the file with its section and value, in no particular order.
QStringList key_values(const IniFile& ini) {
  QStringList lines;
  for (const QString& section : ini.sections())
    for (const QString& key : ini.keys(section))
      lines << section.toCaseFolded() + '/' + key.toCaseFolded() + '=' +
                   ini.read_string(section, key);
  lines.sort();
  return lines;
}

auto options(const model::records::TVXPdata& s) {
  return std::tie(s.verify_after_download, s.verify_only, s.auto_load_last, s.auto_save,
                  s.auto_update, s.auto_release_reset, s.port_address, s.custom_port_text,
                  s.port_index, s.remember_window_positions);
}

void check_same_start(const Started& a, const Started& b) {
  if (options(a.session) != options(b.session)) fail("the program options differ after exit");
  if (a.project != b.project) fail("the project to open differs after exit", b.project);
  if (!(a.timing_defaults == b.timing_defaults)) fail("the timing defaults differ after exit");
  if (!a.session.remember_window_positions) return;
  for (std::size_t w = 0; w < kWindows.size(); ++w) {
    // Only the snapshot list's size is stored; the others keep theirs.
    const bool sized = kWindows[w] == model::SavedWindow::kSnapshotList;
    if (a.windows[w].topLeft() != b.windows[w].topLeft() ||
        (sized && a.windows[w].size() != b.windows[w].size()))
      fail("a window is not where it was left", QString::number(w));
  }
}

void check_history(const IniFile& settings, const QString& project) {
  IniFile ini = settings;
  const QStringList entries = model::UpdateProjectHistory(ini, project);
  if (entries.isEmpty() || entries.front() != project || entries.count(project) != 1 ||
      entries.size() > model::records::keys::kHistoryLength)
    fail("the history does not start with the opened project, once", entries.join('|'));
  IniFile reread = IniFile::parse(ini.to_bytes());
  if (model::UpdateProjectHistory(reread, project) != entries)
    fail("opening the same project again changed the history", entries.join('|'));
  if (key_values(IniFile::parse(reread.to_bytes())) != key_values(ini))
    fail("opening the same project again changed the file", entries.join('|'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const IniFile original =
      IniFile::parse(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
  const auto first = start(original);
  const QByteArray bytes = written_at_exit(original, *first);

  const IniFile reread = IniFile::parse(bytes);
  const auto second = start(reread);
  check_same_start(*first, *second);
  if (written_at_exit(reread, *second) != bytes) fail("a second exit writes other bytes", bytes);
  check_history(original, first->project);
  return 0;
}
