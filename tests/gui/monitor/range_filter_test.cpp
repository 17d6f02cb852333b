// The range filter window: its rows, typing and committing the bounds with their clamps,
// the enable boxes, the colour panels through the colour dialog, the shift of the bounds
// with the ROM address, and the filter fields' way to and from the project file.
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "gui/model/documents/project_document.h"
#include "gui/model/records/storage_keys.h"
#include "gui/monitor/hardware_monitor.h"
#include "gui/monitor/hex_address_rules.h"
#include "gui/monitor/range_filters.h"
#include "gui/monitor/snapshot_list.h"
#include "gui/platform/application.h"
#include "gui/platform/ini_file.h"
#include "gui/platform/testing/scripted_dialogs.h"
#include "gui/service/emulator_service.h"
#include "monitor_windows_fixture.h"
#include "stand_in_workbench.h"

using namespace vantix;
using namespace vantix::model;
using namespace vantix::monitor;
using namespace vantix::workbench;
using platform::Answer;
using platform::testing::ScriptedDialogs;

namespace {

// Emulator size used by every test; bounds are clamped to 0x7FFFFFFFFFFFFFFF minus this size, so
// 0x7FFFFFFFFFFFFFFF - 0x10000 = 0x7FFFFFFFFFFEFFFF is the largest bound the data rows expect.
constexpr std::int32_t kSize = 0x10000;

using Windows = vantix::monitor::testing::MonitorWindows;

// Types `text` into an emptied field and commits it with Enter.
void commit(AddressField& field, const QString& text) {
  // Empties the field first so the typed keys replace the old text instead of being appended to
  // it.
  field.set_text(QString());
  QTest::keyClicks(&field, text);
  // Enter is what adds the text to the field's item list; typing alone already writes the session
  // value, as project_load_commits_every_bound shows.
  QTest::keyClick(&field, Qt::Key_Return);
}

// filter_ranges holds four start/end pairs for ranges k = 1 to 4, so range 3 reads indices 4 and
// 5.
std::int64_t start_of(const AppState& state, int k) {
  return state.session.filter_ranges[2 * (k - 1)];
}
std::int64_t end_of(const AppState& state, int k) {
  return state.session.filter_ranges[2 * (k - 1) + 1];
}

}  // namespace

// Each private slot gets a fresh set of windows from init and loses it in cleanup, so no bound,
// colour or enable carries over between tests.
class RangeFilterTest : public QObject {
  Q_OBJECT

 private slots:
  // Selects emulator 1 and gives emulators[0] the size kSize; the "no emulator size" row shows
  // that changing this entry changes the clamp.
  void init() {
    windows_ = std::make_unique<Windows>();
    model::records::TVXPdata& session = windows_->state.session;
    session.selected_emulator = 1;
    session.emulators[0].configured_size = kSize;
    // The window must be shown and exposed before QTest key and mouse clicks reach its fields and
    // panels.
    windows_->filters.show();
    QVERIFY(QTest::qWaitForWindowExposed(&windows_->filters));
  }
  void cleanup() { windows_.reset(); }

  void four_rows() {
    Tfilterform& f = windows_->filters;
    QCOMPARE(f.windowTitle(), QStringLiteral("SnapShot Range Filters"));
    for (int k = 1; k <= 4; ++k) {
      QCOMPARE(f.swatch(k).text(), QString::number(k));
      QCOMPARE(f.enable_box(k).text(), QStringLiteral("Enable"));
      QCOMPARE(f.start_field(k).text(), QStringLiteral("00"));
      QCOMPARE(f.end_field(k).text(), QStringLiteral("00"));
      QCOMPARE(f.start_field(k).lineEdit()->maxLength(), 16);
      // Only range 1's start field is sorted; every end field is unsorted.
      QCOMPARE(f.start_field(k).sorted(), k == 1);
      QVERIFY(!f.end_field(k).sorted());
      QCOMPARE(f.start_field(k).objectName(), QStringLiteral("CB_R%1start").arg(k));
      QCOMPARE(f.font_panel(k).cursor().shape(), Qt::PointingHandCursor);
      QCOMPARE(f.background_panel(k).cursor().shape(), Qt::PointingHandCursor);
    }
    // Before any project: the default colours, black text on them.
    const QColor backgrounds[] = {QColor(0xFF, 0x80, 0x80), QColor(0xFF, 0xFF, 0x80),
                                  QColor(0x80, 0xFF, 0x80), QColor(0x80, 0xFF, 0xFF)};
    for (int k = 1; k <= 4; ++k) {
      QCOMPARE(f.swatch(k).palette().color(QPalette::Window), backgrounds[k - 1]);
      QCOMPARE(f.swatch(k).palette().color(QPalette::WindowText), QColor(Qt::black));
      // filter_colours holds a background then a font colour for each range, so odd indices are
      // the font colours, all 0 (black) before a project is read.
      QCOMPARE(windows_->state.session.filter_colours[2 * (k - 1) + 1], 0);
    }
  }

