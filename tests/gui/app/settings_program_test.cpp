// The settings file in the running program: start-up without one, window positions,
// the last project, the exit command writing options, positions and the project, the
// Environment page and the Target menu's check items, and the recent-project menu.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include "gui/platform/ini_file.h"
#include "program_fixture.h"

#ifdef Q_OS_UNIX
#include "gui/platform/file_size_limit.h"
#endif

using namespace vantix;
using namespace vantix::test;
using platform::Answer;
using platform::IniFile;

namespace {

// Checks how the running program reads, applies and writes its settings file. Each slot builds its
// own ProgramFixture. Where a slot supplies a settings file, it writes it with write_settings
// before create() or start(), because start-up reads it. The slot then checks the session record,
// the windows, the Environment page and the Target and recent-project menus. The exit cases load
// the written file back with IniFile and start again from it. kDetected is the text expected in
// the "Communication" box whenever a project load is scripted in recent_projects.
const QString kDetected = "Port #278 Tested Successfully.";

// Truncates the file and always puts [HARDWARE] Port=632 first, which is 0x278 in decimal, so the
// port stays at the rack's 0x278 unless `text` says otherwise; later sections come from `text`.
void write_settings(ProgramFixture& fixture, const QByteArray& text) {
  QFile file(fixture.settings_path());
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("[HARDWARE]\nPort=632\n" + text);
}

// Uses each action's data, the plain path, rather than its text, because the text doubles '&' (see
// recent_projects); the checked entry, the open project, gets " *".
QStringList recent_items(ProgramFixture& fixture) {
  QStringList entries;
  for (QAction* item : fixture.main_window().menu_items().RecentProjects1->actions())
    entries << item->data().toString() + (item->isChecked() ? " *" : "");
  return entries;
}

// Returns nullptr when no entry's data matches; every caller dereferences the result at once, so
// the entry must be in the menu.
QAction* recent_item(ProgramFixture& fixture, const QString& entry) {
  for (QAction* item : fixture.main_window().menu_items().RecentProjects1->actions())
    if (item->data().toString() == entry) return item;
  return nullptr;
}

// The primary screen's size, used to write positions and sizes just past its edges.
QSize screen_size() {
  return QGuiApplication::primaryScreen()->size();
}

}  // namespace

class SettingsProgramTest : public QObject {
  Q_OBJECT

 private slots:
  // With the file removed before start, the port comes out as the rack's 0x378 and every other
  // value checked below is the start-up default.
  void no_settings_file() {
    ProgramFixture fixture("3");
    fixture.rack.set(0, "port", "0x378");
    QVERIFY(QFile::remove(fixture.settings_path()));
    app::Program& program = fixture.start();
    const model::records::TVXPdata& pd = fixture.session();
    QCOMPARE(pd.port_address, 0x378);
    QCOMPARE(int{pd.emulator_count}, 1);
    QCOMPARE(pd.port_index, 0);
    QCOMPARE(pd.custom_port_text, QString("3BC"));
    QCOMPARE(int{pd.auto_load_last}, 1);
    QCOMPARE(int{pd.auto_save}, 1);
    QCOMPARE(int{pd.remember_window_positions}, 1);
    QCOMPARE(program.state().timing.in_force, model::TVXtiming{});

    app::EnvironmentPage& page = fixture.main_window().environment_page();
    QVERIFY(page.Auto_last().isChecked());
    QVERIFY(page.Auto_save().isChecked());
    QVERIFY(page.CK_winpos().isChecked());
    QVERIFY(page.Autor_check().isChecked());
    QVERIFY(!page.Verify().isChecked());
    QVERIFY(fixture.main_window().menu_items().ReleaseReset1->isChecked());

    // Default positions step by 10 per window, from 0,0 for the main window to 30,30 for the list,
    // which also gets 195x200.
    QCOMPARE(fixture.main_window().pos(), QPoint(0, 0));
    QCOMPARE(program.HMonitor().pos(), QPoint(10, 10));
    QCOMPARE(program.Hexed().pos(), QPoint(20, 20));
    QWidget* list = &program.SSLform();
    QCOMPARE(list->pos(), QPoint(30, 30));
    QCOMPARE(list->size(), QSize(195, 200));

    // Both start-up loads put the default project in the history.
    const QString project =
        QDir::toNativeSeparators(fixture.program_folder.filePath("Project1.vxp"));
    // Start-up loads the default project twice, yet it appears once in the menu and once in
    // [HISTORY], with HCOUNT 1.
    QCOMPARE(recent_items(fixture), QStringList{project + " *"});
    const IniFile settings = IniFile::load(fixture.settings_path());
    QCOMPARE(settings.read_int(u"ENVIRONMENT", u"HCOUNT", -1), 1);
    QCOMPARE(settings.read_string(u"HISTORY", u"0"), project);
  }

