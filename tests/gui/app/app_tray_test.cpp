// The tray icon: its picture and tip, the left button while downloading is impossible, the
// right button's pop-up menu and where it opens, the mode items; and a desktop without a
// tray, where "Cl&ose" is hidden and closing the main window ends the program.
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>

#include "gui/app/menu_alignment.h"
#include "program_fixture.h"

using namespace vantix;
using namespace vantix::test;
using app::MenuAlignment;
using platform::Answer;
using platform::Icon;

// Registering MenuAlignment with Qt's meta-type system lets the data functions put it in a QTest
// column and lets QFETCH read it back.
Q_DECLARE_METATYPE(MenuAlignment)

namespace {

// Runs the main window's close box.
void close_main_window(app::TSetupOP& main) {
  QCloseEvent close;
  // sendEvent delivers the event synchronously, so the main window's close handling has already
  // run when the caller checks visibility or termination.
  QApplication::sendEvent(&main, &close);
}

}  // namespace

class AppTrayTest : public QObject {
  Q_OBJECT

 private slots:
  void icon_and_tip() {
    // The second argument decides whether the desktop offers a tray: the tests that pass true
    // expect a tray icon, and those that pass false expect tray() to be null.
    ProgramFixture fixture("3", true);
    app::Program& program = fixture.start();
    platform::TrayIcon* tray = program.SetupOP().tray();
    QVERIFY(tray);
    QCOMPARE(tray->tip(), QString("1-Click Download, Right Click for Options."));
    // Matching cache keys shows that the tray holds the very image Dummy supplies. The null check
    // that follows keeps two empty icons from passing this comparison.
    QCOMPARE(tray->icon().cacheKey(), program.Dummy().tray_Image().cacheKey());
    QVERIFY(!tray->icon().isNull());
    QVERIFY(program.SetupOP().Bclose().isVisibleTo(&program.SetupOP()));
    // Whether an icon really appears depends on the desktop, so it is required only when the
    // variable is exactly 1. QTRY_VERIFY polls because the icon may become visible only after
    // events are processed.
    if (qEnvironmentVariableIntValue("VANTIX_EXPECT_SYSTEM_TRAY") == 1) {
      QVERIFY(platform::tray_available());
      QTRY_VERIFY(tray->visible());
    }
  }

  void left_click_while_downloading_is_impossible_data() {
    QTest::addColumn<QString>("chain");
    // An empty chain raises a Communication Error at start-up, and the test expects that box
    // before start().
    QTest::newRow("no emulators") << "";
    QTest::newRow("emulators but no project files") << "3,0";
  }
  void left_click_while_downloading_is_impossible() {
    QFETCH(QString, chain);
    ProgramFixture fixture(chain.toStdString(), true);
    if (chain.isEmpty()) fixture.dialogs.expect("Communication Error", Answer::kOk);  // at start-up
    app::Program& program = fixture.start();
    // Both rows must leave Download disabled here, so the tray click meets the impossible case
    // instead of starting a transfer.
    QVERIFY(!fixture.action(model::Command::Act_Download).isEnabled());

    // The expectation is registered before the click so the dialog stub can answer the box.
    // boxes().back() then reads the box that this click raised.
    fixture.dialogs.expect_text("Communication Error", "Emulator Not Available", Answer::kOk);
    // Emitting activated with Trigger delivers the same signal a left click on the icon produces.
    emit program.SetupOP().tray()->qt_icon().activated(QSystemTrayIcon::Trigger);
    const auto& box = fixture.dialogs.boxes().back();
    QCOMPARE(box.icon, Icon::kExclamation);
    QCOMPARE(box.beep, platform::Beep::kExclamation);
    QVERIFY(box.owner == &program.SetupOP());
    QVERIFY(box.foreground);
    QCOMPARE(fixture.session().status_text, QString("Emulator Not Available"));
  }

