// The configuration check the transfer engine runs before each transfer, in the running
// program against simulated racks: Tessel II units never asked for a size, the transfer
// share, reconfiguration without asking and after the question, a refused size, an
// emulator that disappears after detection, and bad numbers in the file's options.
#include <QToolButton>

#include "gui/app/pages/emulator_pages.h"
#include "program_fixture.h"

using namespace vantix;
using namespace vantix::test;
using platform::Answer;

namespace {

constexpr int kKByte = 1024;

app::EmulatorPages& pages(ProgramFixture& fixture) {
  return fixture.main_window().emulator_pages();
}

// The current file goes into `count` emulators from `first` and moves `total` bytes.
void prepare_transfer(ProgramFixture& fixture, int first, int count, int total) {
  workbench::AppState& state = fixture.program->state();
  state.files.current.first_emulator = first;
  state.files.current.emulator_count = count;
  state.transfer.Total = total;
}

// A setting of emulator `emul` as the rack holds it, once the program let go of the port.
std::string rack_value(ProgramFixture& fixture, int emul, std::string_view key) {
  fixture.program->VX2em().ClosePort(fixture.session());
  return fixture.rack.open().get(emul, key);
}

bool icon_shown(ProgramFixture& fixture) {
  return !pages(fixture).hardware().CFG_image->isHidden();
}

}  // namespace

class EmulatorConfigTest : public QObject {
  Q_OBJECT

 private slots:
  // A Tessel II drops off at the first command after start-up (identification and the
  // trigger address, sent with the selection and with the project's addresses): a check
  // that asked it anything would lose the bus.
  void tessel_ii_is_never_asked_for_its_size_data() {
    QTest::addColumn<QString>("chain");
    QTest::addColumn<int>("total");
    QTest::addColumn<bool>("passes");
    QTest::newRow("8 bit, fits") << "0/unplug=3" << 4 * kKByte << true;
    QTest::newRow("16 bit, fits") << "1/unplug=3" << 4 * kKByte << true;
    QTest::newRow("8 bit, too large") << "0/unplug=3" << 150 * kKByte << false;
    QTest::newRow("16 bit, too large") << "1/unplug=3" << 150 * kKByte << false;
  }
  void tessel_ii_is_never_asked_for_its_size() {
    QFETCH(QString, chain);
    QFETCH(int, total);
    QFETCH(bool, passes);
    ProgramFixture fixture(chain.toStdString());
    fixture.start();
    model::records::TVXPdata& pd = fixture.session();
    QCOMPARE(int{pd.emulator_count}, 1);
    pd.emulators[0].configured_size = 4 * kKByte;
    prepare_transfer(fixture, 1, 1, total);
    if (!passes)
      fixture.dialogs.expect_text("Transfer Size Error",
                                  "Emulator Configuration is smaller than Transfer Size.\r"
                                  "Emulator #1 May need to be: 150 KBytes or Higher.",
                                  Answer::kOk);
    QCOMPARE(fixture.main_window().CheckEmulatorConfig(0), passes);
    QCOMPARE(int{pd.link_closed}, 0);
    QCOMPARE(int{pd.link_request}, 0);
    QVERIFY(!icon_shown(fixture));
  }

  // 300 KBytes over two emulators: each must hold 150 KBytes.
  void transfer_share_data() {
    QTest::addColumn<int>("size_code");  // 4 KBytes << code, set in the rack and configured
    QTest::addColumn<QString>("failing");
    QTest::newRow("128 KBytes each") << 5 << "Emulator #1 May need to be: 150 KBytes or Higher.";
    QTest::newRow("256 KBytes each") << 6 << "";
  }
  void transfer_share() {
    QFETCH(int, size_code);
    QFETCH(QString, failing);
    const std::string code = std::to_string(size_code);
    ProgramFixture fixture("3/size=" + code + ",3/size=" + code);
    fixture.start();
    model::records::TVXPdata& pd = fixture.session();
    for (int k : {0, 1}) pd.emulators[k].configured_size = (4 << size_code) * kKByte;
    prepare_transfer(fixture, 1, 2, 300 * kKByte);
    if (!failing.isEmpty()) {
      fixture.dialogs.expect_text(
          "Transfer Size Error",
          "Emulator Configuration is smaller than Transfer Size.\r" + failing, Answer::kOk);
    }
    QCOMPARE(fixture.main_window().CheckEmulatorConfig(1), failing.isEmpty());
    if (!failing.isEmpty()) {
      const auto& box = fixture.dialogs.boxes().front();
      QCOMPARE(box.icon, platform::Icon::kExclamation);
      QCOMPARE(box.beep, platform::Beep::kExclamation);
    }
    QCOMPARE(rack_value(fixture, 1, "size"), code);  // nothing was reconfigured
  }

  // The emulator presents 1024 KBytes but is configured for 64: without asking it is
  // reconfigured with the target held in reset, and the timing in force follows.
  void reconfigures_without_asking() {
    ProgramFixture fixture("3");
    fixture.start();
    model::records::TVXPdata& pd = fixture.session();
    pd.emulators[0].configured_size = 64 * kKByte;
    prepare_transfer(fixture, 1, 1, 64 * kKByte);
    pages(fixture).hardware().CFG_image->show();
    QVERIFY(fixture.main_window().CheckEmulatorConfig(1));
    QCOMPARE(pd.status_text, QString("Emulator #1 Updated to: 64 KBytes."));
    QVERIFY(!icon_shown(fixture));
    QVERIFY(fixture.dialogs.boxes().empty());
    QCOMPARE(rack_value(fixture, 1, "size"), std::string("4"));
    QCOMPARE(rack_value(fixture, 1, "timing"), std::string("0x348"));
  }

