// The snapshot history without a window: the ring and its rows, what an entry becomes
// (translation, overflow, range filters and their colours), the colour values and the list
// model the view reads.
#include <QSignalSpy>
#include <QTest>
#include <limits>

#include "gui/monitor/list_colours.h"
#include "gui/monitor/snapshot_entry_rules.h"
#include "gui/monitor/snapshot_history.h"
#include "gui/monitor/snapshot_list_model.h"

using namespace vantix::monitor;

namespace {

// The largest signed 64-bit address. Adding any non-zero ROM address to it passes the limit, and
// the entry rules report that sum as "-OverFlow".
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
// Colour values keep red in the low byte, as colour_values checks: colour_value(QColor(1, 2, 3))
// is 0x030201. So 0x0000FF is pure red, and 0x00FFFF is red plus green.
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kYellow = 0x00FFFF;

// Each entry gets a numbered text, so a row's text shows which append put it there and ring order
// can be checked by number.
QString entry_text(int n) {
  return QStringLiteral("entry %1").arg(n);
}

// Ranges 1 (1000..1FFF) and 2 (1800..2FFF), each with its own colours.
FilterSettings overlapping_ranges() {
  // The two ranges overlap from 1800 to 1FFF and swap their colours. An address there shows which
  // range wins: 0x1900 is in both and must come out red on yellow, from range 1.
  FilterSettings filters;
  filters.use_filters = true;
  filters.ranges[0] = {0x1000, 0x1FFF, true, kRed, kYellow};
  filters.ranges[1] = {0x1800, 0x2FFF, true, kYellow, kRed};
  return filters;
}

}  // namespace

// Each slot drives the history, the entry rules, the colour helpers or the list model directly,
// with no window shown. That lets the test run under QTEST_GUILESS_MAIN.
class SnapshotHistoryTest : public QObject {
  Q_OBJECT

 private slots:
  // A fresh ring reports one blank row in the window colours, not zero rows. The first append adds
  // a second row rather than replacing the blank one, so the first entry sits at row 1.
  void fresh_ring_shows_one_empty_row_then_grows_by_one() {
    SnapshotHistory history;
    QCOMPARE(history.row_count(), 1);
    QCOMPARE(history.row(0).text, QString());
    QCOMPARE(history.row(0).foreground, kWindowTextColour);
    QCOMPARE(history.row(0).background, kWindowColour);

    history.AppendHistory(entry_text(1), kRed, kYellow);
    QCOMPARE(history.row_count(), 2);
    QCOMPARE(history.row(0).text, QString());
    QCOMPARE(history.row(1).text, entry_text(1));
    QCOMPARE(history.row(1).foreground, kRed);
    QCOMPARE(history.row(1).background, kYellow);
  }

  // Appending kCapacity entries pushes out the blank starting row, because the ring holds at most
  // kCapacity rows. The next append drops entry 1. After 20000 appends the oldest entry is 20000 -
  // 4096 + 1 = 15905, so row r holds entry 15905 + r.
  void full_ring_drops_the_oldest_entry() {
    SnapshotHistory history;
    for (int n = 1; n <= SnapshotHistory::kCapacity; ++n)
      history.AppendHistory(entry_text(n), 0, 0);
    // The empty first row has gone; the first entry now leads.
    QCOMPARE(history.row_count(), SnapshotHistory::kCapacity);
    QCOMPARE(history.row(0).text, entry_text(1));
    QCOMPARE(history.row(SnapshotHistory::kCapacity - 1).text,
             entry_text(SnapshotHistory::kCapacity));

    history.AppendHistory(entry_text(4097), 0, 0);
    QCOMPARE(history.row_count(), SnapshotHistory::kCapacity);
    QCOMPARE(history.row(0).text, entry_text(2));
    QCOMPARE(history.row(SnapshotHistory::kCapacity - 1).text, entry_text(4097));

    // Many times round the ring: still oldest first, still 4096 rows.
    for (int n = 4098; n <= 20000; ++n) history.AppendHistory(entry_text(n), 0, 0);
    QCOMPARE(history.row_count(), SnapshotHistory::kCapacity);
    for (int row = 0; row < SnapshotHistory::kCapacity; ++row)
      QCOMPARE(history.row(row).text, entry_text(20000 - SnapshotHistory::kCapacity + 1 + row));
    // A row below zero or at row_count() gives an empty text instead of failing.
    QCOMPARE(history.row(-1).text, QString());
    QCOMPARE(history.row(SnapshotHistory::kCapacity).text, QString());
  }

