// Start-up against racks of 0, 1 and 3 emulators: the windows in their order, the work
// files, the status text and the emulator records; the main window's actions, menus,
// tool bar, pages, status line and source label; the about box and F8.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <vector>

#include "program_fixture.h"
#include "widget_creations.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace vantix;
using namespace vantix::test;
using platform::Answer;

namespace {

struct Identity {
  int type_code;
  int silicon_id;
  int capacity;
  int serial;
  int firmware;
  int module;
  int monitor_capable;
};
using Identities = std::vector<Identity>;

#ifdef Q_OS_UNIX
mode_t mode_of(const QString& path) {
  struct stat info {};
  ::lstat(QFile::encodeName(path).constData(), &info);
  return info.st_mode & 07777;
}
#endif

// The program's windows in the order of creation. The emulator service (second) and the
// file helpers (eleventh) are no widgets: Qt tells nothing of their creation.
const QStringList kWindowOrder = {"TDummy",     "TSetupOP",   "THexed",     "Tpopform",
                                  "THMonitor",  "TSSLform",   "TDloadform", "TAboutBox1",
                                  "TRangeform", "Tfilterform"};

}  // namespace

Q_DECLARE_METATYPE(Identities)

class AppStartupTest : public QObject {
  Q_OBJECT

 private slots:
  void startup_against_a_rack_data() {
    QTest::addColumn<QString>("chain");
    QTest::addColumn<QString>("status");
    QTest::addColumn<Identities>("identities");
    QTest::newRow("no emulators") << ""
                                  << "ERROR: NO emulators FOUND at: 278" << Identities{};
    QTest::newRow("one Tessel III") << "3/mod=1/fw=2/serial=77/maxsize=5"
                                    << "READY" << Identities{{3, 1, 128 * 1024, 77, 2, 1, 1}};
    QTest::newRow("three of three kinds")
        << "3/mod=2/ver=3/fw=4/serial=0x1234,0/ver=2,2/fw=3/serial=99"
        << "READY"
        << Identities{{3, 3, 1024 * 1024, 0x1234, 4, 2, 1},
                      {0, 2, -1, -1, -1, 0, 1},
                      {2, 1, 512 * 1024, 99, 3, 0, 0}};
  }