  // SetupOP is moved between create() and start(), so if its off-screen keys are skipped it stays
  // at 5,6 and the test can see that.
  void positions_beyond_the_screen() {
    ProgramFixture fixture("3");
    const QSize screen = screen_size();
    // %1 and %2 are each used twice. On a 1920x1080 screen this writes SetupOPx=SSLformw=2020,
    // SetupOPy=SSLformz=1180 and HMonitorx=1915, which is still on screen, so the monitor keeps
    // it.
    write_settings(fixture, QString("[Windows]\nSetupOPx=%1\nSetupOPy=%2\nHMonitorx=%3\n"
                                    "HMonitory=7\nSSLformw=%1\nSSLformz=%2\n")
                                .arg(screen.width() + 100)
                                .arg(screen.height() + 100)
                                .arg(screen.width() - 5)
                                .toLatin1());
    app::Program& program = fixture.create();
    program.SetupOP().move(5, 6);  // where it was designed to open
    program.start();
    QCOMPARE(program.SetupOP().pos(), QPoint(5, 6));
    QCOMPARE(program.HMonitor().pos(), QPoint(screen.width() - 5, 7));
    // Restored as written, within the list window's own size limits.
    QWidget& list = program.SSLform();
    QCOMPARE(list.size(), QSize(screen.width() + 100, screen.height() + 100)
                              .boundedTo(list.maximumSize())
                              .expandedTo(list.minimumSize()));
  }

  // WinPos=0 makes start-up ignore the [Windows] keys, so the monitor stays where create() put it.
  void positions_not_remembered() {
    ProgramFixture fixture("3");
    write_settings(fixture, "[ENVIRONMENT]\nWinPos=0\n[Windows]\nHMonitorx=123\nHMonitory=45\n");
    app::Program& program = fixture.create();
    const QPoint before = program.HMonitor().pos();
    program.start();
    QCOMPARE(program.HMonitor().pos(), before);
    QVERIFY(!fixture.main_window().environment_page().CK_winpos().isChecked());
  }

  void the_last_project_is_loaded() {
    ProgramFixture fixture("3");
    // The space and the 'ü' check that a non-ASCII path survives the UTF-8 settings file and the
    // project load.
    const QString last = fixture.program_folder.filePath("last one ü.vxp");
    QFile file(last);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[FILES]\nFILE0=/src/a.bin\n[CSDefaults]\nRG_ALE=3\n[CSUSER]\nRG_ALE=2\n");
    file.close();
    write_settings(fixture,
                   ("[Project]\nLASTPROJECT=" + last + "\n[CSDefaults]\nRG_ALE=0\n").toUtf8());
    app::Program& program = fixture.start();
    QCOMPARE(program.state().project_path, last);
    QTreeWidgetItem* root = fixture.main_window().ProjTree().topLevelItem(0);
    QCOMPARE(root->text(0), last);
    QCOMPARE(root->childCount(), 1);
    // The defaults come from the settings file's [CSDefaults] (0). The value in force comes from
    // the project's [CSUSER] (2), not its own [CSDefaults] (3).
    QCOMPARE(program.state().timing.defaults.ale_mode, 0);
    QCOMPARE(program.state().timing.in_force.ale_mode, 2);  // the project's
  }

