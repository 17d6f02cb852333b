// The editor's rules without a window: reading a page of the image file, the cells of the
// grid, the cursor corrections, the jump address and the jump list, the image file helpers.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "gui/editor/editor_page.h"
#include "gui/editor/grid_layout.h"
#include "gui/editor/image_file.h"
#include "gui/editor/jump_list.h"

using namespace vantix::editor;

namespace {

// Adding i / 256 makes each 256-byte block differ from the one before it, although i * 7 alone
// repeats every 256 bytes. A row read from the wrong block would then compare unequal.
QByteArray pattern(qint64 length) {
  QByteArray bytes(length, '\0');
  for (qint64 i = 0; i < length; ++i) bytes[i] = char((i * 7 + i / 256) & 0xFF);
  return bytes;
}

// qFatal stops the whole run if the image cannot be written, since every later comparison on that
// file would be meaningless.
QString write_image(const QTemporaryDir& dir, const QByteArray& bytes) {
  const QString path = dir.filePath("image.bin");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    qFatal("cannot write the image");
  return path;
}

// A file that cannot be opened reads as an empty array, the same as an empty file. Tests that need
// to tell them apart check QFile::exists as well.
QByteArray read_image(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Registering CursorMove lets cursor_moves_data use it as a column type.
Q_DECLARE_METATYPE(CursorMove)

class EditorCoreTest : public QObject {
  Q_OBJECT

 private slots:
  // last_row is first_row plus the number of full 16-byte rows read, minus one. Tail of 1000 bytes
  // from row 60: the read starts at (60 - 1) * 16 = 944 and gets 1000 - 944 = 56 bytes. That is
  // three full rows, so last_row is 62, and the 8 bytes of row 63 are held but not counted. Past
  // the end (32 bytes, row 10) reads nothing, and last_row is 9. A first row of 0 is moved to 1.
  void page_reads_at_most_4097_bytes_around_its_first_row_data() {
    QTest::addColumn<qint64>("length");
    QTest::addColumn<int>("first_row");
    QTest::addColumn<int>("expected_first");
    QTest::addColumn<qint64>("expected_bytes");
    QTest::addColumn<int>("expected_last");
    QTest::newRow("1 MiB, page 1") << qint64(1 << 20) << 1 << 1 << qint64(4097) << 256;
    QTest::newRow("1 MiB, page from row 1000")
        << qint64(1 << 20) << 1000 << 1000 << qint64(4097) << 1255;
    QTest::newRow("20 bytes") << qint64(20) << 1 << 1 << qint64(20) << 1;
    QTest::newRow("tail of 1000 bytes") << qint64(1000) << 60 << 60 << qint64(56) << 62;
    QTest::newRow("row 0 reads as row 1") << qint64(100) << 0 << 1 << qint64(100) << 6;
    QTest::newRow("past the end") << qint64(32) << 10 << 10 << qint64(0) << 9;
  }

  void page_reads_at_most_4097_bytes_around_its_first_row() {
    QFETCH(qint64, length);
    QFETCH(int, first_row);
    QFETCH(int, expected_first);
    QFETCH(qint64, expected_bytes);
    QFETCH(int, expected_last);
    QTemporaryDir dir;
    const QByteArray image = pattern(length);
    const QString path = write_image(dir, image);
    EditorPage page;
    page.load(path, first_row);
    QCOMPARE(page.first_row(), expected_first);
    QCOMPARE(page.bytes_held(), expected_bytes);
    QCOMPARE(page.last_row(), expected_last);
    // rows_held also counts a partly read row, so it may exceed the full rows counted by last_row.
    QVERIFY(page.rows_held() <= std::size_t(kPageRows));
    // Every row the page serves holds the file's bytes at its address; only a row the
    // 4097-byte read cut is not served.
    for (std::size_t i = 0; i < page.rows_held(); ++i) {
      const int row = expected_first + int(i);
      // Only the row at index kPageRows - 1 goes unserved. That is the row the read reached with
      // too few bytes while the file went on. Every earlier row is served, a short final row of
      // the file included.
      QCOMPARE(page.holds(row), i + 1 < std::size_t(kPageRows));
      if (!page.holds(row)) continue;
      const EditorRow& record = page.row(row);
      // Rows are numbered from 1 with 16 bytes each, so row 1000 starts at 999 * 16 = 15984.
      QCOMPARE(qint64(record.address), qint64(row - 1) * 16);
      // Each byte the row reports must match the file at the same offset, which checks both the
      // offset and the count of the read.
      for (int b = 0; b < record.count; ++b)
        QCOMPARE(record.bytes[std::size_t(b)], std::uint8_t(image[qint64(record.address) + b]));
    }
  }

  // The image is 64 KiB, so the file goes on past the read. Rows 1 to 256 take 4096 bytes and the
  // 4097th byte starts row 257.
  void page_does_not_serve_the_row_its_read_cut() {
    // 4097 bytes from row 1 end with one byte of row 257: that row must be read again.
    QTemporaryDir dir;
    const QString path = write_image(dir, pattern(1 << 16));
    EditorPage page;
    page.load(path, 1);
    // The cut row is held (257 rows), yet holds(257) is false, so a caller has to reload from that
    // row.
    QCOMPARE(page.rows_held(), std::size_t(257));
    QVERIFY(page.holds(256));
    QVERIFY(!page.holds(257));
    // At the image's true end a short last row is served.
    const QString short_path = write_image(dir, pattern(20));
    // With 20 bytes the read ends where the file ends. Row 2 holds bytes 16 to 19, count 4, and is
    // served.
    page.load(short_path, 1);
    QVERIFY(page.holds(2));
    QCOMPARE(page.row(2).count, 4);
    QVERIFY(!page.holds(3));
  }

  // A missing file gives no rows, and last_row stays at 1 instead of first_row - 1.
  void unreadable_image_gives_an_empty_page() {
    EditorPage page;
    page.load(QStringLiteral("/nonexistent/folder/image.bin"), 1);
    QCOMPARE(page.rows_held(), std::size_t(0));
    QVERIFY(!page.holds(1));
    QCOMPARE(page.last_row(), 1);
  }

  // Column 0 is the address, 1 to 16 the hex bytes, 17 and 18 spacers, 19 to 34 the ASCII bytes
  // and 35 a spacer. Hex offset is (row - 1) * 16 + column - 1: row 2 column 11 gives 16 + 10 =
  // 26. ASCII offset is (row - 1) * 16 + column - 19: row 2 column 34 gives 31.
  void cells_and_offsets_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("offset");  // -1: none
    QTest::newRow("address") << 1 << 0 << int(CellKind::kAddress) << qint64(-1);
    QTest::newRow("first byte") << 1 << 1 << int(CellKind::kHex) << qint64(0);
    QTest::newRow("row 2 column 11") << 2 << 11 << int(CellKind::kHex) << qint64(26);
    QTest::newRow("last hex column") << 3 << 16 << int(CellKind::kHex) << qint64(47);
    QTest::newRow("spacer 17") << 1 << 17 << int(CellKind::kSpacer) << qint64(-1);
    QTest::newRow("spacer 18") << 1 << 18 << int(CellKind::kSpacer) << qint64(-1);
    QTest::newRow("first ASCII") << 2 << 19 << int(CellKind::kAscii) << qint64(16);
    QTest::newRow("last ASCII") << 2 << 34 << int(CellKind::kAscii) << qint64(31);
    QTest::newRow("end spacer") << 2 << 35 << int(CellKind::kSpacer) << qint64(-1);
  }

  void cells_and_offsets() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, kind);
    QFETCH(qint64, offset);
    QCOMPARE(int(cell_kind(column)), kind);
    // byte_offset gives no value for address and spacer cells, shown here as -1.
    const std::optional<qint64> got = byte_offset({row, column});
    QCOMPARE(got.value_or(-1), offset);
  }

  // In each case shown, row_limit is length / 16 + 2: 20 bytes give 1 + 2 = 3. It is 2 even for an
  // empty image. last_byte_row is the last row holding any byte: 2 for both 20 and 32 bytes.
  void rows_and_existing_cells_follow_the_image_length() {
    QCOMPARE(row_limit(0), 2);
    QCOMPARE(row_limit(1), 2);
    QCOMPARE(row_limit(20), 3);
    QCOMPARE(row_limit(32), 4);  // rows 1, 2 full, row 3 empty
    QCOMPARE(last_byte_row(32), 2);
    QCOMPARE(last_byte_row(20), 2);
    // With 20 bytes, row 2 holds offsets 16 to 19. So hex column 4 and ASCII column 22 (offset 19)
    // have a byte, and columns 5 and 23 do not.
    QVERIFY(cell_has_byte({2, 4}, 20));
    QVERIFY(!cell_has_byte({2, 5}, 20));
    QVERIFY(cell_has_byte({2, 22}, 20));
    QVERIFY(!cell_has_byte({2, 23}, 20));
    // Address and spacer cells never hold a byte, even inside the image.
    QVERIFY(!cell_has_byte({3, 1}, 32));
    QVERIFY(!cell_has_byte({1, 0}, 32));
    QVERIFY(!cell_has_byte({1, 17}, 32));
  }

  void cell_texts() {
    // Addresses are seven upper-case hex digits, zero-padded, and bytes two.
    QCOMPARE(address_text(0), QStringLiteral("0000000"));
    QCOMPARE(address_text(0xABCDE0), QStringLiteral("0ABCDE0"));
    QCOMPARE(byte_text(0x0A), QStringLiteral("0A"));
    QCOMPARE(byte_text(0xFF), QStringLiteral("FF"));
    QCOMPARE(character_text(0x41), QStringLiteral("A"));
  }

  // Hex text is read as a hex number, so one digit or lower case is accepted and empty text gives
  // 0. A non-hex digit gives no byte. ASCII takes the first character, or 0 when cleared, and a
  // spacer never gives a byte.
  void edited_bytes_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("byte");  // -1: no byte
    QTest::newRow("hex 41") << int(CellKind::kHex) << "41" << 0x41;
    QTest::newRow("hex lower case") << int(CellKind::kHex) << "ff" << 0xFF;
    QTest::newRow("hex one digit") << int(CellKind::kHex) << "7" << 7;
    QTest::newRow("hex empty") << int(CellKind::kHex) << "" << 0;
    QTest::newRow("hex not a number") << int(CellKind::kHex) << "G1" << -1;
    QTest::newRow("ASCII A") << int(CellKind::kAscii) << "A" << 0x41;
    QTest::newRow("ASCII first character") << int(CellKind::kAscii) << "xy" << int('x');
    QTest::newRow("ASCII cleared") << int(CellKind::kAscii) << "" << 0;
    QTest::newRow("spacer") << int(CellKind::kSpacer) << "1" << -1;
  }

  void edited_bytes() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(int, byte);
    const std::optional<std::uint8_t> got = edited_byte(CellKind(kind), text);
    QCOMPARE(got ? int(*got) : -1, byte);
  }

  // Right from the last hex column wraps to column 1 of the next row, and right from 34 wraps to
  // 19. Left from 19 wraps to 34 of the row above, except on row 1. Left from column 1 does not
  // wrap. Switch keeps the byte: hex 3 goes to ASCII 3 + 18 = 21, and 34 back to 16. With 1 MiB,
  // Bottom is row 2^20 / 16 = 65536.
  void cursor_moves_data() {
    QTest::addColumn<qint64>("length");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<CursorMove>("move");
    QTest::addColumn<int>("to_row");
    QTest::addColumn<int>("to_column");
    const qint64 big = 1 << 20;
    QTest::newRow("right from 16 wraps") << big << 1 << 16 << CursorMove::kRight << 2 << 1;
    QTest::newRow("left from 19 wraps") << big << 2 << 19 << CursorMove::kLeft << 1 << 34;
    QTest::newRow("left from 19 on row 1 stays") << big << 1 << 19 << CursorMove::kLeft << 1 << 19;
    QTest::newRow("right from 34 wraps") << big << 5 << 34 << CursorMove::kRight << 6 << 19;
    QTest::newRow("left from 1 stays") << big << 3 << 1 << CursorMove::kLeft << 3 << 1;
    QTest::newRow("plain right") << big << 3 << 5 << CursorMove::kRight << 3 << 6;
    QTest::newRow("up from row 1 stays") << big << 1 << 5 << CursorMove::kUp << 1 << 5;
    QTest::newRow("page down") << big << 1 << 5 << CursorMove::kPageDown << 17 << 5;
    QTest::newRow("page up stops at row 1") << big << 10 << 5 << CursorMove::kPageUp << 1 << 5;
    QTest::newRow("home in hex") << big << 4 << 9 << CursorMove::kHome << 4 << 1;
    QTest::newRow("end in hex") << big << 4 << 9 << CursorMove::kEnd << 4 << 16;
    QTest::newRow("home in ASCII") << big << 4 << 30 << CursorMove::kHome << 4 << 19;
    QTest::newRow("end in ASCII") << big << 4 << 20 << CursorMove::kEnd << 4 << 34;
    QTest::newRow("switch to ASCII") << big << 4 << 3 << CursorMove::kSwitchArea << 4 << 21;
    QTest::newRow("switch to hex") << big << 4 << 34 << CursorMove::kSwitchArea << 4 << 16;
    QTest::newRow("top keeps column") << big << 400 << 7 << CursorMove::kTop << 1 << 7;
    QTest::newRow("bottom keeps column") << big << 4 << 7 << CursorMove::kBottom << 65536 << 7;
    // 32 bytes: rows 1 and 2 full, row 3 empty and never entered.
    QTest::newRow("32: down onto the empty row")
        << qint64(32) << 2 << 5 << CursorMove::kDown << 2 << 5;
    QTest::newRow("32: right off row 2") << qint64(32) << 2 << 16 << CursorMove::kRight << 2 << 16;
    QTest::newRow("32: ASCII right off row 2")
        << qint64(32) << 2 << 34 << CursorMove::kRight << 2 << 34;
    QTest::newRow("32: bottom") << qint64(32) << 1 << 9 << CursorMove::kBottom << 2 << 9;
    // 20 bytes: row 2 holds four bytes and the cursor stops at the fourth.
    QTest::newRow("20: right stops at 4") << qint64(20) << 2 << 4 << CursorMove::kRight << 2 << 4;
    // Moving onto a short last row pulls the column back to its last byte: 20 bytes leave four on
    // row 2, so hex column 4 or ASCII 19 + 3 = 22.
    QTest::newRow("20: down pulls back") << qint64(20) << 1 << 12 << CursorMove::kDown << 2 << 4;
    QTest::newRow("20: end in hex") << qint64(20) << 2 << 1 << CursorMove::kEnd << 2 << 4;
    QTest::newRow("20: end in ASCII") << qint64(20) << 2 << 19 << CursorMove::kEnd << 2 << 22;
    QTest::newRow("20: wrap onto row 2") << qint64(20) << 1 << 16 << CursorMove::kRight << 2 << 1;
    QTest::newRow("20: switch on the last row")
        << qint64(20) << 2 << 22 << CursorMove::kSwitchArea << 2 << 4;
    QTest::newRow("1 byte: right stays") << qint64(1) << 1 << 1 << CursorMove::kRight << 1 << 1;
  }

  void cursor_moves() {
    QFETCH(qint64, length);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(CursorMove, move);
    QFETCH(int, to_row);
    QFETCH(int, to_column);
    // The last argument is 16 here, and Page Down from row 1 lands on row 17.
    const Cell to = move_cursor({row, column}, move, length, 16);
    QCOMPARE(to.row, to_row);
    QCOMPARE(to.column, to_column);
  }

  void jump_address_selects_row_and_column() {
    // Row is address / 16 + 1 and column address % 16 + 1. For 0x123 = 291 that gives 18 + 1 = 19
    // and 3 + 1 = 4, and 0xFFFFFFF gives row 0x1000000, column 16.
    QCOMPARE(jump_cell(0x123), (Cell{19, 4}));
    QCOMPARE(jump_cell(0), (Cell{1, 1}));
    QCOMPARE(jump_cell(0xFFFFFFF), (Cell{0x1000000, 16}));
  }

  // Items are sorted as text, not as numbers: "100" comes before "1A" though 0x100 is larger. A
  // repeated "100" is kept once.
  void jump_list_is_sorted_without_duplicates() {
    QStringList items;
    for (const char* text : {"100", "0", "FF", "100", "1A"})
      items = with_jump_item(items, QString::fromLatin1(text));
    QCOMPARE(items, (QStringList{"0", "100", "1A", "FF"}));
    // Exact comparison: another spelling of the same address is another item.
    items = with_jump_item(items, QStringLiteral("0FF"));
    QCOMPARE(items.size(), 5);
  }

  // The items "000", "001", and so on are already in sorted order and fill the list to
  // kJumpItemLimit.
  void full_jump_list_drops_its_item_at_254() {
    QStringList items;
    for (int i = 0; i < kJumpItemLimit; ++i)
      items = with_jump_item(items, QStringLiteral("%1").arg(i, 3, 16, QLatin1Char('0')));
    QCOMPARE(items.size(), kJumpItemLimit);
    const QString dropped = items.at(kJumpItemLimit - 1);
    // "000A" sorts between "000" and "001". The list stays at the limit, and the item at its last
    // index is dropped to make room.
    items = with_jump_item(items, QStringLiteral("000A"));
    QCOMPARE(items.size(), kJumpItemLimit);
    QVERIFY(items.contains(QStringLiteral("000A")));
    QVERIFY(!items.contains(dropped));
    // The order is checked case-insensitively, the order the list keeps.
    QVERIFY(std::is_sorted(items.begin(), items.end(), [](const QString& a, const QString& b) {
      return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    }));
  }

  // An empty image is grown to one zero byte and its length reported as 1. A missing file gives -1
  // and is not created.
  void empty_image_gets_one_zero_byte() {
    QTemporaryDir dir;
    const QString path = write_image(dir, QByteArray());
    QCOMPARE(prepare_image_length(path), qint64(1));
    QCOMPARE(read_image(path), QByteArray(1, '\0'));
    // A longer image is left alone.
    const QString other = write_image(dir, pattern(40));
    QCOMPARE(prepare_image_length(other), qint64(40));
    QCOMPARE(read_image(other), pattern(40));
    QCOMPARE(prepare_image_length(dir.filePath("missing.bin")), qint64(-1));
    QVERIFY(!QFile::exists(dir.filePath("missing.bin")));
  }

  // Only the byte at offset 10 changes; the rest of the file keeps its bytes. Writing to a missing
  // file reports kOpenFailed without creating it. create_empty_image cuts an existing file to 0
  // bytes and fails when the folder does not exist.
  void one_byte_written_in_place() {
    QTemporaryDir dir;
    QByteArray image = pattern(64);
    const QString path = write_image(dir, image);
    QCOMPARE(write_image_byte(path, 10, 0x41), ByteWrite::kWritten);
    image[10] = 0x41;
    QCOMPARE(read_image(path), image);
    QCOMPARE(write_image_byte(dir.filePath("missing.bin"), 0, 1), ByteWrite::kOpenFailed);
    QVERIFY(!QFile::exists(dir.filePath("missing.bin")));
    QVERIFY(create_empty_image(path));
    QCOMPARE(read_image(path), QByteArray());
    QVERIFY(!create_empty_image(dir.filePath("no/such/folder.bin")));
  }
};

QTEST_GUILESS_MAIN(EditorCoreTest)
#include "editor_core_test.moc"
