#include "gui/app/screenshot.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "gui/app/program.h"

namespace vantix::app {
namespace {

// Long enough for the window manager and the tray to place the windows.
constexpr int kSettleMs = 1500;
constexpr int kFirstFilePage = 4;

QPixmap grab(Program& program) {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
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
  shown.replace(QLatin1Char('\r'), QLatin1Char(' '));
  std::fprintf(stderr, "vxloader: screenshot mode: %s \"%s\" shown: %s\n", what,
               qPrintable(caption), qPrintable(shown));
  std::fflush(stderr);
  std::exit(2);  // nobody would ever answer it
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
  if (path.isEmpty() || program.state().fatal_stop) return;
  const bool with_menu = qEnvironmentVariableIntValue("VXLOADER_SCREENSHOT_MENU") == 1;
  bool page_given = false;
  const int page = qEnvironmentVariableIntValue("VXLOADER_SCREENSHOT_PAGE", &page_given);
  if (page_given) {
    QTimer::singleShot(kSettleMs / 3, &program.SetupOP(), [&program, page] {
      TSetupOP& window = program.SetupOP();
      // The file pages show only while a file node is selected.
      if (page >= kFirstFilePage) {
        QTreeWidgetItem* root = window.ProjTree().topLevelItem(0);
        if (root && root->childCount() > 0) window.ProjTree().setCurrentItem(root->child(0));
      }
      window.setupTabs().setCurrentIndex(page);
    });
  }
  if (qEnvironmentVariableIntValue("VXLOADER_SCREENSHOT_MONITOR") == 1) {
    QTimer::singleShot(kSettleMs / 3, &program.SetupOP(), [&program] {
      program.SetupOP().actions()["Act_Monitor"].trigger();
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
      program.popform().ShowTrayMenu(screen.right() - 8, screen.top() + 24);
    });
  }
  QTimer::singleShot(kSettleMs, &program.SetupOP(), [&program, path] {
    if (!grab(program).save(path, "PNG"))
      std::fprintf(stderr, "vxloader: cannot save the screenshot to %s\n", qPrintable(path));
    program.popform().iconpop().close();
    program.SetupOP().BexitClick();
  });
}

}  // namespace vantix::app
