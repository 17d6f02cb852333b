// Identification: the emulator records filled for every type, large capacities, an empty
// chain, the re-check of one emulator, and units that answer identities no model has.
#include <QTest>
#include <utility>

#include "service_fixture.h"

using namespace vantix;
using namespace vantix::test;
using service::ServiceReport;

namespace {

struct Expected {
  int type_code;
  int silicon_id;
  int capacity;
  int serial;
  int firmware;
  int module;
  int monitor_capable;
};

void check_record(const model::records::TVXemcfg& e, int unit, const Expected& x) {
  QCOMPARE(e.unit, unit);
  QCOMPARE(e.type_code, x.type_code);
  QCOMPARE(e.silicon_id, x.silicon_id);
  QCOMPARE(e.capacity, x.capacity);
  QCOMPARE(e.serial_number, x.serial);
  QCOMPARE(e.firmware_version, x.firmware);
  QCOMPARE(int{e.module_option}, x.module);
  QCOMPARE(int{e.monitor_capable}, x.monitor_capable);
}

}  // namespace

class ServiceIdentifyTest : public QObject {
  Q_OBJECT

 private slots:
  void every_type_fills_its_record() {
    ServiceFixture fixture(
        "0/ver=2,1,2/fw=3/serial=0x1234,2/fw=1/serial=99,3/mod=2/fw=2/serial=77/maxsize=5,"
        "3/mod=1/ver=3/fw=4/serial=0x80000001,4");
    QCOMPARE(fixture.open(), 7);

    const Expected expected[] = {
        // type, silicon id (the hardware version), capacity, serial, firmware, module, monitor
        // capable
        {0, 2, -1, -1, -1, 0, 1},                   // Tessel II 8 bit, version 2
        {1, 1, -1, -1, -1, 0, 1},                   // Tessel II 16 bit
        {2, 1, 512 * 1024, 0x1234, 3, 0, 0},        // BR3
        {2, 1, 512 * 1024, 0, 1, 0, 0},             // BR3 firmware 1: no serial number
        {3, 1, 128 * 1024, 77, 2, 2, 1},            // Tessel III, PXM-2x8
        {3, 3, 1024 * 1024, -0x7FFFFFFF, 4, 1, 1},  // serial read as a 32-bit number
        {4, 1, 0, 0, 0, 0, 0},                      // PIC tool: no memory functions
    };
    for (int k = 1; k <= 7; ++k) {
      check_record(fixture.pd.emulators[k - 1], k, expected[k - 1]);
      if (QTest::currentTestFailed()) qWarning("emulator %d", k);
    }
    QVERIFY(fixture.reports.isEmpty());
  }

  // 32 MiB is 32,768 KiB: beyond a 16-bit count, so both size readings are taken whole.
  void capacities_of_32_mib_and_more() {
    ServiceFixture fixture("3/maxsize=13/size=13,3/maxsize=12/size=12");
    QCOMPARE(fixture.open(), 2);
    QCOMPARE(fixture.pd.emulators[0].capacity, 32 * 1024 * 1024);
    QCOMPARE(fixture.pd.emulators[1].capacity, 16 * 1024 * 1024);
    QCOMPARE(fixture.vx.GetCurrentSize(fixture.pd, 1), 32768);
    QCOMPARE(fixture.vx.GetCurrentSize(fixture.pd, 2), 16384);
  }

  void empty_chain_resets_the_first_record() {
    ServiceFixture fixture("0");
    QCOMPARE(fixture.open(), 1);
    fixture.pd.emulator_count = 0;  // a session whose detection found nothing
    auto& first = fixture.pd.emulators[0];
    first.configured_size = 4096;
    QCOMPARE(fixture.vx.IdentifyEmulators(fixture.pd, 0), 0);
    check_record(first, 0, {0, -1, 0, 0, -1, 0, 0});
    QCOMPARE(first.configured_size, 4096);  // not an identity field
  }

  void identification_needs_an_open_link() {
    ServiceFixture fixture("3");
    fixture.pd.emulators[0].type_code = 7;
    QCOMPARE(fixture.vx.IdentifyEmulators(fixture.pd, 0), 0);  // link closed at start-up
    QCOMPARE(fixture.pd.emulators[0].type_code, 7);
  }

