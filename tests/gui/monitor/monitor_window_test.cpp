// The hardware monitor in the running program against simulated racks: the voltage gauges
// and warnings, the panels per emulator type, the activity LED, the live snapshot with its
// stop, the bursts after a reset and on a trigger, control and status lines with the freeze,
// and a hidden monitor leaving the bus alone.
#include <QLocale>
#include <QRegularExpression>
#include <QToolBar>

#include "gui/app/pages/emulator_pages.h"
#include "gui/app/progress_dialog.h"
#include "gui/monitor/hardware_monitor.h"
#include "gui/monitor/monitor_readings.h"
#include "gui/monitor/snapshot_list.h"
#include "program_fixture.h"

using namespace vantix;
using namespace vantix::test;
using monitor::THMonitor;
using platform::Answer;

namespace {

THMonitor& monitor_of(ProgramFixture& fixture) {
  return fixture.program->HMonitor();
}

monitor::TSSLform& list_of(ProgramFixture& fixture) {
  return fixture.program->SSLform();
}

// Changes rack settings while the program has let go of the port.
void set_on_rack(ProgramFixture& fixture, int emul,
                 std::initializer_list<std::pair<const char*, const char*>> settings) {
  service::TVX2em& vx = fixture.program->VX2em();
  vx.ClosePort(fixture.session());
  for (const auto& [key, value] : settings) fixture.rack.set(emul, key, value);
  vx.OpenPort(fixture.session(), service::PortChange::kOpenNew);
}

std::string get_from_rack(ProgramFixture& fixture, int emul, const char* key) {
  service::TVX2em& vx = fixture.program->VX2em();
  vx.ClosePort(fixture.session());
  const std::string value = fixture.rack.open().get(emul, key);
  vx.OpenPort(fixture.session(), service::PortChange::kOpenNew);
  return value;
}

// One voltage round: the tick has come, then a poll.
void voltage_round(THMonitor& monitor, model::records::TVXPdata& pd) {
  pd.editor_monitor.voltage_refresh_due = 1;
  monitor.PollMonitor();
}

// The gauge as it paints itself.
QImage picture_of(monitor::VoltageGauge& gauge) {
  return gauge.grab().toImage();
}

// Where the bar ends: the first white pixel along the gauge's upper rows (the scale's
// ticks are black, never white), or the full width.
int bar_end(monitor::VoltageGauge& gauge) {
  const QImage picture = picture_of(gauge);
  for (int x = 0; x < monitor::kGaugeWidth; ++x)
    if (picture.pixelColor(x, 2) == QColor(Qt::white)) return x;
  return monitor::kGaugeWidth;
}

QColor bar_colour(monitor::VoltageGauge& gauge) {
  return picture_of(gauge).pixelColor(1, 2);
}

QStringList rows_from(monitor::TSSLform& list, int first) {
  QStringList rows;
  for (int r = first; r < list.row_count(); ++r) rows << list.row_text(r);
  return rows;
}

// The started program with the monitor shown.
THMonitor& show_monitor(ProgramFixture& fixture) {
  fixture.start();
  THMonitor& monitor = monitor_of(fixture);
  monitor.show();
  return monitor;
}

}  // namespace

class MonitorWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  void gauge_looks_data() {
    QTest::addColumn<bool>("target");
    QTest::addColumn<int>("tenths");
    QTest::addColumn<bool>("bit");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("warning");
    const QString low_supply = "External Power Supply Recomended";
    const QString over = "Warning! - Emulator Over-Voltage Condition";
    const QString more = "Emulator Requires Additional Voltage";
    QTest::newRow("emulator 3.0") << false << 30 << true << monitor::kGaugeYellow << "3"
                                  << low_supply;
    QTest::newRow("emulator 3.1") << false << 31 << true << monitor::kGaugeGreen << "3.1"
                                  << "";
    QTest::newRow("emulator 3.4") << false << 34 << true << monitor::kGaugeGreen << "3.4"
                                  << "";
    QTest::newRow("emulator 3.5") << false << 35 << true << monitor::kGaugeRed << "3.5" << over;
    QTest::newRow("emulator 0") << false << 0 << true << monitor::kGaugeYellow << "0" << low_supply;
    QTest::newRow("no supply 5.5") << false << 55 << false << monitor::kGaugeRed << "5.5" << more;
    QTest::newRow("no supply 5.6") << false << 56 << false << monitor::kGaugeSilver << "?" << more;
    QTest::newRow("target 5.2") << true << 52 << true << monitor::kGaugeGreen << "5.2"
                                << "";
    QTest::newRow("target 5.3") << true << 53 << true << monitor::kGaugeYellow << "5.3"
                                << "Target voltage near upper Limit";
    QTest::newRow("target 5.4") << true << 54 << true << monitor::kGaugeYellow << "5.4"
                                << "Target voltage near upper Limit";
    QTest::newRow("target 5.5") << true << 55 << true << monitor::kGaugeRed << "5.5"
                                << "WARNING! - Target Over-Voltage Condition";
    QTest::newRow("target off 3.3") << true << 33 << false << monitor::kGaugeRed << "3.3"
                                    << "LOW Target Voltage";
  }
  void gauge_looks() {
    QFETCH(bool, target);
    QFETCH(int, tenths);
    QFETCH(bool, bit);
    QFETCH(QColor, colour);
    QFETCH(QString, reading);
    QFETCH(QString, warning);
    const monitor::GaugeLook look =
        target ? monitor::TargetGaugeLook(tenths, bit) : monitor::EmulatorGaugeLook(tenths, bit);
    QCOMPARE(look.bar, colour);
    QCOMPARE(look.reading, reading);
    QCOMPARE(look.warning, warning);
    QCOMPARE(look.bar_end, 5 * tenths + 1);
  }

  // The gauges as drawn from the rack's readings.
  void voltages_from_the_rack_data() {
    QTest::addColumn<QString>("supply");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("power");
    QTest::addColumn<QColor>("supply_colour");
    QTest::addColumn<int>("supply_bar");
    QTest::addColumn<QString>("supply_reading");
    QTest::addColumn<QString>("supply_warning");
    QTest::addColumn<QColor>("target_colour");
    QTest::addColumn<QString>("target_warning");
    QTest::newRow("3.0 V supply") << "3.0"
                                  << "5.0"
                                  << "3" << monitor::kGaugeYellow << 151 << "3"
                                  << "External Power Supply Recomended" << monitor::kGaugeGreen
                                  << " ";
    QTest::newRow("3.1 V supply") << "3.1"
                                  << "5.2"
                                  << "3" << monitor::kGaugeGreen << 156 << "3.1"
                                  << " " << monitor::kGaugeGreen << " ";
    QTest::newRow("3.5 V supply") << "3.5"
                                  << "5.3"
                                  << "3" << monitor::kGaugeRed << 176 << "3.5"
                                  << "Warning! - Emulator Over-Voltage Condition"
                                  << monitor::kGaugeYellow << "Target voltage near upper Limit";
    QTest::newRow("target 5.5 V") << "3.3"
                                  << "5.5"
                                  << "3" << monitor::kGaugeGreen << 166 << "3.3"
                                  << " " << monitor::kGaugeRed
                                  << "WARNING! - Target Over-Voltage Condition";
    QTest::newRow("target bit clear") << "3.3"
                                      << "3.3"
                                      << "1" << monitor::kGaugeGreen << 166 << "3.3"
                                      << " " << monitor::kGaugeRed << "LOW Target Voltage";
    QTest::newRow("supply bit clear, 5.6 V")
        << "5.6"
        << "5.0"
        << "2" << monitor::kGaugeSilver << monitor::kGaugeWidth << "?"
        << "Emulator Requires Additional Voltage" << monitor::kGaugeGreen << " ";
  }
  void voltages_from_the_rack() {
    QFETCH(QString, supply);
    QFETCH(QString, target);
    QFETCH(QString, power);
    QFETCH(QColor, supply_colour);
    QFETCH(int, supply_bar);
    QFETCH(QString, supply_reading);
    QFETCH(QString, supply_warning);
    QFETCH(QColor, target_colour);
    QFETCH(QString, target_warning);
    ProgramFixture fixture("3");
    THMonitor& monitor = show_monitor(fixture);
    const std::string s = supply.toStdString(), t = target.toStdString(), p = power.toStdString();
    set_on_rack(fixture, 1,
                {{"supply_volts", s.c_str()}, {"target_volts", t.c_str()}, {"power", p.c_str()}});
    voltage_round(monitor, fixture.session());
    QCOMPARE(bar_colour(monitor.Evoltbmp()), supply_colour);
    QCOMPARE(bar_end(monitor.Evoltbmp()), supply_bar);
    QCOMPARE(monitor.Labevolt().text(), supply_reading);
    QCOMPARE(monitor.emulator_warning().text(), supply_warning);
    QCOMPARE(bar_colour(monitor.Tvoltbmp()), target_colour);
    QCOMPARE(monitor.target_warning().text(), target_warning);
    QCOMPARE(monitor.Labtvolt().text(),
             QLocale().toString(target.toDouble(), 'g', QLocale::FloatingPointShortest));
    QCOMPARE(int{fixture.session().editor_monitor.voltage_refresh_due}, 0);
    QVERIFY(fixture.dialogs.boxes().empty());
  }

  // No emulator selected, or one beyond the chain: the tick shows "Emulator not available"
  // with silver gauges, and no status is read for it.
  void voltages_without_a_selected_emulator_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("due_after");
    QTest::newRow("none selected") << 0 << 1;
    QTest::newRow("beyond the chain") << 2 << 0;
  }
  void voltages_without_a_selected_emulator() {
    QFETCH(int, selected);
    QFETCH(int, due_after);
    ProgramFixture fixture("3");
    THMonitor& monitor = show_monitor(fixture);
    model::records::TVXPdata& pd = fixture.session();
    voltage_round(monitor, pd);
    QVERIFY(monitor.Labevolt().text() != "?");
    pd.selected_emulator = std::uint8_t(selected);
    voltage_round(monitor, pd);
    QCOMPARE(monitor.emulator_warning().text(), QString("Emulator not available"));
    QCOMPARE(monitor.Labevolt().text(), QString("?"));
    QCOMPARE(monitor.Labtvolt().text(), QString("?"));
    QCOMPARE(bar_colour(monitor.Evoltbmp()), monitor::kGaugeSilver);
    QCOMPARE(bar_colour(monitor.Tvoltbmp()), monitor::kGaugeSilver);
    QCOMPARE(int{pd.emulators[0].monitor_cache[model::records::kEmulatorWarningShown]}, 1);
    QVERIFY(!monitor.led_target().lit());
    QCOMPARE(int{pd.editor_monitor.voltage_refresh_due}, due_after);
    QCOMPARE(int{pd.link_closed}, 0);
    QVERIFY(fixture.dialogs.boxes().empty());
  }

  // Readings come only with the tick; the status is read on every pass.
  void voltages_only_on_the_tick() {
    ProgramFixture fixture("3");
    THMonitor& monitor = show_monitor(fixture);
    set_on_rack(fixture, 1, {{"supply_volts", "3.3"}});
    voltage_round(monitor, fixture.session());
    QCOMPARE(monitor.Labevolt().text(), QString("3.3"));
    set_on_rack(fixture, 1, {{"supply_volts", "3.0"}});
    monitor.PollMonitor();
    QCOMPARE(monitor.Labevolt().text(), QString("3.3"));
    voltage_round(monitor, fixture.session());
    QCOMPARE(monitor.Labevolt().text(), QString("3"));
  }

  void panels_per_emulator_data() {
    QTest::addColumn<QString>("chain");
    QTest::addColumn<bool>("voltages");
    QTest::addColumn<bool>("snapshot");
    QTest::addColumn<bool>("any");
    QTest::newRow("Tessel III") << "3" << true << true << true;
    QTest::newRow("Tessel II 8 bit") << "0" << false << true << true;
    QTest::newRow("Tessel II 16 bit") << "1" << false << true << true;
    QTest::newRow("BR3, no monitor functions") << "2" << true << false << true;
    QTest::newRow("no emulator") << "" << false << false << false;
  }
  void panels_per_emulator() {
    QFETCH(QString, chain);
    QFETCH(bool, voltages);
    QFETCH(bool, snapshot);
    QFETCH(bool, any);
    ProgramFixture fixture(chain.toStdString());
    if (!any) fixture.dialogs.expect("Communication Error", QRegularExpression(".*"), Answer::kOk);
    THMonitor& monitor = show_monitor(fixture);
    for (const char* name : {"Panel1", "Pset_buttons"})
      QVERIFY(monitor.panel(name)->isVisibleTo(&monitor));
    for (const char* name : {"PEVstatus", "PEvoltage", "PTVstatus", "PTvoltage"})
      QCOMPARE(monitor.panel(name)->isVisibleTo(&monitor), voltages);
    for (const char* name : {"Pcapture", "Paddss", "Promadd", "Ptrigadd", "Pstatlines", "Pcontrol"})
      QCOMPARE(monitor.panel(name)->isVisibleTo(&monitor), snapshot);
    QCOMPARE(monitor.BMONmain().isEnabled(), snapshot);
    // The window fits what it shows.
    QCOMPARE(monitor.size(), monitor.sizeHint());
    voltage_round(monitor, fixture.session());
    if (!any) {
      QCOMPARE(monitor.emulator_warning().text(), QString("Emulator not available"));
      QCOMPARE(monitor.Labevolt().text(), QString("?"));
      QCOMPARE(bar_colour(monitor.Evoltbmp()), monitor::kGaugeSilver);
    }
  }

  // A Tessel II reports no activity: the LED blinks with each captured address instead.
  void tessel2_activity_blinks() {
    ProgramFixture fixture("0");
    THMonitor& monitor = show_monitor(fixture);
    QList<bool> seen;
    for (int pass = 0; pass < 6; ++pass) {
      monitor.PollMonitor();
      seen << monitor.led_target().lit();
    }
    for (int i = 1; i < seen.size(); ++i) QCOMPARE(seen[i], !seen[i - 1]);
    // Held in reset: no fetches, no address, the LED stays off.
    set_on_rack(fixture, 0, {{"reset", "held"}});
    monitor.PollMonitor();
    monitor.PollMonitor();
    QVERIFY(!monitor.led_target().lit());
  }

  void tessel3_activity_follows_the_target() {
    ProgramFixture fixture("3");
    THMonitor& monitor = show_monitor(fixture);
    monitor.PollMonitor();
    QVERIFY(monitor.led_target().lit());
    QCOMPARE(monitor.led_target().toolTip(), QString("Target Activity"));
    set_on_rack(fixture, 0, {{"reset", "held"}});
    monitor.PollMonitor();
    QVERIFY(!monitor.led_target().lit());
    QCOMPARE(monitor.led_target().toolTip(), QString("No Active Target"));
  }

  // "Always": each new address is listed; "&Stop" and "&Start" frame a pause.
  void live_snapshot_and_stop() {
    ProgramFixture fixture("3");
    THMonitor& monitor = show_monitor(fixture);
    monitor::TSSLform& list = list_of(fixture);
    QCOMPARE(list.row_text(list.row_count() - 1), QString("{ START AUTO }"));
    int first = list.row_count();
    for (int pass = 0; pass < 10; ++pass) monitor.PollMonitor();
    QStringList rows = rows_from(list, first);
    QCOMPARE(rows.size(), 10);
    for (const QString& row : rows) {
      bool ok = false;
      QVERIFY(row.toUInt(&ok, 16) < 0x100 && ok);  // the target's loop
    }

    monitor.BssSnap().click();
    QCOMPARE(monitor.BssSnap().text(), QString("&Start"));
    QVERIFY(monitor.led_snap().lit());
    first = list.row_count();
    for (int pass = 0; pass < 5; ++pass) monitor.PollMonitor();
    QCOMPARE(rows_from(list, first - 1), QStringList{"{ STOP }"});

    monitor.BssSnap().click();
    QCOMPARE(monitor.BssSnap().text(), QString("&Stop"));
    QVERIFY(!monitor.led_snap().lit());
    monitor.PollMonitor();
    rows = rows_from(list, first);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0], QString("{ START }"));
  }

  // Showing and activating the monitor give the program its plain title back; activating
  // also hands the window the product icon.
  // The tool bar shows the pictures at their own size, exit set apart from the three reset
  // commands.
  void tool_bar_pictures() {
    ProgramFixture fixture("0");
    app::Program& program = fixture.start();
    auto* tools = program.HMonitor().findChild<QToolBar*>("monitor_tools");
    QVERIFY(tools);
    QCOMPARE(tools->iconSize(), QSize(30, 17));
    const QList<QAction*> items = tools->actions();
    QCOMPARE(items.size(), 5);
    QCOMPARE(items[0], &fixture.action(model::Command::ACT_exit));
    QVERIFY(items[1]->isSeparator());
    QCOMPARE(items[2], &fixture.action(model::Command::ACT_hreset));
    QCOMPARE(items[3], &fixture.action(model::Command::ACT_rreset));
    QCOMPARE(items[4], &fixture.action(model::Command::ACT_reset));
  }

  void title_and_icon_on_show_and_activate() {
    ProgramFixture fixture("3");
    fixture.start();
    THMonitor& monitor = monitor_of(fixture);
    workbench::set_application_title("VX: 4096 /Bytes");
    monitor.show();
    QCOMPARE(QGuiApplication::applicationDisplayName(), QString("Vantix"));

    workbench::set_application_title("VX: 4096 /Bytes");
    monitor.setWindowIcon(QIcon());
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&monitor, &activate);
    QCOMPARE(QGuiApplication::applicationDisplayName(), QString("Vantix"));
    QVERIFY(!QApplication::windowIcon().isNull());
    QCOMPARE(monitor.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
  }

  // "On Reset": releasing the reset reads one burst of 2048 samples, then nothing until a
  // mode is chosen again.
  void burst_after_a_reset() {
    ProgramFixture fixture("3");
    THMonitor& monitor = show_monitor(fixture);
    fixture.configure_as_presented();  // no reconfiguration (with its own reset) on the hold
    monitor::TSSLform& list = list_of(fixture);
    monitor.RG_capture().button(monitor::kCaptureOnReset)->click();
    QCOMPARE(monitor.capture_mode(), int(monitor::kCaptureOnReset));
    QCOMPARE(list.row_text(list.row_count() - 1), QString("{ Mode: RESET }"));
    QCOMPARE(list.status_label().text(), QString("Waiting for... RESET"));
    QVERIFY(!monitor.BssSnap().isEnabled());
    const int first = list.row_count();
    fixture.action(model::Command::ACT_hreset).trigger();
    QVERIFY(monitor.led_reset().lit());
    QVERIFY(!monitor.capture_done());
    fixture.action(model::Command::ACT_rreset).trigger();
    QVERIFY(!monitor.led_reset().lit());
    QVERIFY(monitor.capture_done());

    const QStringList rows = rows_from(list, first);
    const int start = int(rows.indexOf("{ Formatting... }")) + 1;
    QVERIFY(rows.indexOf("{ Capturing... }") >= 0);
    QVERIFY(start > 0);
    QCOMPARE(rows.size() - start, 2048 + 1);
    QCOMPARE(rows.last(), QString("{ Ready... }"));
    QCOMPARE(list.status_label().text(), QString("Ready..."));
    QVERIFY(list.Bcap().isEnabled());
    // Each sample: its number and the address the target fetched, in fetch order (the
    // target walks a loop of 0x100 addresses one by one).
    int previous = -1, steps = 0;
    for (int n = 0; n < 2048; ++n) {
      const QString row = rows[start + n];
      const QString prefix = QString::number(n) + ": ";
      QVERIFY2(row.startsWith(prefix), qPrintable(row));
      bool ok = false;
      const int address = int(row.mid(prefix.size()).toUInt(&ok, 16));
      QVERIFY2(ok && address < 0x100, qPrintable(row));
      if (previous >= 0) {
        const int step = (address - previous + 0x100) % 0x100;
        QVERIFY2(step < 0x40, qPrintable(row));
        steps += step;
      }
      previous = address;
    }
    QVERIFY(steps > 0);
    // Done: the live snapshot lists nothing and another reset starts no burst.
    const int after = list.row_count();
    monitor.PollMonitor();
    fixture.action(model::Command::ACT_hreset).trigger();
    fixture.action(model::Command::ACT_rreset).trigger();
    QCOMPARE(list.row_count(), after);
    // Choosing the mode again arms it.
    monitor.SelectCaptureMode(monitor::kCaptureOnReset);
    QVERIFY(!monitor.capture_done());
    QVERIFY(!list.Bcap().isEnabled());
  }

  // "OnTrigger": the trigger address matched by the target's fetches starts the burst.
  void burst_on_a_trigger() {
    ProgramFixture fixture("3");
    THMonitor& monitor = show_monitor(fixture);
    monitor::TSSLform& list = list_of(fixture);
    monitor.CB_trigadd().set_text("80");
    monitor.CommitTriggerAddress();
    monitor.SelectCaptureMode(monitor::kCaptureOnTrigger);
    QCOMPARE(list.status_label().text(), QString("Waiting for... TRIGGER"));
    const int first = list.row_count();
    int passes = 0;
    while (!monitor.capture_done() && passes < 20000) {
      monitor.PollMonitor();
      ++passes;
    }
    QVERIFY(monitor.capture_done());
    QVERIFY(monitor.led_match().lit());
    QStringList rows = rows_from(list, first);
    QCOMPARE(rows.count("{ Capturing... }"), 1);
    QCOMPARE(rows.last(), QString("{ Ready... }"));
    const int start = int(rows.indexOf("{ Formatting... }")) + 1;
    QCOMPARE(rows.size() - start, 2049);
    // The first sample is the fetch right after the trigger address.
    const int first_sample = int(rows[start].mid(3).toUInt(nullptr, 16));
    QVERIFY2(((first_sample - 0x80 + 0x100) % 0x100) < 0x40, qPrintable(rows[start]));
    const int after = list.row_count();
    for (int pass = 0; pass < 3000; ++pass) monitor.PollMonitor();
    QCOMPARE(list.row_count(), after);
  }

  // Without a port the burst says so, in the modes that wait as well; the mode stays armed.
  void burst_without_a_port_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("On Reset") << int(monitor::kCaptureOnReset);
    QTest::newRow("OnTrigger") << int(monitor::kCaptureOnTrigger);
  }
  void burst_without_a_port() {
    QFETCH(int, mode);
    ProgramFixture fixture("3");
    THMonitor& monitor = show_monitor(fixture);
    monitor::TSSLform& list = list_of(fixture);
    monitor.SelectCaptureMode(mode);
    fixture.program->VX2em().ClosePort(fixture.session());
    const int first = list.row_count();
    monitor.CaptureBurst();
    QCOMPARE(rows_from(list, first),
             (QStringList{"{ Capturing... }", "{ Emulator Not Available }"}));
    QVERIFY(!monitor.capture_done());
    QCOMPARE(list.status_label().text(), QString("Ready..."));
    QVERIFY(list.Bcap().isEnabled());
  }

  // A target that never fetches from the ROM: every sample of the burst is an empty line.
  void burst_while_the_target_is_idle() {
    ProgramFixture fixture("3");
    THMonitor& monitor = show_monitor(fixture);
    monitor::TSSLform& list = list_of(fixture);
    set_on_rack(fixture, 0, {{"reset", "held"}});
    for (int pass = 0; pass < 3; ++pass) monitor.PollMonitor();  // takes a waiting address
    monitor.SelectCaptureMode(monitor::kCaptureOnTrigger);
    const int first = list.row_count();
    monitor.CaptureBurst();
    QVERIFY(monitor.capture_done());
    const QStringList rows = rows_from(list, first);
    QCOMPARE(rows.size(), 2 + 2048 + 1);
    QCOMPARE(rows[0], QString("{ Capturing... }"));
    QCOMPARE(rows[1], QString("{ Formatting... }"));
    for (int n = 0; n < 2048; ++n) QCOMPARE(rows[2 + n], QString::number(n) + ":  - ");
    QCOMPARE(rows.last(), QString("{ Ready... }"));
  }

  // The emulator drops off the bus during a burst: the sample whose reads failed is listed
  // as failed, the rest as empty; the lost bus leads to one detection prompt.
  void emulator_lost_during_a_burst() {
    ProgramFixture fixture("3");
    THMonitor& monitor = show_monitor(fixture);
    monitor::TSSLform& list = list_of(fixture);
    monitor.SelectCaptureMode(monitor::kCaptureOnTrigger);
    set_on_rack(fixture, 1, {{"unplug", "200"}});
    fixture.dialogs.expect("Pinbus Tool Detection", Answer::kCancel);
    const int first = list.row_count();
    monitor.CaptureBurst();
    fixture.main_window().AppIdle();
    const QStringList rows = rows_from(list, first);
    QCOMPARE(rows.size(), 2 + 2048 + 1);
    const int failed = int(rows.indexOf("{----------}"));
    QVERIFY2(failed > 2, qPrintable(rows.mid(0, 4).join('|')));
    QCOMPARE(rows.count("{----------}"), 1);
    QVERIFY(rows[failed - 1].startsWith(QString::number(failed - 3) + ": "));
    for (int r = failed + 1; r < 2 + 2048; ++r) QCOMPARE(rows[r], QString::number(r - 2) + ":  - ");
    QCOMPARE(int{fixture.session().link_closed}, 1);
    QCOMPARE(fixture.dialogs.boxes().size(), std::size_t{1});
  }

  // In a mode that waits, "&Stop" is disabled but the snapshot LED still takes clicks: one
  // disarms the waiting capture, so the release of a reset reads no burst.
  void snapshot_led_disarms_a_waiting_mode() {
    ProgramFixture fixture("3");
    THMonitor& monitor = show_monitor(fixture);
    fixture.configure_as_presented();
    monitor::TSSLform& list = list_of(fixture);
    monitor.SelectCaptureMode(monitor::kCaptureOnReset);
    QVERIFY(!monitor.BssSnap().isEnabled());
    QTest::mouseClick(&monitor.led_snap(), Qt::LeftButton);
    QVERIFY(monitor.capture_done());
    QVERIFY(!monitor.snapshot_stopped());
    const int first = list.row_count();
    fixture.action(model::Command::ACT_hreset).trigger();
    fixture.action(model::Command::ACT_rreset).trigger();
    QVERIFY(!rows_from(list, first).contains("{ Capturing... }"));
    // Choosing the mode again arms it: the next release reads the burst.
    monitor.RG_capture().button(monitor::kCaptureOnReset)->click();
    QVERIFY(!monitor.capture_done());
    fixture.action(model::Command::ACT_hreset).trigger();
    fixture.action(model::Command::ACT_rreset).trigger();
    QVERIFY(monitor.capture_done());
    QCOMPARE(rows_from(list, first).count("{ Capturing... }"), 1);
  }

  // The emulator does not answer the power query: both readings "?", silver gauges and
  // "Communication Timeout".
  void power_query_without_answer() {
    ProgramFixture fixture("3");
    THMonitor& monitor = show_monitor(fixture);
    voltage_round(monitor, fixture.session());
    QVERIFY(monitor.Labevolt().text() != "?");
    set_on_rack(fixture, 1, {{"noack", "1"}});
    voltage_round(monitor, fixture.session());
    QCOMPARE(monitor.emulator_warning().text(), QString("Communication Timeout"));
    QCOMPARE(monitor.Labevolt().text(), QString("?"));
    QCOMPARE(monitor.Labtvolt().text(), QString("?"));
    QCOMPARE(bar_colour(monitor.Evoltbmp()), monitor::kGaugeSilver);
    QCOMPARE(bar_colour(monitor.Tvoltbmp()), monitor::kGaugeSilver);
    QCOMPARE(bar_end(monitor.Evoltbmp()), monitor::kGaugeWidth);
  }

  // Choosing an emulator without monitor functions in the monitor: the list and "SSList"
  // go, the main window follows; choosing the first again brings them back.
  void selecting_an_emulator_without_monitor_functions() {
    ProgramFixture fixture("3,2");
    THMonitor& monitor = show_monitor(fixture);
    monitor::TSSLform& list = list_of(fixture);
    monitor.BMONmain().click();
    QVERIFY(list.isVisible());
    QComboBox& main_selector = *fixture.main_window().emulator_pages().hardware().CBemsel;
    QCOMPARE(monitor.CBemTrigNum().count(), 2);
    monitor.CBemTrigNum().setCurrentIndex(1);
    monitor.CBemTrigNumChange();
    QCOMPARE(int{fixture.session().selected_emulator}, 2);
    QCOMPARE(main_selector.currentIndex(), 1);
    QVERIFY(!monitor.BMONmain().isEnabled());
    QVERIFY(!list.isVisible());
    QCOMPARE(int{fixture.session().busy}, 0);
    QCOMPARE(int{fixture.session().emulators[1].monitor_cache[model::records::kTargetVoltsDrawn]},
             255);

    const int first = list.row_count();
    monitor.CBemTrigNum().setCurrentIndex(0);
    monitor.CBemTrigNumChange();
    QCOMPARE(int{fixture.session().selected_emulator}, 1);
    QCOMPARE(main_selector.currentIndex(), 0);
    QVERIFY(monitor.BMONmain().isEnabled());
    QVERIFY(list.isVisible());
    QVERIFY(rows_from(list, first).contains("{ Emulator# 1)"));
    QCOMPARE(int{fixture.session().busy}, 0);
  }

  void control_lines() {
    ProgramFixture fixture("3");
    THMonitor& monitor = show_monitor(fixture);
    int expected = 0;
    for (int line : {1, 3, 4, 1, 2}) {
      monitor.control_button(line).click();
      expected ^= 1 << (line - 1);
      QCOMPARE(std::stoi(get_from_rack(fixture, 1, "control")), expected);
      QCOMPARE(int{fixture.session().monitor.control_lines}, expected);
      monitor.PollMonitor();
      QCOMPARE(fixture.session().monitor.last_status & 0xF, expected);
      for (int n = 1; n <= 4; ++n)
        QCOMPARE(monitor.control_picture(n).high(), bool(expected & (1 << (n - 1))));
    }
    // A click on a line's picture toggles it like its button.
    QTest::mouseClick(&monitor.control_picture(3), Qt::LeftButton);
    expected ^= 1 << 2;
    QCOMPARE(std::stoi(get_from_rack(fixture, 1, "control")), expected);
    QCOMPARE(monitor.control_picture(3).high(), bool(expected & 4));
    QVERIFY(fixture.dialogs.boxes().empty());
  }

  void status_lines_and_freeze() {
    ProgramFixture fixture("3");
    THMonitor& monitor = show_monitor(fixture);
    // Held in reset the target fetches nothing, so only the rack's trigger knob triggers.
    set_on_rack(fixture, 0, {{"reset", "held"}});
    monitor.BfreezeClick();  // a trigger while the monitor came up may have frozen it
    monitor.PollMonitor();
    QVERIFY(!monitor.Bfreeze().isEnabled());
    set_on_rack(fixture, 1, {{"inputs", "5"}});
    monitor.PollMonitor();
    QCOMPARE(monitor.Statusbox().levels(), (std::array<bool, 4>{true, false, true, false}));
    // The waveform: line 1 high at y = q, line 2 low at y = 3q.
    const QImage wave = monitor::StatusLineBox::Render(monitor.Statusbox().levels(), {145, 36});
    QCOMPARE(wave.pixelColor(15, 9), QColor(0, 255, 255));
    QCOMPARE(wave.pixelColor(50, 27), QColor(0, 255, 255));
    QCOMPARE(wave.pixelColor(50, 9), QColor(Qt::black));

    // A trigger with "Freeze Status" freezes the display until "&UnFreeze Status".
    set_on_rack(fixture, 1, {{"triggered", "1"}, {"inputs", "9"}});
    monitor.PollMonitor();
    QVERIFY(monitor.Bfreeze().isEnabled());
    set_on_rack(fixture, 1, {{"inputs", "2"}});
    monitor.PollMonitor();
    QCOMPARE(monitor.Statusbox().levels(), (std::array<bool, 4>{true, false, false, true}));
    monitor.Bfreeze().click();
    QVERIFY(!monitor.Bfreeze().isEnabled());
    set_on_rack(fixture, 1, {{"inputs", "6"}});
    monitor.PollMonitor();
    QCOMPARE(monitor.Statusbox().levels(), (std::array<bool, 4>{false, true, true, false}));

    // Committing a trigger address unfreezes as well.
    set_on_rack(fixture, 1, {{"triggered", "1"}, {"inputs", "3"}});
    monitor.PollMonitor();
    QVERIFY(monitor.Bfreeze().isEnabled());
    monitor.CommitTriggerAddress();
    QVERIFY(!monitor.Bfreeze().isEnabled());
    // Without "Freeze Status" a trigger leaves the display live.
    monitor.CKfreeze().setChecked(false);
    set_on_rack(fixture, 1, {{"triggered", "1"}, {"inputs", "8"}});
    monitor.PollMonitor();
    QVERIFY(monitor.led_match().lit());
    QVERIFY(!monitor.Bfreeze().isEnabled());
    QCOMPARE(monitor.Statusbox().levels(), (std::array<bool, 4>{false, false, false, true}));
  }

  // While the monitor is hidden the idle program does not touch the bus. Counted in rounds
  // of the event loop, each of which gives the idle step a pass when it asks for one.
  void hidden_monitor_leaves_the_bus_alone() {
    ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    service::TVX2em& vx = program.VX2em();
    const auto ops_while_idle = [&](int rounds) {
      vx.ClosePort(fixture.session());
      fixture.rack.open().reset_counters();  // saved as the rack closes
      vx.OpenPort(fixture.session(), service::PortChange::kOpenNew);
      for (int round = 0; round < rounds; ++round) QCoreApplication::processEvents();
      vx.ClosePort(fixture.session());
      const std::uint64_t ops = fixture.rack.open().counters().status_reads;
      vx.OpenPort(fixture.session(), service::PortChange::kOpenNew);
      return ops;
    };
    const std::uint64_t reopen_only = ops_while_idle(0);
    QCOMPARE(ops_while_idle(300), reopen_only);
    THMonitor& monitor = monitor_of(fixture);
    monitor.show();
    monitor.activateWindow();
    if (!QTest::qWaitForWindowActive(&monitor)) QSKIP("no active window on this platform");
    QVERIFY(ops_while_idle(300) > reopen_only + 100);
    monitor.BcloseClick();
    QVERIFY(!monitor.isVisible());
    QVERIFY(!fixture.action(model::Command::Act_Monitor).isChecked());
    QCOMPARE(ops_while_idle(300), reopen_only);
  }

  // The emulator is pulled out while the monitor polls: the bus is marked lost once, the
  // idle step asks for detection once, and polling goes on quietly.
  void emulator_unplugged_while_polling() {
    ProgramFixture fixture("3");
    THMonitor& monitor = show_monitor(fixture);
    // It drops off a few commands after the port is opened again: while the monitor polls.
    set_on_rack(fixture, 1, {{"unplug", "8"}});
    for (int pass = 0; pass < 50; ++pass) monitor.PollMonitor();
    QCOMPARE(int{fixture.session().link_closed}, 1);
    QCOMPARE(int{fixture.session().link_request}, 1);
    QVERIFY(fixture.dialogs.boxes().empty());
    QVERIFY(!monitor.led_target().lit());
    fixture.dialogs.expect("Pinbus Tool Detection", Answer::kCancel);
    fixture.main_window().AppIdle();
    for (int pass = 0; pass < 50; ++pass) {
      monitor.PollMonitor();
      fixture.main_window().AppIdle();
    }
    QCOMPARE(fixture.dialogs.boxes().size(), std::size_t{1});
  }

  // An emulator that garbles its status words: every bit flipped. The monitor shows what
  // it reads (all lines, the trigger, an address waiting) and goes on without a box.
  void garbage_status_words() {
    ProgramFixture fixture("3");
    THMonitor& monitor = show_monitor(fixture);
    set_on_rack(fixture, 0, {{"reset", "held"}});
    set_on_rack(fixture, 1, {{"status_xor", "0xFFF"}});
    monitor.CKfreeze().setChecked(false);
    monitor.BfreezeClick();
    monitor::TSSLform& list = list_of(fixture);
    const int first = list.row_count();
    for (int pass = 0; pass < 20; ++pass) voltage_round(monitor, fixture.session());
    QVERIFY(fixture.dialogs.boxes().empty());
    QVERIFY(monitor.led_match().lit());
    QCOMPARE(monitor.Statusbox().levels(), (std::array<bool, 4>{true, true, true, true}));
    for (int n = 1; n <= 4; ++n) QVERIFY(monitor.control_picture(n).high());
    // The held target is "active"; the address really waiting reads as none, so nothing
    // is listed.
    QVERIFY(monitor.led_target().lit());
    QCOMPARE(list.row_count() - first, 0);
    QCOMPARE(int{fixture.session().link_closed}, 0);
  }

  // "Cl&ose" hides the list with the monitor and brings it back with it; the close box
  // closes the list, which then stays closed when the monitor comes back.
  void list_window_follows_the_monitor() {
    ProgramFixture fixture("3");
    THMonitor& monitor = show_monitor(fixture);
    monitor::TSSLform& list = list_of(fixture);
    monitor.BMONmain().click();
    QVERIFY(list.isVisible());
    monitor.findChild<QPushButton*>("Bclose")->click();
    QVERIFY(!monitor.isVisible());
    QVERIFY(!list.isVisible());
    QVERIFY(!fixture.action(model::Command::Act_Monitor).isChecked());
    monitor.show();
    QVERIFY(fixture.action(model::Command::Act_Monitor).isChecked());
    QVERIFY(list.isVisible());
    QCOMPARE(list.row_text(list.row_count() - 1), QString("{ START AUTO }"));

    monitor.close();
    QVERIFY(!monitor.isVisible());
    QVERIFY(!list.isVisible());
    QVERIFY(!fixture.action(model::Command::Act_Monitor).isChecked());
    monitor.show();
    QVERIFY(!list.isVisible());
  }

  // F8 in the monitor, wherever its focus is, goes to the snapshot list when it is open,
  // else to the hex editor, else to the main window.
  void f8_moves_to_the_next_window() {
    ProgramFixture fixture("3");
    THMonitor& monitor = show_monitor(fixture);
    monitor::TSSLform& list = list_of(fixture);
    QWidget& editor = fixture.program->Hexed();
    QWidget& main = fixture.main_window();
    main.show();
    editor.show();
    monitor.BMONmain().click();
    QVERIFY(list.isVisible());
    const auto f8_from = [&](QWidget& focus) {
      monitor.activateWindow();
      QTRY_COMPARE(QApplication::activeWindow(), &monitor);
      focus.setFocus();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    };
    f8_from(*monitor.CB_trigadd().lineEdit());
    QTRY_COMPARE(QApplication::activeWindow(), &list);
    f8_from(monitor.CBemTrigNum());
    QTRY_COMPARE(QApplication::activeWindow(), &list);
    list.hide();
    f8_from(monitor.BssSnap());
    QTRY_COMPARE(QApplication::activeWindow(), &editor);
    editor.hide();
    f8_from(monitor.CB_romadd());
    QTRY_COMPARE(QApplication::activeWindow(), &main);
    // Closing the monitor takes the list with it.
    monitor.BMONmain().click();
    QVERIFY(list.isVisible());
    monitor.BcloseClick();
    QVERIFY(!list.isVisible());
  }
};

VANTIX_APP_TEST_MAIN(MonitorWindowTest)
#include "monitor_window_test.moc"
