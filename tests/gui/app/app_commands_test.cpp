// "E&xit Program" and its work files, a failed arithmetic check inside a command, and bad
// input: a missing PINBUS configuration, a rack that disappears, garbage identities.
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>
#include <filesystem>

#include "program_fixture.h"
#include "support/pinbus_config_override.h"

using namespace vantix;
using namespace vantix::test;
using platform::Answer;

namespace {

bool system_wide_pinbus_configuration() {
  return std::filesystem::exists("/etc/pinbus.conf");
}

// The port box without a configuration: the defined line, the library's reason, what to do.
QRegularExpression no_configuration() {
  return QRegularExpression(
      "^ERROR: Device Driver not found\\.\r"
      "configuration file .*\\.conf named by PINBUS_CONFIG does not exist\r"
      "Run the self test[^\\r]*$");
}

}  // namespace

class AppCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void exit_deletes_the_work_files_data() {
    QTest::addColumn<QString>("from");
    QTest::newRow("main menu") << "ACT_exit";
    QTest::newRow("tray menu") << "MenuItem2";
  }
  void exit_deletes_the_work_files() {
    QFETCH(QString, from);
    ProgramFixture fixture("3", true);
    app::Program& program = fixture.start();
    const model::WorkFiles files = program.state().work_files;
    for (const QString& path : {files.hex_work_file, files.editor_file, files.scratch_file})
      QVERIFY(QFileInfo::exists(path));

    QAction* exit = from == "ACT_exit"
                        ? &fixture.action(model::Command::ACT_exit)
                        : program.popform().iconpop().findChild<QAction*>("MenuItem2");
    QTimer::singleShot(0, exit, &QAction::trigger);
    QVERIFY(event_loop_ends());
    for (const QString& path : {files.hex_work_file, files.editor_file, files.scratch_file})
      QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
    QVERIFY(program.state().termination_requested);
    fixture.end();
    QVERIFY(fixture.dialogs.boxes().empty());
  }

  // Closing without a tray ends the program without the exit command; the work files go
  // with the main window all the same.
  void work_files_go_with_the_main_window() {
    ProgramFixture fixture("3");
    const model::WorkFiles files = fixture.start().state().work_files;
    fixture.end();
    for (const QString& path : {files.hex_work_file, files.editor_file, files.scratch_file})
      QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
  }

  // A trigger address that does not fit the 32-bit field fails the check while detection
  // sends it: the error box shows, the command ends there and the program goes on.
  void overflow_shows_the_error_box_and_the_program_goes_on() {
    ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    model::records::TVXPdata& pd = fixture.session();
    pd.trigger_address = std::int64_t{1} << 32;
    fixture.dialogs.expect_text("Communication", "Port #278 Tested Successfully.", Answer::kOk);
    fixture.dialogs.expect_text("Orvane Vantix", "Range check error", Answer::kOk);
    QTimer::singleShot(0, &fixture.action(model::Command::Act_detect), &QAction::trigger);
    QTRY_COMPARE(fixture.dialogs.boxes().size(), std::size_t{2});
    QCOMPARE(fixture.dialogs.boxes().back().icon, platform::Icon::kError);
    QCOMPARE(int{pd.busy}, 0);

    // The program goes on: the next command works and the idle step still runs.
    pd.trigger_address = 0x100;
    fixture.dialogs.expect_text("Communication", "Port #278 Tested Successfully.", Answer::kOk);
    QTimer::singleShot(0, &fixture.action(model::Command::Act_detect), &QAction::trigger);
    QTRY_COMPARE(fixture.dialogs.boxes().size(), std::size_t{3});
    pd.status_text = "after the error";
    let_idle_run();
    QCOMPARE(program.SetupOP().laststatus().text(), QString("after the error"));
  }

  // Detection is refused while another command runs, so it cannot clear that command's
  // busy mark.
  void detection_waits_for_a_busy_command() {
    ProgramFixture fixture("3");
    fixture.start();
    fixture.session().busy = 1;
    fixture.dialogs.expect_text("Project Error", "Application is Busy or Project Not Complete.",
                                Answer::kOk);
    fixture.action(model::Command::Act_detect).trigger();
    QCOMPARE(int{fixture.session().busy}, 1);
    fixture.session().busy = 0;
  }

  void missing_pinbus_configuration() {
    if (system_wide_pinbus_configuration())
      QSKIP("this machine has a system-wide PINBUS configuration");
    ProgramFixture fixture("3");
    ConfigOverride no_config(fixture.program_folder.filePath("missing.conf"));
    fixture.dialogs.expect("Communication Error", no_configuration(), Answer::kOk);
    app::Program& program = fixture.start();
    QVERIFY(program.SetupOP().isVisible());
    QCOMPARE(int{fixture.session().emulator_count}, 0);
    QCOMPARE(fixture.session().command_state, 2);  // the last load's: a project without files
    QCOMPARE(int{fixture.session().busy}, 0);

    // Detection says it again, and the program stays usable.
    fixture.dialogs.expect("Communication Error", no_configuration(), Answer::kOk);
    fixture.action(model::Command::Act_detect).trigger();
    let_idle_run();
    QCOMPARE(fixture.dialogs.boxes().size(), std::size_t{2});
  }

  // The rack's folder and configuration vanish while the program runs; the bus is lost,
  // the prompt's detection finds no driver, and nothing more is asked.
  void rack_disappears_while_running() {
#ifdef Q_OS_WIN
    QSKIP("Windows does not remove a folder whose files a program holds open");
#endif
    if (system_wide_pinbus_configuration())
      QSKIP("this machine has a system-wide PINBUS configuration");
    // The second unit, a Tessel II not selected, gets two identifications at start-up.
    ProgramFixture fixture("3/serial=5,0/unplug=2");
    app::Program& program = fixture.start();
    QCOMPARE(int{fixture.session().emulator_count}, 2);
    pull_out(2);
    ConfigOverride gone(QString::fromStdString(fixture.rack.config_path().string()));
    std::filesystem::remove_all(fixture.rack.dir());

    fixture.session().selected_emulator = 2;
    QCOMPARE(program.VX2em().ReadStatus(fixture.session(), false), -10);
    fixture.dialogs.expect("Pinbus Tool Detection", Answer::kOk);
    fixture.dialogs.expect("Communication Error", no_configuration(), Answer::kOk);
    QTRY_COMPARE(fixture.dialogs.boxes().size(), std::size_t{2});
    let_idle_run();
    QCOMPARE(fixture.dialogs.boxes().size(), std::size_t{2});
    QCOMPARE(int{fixture.session().emulator_count}, 0);
    QCOMPARE(int{fixture.session().busy}, 0);
  }

  // Units that answer identities of no known model are recorded as unknown; start-up and
  // detection go through without a message of their own.
  void garbage_identities() {
    ProgramFixture fixture("5,17,31/ver=8");
    app::Program& program = fixture.start();
    const model::records::TVXPdata& pd = fixture.session();
    QCOMPARE(int{pd.emulator_count}, 3);
    QCOMPARE(pd.emulators[0].type_code, 5);
    QCOMPARE(pd.emulators[1].type_code, 17);
    QCOMPARE(pd.emulators[2].type_code, 32);
    for (int k = 0; k < 3; ++k) QCOMPARE(int{pd.emulators[k].monitor_capable}, 0);
    QCOMPARE(pd.status_text, QString("READY"));
    fixture.dialogs.expect_text("Communication", "Port #278 Tested Successfully.", Answer::kOk);
    fixture.action(model::Command::Act_detect).trigger();
    let_idle_run();
    QVERIFY(program.SetupOP().isVisible());
  }
};

VANTIX_APP_TEST_MAIN(AppCommandsTest)
#include "app_commands_test.moc"
