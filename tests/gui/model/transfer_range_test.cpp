// The arithmetic of a transfer without windows or files: the endpoints of each operation
// code, the range made from a file's options (empty and refused ranges, block boundaries,
// the fill limit and its warning, the gap before data placed beyond the editor image, sums
// beyond 32 bits), the full-file range and its labels, the progress bar's scale and the
// length of each block.
#include <QTest>

#include "gui/model/records/file_options.h"
#include "gui/model/transfer_range.h"
#include "gui/platform/checked_arithmetic.h"

using namespace vantix;
using model::Endpoint;
using model::RangeContext;
using model::VXTransData;
using platform::ArithmeticError;

namespace {

// A binary file's options with a source range and an offset.
model::records::TVXfileopt options(std::int32_t start, std::int32_t end, std::int32_t offset = 0) {
  // Starts from the stored defaults, so every option not set here keeps its stored value; clearing
  // full_range makes compute_range read the given start, end and offset instead of taking the
  // whole file.
  model::records::TVXfileopt file = model::records::stored_defaults();
  file.full_range = false;
  file.source_start = start;
  file.source_end = end;
  file.destination_offset = offset;
  return file;
}

// Sets just the operation code; every other flag keeps the value a default-built RangeContext has,
// so no file or editor destination is named.
RangeContext download() {
  RangeContext context;
  context.operation_code = model::OpDownload;
  return context;
}

// Names the editor file as the destination, which is the case in which
// gap_before_data_beyond_the_editor_image sees the editor size grow and the gap get filled.
RangeContext into_editor() {
  RangeContext context;
  context.operation_code = model::OpFileToEditor;
  context.destination_is_file = true;
  context.destination_is_editor_file = true;
  return context;
}

}  // namespace

class TransferRangeTest : public QObject {
  Q_OBJECT

 private slots:
  // Codes 2 and 20 share their endpoints and differ in the verify flag, as do 8 and 24; 16 and 25
  // share their text but not their destination.
  void operation_codes() {
    struct Row {
      std::int32_t code;
      Endpoint source;
      Endpoint destination;
      bool verify;
      const char* text;
    };
    const Row rows[] = {
        {1, Endpoint::kCurrentFile, Endpoint::kEditorFile, false,
         " Transfering Data To Editor File"},
        {2, Endpoint::kEditorFile, Endpoint::kEmulators, true,
         " Verifying Editor File With Emulator Contents"},
        {4, Endpoint::kEmulators, Endpoint::kEditorFile, false,
         " Transfering Data From Emulator To Editor"},
        {8, Endpoint::kCurrentFile, Endpoint::kEmulators, false, " Transfering Data To Emulator"},
        {16, Endpoint::kEmulators, Endpoint::kSaveFile, false, " Saving Emulator Data To File"},
        {18, Endpoint::kEditorFile, Endpoint::kSaveFile, false, " Saving Editor File"},
        {20, Endpoint::kEditorFile, Endpoint::kEmulators, false,
         " Transfering Data From Editor To Emulator"},
        {24, Endpoint::kCurrentFile, Endpoint::kEmulators, true,
         " Verifying File Data With Emulator Contents"},
        {25, Endpoint::kEmulators, Endpoint::kHexWorkFile, false, " Saving Emulator Data To File"},
    };
    for (const Row& row : rows) {
      const auto ends = model::operation_endpoints(row.code);
      // The result tests as true when the code is known; QVERIFY2 prints the code, so a failing
      // row names itself.
      QVERIFY2(ends, qPrintable(QString::number(row.code)));
      QCOMPARE(ends->source, row.source);
      QCOMPARE(ends->destination, row.destination);
      QCOMPARE(ends->verify, row.verify);
      QCOMPARE(QString(ends->text), QString(row.text));
    }
    // Neighbours of known codes and a negative code give an empty result.
    for (std::int32_t other : {0, 3, 9, 17, 26, -8}) QVERIFY(!model::operation_endpoints(other));
  }

