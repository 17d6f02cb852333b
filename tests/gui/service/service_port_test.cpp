// Opening and closing the port: emulators found or not, the port-change question, the
// open count, a lost bus, a rack that goes away and a missing PINBUS configuration.
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <optional>

#include "portable/system_utf8.h"
#include "service_fixture.h"
#include "support/pinbus_config_override.h"

using namespace vantix;
using namespace vantix::test;
using service::PortChange;
using service::ServiceReport;
using Reports = QList<ServiceReport>;

namespace {

const QString kPortQuestion = "PORT Address Changed.\rOpen New PORT?";

void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
}

}  // namespace

class ServicePortTest : public QObject {
  Q_OBJECT

 private slots:
  void no_emulators_at_the_default_port() {
    ServiceFixture fixture("");
    QCOMPARE(fixture.open(), 0);

    QCOMPARE(
        fixture.reports,
        Reports({{.caption = "Communication Error", .text = "ERROR: NO emulators FOUND at: 378"}}));
    QCOMPARE(fixture.pd.status_text, QString("ERROR: NO emulators FOUND at: 378"));
    QCOMPARE(fixture.pd.emulator_count, 0);
    QCOMPARE(fixture.pd.port_open, 0);
    QCOMPARE(fixture.pd.link_closed, 1);
    QCOMPARE(fixture.vx.open_count(), 0);
    QVERIFY(fixture.rack_released());  // the library was shut down again
  }

