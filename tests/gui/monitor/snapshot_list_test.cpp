// The snapshot list window with the monitor and the filter window beside it: entries as the
// monitor adds them (translation, filters, the monitor's display), a burst in batch mode,
// "&Save As" with its dialog and its failures, the window's place beside the monitor and
// its buttons.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "gui/monitor/hardware_monitor.h"
#include "gui/monitor/list_colours.h"
#include "gui/monitor/range_filters.h"
#include "gui/monitor/snapshot_list.h"
#include "gui/platform/application.h"
#include "gui/platform/testing/scripted_dialogs.h"
#include "gui/service/emulator_service.h"
#include "gui/workbench/app_state.h"
#include "monitor_windows_fixture.h"
#include "stand_in_workbench.h"

#ifdef Q_OS_UNIX
#include <unistd.h>

#include "../platform/file_size_limit.h"
#endif

using namespace vantix;
using namespace vantix::monitor;
using namespace vantix::workbench;
using platform::Answer;
using platform::testing::ScriptedDialogs;

namespace {

// The number of samples in one monitor burst, the same count the burst test expects.
constexpr int kBurst = 2048;

using Windows = vantix::monitor::testing::MonitorWindows;

// Reads every row through the list's own accessors, giving the whole history as text. Saved files
// and expected lists are compared against this.
QStringList rows_of(const TSSLform& list) {
  QStringList rows;
  for (int row = 0; row < list.row_count(); ++row) rows << list.row_text(row);
  return rows;
}

// Writes range k (counting from 1) into the session's flat arrays in the layout filter_settings
// reads. Start and end go at 2(k-1) and 2(k-1)+1, the enable flag at k-1, the background then a
// foreground of 0 at 2(k-1) and 2(k-1)+1. A range enabled here applies to entries added after it.
void enable_range(AppState& state, int k, std::int64_t start, std::int64_t end,
                  std::uint32_t background) {
  state.session.filter_ranges[2 * (k - 1)] = start;
  state.session.filter_ranges[2 * (k - 1) + 1] = end;
  state.session.filter_enables[k - 1] = 1;
  state.session.filter_colours[2 * (k - 1)] = std::int32_t(background);
  state.session.filter_colours[2 * (k - 1) + 1] = 0;
}

}  // namespace

// The slots drive the list window through its public methods and its buttons. ScriptedDialogs
// supplies the save dialog's answer and checks the message boxes.
class SnapshotListTest : public QObject {
  Q_OBJECT

 private slots:
  // Each slot gets new monitor, list and filter windows over a new state, so no slot sees
  // another's history, session or window positions.
  void init() { windows_ = std::make_unique<Windows>(); }
  void cleanup() { windows_.reset(); }

  // The list starts with one empty row. A marker added with address -1 becomes row 1 and the model
  // reports it at once. The "&Capture" button stays disabled.
  void fresh_list_then_first_entry() {
    TSSLform& list = windows_->list;
    QCOMPARE(rows_of(list), QStringList{QString()});
    QCOMPARE(list.PGMhistory().model()->rowCount(), 1);
    list.AddSnapshotEntry(QStringLiteral("{ START AUTO }"), -1);
    QCOMPARE(rows_of(list), (QStringList{QString(), QStringLiteral("{ START AUTO }")}));
    // The list box has its new row at once, not only once the event loop has run.
    QCOMPARE(list.PGMhistory().model()->rowCount(), 2);
    QCOMPARE(list.PGMhistory().model()->index(1, 0).data().toString(),
             QStringLiteral("{ START AUTO }"));
    QVERIFY(!list.Bcap().isEnabled());
  }

  // 4097 entries overflow the 4096-row ring by one. "1" is dropped, and "2" leads both the list
  // and its model.
  void the_4097th_entry_replaces_the_first() {
    TSSLform& list = windows_->list;
    for (int n = 1; n <= 4097; ++n) list.AddSnapshotEntry(QString::number(n), -1);
    QCOMPARE(list.row_count(), 4096);
    QCOMPARE(list.PGMhistory().model()->rowCount(), 4096);
    QCOMPARE(list.row_text(0), QStringLiteral("2"));
    QCOMPARE(list.row_text(4095), QStringLiteral("4097"));
    QCOMPARE(list.PGMhistory().model()->index(0, 0).data().toString(), QStringLiteral("2"));
  }

