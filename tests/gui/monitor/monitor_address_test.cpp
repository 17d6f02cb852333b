// The monitor's ROM and trigger address fields in the running program: the commit rules and
// clamps, the trigger sent to the emulator as an offset into the emulated ROM (read back from
// the rack), the trigger items moving with the ROM address, the loaded project's addresses
// and the ROM address text each emulator keeps.
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <optional>

#include "gui/app/pages/emulator_pages.h"
#include "gui/monitor/hardware_monitor.h"
#include "gui/monitor/hex_address_rules.h"
#include "gui/platform/ini_file.h"
#include "program_fixture.h"
#include "typing.h"

using namespace vantix;
using namespace vantix::test;
using monitor::THMonitor;
using platform::Answer;

namespace {

constexpr std::int32_t kSize = 0x10000;

// The offset the rack's emulator 1 holds as its trigger (address register).
std::string rack_trigger(ProgramFixture& fixture) {
  service::TVX2em& vx = fixture.program->VX2em();
  vx.ClosePort(fixture.session());
  const std::string value = fixture.rack.open().get(1, "address");
  vx.OpenPort(fixture.session(), service::PortChange::kOpenNew);
  return value;
}

// A Tessel II (byte addressed, monitor functions) with a 64 KiB emulated ROM.
THMonitor& started(ProgramFixture& fixture) {
  fixture.start();
  fixture.session().emulators[0].configured_size = kSize;
  return fixture.program->HMonitor();
}

void commit(THMonitor& monitor, monitor::AddressField& field, const QString& text) {
  field.set_text(text);
  if (&field == &monitor.CB_romadd())
    monitor.CommitRomAddress();
  else
    monitor.CommitTriggerAddress();
}

// The ROM address the monitor holds as committed, the one its remembered triggers belong
// to: where the ROM moves from when `next` is committed. Nothing when it does not move.
std::optional<std::int64_t> moved_from(THMonitor& monitor, const QString& next) {
  QSignalSpy rebased(&monitor, &THMonitor::romAddressRebased);
  commit(monitor, monitor.CB_romadd(), next);
  if (rebased.size() != 1) return std::nullopt;
  return rebased.first().first().value<std::int64_t>();
}

}  // namespace

class MonitorAddressTest : public QObject {
  Q_OBJECT

