// The monitor and configuration operations: the option error reported for missing
// functions (without bus traffic), voltages, power, control lines, trigger address, timing,
// arbitration, reset, device size and its refusals.
#include <QTest>
#include <functional>
#include <limits>

#include "gui/platform/checked_arithmetic.h"
#include "service_fixture.h"

using namespace vantix;
using namespace vantix::test;
using platform::ArithmeticError;
using service::ServiceReport;
using Reports = QList<ServiceReport>;

namespace {

using Operation = std::function<void(service::TVX2em&, model::records::TVXPdata&)>;

// The port operations of an open-close session around `operation`, with the values the
// port reads returned left out: the running target changes the status lines between
// sessions.
std::vector<std::string> traced_session(ServiceFixture& fixture, const Operation& operation) {
  // The fixture must be built with tracing on; close() ends the session so the rack writes the
  // trace that trace_lines then reads, so the order open, operation, close, read cannot change.
  fixture.open();
  operation(fixture.vx, fixture.pd);
  fixture.close();
  std::vector<std::string> operations = trace_lines(fixture.rack);
  for (std::string& line : operations)
    if (line.starts_with("r ")) line.resize(3);  // "r <register>"
  return operations;
}

}  // namespace

// Registering the std::function type lets QTest::addColumn and QFETCH carry an Operation through
// the data table.
Q_DECLARE_METATYPE(Operation)

class ServiceMonitorTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row's lambda checks the operation's own return value; the test function then checks only
  // the traffic, the report and the status line.
  void missing_function_reports_the_option_error_data() {
    QTest::addColumn<QString>("chain");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");
    QTest::newRow("power status, Tessel II 8 bit")
        << "0" << Operation([](auto& vx, auto& pd) { QCOMPARE(vx.GetPowerStatus(pd, 1), -1); })
        << -1 << "Emulator #1\rPower Status not Supported";
    QTest::newRow("voltages, Tessel II 16 bit")
        << "1" << Operation([](auto& vx, auto& pd) { QCOMPARE(vx.GetVoltages(pd, 1), -1); }) << -1
        << "Emulator #1\rVoltage Status not Supported";
    QTest::newRow("capture, BR3") << "2" << Operation([](auto& vx, auto& pd) {
      QCOMPARE(vx.ReadCapture(pd), -1);
    }) << -1 << "Emulator #1\rCapture not Supported";
    QTest::newRow("control lines, BR3")
        << "2" << Operation([](auto& vx, auto& pd) { vx.SetControlLines(pd); }) << -1
        << "Emulator #1\rControl Lines not Supported";
    QTest::newRow("trigger address, BR3")
        << "2" << Operation([](auto& vx, auto& pd) { vx.SetTriggerAddress(pd); }) << -1
        << "Emulator #1\rTrigger Address not Supported";
  }
  void missing_function_reports_the_option_error() {
    QFETCH(QString, chain);
    QFETCH(Operation, operation);
    QFETCH(QString, text);
    ServiceFixture fixture(chain.toStdString(), true);
    // An open-close with no operation is the baseline; the refused operation's session must trace
    // exactly the same port operations, with no extra read or write.
    const auto plain_session = traced_session(fixture, [](auto&, auto&) {});

    const auto session = traced_session(fixture, operation);
    QCOMPARE(session, plain_session);  // no bus traffic for the refused operation
    // The main window's box, in front.
    QCOMPARE(fixture.reports, Reports({{.caption = "Emulator Option Error", .text = text}}));
    QCOMPARE(fixture.pd.status_text, text);
  }

  void tessel3_monitor_functions() {
    ServiceFixture fixture("3/supply_volts=12.0/target_volts=5.0/power=3/maxsize=8/size=2");
    QCOMPARE(fixture.open(), 1);
    auto& vx = fixture.vx;
    auto& pd = fixture.pd;
    auto& cache = pd.emulators[0].monitor_cache;

    QCOMPARE(vx.GetVoltages(pd, 1), 0);
    // The cache holds tenths of a volt: the chain's target_volts=5.0 reads back as 50, and
    // supply_volts=12.0 as 120 with one tenth of slack for conversion rounding.
    QCOMPARE(int{cache[model::records::kTargetVolts]}, 50);
    QVERIFY(std::abs(int{cache[model::records::kEmulatorVolts]} - 120) <= 1);
    QCOMPARE(vx.GetPowerStatus(pd, 1), 3);
    pd.monitor.control_lines = 0x5;
    vx.SetControlLines(pd);
    pd.trigger_address = 0x1234;
    pd.rom_address = 0x1000;
    vx.SetTriggerAddress(pd);
    QVERIFY(vx.ApplyTiming(pd, 0x2C5));
    pd.arbitration_index = 2;
    QCOMPARE(vx.ApplyArbitration(pd, fixture.file()), 0);
    pd.emulators[0].configured_size = 64 * 1024;
    QVERIFY(vx.SetEmulatorSize(pd, 1));
    // The configured 64 * 1024 bytes reads back as 64, a count in KiB.
    QCOMPARE(vx.GetCurrentSize(pd, 1), 64);
    vx.ResetTarget(pd, 1);
    QVERIFY(vx.ReadCapture(pd) >= 0);
    QVERIFY(fixture.reports.isEmpty());
    // rack_value needs the port closed, so the session ends before any rack setting is read.
    fixture.close();

    QCOMPARE(fixture.rack_value(1, "control"), std::string("5"));
    QCOMPARE(fixture.rack_value(1, "timing"), std::string("0x2c5"));
    QCOMPARE(fixture.rack_value(1, "arb"), std::string("1"));   // the second item is mode 1
    // The rack holds the shift, not the size: 4 KiB << 4 = 64 KiB, matching the 64 read back
    // above.
    QCOMPARE(fixture.rack_value(1, "size"), std::string("4"));  // 4 KiB << 4
    QCOMPARE(fixture.rack_value(0, "reset"), std::string("held"));
  }

  void trigger_address_is_the_difference() {
    ServiceFixture fixture("0");
    QCOMPARE(fixture.open(), 1);
    fixture.pd.trigger_address = 0x10234;
    fixture.pd.rom_address = 0x10000;
    fixture.vx.SetTriggerAddress(fixture.pd);
    fixture.close();
    // Only the difference reaches the rack: 0x10234 - 0x10000 = 0x234.
    QCOMPARE(fixture.rack_value(1, "address"), std::string("0x234"));
  }

  // A difference outside the signed 32-bit range stops the operation in the checked
  // arithmetic; nothing reaches the bus.
  void trigger_address_out_of_range_data() {
    QTest::addColumn<qint64>("trigger");
    QTest::addColumn<qint64>("rom");
    // 0x80000000 - 0 = 2^31, one past the largest signed 32-bit value.
    QTest::newRow("above") << qint64{0x80000000} << qint64{0};
    // 0 - 0x80000001 = -2^31 - 1, one below the smallest signed 32-bit value.
    QTest::newRow("below") << qint64{0} << qint64{0x80000001};
    // Here the subtraction min - 1 overflows the 64-bit type itself, before any 32-bit range
    // check.
    QTest::newRow("64-bit overflow") << std::numeric_limits<qint64>::min() << qint64{1};
  }
  void trigger_address_out_of_range() {
    QFETCH(qint64, trigger);
    QFETCH(qint64, rom);
    ServiceFixture fixture("0", true);
    const auto plain_session = traced_session(fixture, [](auto&, auto&) {});
    fixture.pd.trigger_address = trigger;
    fixture.pd.rom_address = rom;
    const auto session = traced_session(fixture, [](auto& vx, auto& pd) {
      // The macro catches the exception inside the lambda, so traced_session still closes the port
      // and reads the trace.
      QVERIFY_THROWS_EXCEPTION(ArithmeticError, vx.SetTriggerAddress(pd));
    });
    QCOMPARE(session, plain_session);
  }

  void size_refusals_data() {
    QTest::addColumn<QString>("chain");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("text");  // "" = no report
    // A closed link makes the call succeed without doing anything or reporting.
    QTest::newRow("link closed") << "3"
                                 << "closed" << true << "";
    QTest::newRow("no emulators") << "3"
                                  << "none" << false << "Emulator Not Available to configure.";
    // A Tessel II has no size to set, so the call succeeds silently.
    QTest::newRow("Tessel II has no size") << "0"
                                           << "" << true << "";
    QTest::newRow("beyond the capacity") << "3/maxsize=5"
                                         << "" << false
                                         << "The size specified exceeds\rCapabilities of "
                                            "Emulator #1";
    QTest::newRow("no acknowledge")
        << "3/noack=1"
        << "" << false << "Emulator #1 did not acknowledge the new size.";
  }
  void size_refusals() {
    QFETCH(QString, chain);
    QFETCH(QString, state);
    QFETCH(bool, result);
    QFETCH(QString, text);
    ServiceFixture fixture(chain.toStdString());
    QCOMPARE(fixture.open(), 1);
    auto& e = fixture.pd.emulators[0];
    // Every row asks for 256 KiB, so each row stops at the one check it names.
    e.configured_size = 256 * 1024;
    // The capacity is raised to 1 MiB so the 256 KiB request passes the capacity check and the
    // call reaches the acknowledge step.
    if (chain.contains("noack")) e.capacity = 1024 * 1024;  // its identification failed too
    if (state == "closed") fixture.pd.link_closed = 1;
    if (state == "none") fixture.pd.emulator_count = 0;
    QCOMPARE(fixture.vx.SetEmulatorSize(fixture.pd, 1), result);
    if (text.isEmpty()) {
      QVERIFY(fixture.reports.isEmpty());
    } else {
      QCOMPARE(fixture.reports, Reports({{.caption = "Emulator Size Error", .text = text}}));
      QCOMPARE(fixture.pd.status_text, text);
    }
  }

  void reset_and_timing_need_emulators() {
    ServiceFixture fixture("3");
    // The fixture is never opened, so the link is still closed from start-up, and every call below
    // returns its refusal value without opening the port.
    QVERIFY(!fixture.vx.ApplyTiming(fixture.pd, 0x100));  // link closed
    QCOMPARE(fixture.vx.ApplyArbitration(fixture.pd, fixture.file()), -10);
    QCOMPARE(fixture.vx.GetPowerStatus(fixture.pd, 1), -1);
    QCOMPARE(fixture.vx.GetVoltages(fixture.pd, 1), -1);
    QCOMPARE(fixture.vx.ReadCapture(fixture.pd), -1);
    QCOMPARE(fixture.vx.ReadStatus(fixture.pd, false), 0);
    fixture.vx.ResetTarget(fixture.pd, 1);
    QVERIFY(fixture.rack_released());  // nothing opened the port
    // ResetTarget did nothing either, so the rack still shows the target released.
    QCOMPARE(fixture.rack_value(0, "reset"), std::string("released"));
  }
};

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is defined
// in this .cpp file.
QTEST_MAIN(ServiceMonitorTest)
#include "service_monitor_test.moc"