  // rom_address 0x8000 moves 0x1234 to 0x9234. Both the new row and the monitor's display show the
  // translated value.
  void translated_addresses_reach_the_list_and_the_display() {
    Windows& w = *windows_;
    w.state.session.rom_address = 0x8000;
    w.list.AddSnapshotEntry(QString(), 0x1234);
    QCOMPARE(w.list.row_text(1), QStringLiteral("9234"));
    QCOMPARE(w.monitor.snaptext().text(), QStringLiteral("9234"));

    // Under filters the range must be given in the target's address space.
    w.state.session.use_filters = 1;
    // Range 1 covers 1000..1FFF, but the translated 0x9234 lies outside it. The entry is not
    // listed and the row count stays at 2.
    enable_range(w.state, 1, 0x1000, 0x1FFF, 0x8080FF);
    w.list.AddSnapshotEntry(QStringLiteral("1: "), 0x1234);
    QCOMPARE(w.list.row_count(), 2);
    // Range 2 covers the translated address. The entry is listed with range 2's background and the
    // foreground of 0 that enable_range writes.
    enable_range(w.state, 2, 0x9000, 0x9FFF, 0x80FFFF);
    w.list.AddSnapshotEntry(QStringLiteral("2: "), 0x1234);
    QCOMPARE(w.list.row_text(2), QStringLiteral("2: 9234"));
    QCOMPARE(w.list.row_entry(2).background, 0x80FFFFu);
    QCOMPARE(w.list.row_entry(2).foreground, 0u);

    // With rom_address 1 the largest address overflows. The row and the display both read
    // "-OverFlow" without the "3: " lead, even though filters are on.
    w.state.session.rom_address = 1;
    w.list.AddSnapshotEntry(QStringLiteral("3: "), std::numeric_limits<std::int64_t>::max());
    QCOMPARE(w.list.row_text(3), QStringLiteral("-OverFlow"));
    QCOMPARE(w.monitor.snaptext().text(), QStringLiteral("-OverFlow"));
  }

  // Filters are on and no range is enabled. Addresses are left out of the list but still reach the
  // display, while the two markers are listed.
  void filters_without_a_range_keep_markers_and_the_display() {
    Windows& w = *windows_;
    w.state.session.use_filters = 1;
    w.list.AddSnapshotEntry(QStringLiteral("{ Mode: ALWAYS }"), -1);
    for (const std::int64_t address : {0x10, 0x1900, 0xABCDEF}) {
      w.list.AddSnapshotEntry(QString(), address);
      QCOMPARE(w.monitor.snaptext().text(), QString::number(address, 16).toUpper());
    }
    w.list.AddSnapshotEntry(QStringLiteral("{ STOP }"), -1);
    QCOMPARE(rows_of(w.list), (QStringList{QString(), QStringLiteral("{ Mode: ALWAYS }"),
                                           QStringLiteral("{ STOP }")}));
  }

  // 0x1900 lies in both ranges and takes range 1's background. 0x2900 lies only in range 2. Range
  // 1's black text on its coloured background is drawn bold.
  void overlapping_ranges_colour_by_the_first() {
    Windows& w = *windows_;
    w.state.session.use_filters = 1;
    enable_range(w.state, 1, 0x1000, 0x1FFF, 0x8080FF);
    enable_range(w.state, 2, 0x1800, 0x2FFF, 0x80FFFF);
    w.list.AddSnapshotEntry(QString(), 0x1900);
    w.list.AddSnapshotEntry(QString(), 0x2900);
    QCOMPARE(w.list.row_entry(1).background, 0x8080FFu);
    QCOMPARE(w.list.row_entry(2).background, 0x80FFFFu);
    QVERIFY(monitor::drawn_bold(w.list.row_entry(1).foreground, w.list.row_entry(1).background));
  }

