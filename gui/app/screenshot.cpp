/*
 * Drives an unattended screenshot run, switched on by a non-empty VXLOADER_SCREENSHOT whose value
 * is the PNG path. schedule_screenshot_from_environment queues single-shot timers on the main
 * window. At a third of the settle time come the optional steps: a tab page, the hex editor, the
 * snapshot list, the monitor. The tray menu opens at half, and the grab, save and exit come at the
 * full time. In that mode UnattendedDialogs answers every box or dialog by writing a line to
 * stderr and ending the process with status 2.
 */
#include "gui/app/screenshot.h"

#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "gui/app/program.h"
#include "gui/monitor/range_filters.h"
#include "gui/monitor/snapshot_list.h"

namespace vantix::app {
namespace {

// Long enough for the window manager and the tray to place the windows.
constexpr int kSettleMs = 1500;
// Must equal the first file page of the project workflow's page numbering.
constexpr int kFirstFilePage = 4;

QPixmap grab(Program& program) {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // Grabbing window 0 captures the whole screen; a null pixmap falls through to grabbing the
    // main window.
    QPixmap whole = screen->grabWindow(0);
    if (!whole.isNull()) return whole;
  }
  return program.SetupOP().grab();  // platforms that cannot read the screen
}

bool screenshot_mode() {
  return !qEnvironmentVariable("VXLOADER_SCREENSHOT").isEmpty();
}

[[noreturn]] void refuse(const char* what, const QString& caption, const QString& text) {
  QString shown = text;
  // Carriage returns become spaces so the message prints on one line.
  shown.replace(QLatin1Char('\r'), QLatin1Char(' '));
  std::fprintf(stderr, "vxloader: screenshot mode: %s \"%s\" shown: %s\n", what,
               qPrintable(caption), qPrintable(shown));
  std::fflush(stderr);
  std::exit(2);  // nobody would ever answer it
}

// The editor over a small demonstration image (text and a run of every byte value), with
// one byte edited so that the state panel shows it.
void show_editor(Program& program) {
  QByteArray image = QByteArrayLiteral("Orvane Vantix 3 - ROM image in the hex editor. ");
  for (int value = 0; value < 256; ++value) image.append(char(value));
  image.append(QByteArrayLiteral("End of the demonstration image."));
  // The image goes to the editor's work file and is reloaded from it; when writing fails, the
  // editor scene is skipped silently.
  QFile file(program.state().work_files.editor_file);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(image) != image.size())
    return;
  file.close();
  editor::THexed& editor = program.Hexed();
  editor.show();
  if (!editor.ReloadEditorImage()) return;
  editor.BswitchClick();
  editor.move(40, 40);
  program.SetupOP().hide();  // as in editing mode
  editor::EditorGridModel& model = editor.Editor1().grid_model();
  model.begin_edit({5, 1});
  model.finish_edit({5, 1}, QStringLiteral("41"));
  editor.Editor1().set_active_cell({5, 3});
  editor.raise();
  editor.activateWindow();
}

// The snapshot list and its filter window with entries as a session with the monitor leaves
// them: live addresses, marker lines and a triggered burst coloured by three of the ranges.
void show_snapshot_list(Program& program) {
  workbench::AppState& state = program.state();
  monitor::TSSLform& list = program.SSLform();
  monitor::Tfilterform& filters = program.filterform();
  model::records::TVXPdata& pd = state.session;
  pd.rom_address = 0x8000;
  const std::int64_t ranges[][2] = {
      {0x8000, 0x80FF}, {0x8100, 0x81FF}, {0x9000, 0x9FFF}, {0xA000, 0xAFFF}};
  for (int k = 0; k < 4; ++k) {
    // Range k takes the entries 2k and 2k+1, so the four pairs fill eight slots; only the first
    // three ranges are enabled.
    pd.filter_ranges[2 * k] = ranges[k][0];
    pd.filter_ranges[2 * k + 1] = ranges[k][1];
    pd.filter_enables[k] = k < 3 ? 1 : 0;
  }
  pd.filter_colours[5] = 0x800000;  // range 3: navy text
  // Filters are off for the opening entries and turned on just before the burst.
  pd.use_filters = 0;
  // An offset of -1 adds a text-only marker line; the other entries carry offsets.
  list.AddSnapshotEntry(QStringLiteral("{ START AUTO }"), -1);
  list.AddSnapshotEntry(QStringLiteral("{ Mode: ALWAYS }"), -1);
  for (const std::int64_t offset : {0x0000, 0x0002, 0x0004, 0x1F3A, 0x1F3C, 0x0100})
    list.AddSnapshotEntry(QString(), offset);
  list.AddSnapshotEntry(QStringLiteral("{ Mode: TRIGGER }"), -1);
  list.AddSnapshotEntry(QStringLiteral("{ Capturing... }"), -1);
  list.AddSnapshotEntry(QStringLiteral("{ Formatting... }"), -1);
  pd.use_filters = 1;
  // The burst is added in batch mode, which ends before the closing marker line.
  list.SetListBatchMode(true);
  const std::int64_t burst[] = {0x00F0, 0x00F2, 0x0100, 0x0102, 0x2000, 0x1004, 0x1006,
                                0x0104, 0x0106, 0x00F4, 0x1008, 0x100A, 0x0108, 0x3000,
                                0x00F6, 0x010A, 0x100C, 0x100E, 0x00F8, 0x00FA, 0x010C};
  int n = 0;
  for (const std::int64_t offset : burst)
    list.AddSnapshotEntry(QString::number(n++) + QStringLiteral(": "), offset);
  list.SetListBatchMode(false);
  list.AddSnapshotEntry(QStringLiteral("{ Ready... }"), -1);
  list.status_label().setText(QStringLiteral("Ready..."));
  list.Bcap().setEnabled(true);
  list.move(40, 40);
  list.resize(list.width(), 560);
  list.show();
  filters.show();
  filters.move(list.x() + list.frameGeometry().width() + 20, 40);
}

}  // namespace

