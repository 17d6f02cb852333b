// The Hardware Settings page in the running program against simulated racks: detection of
// 0, 1 and 3 emulators and after an unplug, the selected emulator's labels, the configured
// size list, "Configure Size", the apply icon beside the size list, the port radio group
// with the custom address (its rewrite, a reverted port, bad texts).
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include "gui/app/pages/emulator_pages.h"
#include "gui/app/transfer/access_bracket.h"
#include "program_fixture.h"
#include "typing.h"

using namespace vantix;
using namespace vantix::test;
using platform::Answer;

namespace {

const QString kDetected = "Port #278 Tested Successfully.";
const QString kNoEmulators = "ERROR: NO emulators FOUND at: 278";
const QString kNa = "Not Available";

app::HardwarePage& page(ProgramFixture& fixture) {
  return fixture.main_window().emulator_pages().hardware();
}

QStringList entries(const QComboBox& box) {
  QStringList items;
  for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
  return items;
}

// Model, module, capacity, silicon id, serial number, firmware.
QStringList labels(ProgramFixture& fixture) {
  const app::HardwarePage& hw = page(fixture);
  return {hw.LABemtype->text(),  hw.LAB_mod_option->text(), hw.LABaddmem->text(),
          hw.LABid_text->text(), hw.LABserialnum->text(),   hw.LABfirmware->text()};
}

void detect(ProgramFixture& fixture, bool found) {
  if (found)
    fixture.dialogs.expect_text("Communication", kDetected, Answer::kOk);
  else
    fixture.dialogs.expect_text("Communication Error", kNoEmulators, Answer::kOk);
  fixture.action(model::Command::Act_detect).trigger();
}

// The user picks entry `index` of a combo box.
void choose(QComboBox& box, int index) {
  box.setCurrentIndex(index);
  emit box.activated(index);
}

// A setting of emulator `emul` as the rack holds it, once the program let go of the port.
std::string rack_value(ProgramFixture& fixture, int emul, std::string_view key) {
  fixture.program->VX2em().ClosePort(fixture.session());
  return fixture.rack.open().get(emul, key);
}

// The user clicks the tab of page `index`.
void click_tab(ProgramFixture& fixture, int index) {
  QTabBar& tabs = *fixture.main_window().setupTabs().tabBar();
  QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(index).center());
  QCOMPARE(fixture.main_window().setupTabs().currentIndex(), index);
}

void write_settings(ProgramFixture& fixture, const QByteArray& text) {
  QFile file(fixture.settings_path());
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text);
}

}  // namespace

class HardwareSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void detection_against_racks_data() {
    QTest::addColumn<QString>("chain");
    QTest::addColumn<QStringList>("selector");
    QTest::addColumn<QStringList>("first");
    QTest::newRow("none") << "" << QStringList{"0"} << QStringList{kNa, kNa, kNa, kNa, kNa, kNa};
    QTest::newRow("one") << "3/mod=1/fw=2/serial=77/maxsize=5" << QStringList{"1"}
                         << QStringList{"Tessel III", "PXM-16 (16 bit)", "128 KBytes", "1", "77",
                                        "2"};
    QTest::newRow("three") << "3/mod=2/ver=3/fw=4/serial=0x1234,0/ver=2,2/fw=3/serial=99"
                           << QStringList{"1", "2", "3"}
                           << QStringList{"Tessel III",  "PXM-2x8 (Dual 8 bit)",
                                          "1024 KBytes", "3",
                                          "4660",        "4"};
  }
  void detection_against_racks() {
    QFETCH(QString, chain);
    QFETCH(QStringList, selector);
    QFETCH(QStringList, first);
    ProgramFixture fixture(chain.toStdString());
    const bool found = selector != QStringList{"0"};
    if (!found) fixture.dialogs.expect_text("Communication Error", kNoEmulators, Answer::kOk);
    fixture.start();
    // Start-up shows what it found as soon as the window shows.
    QCOMPARE(entries(*page(fixture).CBemsel), selector);
    QCOMPARE(labels(fixture), first);

    detect(fixture, found);
    const model::records::TVXPdata& pd = fixture.session();
    QCOMPARE(pd.command_state, found ? 18 : 16);
    QCOMPARE(int{pd.busy}, 0);
    QCOMPARE(page(fixture).number_text->text(), QString::number(found ? selector.size() : 0));
    QCOMPARE(entries(*page(fixture).CBemsel), selector);
    QCOMPARE(page(fixture).CBemsel->currentIndex(), 0);
    QCOMPARE(labels(fixture), first);
  }

  // The other models of the three-unit rack, chosen in the selector.
  void selecting_an_emulator() {
    ProgramFixture fixture("3/mod=2/ver=3/fw=4/serial=0x1234,0/ver=2,2/fw=3/serial=99");
    fixture.start();
    model::records::TVXPdata& pd = fixture.session();
    pd.emulators[1].monitor_cache = {50, 50, 1, 120, 120, 1};
    fixture.program->state().files.modified = false;

    choose(*page(fixture).CBemsel, 1);
    QCOMPARE(int{pd.selected_emulator}, 2);
    QVERIFY(fixture.program->state().files.modified);
    QCOMPARE(labels(fixture), (QStringList{"Tessel II - 8bit", kNa, kNa, "2", kNa, kNa}));
    // Fresh voltage readings for the monitor: no supply, target unknown.
    QCOMPARE(int{pd.emulators[1].monitor_cache[model::records::kEmulatorVolts]}, 0);
    QCOMPARE(int{pd.emulators[1].monitor_cache[model::records::kTargetVolts]}, 255);

    choose(*page(fixture).CBemsel, 2);
    QCOMPARE(int{pd.selected_emulator}, 3);
    QCOMPARE(labels(fixture), (QStringList{"BR3 (Brisa III)", kNa, "512 KBytes", "1", "99", "3"}));
    // A BR3 takes no trigger address: choosing it asks nothing of it.
    QVERIFY(fixture.dialogs.boxes().empty());
  }

  // One of two emulators drops off; detection then finds one, and the selection of the
  // second falls back to the first.
  void detection_after_an_unplug() {
    // The second unit, a Tessel II not selected, gets two identifications at start-up.
    ProgramFixture fixture("3/serial=5,0/unplug=2");
    fixture.start();
    model::records::TVXPdata& pd = fixture.session();
    QCOMPARE(entries(*page(fixture).CBemsel), (QStringList{"1", "2"}));
    pull_out(2);
    // Choosing the second sends it the trigger address, which finds it gone.
    choose(*page(fixture).CBemsel, 1);
    QCOMPARE(int{pd.link_closed}, 1);
    QCOMPARE(int{pd.link_request}, 1);

    detect(fixture, true);
    QCOMPARE(int{pd.emulator_count}, 1);
    QCOMPARE(int{pd.selected_emulator}, 1);
    QCOMPARE(entries(*page(fixture).CBemsel), QStringList{"1"});
    QCOMPARE(page(fixture).number_text->text(), QString("1"));
    QCOMPARE(labels(fixture).first(), QString("Tessel III"));
  }

  void configured_size_shown_and_corrected_data() {
    QTest::addColumn<int>("configured");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("becomes");
    QTest::newRow("listed") << 64 * 1024 << "64" << 64 * 1024;
    QTest::newRow("3000 KBytes") << 3000 * 1024 << "4" << 4096;
    QTest::newRow("zero") << 0 << "4" << 4096;
    QTest::newRow("negative") << -1024 << "4" << 4096;
  }
  void configured_size_shown_and_corrected() {
    QFETCH(int, configured);
    QFETCH(QString, shown);
    QFETCH(int, becomes);
    ProgramFixture fixture("3,3");
    fixture.start();
    model::records::TVXPdata& pd = fixture.session();
    pd.emulators[1].configured_size = configured;
    choose(*page(fixture).CBemsel, 1);
    QCOMPARE(page(fixture).CBemcfgsize->currentText(), shown);
    QCOMPARE(pd.emulators[1].configured_size, becomes);
  }

  // The project's EM0 names 3000 KBytes: the list offers no such size.
  void configured_size_from_a_project() {
    ProgramFixture fixture("3");
    fixture.start();
    const QString project = fixture.program_folder.filePath("sizes.vxp");
    QFile file(project);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[EMULATORS]\nECOUNT=1\nEM0=3072000\n");
    file.close();
    fixture.main_window().project().LoadProject(project);
    fixture.main_window().ShowEmulatorInfo();
    QCOMPARE(page(fixture).CBemcfgsize->currentText(), QString("4"));
    QCOMPARE(fixture.session().emulators[0].configured_size, 4096);
  }

  // Choosing a size only notes it: nothing goes to the emulator until the icon or a
  // transfer applies it.
  void choosing_a_size_sends_nothing() {
    ProgramFixture fixture("3");
    fixture.start();
    model::records::TVXPdata& pd = fixture.session();
    QVERIFY(page(fixture).CFG_image->isHidden());
    choose(*page(fixture).CBemcfgsize, 4);
    QCOMPARE(pd.emulators[0].configured_size, 64 * 1024);
    QVERIFY(!page(fixture).CFG_image->isHidden());
    QVERIFY(fixture.program->state().files.modified);
    fixture.program->VX2em().ClosePort(pd);
    QCOMPARE(fixture.rack.open().get(1, "size"), std::string("8"));  // as created
  }

  // The icon applies the size chosen for the selected emulator to that emulator, whichever
  // emulators the current file goes into; then the check of the current file's emulators
  // runs as before a transfer. A size beyond the emulator's capacity is refused with the
  // icon kept.
  void apply_icon_configures_the_selected_emulator_data() {
    QTest::addColumn<QString>("fourth");       // the fourth emulator of a chain of Tessel III
    QTest::addColumn<QStringList>("refusal");  // caption and text of the box; none: applied
    QTest::addColumn<std::string>("size");     // its size code in the rack afterwards
    QTest::addColumn<std::string>("timing");
    QTest::newRow("applied") << "3" << QStringList() << std::string("6") << std::string("0x348");
    QTest::newRow("beyond its capacity")
        << "3/maxsize=5"
        << QStringList{"Emulator Size Error",
                       "The size specified exceeds\rCapabilities of Emulator #4"}
        << std::string("5") << std::string("0x0");
  }
  void apply_icon_configures_the_selected_emulator() {
    QFETCH(QString, fourth);
    QFETCH(QStringList, refusal);
    QFETCH(std::string, size);
    QFETCH(std::string, timing);
    ProgramFixture fixture("3,3,3," + fourth.toStdString());
    fixture.start();
    // The project knows the sizes the emulators present: the check has nothing to change.
    fixture.configure_as_presented();
    app::HardwarePage& hw = page(fixture);
    click_tab(fixture, 0);

    tab_into(*hw.CBemsel);
    QTest::keyClick(&focused(), Qt::Key_End);
    QCOMPARE(hw.CBemsel->currentText(), QString("4"));
    QCOMPARE(int{fixture.session().selected_emulator}, 4);
    tab_into(*hw.CBemcfgsize);
    // 4, 8, 16, 32, 64, 128, 256 KBytes.
    QTest::keyClick(&focused(), Qt::Key_Home);
    for (int step = 0; step < 6; ++step) QTest::keyClick(&focused(), Qt::Key_Down);
    QCOMPARE(hw.CBemcfgsize->currentText(), QString("256"));
    QVERIFY(hw.CFG_image->isVisible());

    if (!refusal.isEmpty()) fixture.dialogs.expect_text(refusal[0], refusal[1], Answer::kOk);
    QTest::mouseClick(hw.CFG_image, Qt::LeftButton);
    QCOMPARE(fixture.dialogs.boxes().size(), std::size_t(refusal.isEmpty() ? 0 : 1));
    QCOMPARE(hw.CFG_image->isVisible(), !refusal.isEmpty());
    QCOMPARE(fixture.session().status_text, refusal.isEmpty()
                                                ? QString("Emulator #4 Updated to: 256 KBytes.")
                                                : QString(refusal[1]));
    QVERIFY(!fixture.main_window().access().target_held_in_reset());
    QCOMPARE(rack_value(fixture, 4, "size"), size);
    QCOMPARE(rack_value(fixture, 4, "timing"), timing);
    // The first emulator, the one the project node's options name, keeps the size the rack
    // was made with (the timing word goes to every Tessel III).
    QCOMPARE(rack_value(fixture, 1, "size"), std::string("8"));
  }

  void configure_size_command() {
    ProgramFixture fixture("3");
    fixture.start();
    app::TSetupOP& main = fixture.main_window();
    main.setupTabs().setCurrentIndex(2);
    fixture.session().project_page = 2;
    fixture.main_window().emulator_pages().ACT_configemExecute();
    QCOMPARE(main.setupTabs().currentIndex(), 0);
    QCOMPARE(int{fixture.session().project_page}, 0);
    QVERIFY(!page(fixture).CFG_image->isHidden());
    QVERIFY(main.ProjTree().currentItem() == main.ProjTree().topLevelItem(0));
  }

  // With the link closed the command only asks the idle step for detection.
  void configure_size_with_the_link_closed() {
    ProgramFixture fixture("");
    fixture.dialogs.expect_text("Communication Error", kNoEmulators, Answer::kOk);
    fixture.start();
    app::TSetupOP& main = fixture.main_window();
    main.setupTabs().setCurrentIndex(2);
    QCOMPARE(int{fixture.session().link_closed}, 1);
    fixture.session().link_request = 0;
    main.emulator_pages().ACT_configemExecute();
    QCOMPARE(int{fixture.session().link_request}, 1);
    QCOMPARE(main.setupTabs().currentIndex(), 2);
    QVERIFY(page(fixture).CFG_image->isHidden());
    fixture.session().link_request = 0;  // no detection prompt at the end of the test
  }

  void custom_port_is_rewritten() {
    ProgramFixture fixture("3");
    fixture.start();
    model::records::TVXPdata& pd = fixture.session();
    app::HardwarePage& hw = page(fixture);
    QCOMPARE(pd.port_index, 0);  // the settings file names only the address
    QVERIFY(!hw.Cportadd->isEnabled());

    hw.Cportadd->setEditText("2BC");
    QCOMPARE(pd.custom_port_text, QString("2BC"));
    hw.RGport->button(3)->click();
    QCOMPARE(pd.port_index, 3);
    QCOMPARE(pd.port_address, 0x2BC);
    QCOMPARE(hw.Cportadd->currentText(), QString("000002BC"));
    QCOMPARE(pd.custom_port_text, QString("000002BC"));
    QVERIFY(hw.Cportadd->isEnabled());

    hw.RGport->button(2)->click();
    QCOMPARE(pd.port_index, 2);
    QCOMPARE(pd.port_address, 0x3BC);
    QCOMPARE(pd.custom_port_text, QString("000002BC"));
    QVERIFY(!hw.Cportadd->isEnabled());
  }

  // Bad custom texts: a letter beyond F counts as 0 and the rewrite shows the value used;
  // an empty text is port 0; a ninth digit fails the checked arithmetic and changes nothing.
  void bad_custom_port_texts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("address");  // -1: the error box, nothing changed
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter beyond F") << "2GC" << 0x20C << "0000020C";
    QTest::newRow("empty") << "" << 0 << "00000000";
    QTest::newRow("overflowing 32 bits") << "123456789" << -1 << "123456789";
  }
  void bad_custom_port_texts() {
    QFETCH(QString, text);
    QFETCH(int, address);
    QFETCH(QString, shown);
    ProgramFixture fixture("3");
    fixture.start();
    model::records::TVXPdata& pd = fixture.session();
    app::HardwarePage& hw = page(fixture);
    hw.Cportadd->setEditText(text);
    if (address < 0) fixture.dialogs.expect_text("Orvane Vantix", "Integer overflow", Answer::kOk);
    // A real click: an error in the handler ends at the application's error handler.
    auto* custom = static_cast<QRadioButton*>(hw.RGport->button(3));
    QTest::mouseClick(custom, Qt::LeftButton, {}, QPoint(5, custom->height() / 2));
    QCOMPARE(hw.Cportadd->currentText(), shown);
    QCOMPARE(pd.port_address, address < 0 ? kStartupPort : address);
    QCOMPARE(pd.port_index, address < 0 ? 0 : 3);
    QCOMPARE(hw.RGport->checkedId(), pd.port_index);
  }

  // Typing into the custom field copies every change into the custom port text, and the
  // keys go to the field validation.
  void typing_in_the_custom_field() {
    ProgramFixture fixture("3");
    fixture.start();
    app::HardwarePage& hw = page(fixture);
    hw.RGport->button(3)->click();
    QLineEdit& field = *hw.Cportadd->lineEdit();
    field.clear();
    QTest::keyClicks(&field, "3BC");
    QCOMPARE(fixture.session().custom_port_text, field.text());
    QVERIFY(field.text().endsWith("3BC"));
  }

  // The user declines the move to a new port: the service goes back to 0x2BC, and the
  // page shows the custom item with "2BC".
  void reverted_port_shows_the_custom_item() {
    ProgramFixture fixture("3");
    fixture.rack.set(0, "port", "0x2BC");
    write_settings(fixture, "[HARDWARE]\nPort=700\nPortIndex=3\nCustomPort=000002BC\n");
    fixture.start();
    model::records::TVXPdata& pd = fixture.session();
    app::HardwarePage& hw = page(fixture);
    QCOMPARE(int{pd.emulator_count}, 1);
    QCOMPARE(hw.RGport->checkedId(), 3);

    hw.RGport->button(0)->click();
    QCOMPARE(pd.port_address, 0x378);
    fixture.dialogs.expect_text("Opening Port", "PORT Address Changed.\rOpen New PORT?",
                                Answer::kNo);
    fixture.dialogs.expect_text("Communication", "Port #2BC Tested Successfully.", Answer::kOk);
    fixture.action(model::Command::Act_detect).trigger();
    QCOMPARE(pd.port_address, 0x2BC);
    QCOMPARE(int{pd.port_changed}, 0);
    QCOMPARE(pd.port_index, 3);
    QCOMPARE(hw.RGport->checkedId(), 3);
    QCOMPARE(hw.Cportadd->currentText(), QString("2BC"));
    QVERIFY(hw.Cportadd->isEnabled());
  }

  // A reverted LPT address shows its item when the window shows again.
  void reverted_port_on_showing_the_window() {
    ProgramFixture fixture("3");
    fixture.start();
    model::records::TVXPdata& pd = fixture.session();
    fixture.main_window().hide();
    pd.port_address = 0x278;
    pd.port_changed = 1;
    fixture.main_window().show();
    QCOMPARE(int{pd.port_changed}, 0);
    QCOMPARE(page(fixture).RGport->checkedId(), 1);
    QCOMPARE(pd.port_index, 1);
  }
};

VANTIX_APP_TEST_MAIN(HardwareSettingsTest)
#include "hardware_settings_test.moc"
