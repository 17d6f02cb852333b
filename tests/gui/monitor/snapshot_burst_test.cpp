// A burst captured by the monitor from a simulated rack whose target runs: the 2048 sample
// lines reach the snapshot list in order as one change of the view, which scrolls once for
// them; the list's status and "&Capture" button follow the burst, and "&Capture" re-arms the
// monitor's mode.
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "gui/model/records/startup_values.h"
#include "gui/monitor/hardware_monitor.h"
#include "gui/monitor/monitor_windows.h"
#include "gui/monitor/range_filters.h"
#include "gui/monitor/snapshot_list.h"
#include "gui/platform/application.h"
#include "gui/platform/testing/scripted_dialogs.h"
#include "gui/service/emulator_service.h"
#include "gui/workbench/app_state.h"
#include "stand_in_workbench.h"
#include "support/temp_rack.h"

using namespace vantix;
using namespace vantix::monitor;
using namespace vantix::workbench;

namespace {

constexpr int kRackPort = 0x378;  // the rack's default port
constexpr int kBurst = 2048;
constexpr int kEarlierRows = 100;  // enough for the list to scroll with each change

// A Tessel III with a running target (its program fetches 0..FF) and the windows over it.
struct Fixture {
  test::TempRack rack{"3"};
  platform::testing::ScriptedDialogs dialogs;
  AppState state;
  service::TVX2em vx;
  vantix::workbench::testing::StandInWorkbench workbench{state};
  std::unique_ptr<THMonitor> monitor;
  std::unique_ptr<TSSLform> list;
  std::unique_ptr<Tfilterform> filters;

  Fixture() {
    rack.set(0, "reset", "released");
    model::records::apply_startup_values(state.session, state.files);
    state.session.port_address = kRackPort;
    state.session.rom_address = 0x8000;
    monitor = std::make_unique<THMonitor>(state, vx, workbench);
    list = std::make_unique<TSSLform>(state, *monitor, workbench);
    filters = std::make_unique<Tfilterform>(state, workbench);
    connect_monitor_windows(*monitor, *list, *filters);
  }
  ~Fixture() {
    filters.reset();
    list.reset();
    monitor.reset();
    vx.ClosePort(state.session);
  }
};

}  // namespace

class SnapshotBurstTest : public QObject {
  Q_OBJECT

 private slots:
  void burst_lands_as_one_change() {
    Fixture fixture;
    QCOMPARE(fixture.vx.OpenPort(fixture.state.session, service::PortChange::kOpenNew), 1);
    QVERIFY(fixture.state.session.emulators[0].monitor_capable);
    TSSLform& list = *fixture.list;
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    for (int n = 0; n < kEarlierRows; ++n) list.AddSnapshotEntry(QStringLiteral("{ - }"), -1);
    fixture.monitor->SelectCaptureMode(2);
    QCoreApplication::processEvents();
    const int before = list.row_count();
    QCOMPARE(list.row_text(before - 1), QStringLiteral("{ Mode: TRIGGER }"));
    QCOMPARE(list.status_label().text(), QStringLiteral("Waiting for... TRIGGER"));

    QAbstractItemModel& model = *list.PGMhistory().model();
    QScrollBar& bar = *list.PGMhistory().verticalScrollBar();
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy scrolled(&bar, &QScrollBar::valueChanged);
    fixture.monitor->CaptureBurst();
    QCoreApplication::processEvents();

    // Capturing, formatting, the burst, ready: four changes, each scrolled to once.
    QCOMPARE(list.row_count(), before + 3 + kBurst);
    QCOMPARE(list.row_text(before), QStringLiteral("{ Capturing... }"));
    QCOMPARE(list.row_text(before + 1), QStringLiteral("{ Formatting... }"));
    QCOMPARE(list.row_text(before + 2 + kBurst), QStringLiteral("{ Ready... }"));
    QCOMPARE(inserted.count(), 4);
    QCOMPARE(inserted.at(2).at(1).toInt(), before + 2);
    QCOMPARE(inserted.at(2).at(2).toInt(), before + 1 + kBurst);
    QCOMPARE(scrolled.count(), 4);
    QCOMPARE(bar.value(), bar.maximum());

    // The samples in order; the target's fetches translated by the ROM address.
    const QRegularExpression sample(QStringLiteral("^(\\d+): (?: - |(80[0-9A-F]{2}))$"));
    int captured = 0;
    for (int n = 0; n < kBurst; ++n) {
      const QRegularExpressionMatch match = sample.match(list.row_text(before + 2 + n));
      QVERIFY2(match.hasMatch(), qPrintable(list.row_text(before + 2 + n)));
      QCOMPARE(match.captured(1).toInt(), n);
      if (match.hasCaptured(2)) ++captured;
    }
    QVERIFY(captured > 0);

    QCOMPARE(list.status_label().text(), QStringLiteral("Ready..."));
    QVERIFY(list.Bcap().isEnabled());
    // "&Capture" arms the same mode again.
    QTest::mouseClick(&list.Bcap(), Qt::LeftButton);
    QCOMPARE(list.row_text(list.row_count() - 1), QStringLiteral("{ Mode: TRIGGER }"));
    QCOMPARE(list.status_label().text(), QStringLiteral("Waiting for... TRIGGER"));
    QVERIFY(!list.Bcap().isEnabled());
  }
};

int main(int argc, char** argv) {
  vantix::platform::Application application(argc, argv);
  SnapshotBurstTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "snapshot_burst_test.moc"