  void startup_against_a_rack() {
    QFETCH(QString, chain);
    QFETCH(QString, status);
    QFETCH(Identities, identities);
    ProgramFixture fixture(chain.toStdString());
    if (identities.empty()) fixture.dialogs.expect_text("Communication Error", status, Answer::kOk);
    const WidgetCreations creations;
    app::Program& program = fixture.start();
    const workbench::AppState& state = program.state();
    const model::records::TVXPdata& pd = state.session;

    // Named here in no particular order: the watch puts them in the order of creation.
    QCOMPARE(creations.class_names_in_order(
                 {&program.AboutBox1(), &program.Dloadform(), &program.Dummy(), &program.HMonitor(),
                  &program.Hexed(), &program.Rangeform(), &program.SSLform(), &program.SetupOP(),
                  &program.filterform(), &program.popform()}),
             kWindowOrder);

    // Three distinct private empty files with the prefix in the temporary folder (private:
    // mode 0600 on Linux; on Windows the folder's access control list).
    const model::WorkFiles& files = state.work_files;
    const QStringList paths = {files.hex_work_file, files.editor_file, files.scratch_file};
    for (const QString& path : paths) {
      const QFileInfo info(path);
      QVERIFY2(info.isFile(), qPrintable(path));
      QCOMPARE(info.absolutePath(), QFileInfo(fixture.temp_folder.path()).absoluteFilePath());
      QVERIFY(info.fileName().startsWith("ORvx3"));
      QCOMPARE(info.size(), 0);
#ifdef Q_OS_UNIX
      QCOMPARE(mode_of(path), mode_t{0600});
#endif
    }
    QCOMPARE(QSet<QString>(paths.begin(), paths.end()).size(), 3);

    QCOMPARE(pd.status_text, status);
    QCOMPARE(int{pd.emulator_count}, int(identities.size()));
    // The port's state (16 or 18) comes before the second project load, whose state is the
    // last: a project without files.
    QCOMPARE(pd.command_state, 2);
    QCOMPARE(pd.port_address, kStartupPort);
    QCOMPARE(int{pd.busy}, 0);
    QCOMPARE(int{pd.link_closed}, identities.empty() ? 1 : 0);
    for (std::size_t k = 0; k < identities.size(); ++k) {
      const model::records::TVXemcfg& e = pd.emulators[k];
      const Identity& x = identities[k];
      QCOMPARE(e.unit, int(k + 1));
      QCOMPARE(e.type_code, x.type_code);
      QCOMPARE(e.silicon_id, x.silicon_id);
      QCOMPARE(e.capacity, x.capacity);
      QCOMPARE(e.serial_number, x.serial);
      QCOMPARE(e.firmware_version, x.firmware);
      QCOMPARE(int{e.module_option}, x.module);
      QCOMPARE(int{e.monitor_capable}, x.monitor_capable);
    }

    QVERIFY(state.startup_complete);
    QVERIFY(state.close_allowed);
    QVERIFY(!state.fatal_stop);
    QVERIFY(!state.termination_requested);
    QCOMPARE(state.settings_path, fixture.program_folder.filePath("ORvx3.cfg"));
    // Shown in the project tree in the system's own form.
    QCOMPARE(state.project_path,
             QDir::toNativeSeparators(fixture.program_folder.filePath("Project1.vxp")));
    QCOMPARE(state.program_file, QString("vxloader"));
    app::TSetupOP& main = program.SetupOP();
    QVERIFY(main.isVisible());
    // Saving the emulators' image is offered once there are emulators to read.
    QCOMPARE(main.actions()[model::Command::Act_savebin].isEnabled(), !identities.empty());
    QCOMPARE(main.windowTitle(), QString("Orvane Vantix"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QString("Orvane Vantix"));
    // The service's report at start-up is the main window's box.
    if (identities.empty()) QVERIFY(fixture.dialogs.boxes().front().owner == &main);
    QCOMPARE(state.files.current.converted_size, 131072);
    QCOMPARE(state.files.file_slots[0].hex_fill, 255);
    QVERIFY(!program.Dummy().isVisible());
    QVERIFY(!program.Dummy().HWTimer().isActive());
    QCOMPARE(program.Dummy().HWTimer().interval(), test::kTestTickMs);
    QCOMPARE(app::Environment{}.hardware_tick_ms, 500);  // the desktop's tick

    // The first idle pass puts the status text and the source name on the window.
    let_idle_run();
    QCOMPARE(main.laststatus().text(), status);
    QCOMPARE(main.laststatus().toolTip(), status);
    QCOMPARE(main.CurName().text(), QString("PROJECT"));
  }

  void the_hardware_timer_marks_the_voltages_due() {
    ProgramFixture fixture("0");
    app::Program& program = fixture.start();
    QCOMPARE(int{fixture.session().editor_monitor.voltage_refresh_due}, 0);
    program.Dummy().HWTimer().start();
    QTRY_COMPARE(int{fixture.session().editor_monitor.voltage_refresh_due}, 1);
    program.Dummy().HWTimer().stop();
  }

  // Every command with its caption, shortcut and hint; the ones whose workflows exist
  // are enabled.
  void every_action_is_declared_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("enabled");
    const auto row = [](const char* name, const char* caption, const char* shortcut,
                        const char* hint, bool enabled = false) {
      QTest::newRow(name) << caption << shortcut << hint << enabled;
    };
    row("Act_Project", "&Open or Create Project", "Ctrl+O", "", true);
    row("Act_Save", "&Save Project", "Ctrl+S", "", true);
    row("ACT_SaveAs", "Save Project As...", "", "", true);
    row("Act_add", "&Add File to project", "Ctrl+A", "", true);
    // A project without files with an emulator found: command state 2, then 18.
    // Ctrl+Alt+R is "&Read Emulator"'s alone.
    row("Act_remove", "R&emove File from project", "", "", false);
    row("ACT_exit", "E&xit Program", "Ctrl+Alt+X", "", true);
    row("Act_Monitor", "&Hardware Monitor", "Ctrl+M", "", true);
    row("Act_detect", "Detect Emulators", "", "Identify Emulators", true);
    row("ACT_configem", "Configure Size", "", "", true);
    row("ACT_test", "Run Self Test", "", "", true);  // no command state turns it off
    row("ACT_reset", "&Pulse Reset", "Ctrl+R", "", true);
    row("ACT_hreset", "&Hold in Reset", "", "", true);
    row("ACT_rreset", "&Release Reset", "", "", true);
    row("Act_Download", "&Download", "Ctrl+D", "Download File(s) to Emulator");
    row("ACT_Adownload", "&Arbitrated Download", "", "Download with Arbritration");
    row("Act_verify", "&Verify", "Ctrl+Alt+V", "Verify last Download with selected file");
    row("ACT_Averify", "Arbitrated Verify", "", "");
    row("Act_savebin", "&Save Binary Image", "", "Save to File", true);
    row("ACT_read", "&Read Emulator", "Ctrl+Alt+R", "");
    row("ACT_Aread", "Arbitrated Read", "", "");
    row("Act_Mode", "File &To Editor", "Ctrl+E", "Open files in Editor");
  }

  void every_action_is_declared() {
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(QString, hint);
    QFETCH(bool, enabled);
    ProgramFixture fixture("0");
    fixture.start();
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    QAction* found = fixture.action_named(name);
    QVERIFY(found);
    QAction& action = *found;
    QCOMPARE(action.objectName(), name);
    QCOMPARE(action.text(), caption);
    QCOMPARE(action.shortcut().toString(), shortcut);
    if (!hint.isEmpty()) QCOMPARE(action.toolTip(), hint);
    QCOMPARE(action.isEnabled(), enabled);

    // Every action has a place in the main menu.
    bool in_menu = false;
    for (QMenu* menu : fixture.main_window().menuBar()->findChildren<QMenu*>())
      in_menu = in_menu || menu->actions().contains(&action);
    QVERIFY(in_menu);
  }