 private slots:
  void trigger_commits_data() {
    QTest::addColumn<QString>("rom");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("sent");
    QTest::newRow("an offset into the ROM") << "8000"
                                            << "10"
                                            << "8010"
                                            << "0x10";
    QTest::newRow("past the ROM's end") << "8000"
                                        << "20000"
                                        << "18000"
                                        << "0x10000";
    QTest::newRow("inside the ROM") << "8000"
                                    << "9234"
                                    << "9234"
                                    << "0x1234";
    QTest::newRow("negative") << "8000"
                              << "FFFFFFFFFFFFFFFF"
                              << "18000"
                              << "0x10000";
    QTest::newRow("empty") << "0"
                           << ""
                           << "00"
                           << "0x0";
    // The offset rule would pass the top of the address space; the end of the ROM is the
    // most it gives.
    QTest::newRow("offset past the top") << "7FFFFFFFFFFEFFFF"
                                         << "10000"
                                         << "7FFFFFFFFFFFFFFF"
                                         << "0x10000";
  }
  void trigger_commits() {
    QFETCH(QString, rom);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, sent);
    ProgramFixture fixture("0");
    THMonitor& monitor = started(fixture);
    commit(monitor, monitor.CB_romadd(), rom);
    commit(monitor, monitor.CB_trigadd(), typed);
    QCOMPARE(monitor.CB_trigadd().text(), shown);
    QCOMPARE(fixture.session().trigger_address, monitor::ReadHexAddress(shown));
    QCOMPARE(rack_trigger(fixture), sent.toStdString());
    QVERIFY(monitor.CB_trigadd().items().contains(shown));
    QVERIFY(fixture.dialogs.boxes().empty());
  }

  void rom_address_clamps_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ordinary") << "8000"
                              << "8000";
    QTest::newRow("empty") << ""
                           << "00";
    QTest::newRow("negative") << "FFFFFFFFFFFFFFFF"
                              << "7FFFFFFFFFFEFFFF";
    QTest::newRow("overflows with the size") << "7FFFFFFFFFFFFFF0"
                                             << "7FFFFFFFFFFEFFFF";
    QTest::newRow("the highest that fits") << "7FFFFFFFFFFEFFFF"
                                           << "7FFFFFFFFFFEFFFF";
  }
  void rom_address_clamps() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    ProgramFixture fixture("0");
    THMonitor& monitor = started(fixture);
    commit(monitor, monitor.CB_romadd(), typed);
    QCOMPARE(monitor.CB_romadd().text(), shown);
    QCOMPARE(fixture.session().rom_address, monitor::ReadHexAddress(shown));
    QVERIFY(monitor.CB_romadd().items().contains(shown));
    QCOMPARE(moved_from(monitor, "9000"), std::optional(monitor::ReadHexAddress(shown)));
  }

  // The remembered triggers keep their place in the ROM as it moves, and the trigger is
  // sent again.
  void triggers_move_with_the_rom() {
    ProgramFixture fixture("0");
    THMonitor& monitor = started(fixture);
    monitor::AddressField& trigger = monitor.CB_trigadd();
    for (const char* t : {"100", "4000", "FFFF"}) commit(monitor, trigger, t);
    QCOMPARE(trigger.items(), (QStringList{"00", "100", "4000", "FFFF"}));
    commit(monitor, monitor.CB_romadd(), "10000");
    QCOMPARE(trigger.items(), (QStringList{"10000", "10100", "14000", "1FFFF"}));
    QCOMPARE(trigger.text(), QString("1FFFF"));
    QCOMPARE(rack_trigger(fixture), std::string("0xffff"));
    commit(monitor, monitor.CB_romadd(), "0");
    QCOMPARE(trigger.items(), (QStringList{"00", "100", "4000", "FFFF"}));
    QCOMPARE(trigger.text(), QString("FFFF"));
    // Down past items below the new ROM address: none goes below it.
    commit(monitor, monitor.CB_romadd(), "20000");
    commit(monitor, trigger, "20010");
    commit(monitor, monitor.CB_romadd(), "8000");
    QCOMPARE(trigger.text(), QString("8010"));
    for (const QString& item : trigger.items()) QVERIFY(monitor::ReadHexAddress(item) >= 0x8000);
    QCOMPARE(rack_trigger(fixture), std::string("0x10"));
  }

  void letters_beyond_f() {
    ProgramFixture fixture("0");
    THMonitor& monitor = started(fixture);
    fixture.dialogs.expect_text("Input Error", "This Field Requires a HexDecimal Number.",
                                Answer::kOk);
    monitor::AddressField& field = monitor.CB_trigadd();
    field.set_text(QString());
    QTest::keyClicks(&field, "8z");
    QCOMPARE(field.text(), QString("80"));
    QTest::keyClick(&field, Qt::Key_Return);
    QCOMPARE(field.text(), QString("80"));
    QCOMPARE(rack_trigger(fixture), std::string("0x80"));
  }

  // An emulator without monitor functions gets no trigger, and no complaint about it.
  void no_trigger_without_monitor_functions() {
    ProgramFixture fixture("2");
    THMonitor& monitor = started(fixture);
    commit(monitor, monitor.CB_trigadd(), "1000");
    QCOMPARE(monitor.CB_trigadd().text(), QString("1000"));
    QVERIFY(fixture.dialogs.boxes().empty());
  }

  // The loaded addresses belong to the loaded ROM address: the trigger keeps its place.
  void project_load() {
    ProgramFixture fixture("0");
    THMonitor& monitor = started(fixture);
    const QString path = fixture.program_folder.filePath("monitor.vxp");
    QFile project(path);
    QVERIFY(project.open(QIODevice::WriteOnly));
    project.write("[SNAPSHOT]\nROMADD=32768\nTRIGADD=32784\n");
    project.close();
    fixture.main_window().project().LoadProject(path);
    fixture.session().emulators[0].configured_size = kSize;
    QCOMPARE(monitor.CB_romadd().text(), QString("8000"));
    QCOMPARE(monitor.CB_trigadd().text(), QString("8010"));
    QCOMPARE(fixture.session().trigger_address, std::int64_t{0x8010});
    QCOMPARE(rack_trigger(fixture), std::string("0x10"));
    QCOMPARE(moved_from(monitor, "9000"), std::optional<std::int64_t>(0x8000));
  }

  // A boot ROM at the top of 32-bit memory: the addresses typed survive the project file
  // and the next start, and the trigger still goes out as its offset into the ROM.
  void addresses_at_the_top_of_memory_survive_a_restart() {
    ProgramFixture fixture("0");
    platform::IniFile settings = platform::IniFile::load(fixture.settings_path());
    settings.write_int(u"ENVIRONMENT", u"AutoLast", 1);
    settings.write_int(u"ENVIRONMENT", u"AutoSave", 1);
    QVERIFY(settings.save_as(fixture.settings_path()).ok());
    THMonitor& monitor = started(fixture);
    fixture.action(model::Command::Act_Monitor).trigger();
    for (auto [field, typed] : {std::pair{&monitor.CB_romadd(), "FFF00000"},
                                std::pair{&monitor.CB_trigadd(), "FFF00100"}}) {
      tab_into(*field);
      QTest::keyClicks(&focused(), typed);
      QTest::keyClick(&focused(), Qt::Key_Return);
    }
    QCOMPARE(rack_trigger(fixture), std::string("0x100"));
    QTimer::singleShot(0, &fixture.action(model::Command::ACT_exit), &QAction::trigger);
    QVERIFY(event_loop_ends());
    const platform::IniFile project =
        platform::IniFile::load(fixture.program->state().project_path);
    QCOMPARE(project.read_string(u"SNAPSHOT", u"ROMADD"), QString("-1048576"));
    QCOMPARE(project.read_string(u"SNAPSHOT", u"TRIGADD"), QString("-1048320"));
    fixture.end();
    fixture.rack.set(1, "address", "0");  // the emulator forgets its trigger

    THMonitor& again = fixture.start().HMonitor();
    QCOMPARE(again.CB_romadd().text(), QString("FFF00000"));
    QCOMPARE(again.CB_trigadd().text(), QString("FFF00100"));
    QCOMPARE(fixture.session().rom_address, std::int64_t{0xFFF00000});
    QCOMPARE(rack_trigger(fixture), std::string("0x100"));
  }

  // Addresses that older versions wrote as negative numbers load as the addresses they are
  // and are written back unchanged.
  void negative_addresses_of_older_files_load_and_save_unchanged() {
    ProgramFixture fixture("0");
    THMonitor& monitor = started(fixture);
    const QString path = fixture.program_folder.filePath("top.vxp");
    const QByteArray snapshot =
        "[SNAPSHOT]\nROMADD=-4096\nTRIGADD=-4000\nUSEFILTERS=1\nF1START=-2147483648\n"
        "F1END=-5\nF2START=-5\nF2END=-1\n";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[FILES]\n[EMULATORS]\nECOUNT=1\nEM0=4096\n" + snapshot);
    file.close();
    fixture.main_window().project().LoadProject(path);
    QCOMPARE(monitor.CB_romadd().text(), QString("FFFFF000"));
    QCOMPARE(monitor.CB_trigadd().text(), QString("FFFFF060"));
    QCOMPARE(rack_trigger(fixture), std::string("0x60"));
    QCOMPARE(fixture.session().filter_ranges[0], std::int64_t{0x80000000});
    QCOMPARE(fixture.session().filter_ranges[3], std::int64_t{0xFFFFFFFF});
    fixture.action(model::Command::Act_Save).trigger();
    const platform::IniFile saved = platform::IniFile::load(path);
    const platform::IniFile original = platform::IniFile::parse(snapshot);
    for (const QString& key : original.keys(u"SNAPSHOT"))
      QCOMPARE(saved.read_string(u"SNAPSHOT", key), original.read_string(u"SNAPSHOT", key));
  }

  // Each emulator keeps its ROM address text; choosing another in the monitor brings its
  // own back and moves the triggers with it.
  void rom_address_per_emulator() {
    ProgramFixture fixture("0,0");
    THMonitor& monitor = started(fixture);
    fixture.session().emulators[1].configured_size = kSize;
    monitor.show();
    commit(monitor, monitor.CB_romadd(), "8000");
    commit(monitor, monitor.CB_trigadd(), "8020");
    fixture.session().emulators[1].rom_address_text = "0";
    QCOMPARE(monitor.CBemTrigNum().count(), 2);
    monitor.CBemTrigNum().setCurrentIndex(1);
    monitor.CBemTrigNumChange();
    QCOMPARE(int{fixture.session().selected_emulator}, 2);
    QCOMPARE(fixture.session().emulators[0].rom_address_text, QString("8000"));
    QCOMPARE(monitor.CB_romadd().text(), QString("00"));
    QCOMPARE(monitor.CB_trigadd().text(), QString("20"));
    QCOMPARE(fixture.main_window().emulator_pages().hardware().CBemsel->currentIndex(), 1);
    QCOMPARE(int{fixture.session().busy}, 0);
    // The main window's selector brings the first one back.
    QComboBox& main_selector = *fixture.main_window().emulator_pages().hardware().CBemsel;
    main_selector.setCurrentIndex(0);
    fixture.main_window().emulator_pages().CBemselChange();
    QCOMPARE(int{fixture.session().selected_emulator}, 1);
    QCOMPARE(monitor.CBemTrigNum().currentIndex(), 0);
    QCOMPARE(monitor.CB_romadd().text(), QString("8000"));
    QCOMPARE(monitor.CB_trigadd().text(), QString("8020"));
  }
};

VANTIX_APP_TEST_MAIN(MonitorAddressTest)
#include "monitor_address_test.moc"