  // Each row feeds in an address and a ROM offset and expects a display text and a list line. A
  // negative address is a marker: its lead is listed as it stands, never filtered or coloured, and
  // the display does not change.
  void entries_data() {
    QTest::addColumn<qint64>("address");
    QTest::addColumn<qint64>("rom");
    QTest::addColumn<bool>("use_filters");
    QTest::addColumn<QString>("snaptext");  // empty: the display does not change
    QTest::addColumn<QString>("line");      // "-": nothing listed
    QTest::addColumn<uint>("foreground");
    QTest::addColumn<uint>("background");

    const uint text = kWindowTextColour;
    const uint window = kWindowColour;
    QTest::newRow("marker line") << qint64(-1) << qint64(0x8000) << false << ""
                                 << "{ START }" << text << window;
    QTest::newRow("marker line under filters") << qint64(-1) << qint64(0) << true << ""
                                               << "{ START }" << text << window;
    QTest::newRow("any negative address is a marker")
        << std::numeric_limits<qint64>::min() << qint64(0) << false << ""
        << "{ START }" << text << window;
    // 0x1234 + 0x8000 = 0x9234. The hex is upper case and has at least two digits, so address 5
    // shows as "05".
    QTest::newRow("translated by the ROM address")
        << qint64(0x1234) << qint64(0x8000) << false << "9234"
        << "12: 9234" << text << window;
    QTest::newRow("two digits at least") << qint64(5) << qint64(0) << false << "05"
                                         << "12: 05" << text << window;
    QTest::newRow("largest address") << qint64(kMax) << qint64(0) << false << "7FFFFFFFFFFFFFFF"
                                     << "12: 7FFFFFFFFFFFFFFF" << text << window;
    // kMax plus a ROM address of 1 passes the int64 limit. The display and the line then both read
    // "-OverFlow" without the lead, and filters do not drop it. A ROM address of kMax with address
    // 0 still fits.
    QTest::newRow("beyond the largest address") << qint64(kMax) << qint64(1) << false << "-OverFlow"
                                                << "-OverFlow" << text << window;
    QTest::newRow("overflow under filters") << qint64(kMax) << qint64(1) << true << "-OverFlow"
                                            << "-OverFlow" << text << window;
    QTest::newRow("ROM address at the limit")
        << qint64(0) << qint64(kMax) << false << "7FFFFFFFFFFFFFFF"
        << "12: 7FFFFFFFFFFFFFFF" << text << window;
    // 0x1900 lies in both ranges. Range 1 is checked first, so its red-on-yellow colours apply.
    QTest::newRow("first of two ranges wins") << qint64(0x1900) << qint64(0) << true << "1900"
                                              << "12: 1900" << uint(kRed) << uint(kYellow);
    QTest::newRow("range start is inclusive") << qint64(0x1000) << qint64(0) << true << "1000"
                                              << "12: 1000" << uint(kRed) << uint(kYellow);
    QTest::newRow("range end is inclusive") << qint64(0x2FFF) << qint64(0) << true << "2FFF"
                                            << "12: 2FFF" << uint(kYellow) << uint(kRed);
    // Under filters, an address outside every enabled range still updates the display but gives no
    // line.
    QTest::newRow("outside every range is not listed")
        << qint64(0x3000) << qint64(0) << true << "3000"
        << "-" << text << window;
    // 0x0900 + 0x1000 = 0x1900, so ranges are matched against the translated address, not the raw
    // one.
    QTest::newRow("ranges apply after translation")
        << qint64(0x0900) << qint64(0x1000) << true << "1900"
        << "12: 1900" << uint(kRed) << uint(kYellow);
    QTest::newRow("without filters the ranges do not colour")
        << qint64(0x1900) << qint64(0) << false << "1900"
        << "12: 1900" << text << window;
  }