  // A click writes 1 or 0 to session.use_filters at once. In the other direction, the box takes
  // the session's value when the window is shown and when it is activated.
  void use_filters_box_writes_the_session() {
    Windows& w = *windows_;
    QCheckBox& box = w.list.CK_useaddfilter();
    QCOMPARE(box.text(), QStringLiteral("Use Filters"));
    w.list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.list));
    QTest::mouseClick(&box, Qt::LeftButton);
    QCOMPARE(w.state.session.use_filters, 1);
    QTest::mouseClick(&box, Qt::LeftButton);
    QCOMPARE(w.state.session.use_filters, 0);
    // A project load sets the record; the box shows it when the window shows.
    w.list.hide();
    w.state.session.use_filters = 1;
    w.list.show();
    QVERIFY(box.isChecked());
    // ... and when it is activated while shown.
    w.filters.show();
    w.filters.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.filters));
    w.state.session.use_filters = 0;
    w.list.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.list));
    QVERIFY(!box.isChecked());
  }

  // The monitor's burst: 2048 samples formatted in batch mode reach the view at once, in
  // order, and the list scrolls once.
  void burst_lands_in_one_batch() {
    Windows& w = *windows_;
    w.list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.list));
    w.list.AddSnapshotEntry(QStringLiteral("{ Capturing... }"), -1);
    w.list.AddSnapshotEntry(QStringLiteral("{ Formatting... }"), -1);
    QCoreApplication::processEvents();

    QAbstractItemModel& model = *w.list.PGMhistory().model();
    QScrollBar& bar = *w.list.PGMhistory().verticalScrollBar();
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy scrolled(&bar, &QScrollBar::valueChanged);
    // In batch mode entries go into the history, but the view gets no rows and does not scroll,
    // even though the event loop runs every 512 entries. Leaving batch mode delivers all 2048 rows
    // as one insertion and one scroll.
    w.list.SetListBatchMode(true);
    for (int n = 0; n < kBurst; ++n) {
      w.list.AddSnapshotEntry(QString::number(n) + QStringLiteral(": "), 0x100 + n);
      if (n % 512 == 0) QCoreApplication::processEvents();  // as while the monitor works
    }
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(scrolled.count(), 0);
    w.list.SetListBatchMode(false);
    QCoreApplication::processEvents();
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(scrolled.count(), 1);
    QCOMPARE(bar.value(), bar.maximum());
    QVERIFY(bar.maximum() > 0);

    // The first three rows are the empty first row and the two markers. Sample n follows at row 3
    // + n: its lead, then its address 0x100 + n in upper-case hex.
    QCOMPARE(w.list.row_count(), 3 + kBurst);
    QCOMPARE(model.rowCount(), 3 + kBurst);
    for (int n = 0; n < kBurst; ++n)
      QCOMPARE(w.list.row_text(3 + n),
               QStringLiteral("%1: %2").arg(n).arg(0x100 + n, 0, 16).toUpper());
    // The newest row is the one in view.
    const QModelIndex last = model.index(model.rowCount() - 1, 0);
    QVERIFY(
        w.list.PGMhistory().viewport()->rect().intersects(w.list.PGMhistory().visualRect(last)));
  }

  // Outside batch mode each entry scrolls the view. At every check after the event loop runs, the
  // bar is at its maximum, and 300 rows give the bar a range.
  void single_entries_scroll_to_the_last_row() {
    Windows& w = *windows_;
    w.list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.list));
    QScrollBar& bar = *w.list.PGMhistory().verticalScrollBar();
    for (int n = 0; n < 300; ++n) {
      w.list.AddSnapshotEntry(QString(), n);
      if (n % 50 == 0) {
        QCoreApplication::processEvents();
        QCOMPARE(bar.value(), bar.maximum());
      }
    }
    QCoreApplication::processEvents();
    QVERIFY(bar.maximum() > 0);
    QCOMPARE(bar.value(), bar.maximum());
  }

  // The address 0x5000 lies outside range 1 and never becomes a row, so the file holds only the
  // rows that were listed.
  void save_writes_header_and_rows() {
    Windows& w = *windows_;
    ScriptedDialogs dialogs;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("history.ssl"));
    w.state.session.use_filters = 1;
    enable_range(w.state, 1, 0x1000, 0x1FFF, 0x8080FF);
    w.list.AddSnapshotEntry(QStringLiteral("{ START }"), -1);
    w.list.AddSnapshotEntry(QStringLiteral("7: "), 0x1001);
    w.list.AddSnapshotEntry(QString(), 0x5000);  // filtered out

    dialogs.answer_save_file(path);
    // The date is read just before the save, so it matches the header unless the day changes in
    // between.
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    // BsaveClick asks for a path through the save dialog, whose title, ".ssl" suffix, overwrite
    // confirmation and filter are checked below, and then writes the file.
    w.list.BsaveClick();
    QCOMPARE(dialogs.file_dialogs().size(), std::size_t(1));
    const platform::FileDialogRequest& request = dialogs.file_dialogs().front().request;
    QVERIFY(dialogs.file_dialogs().front().save);
    QCOMPARE(request.title, QStringLiteral("Save SnapShot History"));
    QCOMPARE(request.default_suffix, QStringLiteral("ssl"));
    QVERIFY(request.confirm_overwrite);
    QVERIFY(request.filter.startsWith(QStringLiteral("SnapShot List [*.ssl] (*.ssl)")));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray contents = file.readAll();
    // Every line ends in CRLF, the last one included. Chopping those two bytes before splitting
    // avoids an empty last element.
    QVERIFY(contents.endsWith("\r\n"));
    const QStringList lines = QString::fromUtf8(contents.chopped(2)).split(QStringLiteral("\r\n"));
    // Three header lines come before the rows: a title, a line that opens with the date and closes
    // with " }", and a line holding one space.
    QCOMPARE(lines.size(), 3 + w.list.row_count());
    QCOMPARE(lines[0], QStringLiteral("{ Orvane Vantix SnapShot History }"));
    QVERIFY2(lines[1].startsWith(QStringLiteral("{ ") + date + QStringLiteral("   ")) &&
                 lines[1].endsWith(QStringLiteral(" }")),
             qPrintable(lines[1]));
    QCOMPARE(lines[2], QStringLiteral(" "));
    QCOMPARE(lines.mid(3), rows_of(w.list));
    QCOMPARE(lines.mid(3),
             (QStringList{QString(), QStringLiteral("{ START }"), QStringLiteral("7: 1001")}));
    // Only the target file is left in the folder, hidden files included, so the save leaves
    // nothing else behind.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("history.ssl")});
  }

  // 5000 entries leave the last 4096, from 904 to 4999. Entry 904 has address 904 = 0x388, so the
  // first row after the header reads "904: 388".
  void save_of_a_full_ring_holds_its_4096_rows() {
    Windows& w = *windows_;
    ScriptedDialogs dialogs;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("full.ssl"));
    for (int n = 0; n < 5000; ++n) w.list.AddSnapshotEntry(QStringLiteral("%1: ").arg(n), n);
    dialogs.answer_save_file(path);
    w.list.BsaveClick();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(file.readAll().chopped(2)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 3 + 4096);
    QCOMPARE(lines[3], QStringLiteral("904: 388"));  // the oldest entry still held
    QCOMPARE(lines.mid(3), rows_of(w.list));
  }

  // F8 pressed in the list's view moves the active window on to the monitor.
  void f8_moves_on_to_the_monitor() {
    Windows& w = *windows_;
    w.monitor.show();
    w.list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.list));
    w.list.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.list));
    QTest::keyClick(&w.list.PGMhistory(), Qt::Key_F8);
    QVERIFY(QTest::qWaitForWindowActive(&w.monitor));
  }

  // A cancelled dialog (nullopt) leads to no write, so the folder stays empty.
  void save_cancelled_writes_nothing() {
    ScriptedDialogs dialogs;
    QTemporaryDir folder;
    dialogs.answer_save_file(std::nullopt);
    windows_->list.BsaveClick();
    QCOMPARE(dialogs.file_dialogs().size(), std::size_t(1));
    QVERIFY(QDir(folder.path()).isEmpty());
  }

  // The data rows are a path in a folder that does not exist, a path that is an existing folder, a
  // folder without write permission, and a file size limit standing in for a full disk. The last
  // two start with an old file, to check that it is left intact.
  void failed_save_reports_and_leaves_no_file_data() {
    QTest::addColumn<QString>("target");  // relative to a fresh folder
    QTest::addColumn<bool>("read_only_folder");
    QTest::addColumn<bool>("full_disk");  // an old file of that name stays as it was
    QTest::newRow("missing folder") << "gone/history.ssl" << false << false;
    QTest::newRow("a folder of that name") << "history.ssl/" << false << false;
    QTest::newRow("read-only folder") << "history.ssl" << true << false;
    QTest::newRow("full file system") << "history.ssl" << false << true;
  }
  // Each failure must show one error box naming the path with a reason after the colon. It must
  // leave the folder's entries as they were and any old file's contents unchanged.
  void failed_save_reports_and_leaves_no_file() {
    QFETCH(QString, target);
    QFETCH(bool, read_only_folder);
    QFETCH(bool, full_disk);
    QTemporaryDir folder;
    const QString path = folder.filePath(target);
    // A trailing slash makes the target an existing folder, so the save cannot open it as a file.
    if (target.endsWith(u'/')) QVERIFY(QDir(folder.path()).mkdir(target.chopped(1)));
#ifdef Q_OS_WIN
    if (read_only_folder)
      QSKIP(
          "Windows keeps no one out of a folder by its read-only attribute (access control "
          "lists do that); windows_files_test has a read-only file Windows refuses to replace");
    if (full_disk)
      QSKIP(
          "Windows has no file size limit per process to stand in for a full disk; "
          "windows_files_test has a save that Windows refuses (a read-only file)");
#endif
    // The old file is written before the folder loses write permission, while it can still be
    // created.
    const QByteArray old_contents = "the saved history before\r\n";
    if (read_only_folder || full_disk) {
      QFile old(path);
      QVERIFY(old.open(QIODevice::WriteOnly) && old.write(old_contents) > 0);
      old.close();
    }
#ifdef Q_OS_UNIX
    if (read_only_folder) {
      QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
      // If the user can still write after dropping the permission, as root can, write access is
      // restored before skipping so the temporary folder can be removed.
      if (::access(QFile::encodeName(folder.path()).constData(), W_OK) == 0) {
        QFile::setPermissions(folder.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QSKIP("this user may write into read-only folders (root)");
      }
    }
#endif
    // Entries are listed before the save, hidden ones too, so any file the save leaves behind
    // shows up in the comparison afterwards.
    const QStringList before =
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    {
      // The history's lines outgrow the old file.
      for (int n = 0; n < 100; ++n) windows_->list.AddSnapshotEntry(QStringLiteral("{ - }"), -1);
#ifdef Q_OS_UNIX
      std::optional<platform::testing::FileSizeLimit> disk_full;
      // The limit equals the old file's size, and the 101 rows added around it outgrow that, so
      // the write fails partway. The limit lasts only until the end of this block.
      if (full_disk) QVERIFY(disk_full.emplace(old_contents.size()).active());
#endif
      ScriptedDialogs dialogs;
      dialogs.answer_save_file(path);
      // The error box must carry the application's display name as its title and text matching the
      // pattern. It is answered with OK.
      dialogs.expect(QGuiApplication::applicationDisplayName(),
                     QRegularExpression(QStringLiteral(
                         "The snapshot history could not be saved to .*history\\.ssl.*: .+")),
                     Answer::kOk);
      windows_->list.AddSnapshotEntry(QStringLiteral("{ START }"), -1);
      windows_->list.BsaveClick();
      QCOMPARE(dialogs.boxes().size(), std::size_t(1));
      QCOMPARE(dialogs.boxes().front().icon, platform::Icon::kError);
    }
    const QStringList after =
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Write permission is restored before any comparison, so the temporary folder can be removed
    // even if a check fails.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(after, before);
    if (read_only_folder || full_disk) {
      QFile old(path);
      QVERIFY(old.open(QIODevice::ReadOnly));
      QCOMPARE(old.readAll(), old_contents);
    }
  }

  // A new list places itself at construction to the right of the monitor's frame, level with the
  // monitor's top. If that would run past the screen's right edge, it moves left so its frame ends
  // at the edge. Windows of its own are used so the monitor is moved before the list exists.
  void placed_beside_the_monitor() {
    AppState state;
    service::TVX2em vx;
    vantix::workbench::testing::StandInWorkbench workbench(state);
    THMonitor monitor(state, vx, workbench);
    monitor.move(100, 50);
    TSSLform list(state, monitor, workbench);
    // Monitor at (100, 50): the list goes to x = 100 + the monitor's frame width, y = 50.
    QCOMPARE(list.pos(), QPoint(100 + monitor.frameGeometry().width(), 50));

    // A monitor reaching the screen's right edge: the list at the screen's edge.
    const int screen_width = monitor.screen()->geometry().width();
    monitor.move(screen_width - 200, 60);
    TSSLform edge_list(state, monitor, workbench);
    QCOMPARE(edge_list.pos(), QPoint(screen_width - edge_list.frameGeometry().width(), 60));
  }

  // The list snaps when released within 14 pixels right of the monitor's edge. 14 snaps, 15 does
  // not, and a 5-pixel overlap does not either.
  void release_near_the_monitor_snaps_to_it_data() {
    QTest::addColumn<int>("gap");
    QTest::addColumn<bool>("snaps");
    QTest::newRow("10 pixels right") << 10 << true;
    QTest::newRow("14 pixels right") << 14 << true;
    QTest::newRow("15 pixels right") << 15 << false;
    QTest::newRow("overlapping") << -5 << false;
  }
  void release_near_the_monitor_snaps_to_it() {
    QFETCH(int, gap);
    QFETCH(bool, snaps);
    Windows& w = *windows_;
    w.monitor.move(100, 50);
    const int edge = 100 + w.monitor.frameGeometry().width();
    w.list.move(edge + gap, 300);
    // The press and release go to the button_panel child, found by object name, so no button click
    // takes the place of the drag.
    auto* panel = w.list.findChild<QWidget*>(QStringLiteral("button_panel"));
    QVERIFY(panel);
    // A press and release on the button panel (not on a button).
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(1, 1));
    // Snapping puts the list's left edge at the monitor's right edge and its top level with the
    // monitor's top, here (edge, 50).
    QCOMPARE(w.list.pos(), snaps ? QPoint(edge, 50) : QPoint(edge + gap, 300));
    // A release without a press first does nothing.
    w.list.move(edge + 5, 300);
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(1, 1));
    QCOMPARE(w.list.pos(), QPoint(edge + 5, 300));
  }

  // "Edit Filters" shows the filter window. "Cl&ose" hides the list.
  void buttons() {
    Windows& w = *windows_;
    w.list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.list));
    auto* edit = w.list.findChild<QPushButton*>(QStringLiteral("Bfilter"));
    auto* close = w.list.findChild<QPushButton*>(QStringLiteral("Bclose"));
    QVERIFY(edit && close);
    QCOMPARE(edit->text(), QStringLiteral("Edit Filters"));
    QCOMPARE(close->text(), QStringLiteral("Cl&ose"));
    QCOMPARE(w.list.Bcap().text(), QStringLiteral("&Capture"));
    QTest::mouseClick(edit, Qt::LeftButton);
    QVERIFY(w.filters.isVisible());
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!w.list.isVisible());
  }

 private:
  // Built by init and released by cleanup around each slot.
  std::unique_ptr<Windows> windows_;
};

// The platform Application exists before any widget is built. qExec then runs each private slot in
// turn, once per row where a data function feeds it.
int main(int argc, char** argv) {
  vantix::platform::Application application(argc, argv);
  SnapshotListTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "snapshot_list_test.moc"