  // The end is inclusive, so the total is end - start + 1 and the destination ends at offset +
  // total: 0..4095 at 0x2000 gives 4096 bytes ending at 0x3000, and an end one below the start
  // gives 0 bytes with the destination ending at the offset 0x40.
  void range_from_options_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");  // inclusive
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("dest_end");
    QTest::newRow("end + 1 = start: empty") << 0x100 << 0xFF << 0x40 << 0 << 0x40;
    QTest::newRow("one byte") << 0x100 << 0x100 << 0 << 1 << 1;
    QTest::newRow("4096") << 0 << 4095 << 0x2000 << 4096 << 0x3000;
    QTest::newRow("4097") << 0 << 4096 << 0 << 4097 << 4097;
    QTest::newRow("from inside the file") << 0x10 << 0x10F << 0x8000 << 0x100 << 0x8100;
  }
  void range_from_options() {
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, offset);
    QFETCH(int, total);
    QFETCH(int, dest_end);
    VXTransData t;
    // compute_range writes its results into t and reports acceptance, the fill warning and the
    // labels in the returned outcome.
    const auto outcome = model::compute_range(t, options(start, end, offset), download());
    QVERIFY(outcome.ok);
    QVERIFY(outcome.fill_warning.isEmpty());
    QCOMPARE(t.SourceStart, start);
    // SourceEnd is stored one past the inclusive end given in the options.
    QCOMPARE(t.SourceEnd, end + 1);
    QCOMPARE(t.Total, total);
    QCOMPARE(t.DestOffset, offset);
    QCOMPARE(t.DestEnd, dest_end);
    // With no fill requested the fill covers 0 up to the destination end.
    QCOMPARE(t.FillEnd, dest_end);
    QCOMPARE(t.FillStart, 0);
    QCOMPARE(outcome.labels->total, total);
    // next_free is the first destination address after the data: 0x100 bytes at 0x8000 give
    // 0x8100.
    QCOMPARE(outcome.labels->next_free, total + offset);
    QVERIFY(!outcome.through_scratch);
  }

  void refused_range() {
    VXTransData t;
    // An end of 0xFE is one below the empty case and is refused; the message gives both addresses
    // in decimal, and no labels are produced.
    const auto outcome = model::compute_range(t, options(0x100, 0xFE), download());
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.refusal, QString("Source Size Error - ,\rEnd Address [255]is Smaller than "
                                      "Start Address [256]."));
    QVERIFY(!outcome.labels);
  }

  void transfer_total_replaces_the_end() {
    // With use_transfer_total the end address 0x10 is ignored: the source ends at 0x400 + 8192 =
    // 0x2400.
    model::records::TVXfileopt file = options(0x400, 0x10);  // the end address is not used
    file.use_transfer_total = true;
    file.transfer_total = 8192;
    VXTransData t;
    QVERIFY(model::compute_range(t, file, download()).ok);
    QCOMPARE(t.SourceEnd, 0x400 + 8192);
    QCOMPARE(t.Total, 8192);
    QCOMPARE(t.UseTotalSize, std::uint8_t{1});
  }

  // 8 KBytes at 0xF000 with "FILL Destination up to" 64 KBytes: warned, and the
  // destination ends at 0x10000.
  void fill_limit_data() {
    // Each row gives the limit, the warning it should produce and the editor size after the call.
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<int>("editor_size");
    QTest::newRow("64 KBytes") << 65536
                               << "Bytes to Transfer + Destination Offset [69632],\ris Larger "
                                  "Than Specified FILL Size [65536]."
                               << 65536;
    // 0x2000 bytes + 0xF000 offset = 69632 fits in 131072, so no warning, and the editor size
    // becomes the limit.
    QTest::newRow("128 KBytes: no warning") << 131072 << "" << 131072;
    // A limit of 0 still warns, but the editor size stays at the 4096 the test sets before the
    // call.
    QTest::newRow("0") << 0
                       << "Bytes to Transfer + Destination Offset [69632],\ris Larger Than "
                          "Specified FILL Size [0]."
                       << 4096;
  }
  void fill_limit() {
    QFETCH(int, limit);
    QFETCH(QString, warning);
    QFETCH(int, editor_size);
    // 8192 bytes (0..0x1FFF) placed at 0xF000.
    model::records::TVXfileopt file = options(0, 0x1FFF, 0xF000);
    file.use_forced_size = true;
    file.use_fill = true;
    file.forced_size = limit;
    VXTransData t;
    // The limit is given both as the options' forced size and in t.FillLimit.
    t.FillLimit = limit;
    t.EditorSize = 4096;
    const auto outcome = model::compute_range(t, file, download());
    QVERIFY(outcome.ok);
    QCOMPARE(outcome.fill_warning, warning);
    QCOMPARE(t.Total, 8192);
    // The destination end is cut to the limit, 0 included, not left at 0x11000.
    QCOMPARE(t.DestEnd, limit);
    QCOMPARE(t.FillStart, 0);
    QCOMPARE(t.FillEnd, limit);
    QCOMPARE(t.FillBefore, std::uint8_t{1});
    QCOMPARE(t.EditorSize, editor_size);
    QVERIFY(!outcome.through_scratch);  // the emulators take it directly

    // The same t and options, saved from the emulators to a file, are reported as going through
    // scratch, unlike the download above.
    RangeContext save;
    save.operation_code = model::OpSaveEmulator;
    save.destination_is_file = true;
    QVERIFY(model::compute_range(t, file, save).through_scratch);
  }

  // Data placed beyond the end of the editor image: only the gap gets the fill byte.
  void gap_before_data_beyond_the_editor_image() {
    // 256 bytes at 0x1000 with a 0x100-byte editor image: the gap 0x100..0x1000 is filled and the
    // image grows to 0x1000 + 0x100 = 0x1100.
    VXTransData t;
    t.EditorSize = 0x100;
    QVERIFY(model::compute_range(t, options(0, 0xFF, 0x1000), into_editor()).ok);
    QCOMPARE(t.FillBefore, std::uint8_t{1});
    QCOMPARE(t.FillStart, 0x100);
    QCOMPARE(t.FillEnd, 0x1000);
    QCOMPARE(t.EditorSize, 0x1100);

    // Within the image, or with a fill the user asked for: no gap of its own.
    t = {};
    // An image of 0x2000 already covers 0x1000..0x1100, so there is no gap to fill.
    t.EditorSize = 0x2000;
    QVERIFY(model::compute_range(t, options(0, 0xFF, 0x1000), into_editor()).ok);
    QCOMPARE(t.FillBefore, std::uint8_t{0});
    QCOMPARE(t.EditorSize, 0x2000);
    // Resetting t between cases keeps fill and size values from leaking into the next call.
    t = {};
    t.EditorSize = 0x100;
    model::records::TVXfileopt filled = options(0, 0xFF, 0x1000);
    filled.use_fill = true;
    // With use_fill the fill runs from 0 to the destination end 0x1100 instead of covering just
    // the gap.
    QVERIFY(model::compute_range(t, filled, into_editor()).ok);
    QCOMPARE(t.FillStart, 0);
    QCOMPARE(t.FillEnd, 0x1100);

    // A verify of the editor image fills nothing and leaves its size alone.
    t = {};
    t.EditorSize = 0x100;
    RangeContext verify;
    verify.operation_code = model::OpVerifyEditor;
    QVERIFY(model::compute_range(t, options(0, 0xFF, 0x1000), verify).ok);
    QCOMPARE(t.FillBefore, std::uint8_t{0});
    QCOMPARE(t.EditorSize, 0x100);
  }

  // Each of these sums leaves the 32-bit range and must throw instead of wrapping: 0..0x7FFFFFFF
  // counts 0x80000000 bytes, 0x2000 + 0x7FFFF000 = 0x80001000, and 0x7FFFFF00 + 0x200 =
  // 0x80000100.
  void sums_beyond_32_bits() {
    VXTransData t;
    QVERIFY_THROWS_EXCEPTION(ArithmeticError,
                             model::compute_range(t, options(0, 0x7FFFFFFF), download()));
    QVERIFY_THROWS_EXCEPTION(ArithmeticError,
                             model::compute_range(t, options(0, 0x1FFF, 0x7FFFF000), download()));
    model::records::TVXfileopt file = options(0x7FFFFF00, 0);
    file.use_transfer_total = true;
    file.transfer_total = 0x200;
    QVERIFY_THROWS_EXCEPTION(ArithmeticError, model::compute_range(t, file, download()));
    // Eight-digit addresses read as negative: a start far below the end does not give a
    // count, an end below the start is refused.
    QVERIFY_THROWS_EXCEPTION(
        ArithmeticError,
        model::compute_range(t, options(std::int32_t(0x80000000u), 0x7FFFFFFE), download()));
    // An end read as -1 is below the start 0x100, so this is an ordinary refusal, not an
    // exception.
    QVERIFY(!model::compute_range(t, options(0x100, std::int32_t(0xFFFFFFFFu)), download()).ok);
  }

  // The labels' total depends on the source: the source size 1000 for binary, the converted size
  // 0x20000 for a HEX file, the editor size 0x3000 for a HEX file in the editor; t.Total is 1000
  // in every row.
  void full_range_data() {
    QTest::addColumn<bool>("hex");
    QTest::addColumn<bool>("from_editor");
    QTest::addColumn<int>("label_total");
    QTest::newRow("binary") << false << false << 1000;
    QTest::newRow("HEX file: its converted size") << true << false << 0x20000;
    QTest::newRow("HEX file in the editor: the editor image") << true << true << 0x3000;
  }
  void full_range() {
    QFETCH(bool, hex);
    QFETCH(bool, from_editor);
    QFETCH(int, label_total);
    // The start 0x55 and end 0x66 are ignored because t.FullRange asks for the whole file, while
    // the offset 0x10 still applies: the destination ends at 1000 + 16 = 1016.
    model::records::TVXfileopt file = options(0x55, 0x66, 0x10);
    file.use_fill = true;
    file.converted_size = 0x20000;
    VXTransData t;
    t.FullRange = 1;
    t.SourceSize = 1000;
    t.EditorSize = 0x3000;
    RangeContext context = download();
    context.hex_file = hex;
    context.source_is_editor_file = from_editor;
    const auto outcome = model::compute_range(t, file, context);
    QVERIFY(outcome.ok);
    QCOMPARE(t.SourceStart, 0);
    QCOMPARE(t.SourceEnd, 1000);
    QCOMPARE(t.Total, 1000);
    QCOMPARE(t.DestOffset, 0x10);
    QCOMPARE(t.DestEnd, 1016);
    QCOMPARE(t.FillBefore, std::uint8_t{0});
    QCOMPARE(t.FillEnd, 1016);
    QCOMPARE(t.EditorSize, 0x3000);
    QCOMPARE(outcome.labels->total, label_total);
    QCOMPARE(outcome.labels->next_free, label_total + 0x10);

    // 0x5000 + 0x10 = 0x5010 passes the editor size 0x3000, so the size rises to that end.
    t.SourceSize = 0x5000;  // a larger source raises the editor size to its end
    QVERIFY(model::compute_range(t, file, context).ok);
    QCOMPARE(t.EditorSize, 0x5010);
  }

  // For transfers the block is at most 4096; below 65536 bytes the maximum is the byte count with
  // one block per step, and from 65536 up the maximum is the number of 4096-byte blocks (65536
  // gives 16, 1 MiB gives 256) with step 1.
  void progress_scale_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("divisor");
    QTest::newRow("65535 bytes: 65535 steps of 4096") << 0 << 65535 << 4096 << 65535 << 4096 << 1;
    QTest::newRow("65536 bytes: 16 steps of 1") << 0 << 65536 << 4096 << 16 << 1 << 1;
    QTest::newRow("4096 bytes") << 0 << 4096 << 4096 << 4096 << 4096 << 1;
    QTest::newRow("4097 bytes") << 0 << 4097 << 4096 << 4097 << 4096 << 1;
    QTest::newRow("100 bytes: one block of 100") << 0 << 100 << 100 << 100 << 100 << 1;
    QTest::newRow("nothing") << 0 << 0 << 0 << 0 << 0 << 1;
    QTest::newRow("1 MiB") << 0 << 1048576 << 4096 << 256 << 1 << 1;
    // HEX conversion uses no block; the maximum stays at 65535 while the divisor grows, 2 at 128
    // KBytes and 16 at 1 MiB.
    QTest::newRow("HEX image of 65535") << 1 << 65535 << 0 << 65535 << 1 << 1;
    QTest::newRow("HEX image of 128 KBytes") << 1 << 131072 << 0 << 65535 << 1 << 2;
    QTest::newRow("HEX image of 1 MiB") << 1 << 1048576 << 0 << 65535 << 1 << 16;
  }
  void progress_scale() {
    QFETCH(int, mode);
    QFETCH(int, size);
    QFETCH(int, block);
    QFETCH(int, maximum);
    QFETCH(int, step);
    QFETCH(int, divisor);
    const model::ProgressScale scale = model::progress_scale(
        mode == 1 ? model::ProgressKind::kHexConversion : model::ProgressKind::kTransfer, size);
    QCOMPARE(scale.block_size, block);
    QCOMPARE(scale.maximum, maximum);
    QCOMPARE(scale.step, step);
    QCOMPARE(scale.divisor, divisor);
  }

  // Every row matches the smallest of the block size 4096, the source left and the destination
  // left, never below 0: 0xF800 to 0x10000 leaves 0x800, and an end below its position gives 0.
  void block_lengths_data() {
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("source_end");
    QTest::addColumn<int>("destination");
    QTest::addColumn<int>("destination_end");
    QTest::addColumn<int>("length");
    QTest::newRow("full block") << 0 << 4097 << 0 << 4097 << 4096;
    QTest::newRow("last byte of 4097") << 4096 << 4097 << 4096 << 4097 << 1;
    QTest::newRow("source used up") << 4097 << 4097 << 4097 << 4097 << 0;
    QTest::newRow("source beyond its end") << 5000 << 4097 << 0 << 0x10000 << 0;
    QTest::newRow("fill limit cuts the block") << 0x1000 << 0x2000 << 0xF800 << 0x10000 << 0x800;
    QTest::newRow("fill limit reached") << 0x1000 << 0x2000 << 0x10000 << 0x10000 << 0;
    QTest::newRow("destination beyond the limit") << 0 << 0x2000 << 0xF000 << 0 << 0;
    // The ends lie further apart than an int can hold, and the length must still be a full block.
    QTest::newRow("ends far apart")
        << std::numeric_limits<int>::min() << 0x7FFFFFFF << 0 << 0x7FFFFFFF << 4096;
  }
  void block_lengths() {
    QFETCH(int, source);
    QFETCH(int, source_end);
    QFETCH(int, destination);
    QFETCH(int, destination_end);
    QFETCH(int, length);
    QCOMPARE(model::next_block_length(4096, source, source_end, destination, destination_end),
             length);
  }
};

QTEST_GUILESS_MAIN(TransferRangeTest)
#include "transfer_range_test.moc"