  // The lead copies what the monitor passes: a marker text for negative addresses and "12: "
  // otherwise. A listed address line is therefore the lead followed by the translated hex.
  void entries() {
    QFETCH(qint64, address);
    QFETCH(qint64, rom);
    QFETCH(bool, use_filters);
    QFETCH(QString, snaptext);
    QFETCH(QString, line);
    QFETCH(uint, foreground);
    QFETCH(uint, background);

    // Only use_filters changes from the overlapping ranges. This shows the ranges have no effect
    // while filters are off.
    FilterSettings filters = overlapping_ranges();
    filters.use_filters = use_filters;
    const QString lead = address < 0 ? QStringLiteral("{ START }") : QStringLiteral("12: ");
    const EntryOutcome outcome = snapshot_entry(lead, address, rom, filters);
    // An absent snaptext compares as empty, which is how the table marks "the display does not
    // change".
    QCOMPARE(outcome.snaptext.value_or(QString()), snaptext);
    if (line == QLatin1String("-")) {
      QVERIFY(!outcome.line);
      return;
    }
    QVERIFY(outcome.line);
    QCOMPARE(outcome.line->text, line);
    QCOMPARE(outcome.line->foreground, foreground);
    QCOMPARE(outcome.line->background, background);
  }

  void filters_with_no_range_enabled_list_no_address() {
    FilterSettings filters = overlapping_ranges();
    filters.ranges[0].enabled = false;
    filters.ranges[1].enabled = false;
    // Filters are on and no range is enabled. Each address from 0 to kMax gives no line. The
    // display still shows the unsigned upper-case hex padded to two digits, so 0 becomes "00".
    for (const std::int64_t address : {std::int64_t(0), std::int64_t(0x1900), kMax}) {
      const EntryOutcome outcome = snapshot_entry(QString(), address, 0, filters);
      QVERIFY(!outcome.line);
      QCOMPARE(outcome.snaptext.value_or(QString()),
               QString::number(quint64(address), 16).toUpper().rightJustified(2, u'0'));
    }
    // A marker keeps its line even when no range could match.
    QVERIFY(snapshot_entry(QStringLiteral("{ Mode: ALWAYS }"), -1, 0, filters).line);
  }

  // A range whose end lies below its start matches nothing. So range 2, which covers every
  // non-negative address, is found for 0x1000, 0x1800 and 0x2000. With range 2 disabled,
  // matching_range returns nullopt.
  void range_with_end_below_start_matches_nothing() {
    FilterSettings filters;
    filters.use_filters = true;
    filters.ranges[0] = {0x2000, 0x1000, true, kRed, kYellow};
    filters.ranges[1] = {0x0000, kMax, true, kYellow, kRed};
    for (const std::int64_t address : {0x1000, 0x1800, 0x2000})
      QCOMPARE(matching_range(filters, address), std::optional<int>(1));
    filters.ranges[1].enabled = false;
    QCOMPARE(matching_range(filters, 0x1800), std::nullopt);
  }

  // The session stores ranges in flat arrays. Range k (counting from 1) has its start and end at
  // 2(k-1) and 2(k-1)+1, its enable flag at k-1, and its background then foreground colour at
  // 2(k-1) and 2(k-1)+1. So ranges[2] reads 5 and 6, and ranges[1] reads background 0x80FFFF and
  // foreground 0x10.
  void session_fields_become_filters() {
    vantix::model::records::TVXPdata session;
    session.use_filters = 1;
    session.filter_ranges = {1, 2, 3, 4, 5, 6, 7, 8};
    session.filter_enables = {0, 1, 0, 1};
    session.filter_colours = {0x8080FF, 0, 0x80FFFF, 0x10, 0x80FF80, 0x20, 0xFFFF80, 0x30};
    const FilterSettings filters = filter_settings(session);
    QVERIFY(filters.use_filters);
    QCOMPARE(filters.ranges[2].start, 5);
    QCOMPARE(filters.ranges[2].end, 6);
    QVERIFY(!filters.ranges[2].enabled && filters.ranges[3].enabled);
    QCOMPARE(filters.ranges[1].background, 0x80FFFFu);
    QCOMPARE(filters.ranges[1].foreground, 0x10u);
  }

