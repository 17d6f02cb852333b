// The editor and the monitor built on their own, over a stand-in workbench and no main
// window: what they ask of the workbench when a person uses them, and the workbench's
// actions they follow.
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include "gui/editor/hex_editor.h"
#include "gui/monitor/hardware_monitor.h"
#include "gui/platform/application.h"
#include "gui/service/emulator_service.h"
#include "stand_in_workbench.h"

using namespace vantix;
using namespace vantix::model;
using namespace vantix::editor;
using namespace vantix::monitor;
using namespace vantix::workbench;
using workbench::testing::StandInWorkbench;

namespace {

QAction* item_named(const QMenu& menu, const char* name) {
  for (QAction* item : menu.findChildren<QAction*>())
    if (item->objectName() == QLatin1String(name)) return item;
  return nullptr;
}

// Shows `window`, makes it the active one and gives `widget` the focus, as a click would.
void focus_in(QWidget& window, QWidget& widget) {
  window.show();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  widget.setFocus(Qt::MouseFocusReason);
}

struct Editor {
  AppState state;
  service::TVX2em vx;  // no port opened: nothing here reaches the emulators
  StandInWorkbench workbench{state};
  THexed editor{state, vx, workbench};
};

struct Monitor {
  AppState state;
  service::TVX2em vx;
  StandInWorkbench workbench{state};
  THMonitor monitor{state, vx, workbench};
};

}  // namespace

class WindowsOnAStandInTest : public QObject {
  Q_OBJECT

 private slots:
  // The pop-up menu runs the workbench's commands and follows their enabled states.
  void editor_menu_follows_the_workbench_commands() {
    Editor e;
    const struct {
      const char* item;
      Command command;
    } linked[] = {{"ReadEmulator2", Command::ACT_read},      {"HoldReset2", Command::ACT_hreset},
                  {"DetectEmulators2", Command::Act_detect}, {"SaveBinary2", Command::Act_savebin},
                  {"LeaveEditor1", Command::Act_Mode},       {"ExitProgram2", Command::ACT_exit},
                  {"MonitorWindow1", Command::Act_Monitor}};
    for (const auto& [name, command] : linked) {
      QAction* item = item_named(e.editor.hexpop(), name);
      QVERIFY2(item, name);
      QAction& action = e.workbench.action(command);
      action.setEnabled(false);
      QVERIFY2(!item->isEnabled(), name);
      action.setEnabled(true);
      QVERIFY2(item->isEnabled(), name);
      int runs = 0;
      connect(&action, &QAction::triggered, &e.editor, [&runs] { ++runs; });
      item->trigger();
      QCOMPARE(runs, 1);
    }
    // The check items toggle the workbench's boxes and show their state.
    QAbstractButton& auto_release = e.workbench.option_box(OptionBox::kAutoReleaseReset);
    QAction* release_item = item_named(e.editor.hexpop(), "AutoReleaseReset2");
    QVERIFY(release_item);
    release_item->trigger();
    QVERIFY(auto_release.isChecked());
    auto_release.setChecked(false);
    QVERIFY(!release_item->isChecked());
    item_named(e.editor.hexpop(), "HelpFile2")->trigger();
    item_named(e.editor.hexpop(), "About2")->trigger();
    item_named(e.editor.hexpop(), "Configuration1")->trigger();
    QCOMPARE(e.workbench.calls(),
             QStringList({"HelpFile1Click", "About1Click",
                          "ShowTransferOptions(pages,0,0,Configuration Options,)"}));
  }

  // Opening and closing the grid sets the command states; F8 from the jump field asks for
  // the main window, else the monitor; hiding the editor unchecks its command.
  void editor_asks_the_workbench() {
    Editor e;
    e.editor.EnableEditor();
    QVERIFY(e.editor.ready());
    e.editor.ClearEditor();
    QCOMPARE(e.workbench.calls(), QStringList({"SetCommandState(20)", "SetCommandState(22)"}));

    e.workbench.clear_calls();
    e.editor.EnableEditor();
    focus_in(e.editor, e.editor.ja_cb());
    QVERIFY(e.editor.ja_cb().hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    QVERIFY(e.workbench.calls().contains("RaiseFirstShown(0,2)"));

    e.workbench.action(Command::Act_Mode).setChecked(true);
    e.editor.hide();
    QVERIFY(!e.workbench.action(Command::Act_Mode).isChecked());
  }

  // The tool bar carries the workbench's exit and reset commands; its monitor command
  // shows the window after the file is committed and the port checked, refuses while
  // busy, and asks for the link while it is closed.
  void monitor_runs_on_the_workbench() {
    Monitor m;
    auto* tools = m.monitor.findChild<QToolBar*>("monitor_tools");
    QVERIFY(tools);
    QList<QAction*> shown;
    for (QAction* action : tools->actions())
      if (!action->isSeparator()) shown << action;
    QCOMPARE(shown, (QList<QAction*>{&m.workbench.action(Command::ACT_exit),
                                     &m.workbench.action(Command::ACT_hreset),
                                     &m.workbench.action(Command::ACT_rreset),
                                     &m.workbench.action(Command::ACT_reset)}));

    QAction& show = m.workbench.action(Command::Act_Monitor);
    QVERIFY(show.isEnabled());
    m.state.session.link_closed = 1;
    show.trigger();
    QVERIFY(!m.monitor.isVisible());
    QCOMPARE(int(m.state.session.link_request), 1);
    QVERIFY(m.workbench.calls().isEmpty());

    m.state.session.link_closed = 0;
    m.state.session.busy = 1;
    show.trigger();
    QVERIFY(!m.monitor.isVisible());
    QCOMPARE(m.workbench.calls(), QStringList{"ReportBusy"});

    m.workbench.clear_calls();
    m.state.session.busy = 0;
    show.trigger();
    QVERIFY(m.monitor.isVisible());
    QVERIFY(show.isChecked());
    QCOMPARE(m.workbench.calls().mid(0, 2),
             QStringList({"CommitCurrentFile", "CheckAccess(arbitrated)"}));
    QCOMPARE(int(m.state.session.busy), 0);
  }

  // F8 in the monitor asks for the snapshot list, else the editor, else the main window.
  void monitor_f8_asks_for_the_next_window() {
    Monitor m;
    focus_in(m.monitor, m.monitor);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &m.monitor,
                    Qt::Key_F8);
    QVERIFY(m.workbench.calls().contains("RaiseFirstShown(3,1,0)"));
  }
};

int main(int argc, char** argv) {
  vantix::platform::Application application(argc, argv);
  WindowsOnAStandInTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "windows_on_a_stand_in_test.moc"