  // Every port failure keeps its defined first line, then says why (the library's reason)
  // and what to do. The configuration text is written beside the rack; RACK stands for the
  // rack's folder, "" for the rack's own configuration, "-" for no configuration at all.
  void open_failures_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("config");
    QTest::addColumn<bool>("hold_rack");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("first_line");
    QTest::addColumn<QString>("reason");  // a part of the reason line
    const QString no_driver = "ERROR: Device Driver not found.";
    QTest::newRow("no printer port")
        << 0x3BC << "" << false << -1 << "ERROR:  Printer port NOT FOUND at: 3BC"
        << "no printer port answers at 0x3BC";
    QTest::newRow("no PINBUS configuration") << kRackPort << "-" << false << -2 << no_driver
                                             << "none.conf named by PINBUS_CONFIG does not exist";
    QTest::newRow("unknown backend") << kRackPort << "[PINBUS]\nbackend=warp\n"
                                     << false << -2 << no_driver << "warp";
    QTest::newRow("missing rack") << kRackPort << "[PINBUS]\nbackend=sim\nrack=RACK/gone\n"
                                  << false << -2 << no_driver << "gone";
    QTest::newRow("missing device")
        << kRackPort << "[PINBUS]\nbackend=ppdev\ndevice=/dev/parport-none\n"
        << false << -2 << no_driver << "/dev/parport-none";
    QTest::newRow("permission denied")
        << kRackPort << "[PINBUS]\nbackend=sim\nrack=RACK\nvia=ppdev\nmodelled_node=noaccess\n"
        << false << -2 << no_driver << "permission";
    QTest::newRow("printer driver holds the port")
        << kRackPort << "[PINBUS]\nbackend=sim\nrack=RACK\nvia=ppdev\nmodelled_lp=1\n"
        << false << -2 << no_driver << "printer driver";
    QTest::newRow("rack held by another program")
        << kRackPort << "" << true << -2 << no_driver << "in use";
  }
  void open_failures() {
    QFETCH(int, port);
    QFETCH(QString, config);
    QFETCH(bool, hold_rack);
    QFETCH(int, result);
    QFETCH(QString, first_line);
    QFETCH(QString, reason);
    // The kernel models are in the tests' copy of the library only, which the run
    // ppdev.gui_service_service_port_test loads for these rows (CMakeLists.txt).
    if (config.contains("via=") && rack_via() != "ppdev")
      QSKIP("through the ppdev kernel model only: ppdev.gui_service_service_port_test");
#ifdef Q_OS_WIN
    if (config.contains("ppdev")) QSKIP("ppdev, real or modelled, is Linux's port driver");
#endif
    if (config == "-" && std::filesystem::exists("/etc/pinbus.conf"))
      QSKIP("this machine has a system-wide PINBUS configuration");
    ServiceFixture fixture("0");
    const std::filesystem::path written = fixture.rack.dir() / "case.conf";
    QString text = config;
    write_file(
        written,
        text.replace("RACK", QString::fromStdString(fixture.rack.dir().string())).toStdString());
    const QString config_path =
        config.isEmpty() ? QString::fromStdString(fixture.rack.config_path().string())
        : config == "-"  ? QString::fromStdString((fixture.rack.dir() / "none.conf").string())
                         : QString::fromStdString(written.string());
    ConfigOverride override_config(config_path);
    std::optional<sim::Rack> other_program;
    if (hold_rack) other_program.emplace(fixture.rack.open());
    fixture.pd.port_address = port;

    QCOMPARE(fixture.open(), result);
    const QStringList lines = fixture.pd.status_text.split('\r');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], first_line);
    QVERIFY2(lines[1].contains(reason, Qt::CaseInsensitive), qPrintable(lines[1]));
    QVERIFY(lines[2].startsWith("Run the self test"));
    QCOMPARE(fixture.reports,
             Reports({{.caption = "Communication Error", .text = fixture.pd.status_text}}));
    qInfo().noquote() << QTest::currentDataTag() << "report:" << fixture.pd.status_text;
    QCOMPARE(fixture.pd.emulator_count, 0);
    QCOMPARE(fixture.pd.port_open, 0);
    QCOMPARE(fixture.vx.open_count(), 0);
    other_program.reset();
    QVERIFY(fixture.rack_released());
  }

  void open_keeps_the_port_until_the_last_close() {
    ServiceFixture fixture("0,3");
    QCOMPARE(fixture.open(), 2);
    QCOMPARE(fixture.pd.emulator_count, 2);
    QCOMPARE(fixture.pd.port_open, 1);
    QCOMPARE(fixture.pd.link_closed, 0);
    QCOMPARE(fixture.vx.open_count(), 1);
    QCOMPARE(fixture.vx.open_port(), kRackPort);
    QVERIFY(!fixture.rack_released());

    QCOMPARE(fixture.open(), 2);  // already open: nothing changes
    QCOMPARE(fixture.vx.open_count(), 1);

    fixture.close();
    QCOMPARE(fixture.vx.open_count(), 0);
    QCOMPARE(fixture.pd.port_open, 0);
    QCOMPARE(fixture.pd.link_closed, 1);
    QVERIFY(fixture.rack_released());
    QVERIFY(fixture.reports.isEmpty());
  }

  // The question is the caller's to ask: the service says when it is pending and words it;
  // the answer goes to OpenPort.
  void port_change_declined_reopens_the_old_port() {
    ServiceFixture fixture("0");
    fixture.pd.port_address = 0x278;
    QVERIFY(!fixture.vx.PortChangePending(fixture.pd));  // nothing open yet: nothing to ask
    fixture.pd.port_address = kRackPort;
    QCOMPARE(fixture.open(), 1);
    QVERIFY(!fixture.vx.PortChangePending(fixture.pd));
    fixture.pd.port_address = 0x278;
    QVERIFY(fixture.vx.PortChangePending(fixture.pd));
    QCOMPARE(service::TVX2em::PortChangeQuestion(fixture.pd),
             (ServiceReport{.caption = "Opening Port", .text = kPortQuestion}));
    QCOMPARE(fixture.pd.status_text, kPortQuestion);  // while the question is asked

    QCOMPARE(fixture.open(PortChange::kKeepCurrent), 1);
    QVERIFY(fixture.reports.isEmpty());
    QCOMPARE(fixture.pd.status_text, QString("Selected Current Port."));
    QCOMPARE(fixture.pd.port_address, kRackPort);
    QCOMPARE(fixture.pd.port_changed, 1);
    QCOMPARE(fixture.vx.open_port(), kRackPort);
    QCOMPARE(fixture.pd.port_open, 1);
    QCOMPARE(fixture.vx.open_count(), 1);
    QVERIFY(!fixture.vx.PortChangePending(fixture.pd));
  }

  // Answered Yes, or not asked at all (a program with nobody to ask): the new port.
  void port_change_accepted_opens_the_new_port() {
    ServiceFixture fixture("0");
    TempRack other("0,3/mod=1");
    other.set(0, "port", "0x278");
    vantix::portable::set_env("PINBUS_CONFIG",
                              vantix::portable::path_utf8(fixture.rack.config_path()));
    QCOMPARE(fixture.open(), 1);

    // The second rack answers at the new address.
    vantix::portable::set_env("PINBUS_CONFIG", vantix::portable::path_utf8(other.config_path()));
    fixture.pd.port_address = 0x278;
    QVERIFY(fixture.vx.PortChangePending(fixture.pd));
    QCOMPARE(fixture.open(PortChange::kOpenNew), 2);
    QCOMPARE(fixture.pd.status_text, kPortQuestion);  // as it was while the question was asked
    QVERIFY(fixture.reports.isEmpty());
    QCOMPARE(fixture.pd.port_address, 0x278);
    QCOMPARE(fixture.pd.port_changed, 0);
    QCOMPARE(fixture.vx.open_port(), 0x278);
    QCOMPARE(fixture.pd.emulators[1].type_code, 3);
    QCOMPARE(fixture.vx.open_count(), 1);
    QVERIFY(fixture.rack_released());  // the old port was let go
    fixture.close();                   // before the second rack goes
  }

  // The chain changes under an open port: the first command that notices gets -10, the
  // session is marked and the library stays loaded until the next OpenPort.
  void lost_bus_marks_the_session_data() {
    QTest::addColumn<QString>("operation");
    for (const char* name : {"ReadStatus", "WriteBlock", "ReadBlock", "VerifyBlock",
                             "SetControlLines", "ReadCapture", "ApplyArbitration"})
      QTest::newRow(name) << name;
  }
  void lost_bus_marks_the_session() {
    QFETCH(QString, operation);
    ServiceFixture fixture("0");
    fixture.rack.set(1, "unplug", "1");  // gone after the identification
    QCOMPARE(fixture.open(), 1);
    fixture.pd.status_text = "before";
    fixture.pd.arbitration_index = 1;
    std::vector<std::uint8_t> block(16, 0x5A);
    auto& file = fixture.file();
    const int result = [&] {
      auto& vx = fixture.vx;
      auto& pd = fixture.pd;
      if (operation == "ReadStatus") return vx.ReadStatus(pd, false);
      if (operation == "WriteBlock") return vx.WriteBlock(pd, file, block, 0, fixture.retry());
      if (operation == "ReadBlock") return vx.ReadBlock(pd, file, block, 0);
      if (operation == "VerifyBlock") return vx.VerifyBlock(pd, file, block, 0);
      if (operation == "ReadCapture") return vx.ReadCapture(pd);
      if (operation == "ApplyArbitration") return vx.ApplyArbitration(pd, file);
      vx.SetControlLines(pd);
      return -10;
    }();

    QCOMPARE(result, -10);
    QCOMPARE(fixture.pd.link_closed, 1);
    QCOMPARE(fixture.pd.link_request, 1);
    QCOMPARE(fixture.pd.port_open, 0);
    QCOMPARE(fixture.pd.emulator_count, 0);
    QCOMPARE(fixture.pd.status_text, QString("before"));  // a lost bus reports nothing
    QVERIFY(fixture.reports.isEmpty());
    QCOMPARE(fixture.vx.open_count(), 1);
    QVERIFY(!fixture.rack_released());  // not shut down

    // Everything now stops at the guard without touching the bus.
    QCOMPARE(fixture.vx.WriteBlock(fixture.pd, file, block, 0, fixture.retry()), -1);
    QCOMPARE(fixture.vx.ReadStatus(fixture.pd, true), 0);
    QCOMPARE(fixture.vx.GetCurrentSize(fixture.pd, 1), -10);
    QCOMPARE(fixture.vx.IdentifyEmulators(fixture.pd, 0), 0);

    // The next OpenPort initialises the library again and counts the chain afresh: the
    // unit is still unplugged.
    QCOMPARE(fixture.open(), 0);
    QCOMPARE(
        fixture.reports,
        Reports({{.caption = "Communication Error", .text = "ERROR: NO emulators FOUND at: 378"}}));
    QCOMPARE(fixture.vx.open_count(), 0);
    QVERIFY(fixture.rack_released());
    QCOMPARE(fixture.rack_value(1, "present"), std::string("0"));
    QCOMPARE(fixture.pd.link_request, 1);  // the idle step clears it
  }

  // The rack folder disappears under a running program: what is open keeps working from
  // the simulator's memory, the next OpenPort finds no rack and says so.
  void rack_removed_while_running() {
#ifdef Q_OS_WIN
    QSKIP("Windows does not remove a folder whose files a program holds open");
#endif
    ServiceFixture fixture("0,3");
    QCOMPARE(fixture.open(), 2);
    ConfigOverride override_config(QString::fromStdString(fixture.rack.config_path().string()));
    std::filesystem::remove_all(fixture.rack.dir());

    std::vector<std::uint8_t> block(64, 0x11);
    QVERIFY(fixture.vx.WriteBlock(fixture.pd, fixture.file(1, 2), block, 0, fixture.retry()) >= 0);
    fixture.close();
    if (std::filesystem::exists("/etc/pinbus.conf"))
      QSKIP("this machine has a system-wide PINBUS configuration");
    QCOMPARE(fixture.open(), -2);
    QCOMPARE(fixture.reports.size(), 1);
    QCOMPARE(fixture.reports.at(0).caption, QString("Communication Error"));
    QVERIFY2(QRegularExpression("^ERROR: Device Driver not found\\.\r.+\rRun the "
                                "self test[^\\r]*$")
                 .match(fixture.reports.at(0).text)
                 .hasMatch(),
             qPrintable(fixture.reports.at(0).text));
    QCOMPARE(fixture.pd.emulator_count, 0);
    QCOMPARE(fixture.vx.WriteBlock(fixture.pd, fixture.file(), block, 0, fixture.retry()), -1);
  }
};

QTEST_MAIN(ServicePortTest)
#include "service_port_test.moc"