  // Every digit of an address shows: the bounds are wide enough for sixteen of the widest
  // hexadecimal digit.
  void bounds_show_sixteen_digits() {
    Tfilterform& f = windows_->filters;
    f.show();
    // Flushes pending layout requests so the line edits have their final widths before they are
    // measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (int k = 1; k <= 4; ++k) {
      for (AddressField* field : {&f.start_field(k), &f.end_field(k)}) {
        const QLineEdit& edit = *field->lineEdit();
        int widest = 0;
        for (QChar digit : QStringLiteral("0123456789ABCDEF"))
          widest = std::max(widest, edit.fontMetrics().horizontalAdvance(digit));
        // The field's object name goes into the failure message, so a failure names the field that
        // is too narrow.
        QVERIFY2(edit.width() >= 16 * widest, qPrintable(field->objectName()));
      }
    }
  }

  void bounds_go_into_the_session() {
    Windows& w = *windows_;
    commit(w.filters.start_field(2), QStringLiteral("1000"));
    commit(w.filters.end_field(2), QStringLiteral("1fff"));
    QCOMPARE(start_of(w.state, 2), std::int64_t(0x1000));
    QCOMPARE(end_of(w.state, 2), std::int64_t(0x1FFF));
    // The committed text is shown in upper case, whatever case was typed.
    QCOMPARE(w.filters.end_field(2).text(), QStringLiteral("1FFF"));
    // The item list starts with "00", and a commit appends the committed text after it.
    QCOMPARE(w.filters.start_field(2).items(), (QStringList{"00", "1000"}));
    // The same text again is not added twice.
    commit(w.filters.start_field(2), QStringLiteral("1000"));
    QCOMPARE(w.filters.start_field(2).items(), (QStringList{"00", "1000"}));
    // Committing range 2 leaves the start of every other range at 0.
    for (const int k : {1, 3, 4}) QCOMPARE(start_of(w.state, k), std::int64_t(0));
  }

  void empty_field_commits_00() {
    Windows& w = *windows_;
    commit(w.filters.end_field(3), QStringLiteral("ABC"));
    QCOMPARE(end_of(w.state, 3), std::int64_t(0xABC));
    AddressField& field = w.filters.end_field(3);
    QTest::keyClick(&field, Qt::Key_End);
    // Three backspaces delete "ABC" completely; the emptied field then shows "00", writes 0 to the
    // session and reads tag 0 without Enter being pressed.
    for (int n = 0; n < 3; ++n) QTest::keyClick(&field, Qt::Key_Backspace);
    QCOMPARE(field.text(), QStringLiteral("00"));
    QCOMPARE(end_of(w.state, 3), std::int64_t(0));
    QCOMPARE(field.tag(), 0);
  }

  // Typed values above the clamp limit, and those with the top bit set (negative as 64-bit), all
  // commit as the limit; with size 0 the limit is 0x7FFFFFFFFFFFFFFF itself; "0" commits as "00".
  void bounds_at_the_64_bit_limits_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("committed");
    QTest::newRow("negative") << kSize << "FFFFFFFFFFFFFFFF"
                              << "7FFFFFFFFFFEFFFF";
    QTest::newRow("lowest negative") << kSize << "8000000000000000"
                                     << "7FFFFFFFFFFEFFFF";
    QTest::newRow("largest address") << kSize << "7FFFFFFFFFFFFFFF"
                                     << "7FFFFFFFFFFEFFFF";
    QTest::newRow("one past the limit") << kSize << "7FFFFFFFFFFF0000"
                                        << "7FFFFFFFFFFEFFFF";
    QTest::newRow("at the limit") << kSize << "7FFFFFFFFFFEFFFF"
                                  << "7FFFFFFFFFFEFFFF";
    QTest::newRow("no emulator size") << 0 << "FFFFFFFFFFFFFFFF"
                                      << "7FFFFFFFFFFFFFFF";
    QTest::newRow("zero") << kSize << "0"
                          << "00";
  }
  void bounds_at_the_64_bit_limits() {
    QFETCH(int, size);
    QFETCH(QString, typed);
    QFETCH(QString, committed);
    Windows& w = *windows_;
    w.state.session.emulators[0].configured_size = size;
    AddressField& field = w.filters.end_field(4);
    commit(field, typed);
    QCOMPARE(field.text(), committed);
    // The session must hold the parsed committed text, not the typed text.
    QCOMPARE(end_of(w.state, 4), ReadHexAddress(committed));
    QVERIFY(field.items().contains(committed));
    // The typed text enters the item list only when it equals what was committed.
    QVERIFY(!field.items().contains(typed) || typed == committed);
  }

  // A project load commits every bound, also one whose field already shows the address.
  void project_load_commits_every_bound() {
    Windows& w = *windows_;
    AddressField& field = w.filters.start_field(2);
    field.set_text(QString());
    // Typing without Enter already sets the session to 0x1234 and tag 1, but adds nothing to the
    // item list.
    QTest::keyClicks(&field, QStringLiteral("1234"));  // typed, not committed
    QCOMPARE(start_of(w.state, 2), std::int64_t(0x1234));
    QCOMPARE(field.tag(), 1);
    QCOMPARE(field.items(), QStringList{"00"});

    model::records::FileOptionRecords files;
    TimingSettings timing;
    // Project values are decimal: F2START=4660 is 0x1234 and F2END=8192 is 0x2000.
    read_project(platform::IniFile::parse("[SNAPSHOT]\r\nF2START=4660\r\nF2END=8192\r\n"),
                 w.state.session, files, timing);
    // Pushes the loaded bounds into the fields and commits them, even the start field that already
    // shows 1234, so tag drops to 0 and both item lists gain the address.
    w.monitor.ShowLoadedAddresses();
    QCOMPARE(field.text(), QStringLiteral("1234"));
    QCOMPARE(field.tag(), 0);
    QCOMPARE(field.items(), (QStringList{"00", "1234"}));
    QCOMPARE(w.filters.end_field(2).items(), (QStringList{"00", "2000"}));
    // After the commit no text in the field is left selected.
    QVERIFY(!field.lineEdit()->hasSelectedText());
  }

  void letters_beyond_f_are_refused() {
    Windows& w = *windows_;
    // The scripted dialogs expect this error box and answer it with OK.
    ScriptedDialogs dialogs;
    dialogs.expect_text(QStringLiteral("Input Error"),
                        QStringLiteral("This Field Requires a HexDecimal Number."), Answer::kOk);
    AddressField& field = w.filters.start_field(1);
    field.set_text(QString());
    QTest::keyClicks(&field, QStringLiteral("1G"));
    // The refused G leaves the field at "10", and the session follows the shown text.
    QCOMPARE(field.text(), QStringLiteral("10"));
    QCOMPARE(start_of(w.state, 1), std::int64_t(0x10));
  }

  // No comparison of start and end: the range is kept as typed and matches nothing.
  void end_below_start_is_kept_and_matches_nothing() {
    Windows& w = *windows_;
    commit(w.filters.start_field(1), QStringLiteral("2000"));
    commit(w.filters.end_field(1), QStringLiteral("1000"));
    QCOMPARE(start_of(w.state, 1), std::int64_t(0x2000));
    QCOMPARE(end_of(w.state, 1), std::int64_t(0x1000));
    // Clicking the enable box writes filter_enables[k - 1], here index 0 for range 1; a second
    // click clears it again.
    QTest::mouseClick(&w.filters.enable_box(1), Qt::LeftButton);
    QCOMPARE(w.state.session.filter_enables[0], 1);
    // use_filters is set directly here instead of through the list's check box.
    w.state.session.use_filters = 1;
    for (const std::int64_t address : {0x1000, 0x1800, 0x2000})
      w.list.AddSnapshotEntry(QString(), address);
    QCOMPARE(w.list.row_count(), 1);
    QTest::mouseClick(&w.filters.enable_box(1), Qt::LeftButton);
    QCOMPARE(w.state.session.filter_enables[0], 0);
  }

  void colour_panels_choose_the_range_colours() {
    Windows& w = *windows_;
    // Colours are stored as 0xBBGGRR, so 0x80FFFF is the yellow QColor(0xFF, 0xFF, 0x80) that the
    // dialog later opens with.
    w.state.session.filter_colours[2] = 0x80FFFF;  // range 2 background
    // Pushes the session colours into the swatches and panels; without it the panel would still
    // show its default.
    w.filters.ShowSessionValues();
    ScriptedDialogs dialogs;
    // Queues the answer for the next colour dialog.
    dialogs.answer_colour(QColor(0x12, 0x34, 0x56));
    QTest::mouseClick(&w.filters.background_panel(2), Qt::LeftButton);
    QCOMPARE(dialogs.colour_dialogs().size(), std::size_t(1));
    QCOMPARE(dialogs.colour_dialogs().back(), QColor(0xFF, 0xFF, 0x80));  // the panel's colour
    // The chosen QColor(0x12, 0x34, 0x56) is stored as 0x563412.
    QCOMPARE(w.state.session.filter_colours[2], 0x563412);
    QCOMPARE(w.filters.swatch(2).palette().color(QPalette::Window), QColor(0x12, 0x34, 0x56));
    QCOMPARE(w.filters.background_panel(2).palette().color(QPalette::Window),
             QColor(0x12, 0x34, 0x56));

    dialogs.answer_colour(QColor(Qt::white));
    QTest::mouseClick(&w.filters.font_panel(2), Qt::LeftButton);
    // The font dialog opens with black because range 2's font colour is still 0.
    QCOMPARE(dialogs.colour_dialogs().back(), QColor(Qt::black));
    QCOMPARE(w.state.session.filter_colours[3], 0xFFFFFF);
    QCOMPARE(w.filters.swatch(2).palette().color(QPalette::WindowText), QColor(Qt::white));

    // Cancelled: nothing changes.
    dialogs.answer_colour(std::nullopt);
    QTest::mouseClick(&w.filters.background_panel(2), Qt::LeftButton);
    QCOMPARE(w.state.session.filter_colours[2], 0x563412);
    QCOMPARE(w.filters.swatch(2).palette().color(QPalette::Window), QColor(0x12, 0x34, 0x56));
    // The cancelled dialog still counts, giving three dialogs in total.
    QCOMPARE(dialogs.colour_dialogs().size(), std::size_t(3));
    // Other ranges keep theirs.
    QCOMPARE(w.state.session.filter_colours[0], 0x8080FF);
  }

  void ranges_move_with_the_rom_address() {
    Windows& w = *windows_;
    commit(w.filters.start_field(1), QStringLiteral("1000"));
    commit(w.filters.end_field(1), QStringLiteral("1FFF"));
    commit(w.filters.start_field(4), QStringLiteral("20"));
    // RebaseRanges(old, new) shifts every bound by new - old, including bounds still at 0, so
    // range 3's end goes from 0 to 0x10000.
    w.filters.RebaseRanges(0, 0x10000);
    QCOMPARE(w.filters.start_field(1).text(), QStringLiteral("11000"));
    QCOMPARE(w.filters.end_field(1).text(), QStringLiteral("11FFF"));
    QCOMPARE(start_of(w.state, 1), std::int64_t(0x11000));
    QCOMPARE(end_of(w.state, 1), std::int64_t(0x11FFF));
    QCOMPARE(start_of(w.state, 4), std::int64_t(0x10020));
    QCOMPARE(end_of(w.state, 3), std::int64_t(0x10000));
    // The item list is shifted too: {"00", "1000"} becomes {"10000", "11000"}.
    QCOMPARE(w.filters.start_field(1).items(), (QStringList{"10000", "11000"}));

    // Rebasing back by the opposite amount restores the original bounds.
    w.filters.RebaseRanges(0x10000, 0);
    QCOMPARE(w.filters.start_field(1).text(), QStringLiteral("1000"));
    QCOMPARE(start_of(w.state, 1), std::int64_t(0x1000));
    QCOMPARE(start_of(w.state, 4), std::int64_t(0x20));
    QCOMPARE(end_of(w.state, 3), std::int64_t(0));
  }

  void filters_are_stored_with_the_project() {
    Windows& w = *windows_;
    commit(w.filters.start_field(3), QStringLiteral("9000"));
    commit(w.filters.end_field(3), QStringLiteral("9FFF"));
    QTest::mouseClick(&w.filters.enable_box(3), Qt::LeftButton);
    // The list window's check box is what writes use_filters.
    QTest::mouseClick(&w.list.CK_useaddfilter(), Qt::LeftButton);
    ScriptedDialogs dialogs;
    // QColor(0x80, 0x80, 0xFF) is written as 0xFF8080 in the BGR order.
    dialogs.answer_colour(QColor(0x80, 0x80, 0xFF));
    QTest::mouseClick(&w.filters.background_panel(3), Qt::LeftButton);

    platform::IniFile ini;
    model::records::FileOptionRecords files;
    TimingSettings timing;
    write_project(ini, {}, files, w.state.session, timing.in_force);
    const QString section = QStringLiteral("SNAPSHOT");
    QCOMPARE(ini.read_int(section, QStringLiteral("F3START"), -1), 0x9000);
    QCOMPARE(ini.read_int(section, QStringLiteral("F3END"), -1), 0x9FFF);
    QCOMPARE(ini.read_bool(section, QStringLiteral("F3ENABLE"), false), true);
    // The default true is passed, so reading false proves that F2ENABLE was written as false.
    QCOMPARE(ini.read_bool(section, QStringLiteral("F2ENABLE"), true), false);
    QCOMPARE(ini.read_bool(section, QStringLiteral("USEFILTERS"), false), true);
    QCOMPARE(ini.read_int(section, QStringLiteral("F3BGCOLOR"), -1), 0xFF8080);

    // A project read afterwards: the windows show its values when they show.
    const platform::IniFile loaded = platform::IniFile::parse(
        "[SNAPSHOT]\r\nUSEFILTERS=0\r\nF1START=4096\r\nF1END=8191\r\nF1ENABLE=1\r\n"
        "F1BGCOLOR=255\r\nF1FONTCOLOR=16777215\r\nF3START=0\r\nF3END=-1\r\n");
    read_project(loaded, w.state.session, files, timing);
    // Both windows are hidden and shown again, because each one refreshes itself from the session
    // only when it is shown.
    w.filters.hide();
    w.list.hide();
    w.filters.show();
    w.list.show();
    QCOMPARE(w.filters.start_field(1).text(), QStringLiteral("1000"));
    QCOMPARE(w.filters.end_field(1).text(), QStringLiteral("1FFF"));
    QVERIFY(w.filters.end_field(1).items().contains(QStringLiteral("1FFF")));
    QVERIFY(w.filters.enable_box(1).isChecked());
    QVERIFY(!w.filters.enable_box(3).isChecked());
    QCOMPARE(w.filters.swatch(1).palette().color(QPalette::Window), QColor(Qt::red));
    QCOMPARE(w.filters.swatch(1).palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(w.filters.start_field(3).text(), QStringLiteral("00"));
    // -1 in the file is the 32-bit address FFFFFFFF, as older versions wrote it.
    QCOMPARE(w.filters.end_field(3).text(), QStringLiteral("FFFFFFFF"));
    QCOMPARE(end_of(w.state, 3), std::int64_t{0xFFFFFFFF});
    // USEFILTERS=0 in the file unchecks the list's filter box.
    QVERIFY(!w.list.CK_useaddfilter().isChecked());
  }

 private:
  // Owns the windows for the running test; init replaces them and cleanup destroys them.
  std::unique_ptr<Windows> windows_;
};

int main(int argc, char** argv) {
  // The application object must exist before any widget is created; qExec then runs every private
  // slot with init and cleanup around it.
  vantix::platform::Application application(argc, argv);
  RangeFilterTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "range_filter_test.moc"