  void recheck_data() {
    QTest::addColumn<QString>("chain");
    QTest::addColumn<QString>("stored_change");
    QTest::addColumn<int>("result");
    QTest::newRow("Tessel II unchanged") << "0"
                                         << "" << 1;
    QTest::newRow("Tessel II, other type stored") << "0"
                                                  << "type" << -1;
    QTest::newRow("Tessel III unchanged") << "3/serial=5"
                                          << "" << 1;
    QTest::newRow("Tessel III, other serial stored") << "3/serial=5"
                                                     << "serial" << -1;
    QTest::newRow("BR3 firmware 0 passes without serial") << "2/fw=0/serial=5"
                                                          << "serial" << 1;
    QTest::newRow("BR3 firmware 3, other serial stored") << "2/fw=3/serial=5"
                                                         << "serial" << -1;
    QTest::newRow("BR3 firmware 3 unchanged") << "2/fw=3/serial=5"
                                              << "" << 1;
  }
  void recheck() {
    QFETCH(QString, chain);
    QFETCH(QString, stored_change);
    QFETCH(int, result);
    ServiceFixture fixture(chain.toStdString());
    QCOMPARE(fixture.open(), 1);
    auto& e = fixture.pd.emulators[0];
    if (stored_change == "type") e.type_code = 1;
    if (stored_change == "serial") e.serial_number += 1;

    QCOMPARE(fixture.vx.IdentifyEmulators(fixture.pd, 1), result);
    QCOMPARE(fixture.pd.port_open, result > 0 ? 1 : 0);  // a failure makes OpenPort start afresh
    QCOMPARE(fixture.pd.link_closed, 0);
    QCOMPARE(fixture.pd.emulator_count, 1);
  }

  void recheck_through_read_status() {
    ServiceFixture fixture("3/serial=5/inputs=0xA/control=3");
    QCOMPARE(fixture.open(), 1);
    QCOMPARE(fixture.vx.ReadStatus(fixture.pd, true) & 0xFF, 0xA3);  // status lines, control lines
    fixture.pd.emulators[0].serial_number = 6;
    QCOMPARE(fixture.vx.ReadStatus(fixture.pd, true), -1);
    QCOMPARE(fixture.pd.port_open, 0);
    // The next OpenPort identifies the chain again.
    QCOMPARE(fixture.open(), 1);
    QCOMPARE(fixture.pd.emulators[0].serial_number, 5);
  }

  // Units that answer identities of no known model (types 5..31, or a version whose
  // identity byte spills into the type bits) are recorded as unknown and every operation
  // either refuses them with its message or leaves them alone; none of them stops the
  // program.
  void unknown_identities() {
    ServiceFixture fixture("5,17,31/ver=8,2/ver=8/fw=3/serial=9");
    QCOMPARE(fixture.open(), 4);
    check_record(fixture.pd.emulators[0], 1, {5, 1, 0, 0, 0, 0, 0});
    check_record(fixture.pd.emulators[1], 2, {17, 1, 0, 0, 0, 0, 0});
    check_record(fixture.pd.emulators[2], 3, {32, 0, 0, 0, 0, 0, 0});  // identity 0xFF + 1
    // A BR3 of version 8 reads as type 3 but keeps the BR3's functions.
    check_record(fixture.pd.emulators[3], 4, {3, 0, 512 * 1024, 9, 3, 0, 0});

    auto& vx = fixture.vx;
    auto& pd = fixture.pd;
    // Each refusal reports the option error, and only that.
    const auto refused = [&](const QString& text) {
      const QList<ServiceReport> reported = std::exchange(fixture.reports, {});
      QCOMPARE(reported,
               QList<ServiceReport>({{.caption = "Emulator Option Error", .text = text}}));
    };
    QCOMPARE(vx.GetPowerStatus(pd, 1), -1);
    refused("Emulator #1\rPower Status not Supported");
    QCOMPARE(vx.GetVoltages(pd, 2), -1);
    refused("Emulator #2\rVoltage Status not Supported");
    for (std::uint8_t k = 1; k <= 4; ++k) {
      pd.selected_emulator = k;
      const QString number = QString::number(k);
      QCOMPARE(vx.ReadCapture(pd), -1);
      refused("Emulator #" + number + "\rCapture not Supported");
      vx.SetControlLines(pd);
      refused("Emulator #" + number + "\rControl Lines not Supported");
      vx.SetTriggerAddress(pd);
      refused("Emulator #" + number + "\rTrigger Address not Supported");
      QVERIFY(vx.ReadStatus(pd, true) >= 0);
    }
    pd.arbitration_index = 2;
    QCOMPARE(vx.ApplyArbitration(pd, fixture.file()), 0);
    QVERIFY(vx.ApplyTiming(pd, 0x2C5));  // the version-8 BR3 takes no timing word
    pd.emulators[3].configured_size = 64 * 1024;
    QVERIFY(vx.SetEmulatorSize(pd, 4));
    QVERIFY(vx.SetEmulatorSize(pd, 1));  // nothing to configure on an unknown unit
    QCOMPARE(vx.GetCurrentSize(pd, 1), 0);

    pd.use_arbitration = 1;
    pd.checksums = 1;
    std::vector<std::uint8_t> block(32, 0x42);
    QCOMPARE(vx.WriteBlock(pd, fixture.file(4, 1), block, 0, fixture.retry()), 0);  // plainly
    QCOMPARE(vx.VerifyBlock(pd, fixture.file(4, 1), block, 0), 32);
    QCOMPARE(pd.emulator_count, 4);
    QCOMPARE(pd.link_closed, 0);
    QVERIFY(fixture.reports.isEmpty());
  }
};

QTEST_MAIN(ServiceIdentifyTest)
#include "service_identify_test.moc"