platform::Answer UnattendedDialogs::message(const platform::MessageRequest& request) {
  refuse("box", request.caption, request.text);
}

std::optional<QString> UnattendedDialogs::open_file(const platform::FileDialogRequest& request) {
  refuse("file dialog", request.title, request.initial_path);
}

std::optional<QString> UnattendedDialogs::save_file(const platform::FileDialogRequest& request) {
  refuse("file dialog", request.title, request.initial_path);
}

std::optional<QColor> UnattendedDialogs::pick_colour(QWidget*, const QColor&) {
  refuse("colour dialog", QString(), QString());
}

std::unique_ptr<UnattendedDialogs> refuse_boxes_in_screenshot_mode() {
  if (!screenshot_mode()) return nullptr;
  return std::make_unique<UnattendedDialogs>();
}

void schedule_screenshot_from_environment(Program& program) {
  const QString path = qEnvironmentVariable("VXLOADER_SCREENSHOT");
  // Nothing is scheduled when the variable is unset or the program is already in fatal_stop.
  if (path.isEmpty() || program.state().fatal_stop) return;
  const bool with_menu = qEnvironmentVariableIntValue("VXLOADER_SCREENSHOT_MENU") == 1;
  bool page_given = false;
  // page_given tells whether the variable held a number, so that page 0 can be asked for too.
  const int page = qEnvironmentVariableIntValue("VXLOADER_SCREENSHOT_PAGE", &page_given);
  if (page_given) {
    // Each timer takes the main window as context, so it is dropped if that window is destroyed
    // first.
    QTimer::singleShot(kSettleMs / 3, &program.SetupOP(), [&program, page] {
      TSetupOP& window = program.SetupOP();
      // The file pages show only while a file node is selected.
      if (page >= kFirstFilePage) {
        QTreeWidgetItem* root = window.ProjTree().topLevelItem(0);
        // A file page needs a selected file node, so the first child is selected before the page
        // is set.
        if (root && root->childCount() > 0) window.ProjTree().setCurrentItem(root->child(0));
      }
      window.setupTabs().setCurrentIndex(page);
    });
  }
  if (qEnvironmentVariableIntValue("VXLOADER_SCREENSHOT_EDITOR") == 1) {
    QTimer::singleShot(kSettleMs / 3, &program.SetupOP(), [&program] { show_editor(program); });
  }
  if (qEnvironmentVariableIntValue("VXLOADER_SCREENSHOT_SNAPSHOTS") == 1) {
    QTimer::singleShot(kSettleMs / 3, &program.SetupOP(),
                       [&program] { show_snapshot_list(program); });
  }
  if (qEnvironmentVariableIntValue("VXLOADER_SCREENSHOT_MONITOR") == 1) {
    QTimer::singleShot(kSettleMs / 3, &program.SetupOP(), [&program] {
      program.SetupOP().actions()[model::Command::Act_Monitor].trigger();
      // When the monitor does not open, the busy and link_closed values are reported for
      // diagnosis.
      if (!program.HMonitor().isVisible())
        std::fprintf(
            stderr,
            "vxloader: screenshot mode: the monitor did not open (busy %d, link closed %d)\n",
            program.state().session.busy, program.state().session.link_closed);
    });
  }
  if (with_menu) {
    QTimer::singleShot(kSettleMs / 2, &program.SetupOP(), [&program] {
      const QRect screen = QGuiApplication::primaryScreen()->geometry();
      // Opens the tray menu 8 pixels left of the screen's right edge and 24 below its top.
      program.popform().ShowTrayMenu(screen.right() - 8, screen.top() + 24);
    });
  }
  // The path is captured by value; the program exits even when saving fails.
  QTimer::singleShot(kSettleMs, &program.SetupOP(), [&program, path] {
    if (!grab(program).save(path, "PNG"))
      std::fprintf(stderr, "vxloader: cannot save the screenshot to %s\n", qPrintable(path));
    program.popform().iconpop().close();
    program.SetupOP().BexitClick();
  });
}

}  // namespace vantix::app