  void menus_tool_bar_and_pages() {
    ProgramFixture fixture("0");
    app::Program& program = fixture.start();
    app::TSetupOP& main = program.SetupOP();

    QStringList menus;
    for (QAction* entry : main.menuBar()->actions()) menus << entry->text();
    QCOMPARE(menus, QStringList({"&File", "&View", "&Emulator", "&Transfer", "Ta&rget", "&Help"}));

    const app::MainMenuItems& items = main.menu_items();
    QCOMPARE(items.ToggleOpenWindows1->shortcut(), QKeySequence(Qt::Key_F8));
    QVERIFY(items.ToggleOpenWindows1->isEnabled());
    QVERIFY(items.About1->isEnabled());
    QVERIFY(items.HelpFile1->isEnabled());
    QVERIFY(items.ReleaseReset1->isCheckable());
    QVERIFY(!items.AutoUpdate1->isVisible());
    QCOMPARE(items.RecentProjects1->title(), QString("&Recent Projects"));

    QToolBar& bar = main.Grp_buttons();
    QCOMPARE(bar.objectName(), QString("Grp_buttons"));
    QCOMPARE(bar.iconSize(), QSize(30, 17));
    auto* exit_button = bar.findChild<QToolButton*>("Bexit");
    QVERIFY(exit_button);
    QCOMPARE(exit_button->defaultAction(), &fixture.action(model::Command::ACT_exit));
    auto* edit_button = bar.findChild<QToolButton*>("Bedit");
    QVERIFY(edit_button);
    QVERIFY(edit_button->isCheckable());

    QTabWidget& tabs = main.setupTabs();
    QCOMPARE(tabs.objectName(), QString("setupTabs"));
    const QStringList sheets = {"Porttab", "TabHWfilter", "TabAdvanced",
                                "EnvTab",  "hextab",      "transfertab"};
    const QStringList captions = {"Hardware Settings", "Timing Parameters", "Advanced Features",
                                  "Environment",       "File &Conversion",  "Tr&ansfer Options"};
    QCOMPARE(tabs.count(), 6);
    for (int i = 0; i < 6; ++i) {
      QCOMPARE(tabs.widget(i)->objectName(), sheets[i]);
      QCOMPARE(tabs.tabText(i), captions[i]);
    }
    QCOMPARE(main.laststatus().objectName(), QString("laststatus"));
    QCOMPARE(main.CurName().objectName(), QString("CurName"));
    QCOMPARE(main.Bclose().text(), QString("Cl&ose"));
  }

  // The tool bar's pictures tell the commands apart; the three reset commands have one
  // each.
  void each_command_has_its_own_picture() {
    ProgramFixture fixture("0");
    fixture.start();
    using enum model::Command;
    const model::Command distinct[] = {ACT_reset, ACT_hreset, ACT_rreset, Act_Download,
                                       ACT_read,  Act_verify, ACT_exit};
    QList<QImage> pictures;
    for (model::Command command : distinct) {
      const char* name = model::action_name(command);
      const QImage picture = fixture.action(command).icon().pixmap(QSize(30, 17)).toImage();
      QVERIFY2(!picture.isNull(), name);
      QVERIFY2(!pictures.contains(picture), name);
      pictures << picture;
    }
  }

  void about_box_shows_the_product_and_version() {
    ProgramFixture fixture("0");
    app::Program& program = fixture.start();
    app::TAboutBox1& about = program.AboutBox1();
    bool was_modal = false;
    QTimer::singleShot(0, &about, [&] {
      was_modal = QApplication::activeModalWidget() == &about;
      QTest::mouseClick(about.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    });
    program.SetupOP().menu_items().About1->trigger();
    QVERIFY(was_modal);
    QVERIFY(!about.isVisible());
    QCOMPARE(about.windowTitle(), QString("Product Information"));
    QCOMPARE(about.ProductName().text(), QString("Orvane Vantix"));
    QCOMPARE(about.Version().text(), QString("Version  4.04"));
    QCOMPARE(about.findChild<QPushButton*>("OKButton")->text(), QString("OK"));
  }

  // F8 gives the focus to the monitor when it is shown, else to the editor.
  void toggle_open_windows() {
    ProgramFixture fixture("0");
    app::Program& program = fixture.start();
    app::TSetupOP& main = program.SetupOP();
    QAction& toggle = *main.menu_items().ToggleOpenWindows1;
    program.Hexed().show();
    program.HMonitor().show();
    main.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &main);

    toggle.trigger();
    QTRY_COMPARE(QApplication::activeWindow(), &program.HMonitor());

    program.HMonitor().hide();
    main.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &main);
    QTest::keyClick(&main, Qt::Key_F8);
    QTRY_COMPARE(QApplication::activeWindow(), &program.Hexed());

    program.Hexed().hide();
    main.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &main);
    toggle.trigger();  // nothing else to go to
    QCOMPARE(QApplication::activeWindow(), &main);
  }
};

VANTIX_APP_TEST_MAIN(AppStartupTest)
#include "app_startup_test.moc"