  void exit_writes_the_settings_data() {
    QTest::addColumn<bool>("auto_save");
    QTest::addColumn<bool>("positions");
    QTest::newRow("auto save, positions") << true << true;
    QTest::newRow("neither") << false << false;
  }
  void exit_writes_the_settings() {
    QFETCH(bool, auto_save);
    QFETCH(bool, positions);
    ProgramFixture fixture("3", true);
    // HEXEDx=55 and the foreign [NOTES] section show what exit keeps of the old file.
    write_settings(fixture, "[Windows]\nHEXEDx=55\n[NOTES]\nmine=1\n");
    app::Program& program = fixture.start();
    app::EnvironmentPage& page = fixture.main_window().environment_page();
    page.Verify().setChecked(true);
    page.Autor_check().setChecked(false);
    page.Autou_check().setChecked(true);
    page.Auto_last().setChecked(false);
    page.Auto_save().setChecked(auto_save);
    page.CK_winpos().setChecked(positions);
    program.HMonitor().move(101, 102);
    program.HMonitor().resize(300, 333);  // the monitor sizes itself to its panels
    // The monitor sizes itself to its panels, so the expected HMonitorz is the height after the
    // resize, not 333.
    const int monitor_height = program.HMonitor().height();
    program.Hexed().move(40, 50);

    // The trigger is queued with singleShot so that it runs inside the event loop that
    // event_loop_ends waits on.
    QTimer::singleShot(0, &fixture.action(model::Command::ACT_exit), &QAction::trigger);
    QVERIFY(event_loop_ends());
    const IniFile settings = IniFile::load(fixture.settings_path());
    QCOMPARE(settings.read_string(u"ENVIRONMENT", u"Verify"), QString("1"));
    QCOMPARE(settings.read_string(u"ENVIRONMENT", u"AutoReset"), QString("0"));
    QCOMPARE(settings.read_string(u"ENVIRONMENT", u"AutoLoad"), QString("1"));
    QCOMPARE(settings.read_string(u"ENVIRONMENT", u"AutoLast"), QString("0"));
    QCOMPARE(settings.read_int(u"ENVIRONMENT", u"AutoSave", -1), auto_save ? 1 : 0);
    QCOMPARE(settings.read_int(u"ENVIRONMENT", u"WinPos", -1), positions ? 1 : 0);
    // 0x278 is the 632 that write_settings put there.
    QCOMPARE(settings.read_int(u"HARDWARE", u"Port", -1), 0x278);
    QCOMPARE(settings.read_string(u"HARDWARE", u"CustomPort"), QString("3BC"));
    QCOMPARE(settings.read_string(u"Project", u"LASTPROJECT"), program.state().project_path);
    QCOMPARE(settings.read_string(u"NOTES", u"mine"), QString("1"));
    QVERIFY(!settings.has_section(u"CSDefaults"));  // only ever read
    if (positions) {
      QCOMPARE(settings.read_int(u"Windows", u"HMonitorx", -1), 101);
      QCOMPARE(settings.read_int(u"Windows", u"HMonitory", -1), 102);
      QCOMPARE(settings.read_int(u"Windows", u"HMonitorz", -1), monitor_height);
      QCOMPARE(settings.read_int(u"Windows", u"HEXEDx", -1), 40);
      QCOMPARE(settings.read_int(u"Windows", u"SSLformw", -1), 195);
      QVERIFY(settings.has_key(u"Windows", u"SetupOPx"));
    } else {
      // With positions off, [Windows] is left exactly as read, so the old HEXEDx=55 survives and
      // no new key is added.
      QCOMPARE(settings.keys(u"Windows"), QStringList{"HEXEDx"});
      QCOMPARE(settings.read_int(u"Windows", u"HEXEDx", -1), 55);
    }
    // The project file is written at exit only when auto save is on.
    QCOMPARE(QFile::exists(program.state().project_path), auto_save);

    // The next start finds the options again.
    fixture.end();
    fixture.start();
    app::EnvironmentPage& again = fixture.main_window().environment_page();
    QVERIFY(again.Verify().isChecked());
    QVERIFY(!again.Autor_check().isChecked());
    QVERIFY(!fixture.main_window().menu_items().ReleaseReset1->isChecked());
    QVERIFY(again.Autou_check().isChecked());
    QVERIFY(fixture.main_window().menu_items().AutoUpdate1->isChecked());
    QCOMPARE(again.CK_winpos().isChecked(), positions);
    if (positions) QCOMPARE(fixture.program->HMonitor().pos(), QPoint(101, 102));
  }

  void a_failed_auto_save_is_told_before_the_end() {
#ifdef Q_OS_WIN
    QSKIP(
        "Windows has no file size limit per process to stand in for a full disk; "
        "windows_files_test has a save that Windows refuses (a read-only file)");
#else
    ProgramFixture fixture("3", true);
    fixture.start();
    fixture.dialogs.expect(
        "Project Error", QRegularExpression("ERROR: Project File: .* NOT Saved: .*"), Answer::kOk);
    QTimer::singleShot(0, &fixture.action(model::Command::ACT_exit), &QAction::trigger);
    bool ended = false;
    {
      // While limit is in scope, each file write is capped at 16 bytes, so the project save at
      // exit fails. The error box therefore has to be scripted before the exit, and the scope
      // lifts the cap before the checks.
      platform::testing::FileSizeLimit limit(16);
      ended = event_loop_ends();
    }
    QVERIFY(ended);
    QVERIFY(!QFile::exists(fixture.program->state().project_path));
#endif
  }

