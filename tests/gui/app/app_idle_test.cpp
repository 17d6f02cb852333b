// The idle step: the busy cursor, the detection prompt after a lost bus (OK detects,
// Cancel clears the request), the status line and source label, the remembered form with
// minimise and restore; and the driver that runs the step when the event loop is idle.
#include <QApplication>
#include <stdexcept>

#include "gui/app/idle_driver.h"
#include "program_fixture.h"

using namespace vantix;
using namespace vantix::test;
using platform::Answer;

namespace {

// The prompt after emulator `gone` of a chain of `counted` left it: the defined text, then
// which emulator no longer answers.
QString prompt_after_losing(int gone, int counted) {
  return kLostBusPrompt + "\r\r" +
         QString(
             "emulator %1 no longer answers: the chain counts %2 emulators, %3 were counted "
             "(unplugged or switched off, or a loose cable)")
             .arg(gone)
             .arg(gone - 1)
             .arg(counted);
}

// Loses the bus the way a command does: a status read of an emulator that has gone.
void lose_the_bus(ProgramFixture& fixture, int emulator) {
  pull_out(emulator);
  model::records::TVXPdata& pd = fixture.session();
  pd.selected_emulator = static_cast<std::uint8_t>(emulator);
  QCOMPARE(fixture.program->VX2em().ReadStatus(pd, false), -10);
  QCOMPARE(int{pd.link_closed}, 1);
  QCOMPARE(int{pd.link_request}, 1);
}

}  // namespace

class AppIdleTest : public QObject {
  Q_OBJECT

 private slots:
  // An emulator drops off the chain; the prompt's OK runs detection, which finds what is
  // left and asks nothing more.
  void lost_bus_prompt_ok_detects_data() {
    QTest::addColumn<QString>("chain");
    QTest::addColumn<int>("unplugged");
    QTest::addColumn<int>("left");
    // Start-up sends a Tessel II two identifications (the library's count and the
    // program's), and the trigger address twice when it is the selected emulator (with the
    // selection and with the project's addresses); the unplug knob lets exactly those
    // through (see pull_out).
    QTest::newRow("one of two left") << "3/serial=5,0/unplug=2" << 2 << 1;
    QTest::newRow("none left") << "0/unplug=4" << 1 << 0;
  }
  void lost_bus_prompt_ok_detects() {
    QFETCH(QString, chain);
    QFETCH(int, unplugged);
    QFETCH(int, left);
    ProgramFixture fixture(chain.toStdString());
    app::Program& program = fixture.start();
    QCOMPARE(int{fixture.session().emulator_count}, unplugged);
    lose_the_bus(fixture, unplugged);

    fixture.dialogs.expect_text("Pinbus Tool Detection", prompt_after_losing(unplugged, unplugged),
                                Answer::kOk);
    if (left > 0)
      fixture.dialogs.expect_text("Communication", "Port #278 Tested Successfully.", Answer::kOk);
    else
      fixture.dialogs.expect_text("Communication Error", "ERROR: NO emulators FOUND at: 278",
                                  Answer::kOk);
    // The event loop, left alone, runs the idle step.
    QTRY_COMPARE(fixture.dialogs.boxes().size(), std::size_t{2});
    const auto& prompt = fixture.dialogs.boxes().front();
    QCOMPARE(prompt.icon, platform::Icon::kInformation);
    QCOMPARE(prompt.buttons, platform::Buttons::kOkCancel);
    QCOMPARE(prompt.beep, platform::Beep::kExclamation);
    QVERIFY(prompt.owner == &program.SetupOP());
    QVERIFY(prompt.foreground);

    const model::records::TVXPdata& pd = fixture.session();
    QCOMPARE(int{pd.emulator_count}, left);
    QCOMPARE(int{pd.link_closed}, left > 0 ? 0 : 1);
    QCOMPARE(int{pd.link_request}, 0);
    QCOMPARE(int{pd.busy}, 0);
    QCOMPARE(pd.command_state, left > 0 ? 18 : 16);
    QCOMPARE(int{pd.selected_emulator}, 1);
    // No second prompt, even when detection found nothing.
    let_idle_run();
    QCOMPARE(fixture.dialogs.boxes().size(), std::size_t{2});
  }

  void lost_bus_prompt_cancel_clears_the_request() {
    ProgramFixture fixture(
        "0/unplug=4");  // selected: two identifications, the trigger address twice
    app::Program& program = fixture.start();
    lose_the_bus(fixture, 1);
    fixture.dialogs.expect_text("Pinbus Tool Detection", prompt_after_losing(1, 1),
                                Answer::kCancel);
    program.SetupOP().AppIdle();
    QCOMPARE(fixture.dialogs.boxes().size(), std::size_t{1});
    QCOMPARE(int{fixture.session().link_request}, 0);
    QCOMPARE(int{fixture.session().link_closed}, 1);
    QCOMPARE(fixture.session().status_text, prompt_after_losing(1, 1));
    let_idle_run();  // nothing more is asked
    QCOMPARE(fixture.dialogs.boxes().size(), std::size_t{1});
  }