  void asks_before_reconfiguring_data() {
    QTest::addColumn<Answer>("answer");
    QTest::newRow("OK") << Answer::kOk;
    QTest::newRow("Cancel") << Answer::kCancel;
  }
  void asks_before_reconfiguring() {
    QFETCH(Answer, answer);
    ProgramFixture fixture("3,3/size=6");
    fixture.start();
    model::records::TVXPdata& pd = fixture.session();
    pd.emulators[0].configured_size = 1024 * kKByte;  // as it presents itself
    pd.emulators[1].configured_size = 128 * kKByte;
    prepare_transfer(fixture, 1, 2, 64 * kKByte);
    fixture.dialogs.expect_text("Emulator Configuration Error",
                                "Current Emulator Configuration is not up to date.\rEmulator #2 "
                                "is configured for a: 256 KByte Device.\rSelect OK to reset "
                                "Target and update Emulator Configuration.",
                                answer);
    const bool ok = answer == Answer::kOk;
    QCOMPARE(pages(fixture).CheckEmulatorConfig(0), ok);
    const auto& box = fixture.dialogs.boxes().front();
    QCOMPARE(box.buttons, platform::Buttons::kOkCancel);
    QCOMPARE(box.icon, platform::Icon::kExclamation);
    QCOMPARE(box.beep, platform::Beep::kExclamation);
    QCOMPARE(icon_shown(fixture), !ok);
    QCOMPARE(rack_value(fixture, 2, "size"), std::string(ok ? "5" : "6"));
  }

  // More than the emulator holds: the service refuses, nothing is sent, the icon stays.
  void refused_size() {
    ProgramFixture fixture("3/maxsize=5");
    fixture.start();
    model::records::TVXPdata& pd = fixture.session();
    pd.emulators[0].configured_size = 256 * kKByte;
    prepare_transfer(fixture, 1, 1, 4 * kKByte);
    fixture.dialogs.expect_text("Emulator Size Error",
                                "The size specified exceeds\rCapabilities of Emulator #1",
                                Answer::kOk);
    QVERIFY(!fixture.main_window().CheckEmulatorConfig(1));
    QVERIFY(icon_shown(fixture));
    QCOMPARE(rack_value(fixture, 1, "size"), std::string("5"));
    QCOMPARE(rack_value(fixture, 1, "timing"), std::string("0x0"));
  }

  // The emulator answers its identification and then drops off the chain: the check fails
  // with the icon shown (never "Updated"), and the lost bus waits for detection.
  void emulator_gone_after_detection_data() {
    QTest::addColumn<QString>("chain");
    // Identification takes six commands and start-up sends the trigger address twice (with
    // the selection and with the project's addresses); the ninth reads the size, the tenth
    // sends one.
    QTest::newRow("gone before the size is read") << "3/unplug=8";
    QTest::newRow("gone when the size is sent") << "3/unplug=9";
  }
  void emulator_gone_after_detection() {
    QFETCH(QString, chain);
    ProgramFixture fixture(chain.toStdString());
    fixture.start();
    model::records::TVXPdata& pd = fixture.session();
    QCOMPARE(int{pd.emulator_count}, 1);
    pd.emulators[0].configured_size = 64 * kKByte;
    prepare_transfer(fixture, 1, 1, 4 * kKByte);
    pages(fixture).CFG_imageClick();
    QVERIFY(icon_shown(fixture));
    QVERIFY(!pd.status_text.contains("Updated"));
    QCOMPARE(int{pd.link_closed}, 1);
    QCOMPARE(int{pd.link_request}, 1);
    QCOMPARE(int{pd.busy}, 0);
    pd.link_request = 0;  // no detection prompt at the end of the test
  }

  // Numbers a project file can hold that name no emulator: the checked arithmetic's box,
  // nothing asked of the bus.
  void bad_emulator_numbers_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::newRow("no emulators") << 1 << 0;
    QTest::newRow("first 0") << 0 << 1;
    QTest::newRow("past 256") << 250 << 10;
  }
  void bad_emulator_numbers() {
    QFETCH(int, first);
    QFETCH(int, count);
    ProgramFixture fixture("3");
    fixture.start();
    prepare_transfer(fixture, first, count, 4 * kKByte);
    QToolButton& icon = *pages(fixture).hardware().CFG_image;
    icon.show();
    fixture.dialogs.expect_text("Orvane Vantix", "Range check error", Answer::kOk);
    QTest::mouseClick(&icon, Qt::LeftButton);
    QCOMPARE(fixture.dialogs.boxes().size(), std::size_t{1});
    QVERIFY(icon_shown(fixture));
    QCOMPARE(int{fixture.session().link_closed}, 0);
  }
};

VANTIX_APP_TEST_MAIN(EmulatorConfigTest)
#include "emulator_config_test.moc"