  void environment_controls() {
    ProgramFixture fixture("3");
    fixture.start();
    app::EnvironmentPage& page = fixture.main_window().environment_page();
    const model::records::TVXPdata& pd = fixture.session();
    const app::MainMenuItems& items = fixture.main_window().menu_items();
    QCOMPARE(page.Verify().text(), QString("Verify AFTER Download"));
    QCOMPARE(page.VerifyOnly().text(), QString("Verify ONLY / No Download"));
    QCOMPARE(page.CK_winpos().text(), QString("Remember Window Positions"));
    QCOMPARE(page.Verify().parentWidget()->objectName(), QString("EnvTab"));
    QCOMPARE(page.Autou_check().parentWidget()->objectName(), QString("TabAdvanced"));

    // Checking VerifyOnly disables Verify and unchecking it enables it again; the page and the
    // session record move together.
    page.VerifyOnly().setChecked(true);
    QCOMPARE(int{pd.verify_only}, 1);
    QVERIFY(!page.Verify().isEnabled());
    page.VerifyOnly().setChecked(false);
    QVERIFY(page.Verify().isEnabled());
    page.Verify().setChecked(true);
    QCOMPARE(pd.verify_after_download, 1);

    QVERIFY(items.ReleaseReset1->isEnabled());
    // The Target menu item and the page's box stay in step both ways: the menu clears the box, and
    // the box checks the menu item.
    items.ReleaseReset1->trigger();
    QVERIFY(!page.Autor_check().isChecked());
    QCOMPARE(int{pd.auto_release_reset}, 0);
    page.Autor_check().setChecked(true);
    QVERIFY(items.ReleaseReset1->isChecked());

    items.AutoUpdate1->trigger();
    QVERIFY(page.Autou_check().isChecked());
    QCOMPARE(int{pd.auto_update}, 1);
    page.Auto_save().setChecked(false);
    QCOMPARE(int{pd.auto_save}, 0);
    page.Auto_last().setChecked(false);
    QCOMPARE(int{pd.auto_load_last}, 0);
    page.CK_winpos().setChecked(false);
    QCOMPARE(int{pd.remember_window_positions}, 0);
  }

  void recent_projects() {
    ProgramFixture fixture("3");
    // The history has two entries. The open project is added at the top and "{EMPTY}" follows the
    // stored entries.
    write_settings(fixture, "[ENVIRONMENT]\nHCOUNT=3\n[HISTORY]\n0=/old/a.vxp\n1=/old/b&c.vxp\n");
    fixture.start();
    const QString project1 =
        QDir::toNativeSeparators(fixture.program_folder.filePath("Project1.vxp"));
    QCOMPARE(recent_items(fixture),
             QStringList({project1 + " *", "/old/a.vxp", "/old/b&c.vxp", "{EMPTY}"}));
    // Qt reads a single '&' as a shortcut marker, so the shown text doubles it while the data
    // keeps the path.
    QCOMPARE(recent_item(fixture, "/old/b&c.vxp")->text(), QString("/old/b&&c.vxp"));

    // "{EMPTY}" does nothing (no dialog is scripted).
    recent_item(fixture, "{EMPTY}")->trigger();
    QVERIFY(fixture.dialogs.file_dialogs().empty());

    // An entry opens the project dialog at it; the project loads only when confirmed.
    fixture.dialogs.answer_open_file(std::nullopt);
    fixture.dialogs.expect_text("Communication", kDetected, Answer::kOk);
    recent_item(fixture, "/old/a.vxp")->trigger();
    QCOMPARE(fixture.dialogs.file_dialogs().at(0).request.initial_path, QString("/old/a.vxp"));
    QCOMPARE(recent_items(fixture).front(), project1 + " *");
    // Cancelled: the project is still the one open, and a save goes to its own file.
    QCOMPARE(fixture.program->state().project_path, project1);

    const QString other = fixture.program_folder.filePath("other.vxp");
    // A confirmed open puts the new project first and checked, and moves the previous project down
    // to second place, unchecked.
    fixture.dialogs.answer_open_file(other);
    fixture.dialogs.expect_text("Communication", kDetected, Answer::kOk);
    fixture.action(model::Command::Act_Project).trigger();
    QCOMPARE(recent_items(fixture),
             QStringList({other + " *", project1, "/old/a.vxp", "/old/b&c.vxp", "{EMPTY}"}));
    QCOMPARE(fixture.main_window().ProjTree().topLevelItem(0)->text(0), other);
  }
};

VANTIX_APP_TEST_MAIN(SettingsProgramTest)
#include "settings_program_test.moc"