  // While a command is busy the step only shows the hourglass and keeps going.
  void busy_shows_the_hourglass() {
    ProgramFixture fixture(
        "0/unplug=4");  // selected: two identifications, the trigger address twice
    app::Program& program = fixture.start();
    app::TSetupOP& main = program.SetupOP();
    lose_the_bus(fixture, 1);
    fixture.session().busy = 1;
    QVERIFY(!main.AppIdle());
    QVERIFY(main.testAttribute(Qt::WA_SetCursor));
    QCOMPARE(main.cursor().shape(), Qt::WaitCursor);
    QVERIFY(fixture.dialogs.boxes().empty());  // no prompt while busy

    fixture.session().busy = 0;
    fixture.dialogs.expect("Pinbus Tool Detection", Answer::kCancel);
    QVERIFY(main.AppIdle());
    QCOMPARE(main.cursor().shape(), Qt::ArrowCursor);
  }

  void status_line_and_source_label() {
    ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    app::TSetupOP& main = program.SetupOP();
    fixture.session().status_text = "Emulator #1\rPower Status not Supported";
    program.state().current_name = "/home/user/board.vxp";
    QVERIFY(main.AppIdle());
    QCOMPARE(main.laststatus().text(), QString("Emulator #1 Power Status not Supported"));
    QCOMPARE(main.laststatus().toolTip(), QString("Emulator #1\nPower Status not Supported"));
    QCOMPARE(main.CurName().text(), QString("/home/user/board.vxp"));

    // Hidden main window or minimised program: the window is left as it is.
    fixture.session().status_text = "READY";
    main.hide();
    main.AppIdle();
    QCOMPARE(main.laststatus().text(), QString("Emulator #1 Power Status not Supported"));
    main.show();
    program.state().application_restored = false;
    main.AppIdle();
    QCOMPARE(main.laststatus().text(), QString("Emulator #1 Power Status not Supported"));
    program.state().application_restored = true;
    main.AppIdle();
    QCOMPARE(main.laststatus().text(), QString("READY"));
  }

  // The active form is remembered, except the dialogs and the hidden forms; minimising and
  // restoring the program gives the focus back to it.
  void remembered_form_and_restore() {
    ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    app::TSetupOP& main = program.SetupOP();
    monitor::THMonitor& monitor = program.HMonitor();
    monitor.show();
    monitor.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &monitor);
    QVERIFY(!main.AppIdle());  // the shown monitor keeps the step going
    QCOMPARE(program.state().remembered_form.data(), &monitor);

    app::TAboutBox1& about = program.AboutBox1();
    about.show();
    about.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &about);
    main.AppIdle();
    QCOMPARE(program.state().remembered_form.data(), &monitor);
    about.hide();

    main.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &main);
    monitor.showMinimized();
    QVERIFY(program.state().application_restored);  // the main window is still shown
    main.showMinimized();
    QVERIFY(!program.state().application_restored);
    QCOMPARE(program.state().remembered_form.data(), &main);

    program.state().remembered_form = &monitor;
    monitor.showNormal();
    QVERIFY(program.state().application_restored);
    // The offscreen platform drops an activation asked for while a window comes back from
    // minimised; ask again once its events are through (the idle step meanwhile remembered the main
    // window, which was active).
    for (int round = 0; round < 10; ++round) QCoreApplication::processEvents();
    program.state().remembered_form = &monitor;
    program.Dummy().ApplicationRestore();
    QTRY_COMPARE(QApplication::activeWindow(), &monitor);
    monitor.hide();
  }

  // The driver: a pass when events have been delivered, no further pass while the program
  // waits, passes in a row while the step is not done, and an error box for a failed pass
  // after which the passes go on.
  void driver_runs_when_the_loop_is_idle() {
    int passes = 0;
    bool done = true;
    bool fail_once = false;
    app::IdleDriver driver([&] {
      ++passes;
      if (std::exchange(fail_once, false)) throw std::overflow_error("Integer overflow");
      return done;
    });
    let_idle_run();
    QTRY_VERIFY(passes > 0);
    QTRY_VERIFY(!driver.armed());
    const int settled = passes;
    for (int round = 0; round < 20; ++round) QCoreApplication::processEvents();
    QCOMPARE(passes, settled);  // asleep until the next event

    done = false;
    let_idle_run();
    QTRY_VERIFY(passes > settled + 10);  // runs again and again by itself
    done = true;
    QTRY_VERIFY(!driver.armed());

    platform::testing::ScriptedDialogs dialogs;
    dialogs.expect_text("Orvane Vantix", "Integer overflow", Answer::kOk);
    QGuiApplication::setApplicationDisplayName("Orvane Vantix");
    fail_once = true;
    let_idle_run();
    QTRY_COMPARE(dialogs.boxes().size(), std::size_t{1});
    const int after_failure = passes;
    let_idle_run();
    QTRY_VERIFY(passes > after_failure);
  }
};

VANTIX_APP_TEST_MAIN(AppIdleTest)
#include "app_idle_test.moc"