  // plain_colour and colour_value convert between stored values and QColor with red in the low
  // byte. kWindowColour and kWindowTextColour resolve to the palette's Base and Text roles, so
  // they follow the palette. Other values convert directly.
  void colour_values() {
    QCOMPARE(plain_colour(0x8080FF), QColor(0xFF, 0x80, 0x80));
    QCOMPARE(colour_value(QColor(1, 2, 3)), 0x030201u);
    QCOMPARE(colour_value(plain_colour(0xFFFF80)), 0xFFFF80u);
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::darkCyan);
    palette.setColor(QPalette::Text, Qt::darkMagenta);
    QCOMPARE(resolve_colour(kWindowColour, palette), QColor(Qt::darkCyan));
    QCOMPARE(resolve_colour(kWindowTextColour, palette), QColor(Qt::darkMagenta));
    QCOMPARE(resolve_colour(0x0000FF, palette), QColor(Qt::red));
    // Bold: a foreground other than the window text colour on a background other than black.
    QVERIFY(!drawn_bold(kWindowTextColour, kWindowColour));
    // Black text on a coloured range background is drawn bold. White on black is not, because the
    // background is black. The window text colour is not bold even on a coloured background.
    QVERIFY(drawn_bold(0, 0x8080FF));
    QVERIFY(!drawn_bold(0xFFFFFF, 0));
    QVERIFY(!drawn_bold(kWindowTextColour, 0x8080FF));
  }

  // The model does not follow the history on its own: rowCount stays at its last report until
  // sync(). sync() sends one rowsInserted for everything appended since. Once the ring has
  // wrapped, it also sends a dataChanged over every row, because each row's entry has moved.
  void model_reports_appends_only_when_synced() {
    SnapshotHistory history;
    SnapshotListModel model(history);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QCOMPARE(model.rowCount(), 1);

    for (int n = 1; n <= 100; ++n) history.AppendHistory(entry_text(n), kRed, kYellow);
    QCOMPARE(model.rowCount(), 1);  // not told yet: it shows the newest entry
    QCOMPARE(model.index(0).data().toString(), entry_text(100));
    model.sync();
    QCOMPARE(inserted.count(), 1);
    // The 100 appends arrive as one insertion covering rows 1 to 100, after the blank row 0.
    QCOMPARE(inserted.at(0).at(1).toInt(), 1);
    QCOMPARE(inserted.at(0).at(2).toInt(), 100);
    QCOMPARE(changed.count(), 0);  // below a full ring the old rows keep their entries
    QCOMPARE(model.rowCount(), 101);
    QCOMPARE(model.index(0).data().toString(), QString());
    QCOMPARE(model.index(100).data().toString(), entry_text(100));
    QCOMPARE(model.index(100).data(SnapshotListModel::kForegroundValueRole).toUInt(), kRed);
    QCOMPARE(model.index(100).data(SnapshotListModel::kBackgroundValueRole).toUInt(), kYellow);
    // A sync with nothing new sends no signal.
    model.sync();
    QCOMPARE(inserted.count(), 1);

    // Past a full ring: the last rows are added and every row moves.
    for (int n = 101; n <= 5000; ++n) history.AppendHistory(entry_text(n), 0, 0);
    // Appending up to 5000 wraps the ring. One insertion fills the model to kCapacity rows and one
    // dataChanged covers all of them. Row 0 then holds entry 5000 - 4096 + 1 = 905.
    model.sync();
    QCOMPARE(inserted.count(), 2);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 0);
    QCOMPARE(changed.at(0).at(1).value<QModelIndex>().row(), SnapshotHistory::kCapacity - 1);
    QCOMPARE(model.rowCount(), SnapshotHistory::kCapacity);
    QCOMPARE(model.index(0).data().toString(), entry_text(5000 - SnapshotHistory::kCapacity + 1));

    // Exactly once round the ring: the rows all changed although the next slot is the same.
    for (int n = 5001; n <= 5000 + SnapshotHistory::kCapacity; ++n)
      history.AppendHistory(entry_text(n), 0, 0);
    // After exactly kCapacity more appends the next slot is where it was before. sync must still
    // report every row changed, and row 0 now holds entry 5001.
    model.sync();
    QCOMPARE(changed.count(), 2);
    QCOMPARE(model.index(0).data().toString(), entry_text(5001));
  }
};

// Runs the slots with only a core application object, since none of them builds a widget.
QTEST_GUILESS_MAIN(SnapshotHistoryTest)
#include "snapshot_history_test.moc"