  void alignment_follows_the_screen_half_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<MenuAlignment>("alignment");
    const QRect screen(0, 0, 800, 600);
    // The right half starts at left + width / 2. On an 800-pixel screen that is x = 400, so x =
    // 399 still gives kLeft.
    QTest::newRow("left edge") << 0 << screen << MenuAlignment::kLeft;
    QTest::newRow("just left of the middle") << 399 << screen << MenuAlignment::kLeft;
    QTest::newRow("the middle") << 400 << screen << MenuAlignment::kRight;
    QTest::newRow("right edge") << 799 << screen << MenuAlignment::kRight;
    const QRect second(1920, 0, 1280, 1024);  // a screen to the right of another
    // The rule is relative to the screen's own origin: 1920 + 1280 / 2 = 2560 is the first kRight
    // column on the second screen.
    QTest::newRow("second screen, left half") << 2559 << second << MenuAlignment::kLeft;
    QTest::newRow("second screen, right half") << 2560 << second << MenuAlignment::kRight;
  }
  void alignment_follows_the_screen_half() {
    QFETCH(int, x);
    QFETCH(QRect, screen);
    QFETCH(MenuAlignment, alignment);
    QCOMPARE(app::tray_menu_alignment(x, screen), alignment);
    const QSize menu(150, 300);
    const QPoint origin = app::menu_origin(QPoint(x, 20), menu, alignment);
    QCOMPARE(origin.y(), 20);
    // With kRight the menu starts at x − 150, so its right side meets the cursor. With kLeft it
    // starts at the cursor. Both keep y at 20.
    QCOMPARE(origin.x(), alignment == MenuAlignment::kRight ? x - 150 : x);
  }

  // The right button opens `iconpop` beside the cursor: to its left on the right half.
  void right_click_opens_the_menu_data() {
    QTest::addColumn<double>("at");  // share of the screen width
    QTest::addColumn<MenuAlignment>("alignment");
    QTest::newRow("near the right edge") << 0.98 << MenuAlignment::kRight;
    QTest::newRow("near the left edge") << 0.02 << MenuAlignment::kLeft;
  }
  void right_click_opens_the_menu() {
    QFETCH(double, at);
    QFETCH(MenuAlignment, alignment);
    ProgramFixture fixture("3", true);
    app::Program& program = fixture.start();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The cursor sits a share of the width from the screen's left edge and 40 pixels below its
    // top. On a 1920-wide screen, 0.98 gives x = 1881.
    const QPoint cursor(screen.left() + int(screen.width() * at), screen.top() + 40);
    emit program.SetupOP().tray()->right_released(cursor);

    QMenu& menu = program.popform().iconpop();
    QTRY_VERIFY(menu.isVisible());
    if (alignment == MenuAlignment::kRight)
      QCOMPARE(menu.geometry().right(), cursor.x() - 1);
    else
      QCOMPARE(menu.geometry().left(), cursor.x());
    // The menu is closed so it does not stay open into the next data row.
    menu.close();
  }

  void menu_holds_every_item() {
    ProgramFixture fixture("3", true);
    app::Program& program = fixture.start();
    QMenu& menu = program.popform().iconpop();
    QCOMPARE(menu.objectName(), QString("iconpop"));
    QStringList items;
    for (QAction* item : menu.actions())
      items << (item->isSeparator() ? QString("-") : item->objectName() + " " + item->text());
    QCOMPARE(items, QStringList({"Monitor1 &Hardware Monitor", "Editor1 &Editing Mode",
                                 "Normal1 &Normal Mode", "-", "TransferData1 &Download",
                                 "ArbitratedDownload1 &Arbitrated Download", "-",
                                 "ReadEmulator1 &Read Emulator", "ArbitratedRead1 Arbitrated Read",
                                 "-", "Verify1 &Verify", "ArbitratedVerify1 Arbitrated Verify", "-",
                                 "PulseReset1 &Pulse Reset", "DetectEmulators1 Detect Emulators",
                                 "RunSelfTest1 Run Self Test", "MenuItem2 E&xit Program"}));
    // Counting from 0, index 12 is the fourth separator, the one between Arbitrated Verify and
    // Pulse Reset.
    QVERIFY(!menu.actions().at(12)->isEnabled());  // the disabled separator

    const auto item = [&](const char* name) { return menu.findChild<QAction*>(name); };
    QVERIFY(item("Normal1")->isChecked());
    QVERIFY(item("Normal1")->isEnabled());
    QVERIFY(!item("Editor1")->isChecked());
    // Items follow their commands.
    QVERIFY(!item("Editor1")->isEnabled());
    // Enabling the command's action enables its menu item with no further call.
    fixture.action(model::Command::Act_Mode).setEnabled(true);
    QVERIFY(item("Editor1")->isEnabled());
    QVERIFY(!item("TransferData1")->isEnabled());
    fixture.action(model::Command::Act_Download).setEnabled(true);
    QVERIFY(item("TransferData1")->isEnabled());
    QVERIFY(item("DetectEmulators1")->isEnabled());
    QVERIFY(item("MenuItem2")->isEnabled());
    QVERIFY(item("Monitor1")->isCheckable());
  }

  void detect_from_the_menu() {
    ProgramFixture fixture("3", true);
    app::Program& program = fixture.start();
    fixture.dialogs.expect_text("Communication", "Port #278 Tested Successfully.", Answer::kOk);
    program.popform().iconpop().findChild<QAction*>("DetectEmulators1")->trigger();
    // A successful detection uses the default beep, unlike the exclamation beep of the error
    // boxes.
    QCOMPARE(fixture.dialogs.boxes().back().beep, platform::Beep::kDefault);
    QCOMPARE(fixture.session().status_text, QString("Port #278 Tested Successfully."));
  }

  // "&Normal Mode" while in normal mode brings the main window back and stays checked.
  void normal_mode_shows_the_main_window() {
    ProgramFixture fixture("3", true);
    app::Program& program = fixture.start();
    app::TSetupOP& main = program.SetupOP();
    QAction* normal = program.popform().iconpop().findChild<QAction*>("Normal1");
    // With a tray present, the Close button only hides the main window.
    QTest::mouseClick(&main.Bclose(), Qt::LeftButton);
    QVERIFY(!main.isVisible());
    normal->trigger();
    QVERIFY(main.isVisible());
    QVERIFY(normal->isChecked());

    // A non-zero busy makes Normal Mode refuse with a Project Error box, and the item still stays
    // checked. busy is cleared once the refusal has been checked.
    fixture.session().busy = 1;
    fixture.dialogs.expect_text("Project Error", "Application is Busy or Project Not Complete.",
                                Answer::kOk);
    normal->trigger();
    QCOMPARE(fixture.dialogs.boxes().back().icon, Icon::kExclamation);
    QVERIFY(normal->isChecked());
    fixture.session().busy = 0;
  }

  void closed_holder_opens_no_menu() {
    ProgramFixture fixture("3", true);
    app::Program& program = fixture.start();
    // Closing the holder form leaves its tag at 0.
    program.popform().close();
    QCOMPARE(program.popform().tag(), 0);
    emit program.SetupOP().tray()->right_released(QPoint(10, 10));
    // processEvents lets any queued handling of the release run before the menu's visibility is
    // checked.
    QCoreApplication::processEvents();
    QVERIFY(!program.popform().iconpop().isVisible());
  }

  void closing_with_a_tray_only_hides() {
    ProgramFixture fixture("3", true);
    app::Program& program = fixture.start();
    close_main_window(program.SetupOP());
    QVERIFY(!program.SetupOP().isVisible());
    // Hiding is all that closing does here: no termination is requested.
    QVERIFY(!program.state().termination_requested);
  }

  void without_a_tray_closing_ends_the_program() {
    ProgramFixture fixture("3", false);
    app::Program& program = fixture.start();
    app::TSetupOP& main = program.SetupOP();
    QVERIFY(main.tray() == nullptr);
    // Without a tray the Close button is hidden, and the close box becomes the only way to end the
    // program.
    QVERIFY(!main.Bclose().isVisibleTo(&main));
    close_main_window(main);
    QVERIFY(program.state().termination_requested);
    // Besides the termination flag, the event loop must actually end.
    QVERIFY(event_loop_ends());
  }

  // Before start-up has ended, the close box does nothing.
  void without_a_tray_closing_waits_for_the_start() {
    ProgramFixture fixture("3", false);
    // create() builds the program without start(), so start-up has not ended when the close box is
    // used.
    app::Program& program = fixture.create();
    close_main_window(program.SetupOP());
    QVERIFY(!program.state().termination_requested);
  }
};

VANTIX_APP_TEST_MAIN(AppTrayTest)
#include "app_tray_test.moc"
