// Block transfers through the service: checksum retries, groups written plainly, verify
// reports, arbitration time-outs, pre-fills in pieces, groups beyond the chain, and HEX
// conversion.
#include <QTest>
#include <cstdint>
#include <cstring>
#include <numeric>

#include "gui/platform/checked_arithmetic.h"
#include "pbus32.h"
#include "service_fixture.h"

using namespace vantix;
using namespace vantix::test;
using platform::ArithmeticError;
using service::ReportOwner;
using service::ServiceReport;
using Reports = QList<ServiceReport>;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes counting(std::size_t size, std::uint8_t from) {
  Bytes bytes(size);
  std::iota(bytes.begin(), bytes.end(), from);
  return bytes;
}

// Sets every byte of emulator `emul`'s memory to `value` (the port must be closed).
void preset_memory(const TempRack& rack, int emul, std::uint8_t value) {
  sim::Rack open = rack.open();
  auto memory = open.memory(emul);
  std::fill(memory.begin(), memory.end(), value);
  open.save();
}

}  // namespace

// The library's reasons, on the line under the defined text.
const QString kWhy =
    "emulator 1: its checksum answer did not match the data sent (noise on the cable, or a port "
    "too fast for the emulator)";
const QString kArbitrationTimeout =
    "Arbitration TIMEOUT\remulator 1 did not grant the bus within the arbitration time (is the "
    "target running and its bus request or ready line wired?)";
// The question after a write whose checksums did not match: a box of its own, in front.
const ServiceReport kRetryQuestion = {.caption = "Communication Error",
                                      .text = "Checksum ERRORs, Retry?.\r" + kWhy,
                                      .owner = ReportOwner::kNone};

class ServiceTransferTest : public QObject {
  Q_OBJECT

 private slots:
  // The service writes once and asks its caller after each mismatch; the caller's answer
  // decides whether the block goes again.
  void checksum_retry_data() {
    QTest::addColumn<QString>("corrupt");  // write streams that arrive damaged
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("writes");
    QTest::addColumn<QString>("status");
    QTest::newRow("Yes, then No") << "2" << QList{true, false} << -2 << 2
                                  << "Checksum ERRORs, Aborted Transfer.";
    QTest::newRow("No") << "1" << QList{false} << -2 << 1 << "Checksum ERRORs, Aborted Transfer.";
    QTest::newRow("Yes, then clean") << "1" << QList{true} << 0 << 2 << "Checksum ERRORs, Retry?.";
  }
  void checksum_retry() {
    QFETCH(QString, corrupt);
    QFETCH(QList<bool>, answers);
    QFETCH(int, result);
    QFETCH(int, writes);
    QFETCH(QString, status);
    ServiceFixture fixture("0/capacity=0x10000", true);
    fixture.rack.set(1, "corrupt", corrupt.toStdString());
    QCOMPARE(fixture.open(), 1);
    fixture.pd.checksums = 1;
    fixture.retry_answers = answers;

    Bytes block = counting(256, 0);
    QCOMPARE(fixture.vx.WriteBlock(fixture.pd, fixture.file(), block, 0, fixture.retry()), result);
    QCOMPARE(fixture.pd.status_text, status + "\r" + kWhy);
    QCOMPARE(fixture.retry_questions, Reports(answers.size(), kRetryQuestion));
    QVERIFY(fixture.retry_answers.isEmpty());
    QVERIFY(fixture.reports.isEmpty());  // the question is asked, not reported
    fixture.close();
    QCOMPARE(int(burst_sizes(fixture.rack).size()), writes);  // one stream per dp_write_block
    if (result == 0) {
      const Bytes memory = fixture.rack.memory(1);
      QCOMPARE(Bytes(memory.begin(), memory.begin() + 256), block);
    }
  }

  // The project's options (arbitration, byte swap, eight-bit mode, checksums) reach the
  // library only when every emulator of the group has the advanced functions.
  void group_with_a_br3_is_written_plainly_data() {
    QTest::addColumn<QString>("chain");
    QTest::addColumn<bool>("plain");
    QTest::newRow("Tessel III and BR3") << "3/mod=1/maxsize=5,2/maxsize=5" << true;
    QTest::newRow("Tessel III and Tessel II") << "3/mod=1/maxsize=5,0/capacity=0x20000" << false;
  }
  void group_with_a_br3_is_written_plainly() {
    QFETCH(QString, chain);
    QFETCH(bool, plain);
    ServiceFixture fixture(chain.toStdString());
    fixture.rack.set(1, "noready", "1");  // an arbitrated write would time out
    QCOMPARE(fixture.open(), 2);
    fixture.pd.swap_bytes = 1;
    fixture.pd.eight_bit = 1;
    fixture.pd.use_arbitration = plain ? 1 : 0;

    Bytes block = counting(6, 0x10);
    QCOMPARE(fixture.vx.WriteBlock(fixture.pd, fixture.file(1, 2), block, 0, fixture.retry()), 0);
    QVERIFY(fixture.reports.isEmpty());
    fixture.close();
    const Bytes wide = fixture.rack.memory(1);
    const Bytes narrow = fixture.rack.memory(2);
    if (plain) {
      // Rows of three bytes: two for the 16-bit unit in order, one for the BR3.
      QCOMPARE(Bytes(wide.begin(), wide.begin() + 4), (Bytes{0x10, 0x11, 0x13, 0x14}));
      QCOMPARE(Bytes(narrow.begin(), narrow.begin() + 2), (Bytes{0x12, 0x15}));
    } else {
      // Eight-bit mode: rows of two, the 16-bit unit's byte in both of its lanes.
      QCOMPARE(Bytes(wide.begin(), wide.begin() + 6), (Bytes{0x10, 0x10, 0x12, 0x12, 0x14, 0x14}));
      QCOMPARE(Bytes(narrow.begin(), narrow.begin() + 3), (Bytes{0x11, 0x13, 0x15}));
    }

    // Damaged streams: only a group with the options has its checksums checked.
    fixture.rack.set(1, "corrupt", "always");
    QCOMPARE(fixture.open(), 2);
    fixture.pd.use_arbitration = 0;
    fixture.pd.checksums = 1;
    if (!plain) fixture.retry_answers = {false};
    QCOMPARE(fixture.vx.WriteBlock(fixture.pd, fixture.file(1, 2), block, 0, fixture.retry()),
             plain ? 0 : -2);
    QCOMPARE(fixture.retry_questions, plain ? Reports() : Reports({kRetryQuestion}));
  }

  void verify_reports_the_first_mismatch() {
    ServiceFixture fixture("0/capacity=0x10000");
    QCOMPARE(fixture.open(), 1);
    Bytes block = counting(16, 0x40);
    auto& file = fixture.file();
    QCOMPARE(fixture.vx.WriteBlock(fixture.pd, file, block, 0x100, fixture.retry()), 0);
    QCOMPARE(fixture.vx.VerifyBlock(fixture.pd, file, block, 0x100), 16);
    QVERIFY(fixture.reports.isEmpty());

    block[5] ^= 0xFF;
    QCOMPARE(fixture.vx.VerifyBlock(fixture.pd, file, block, 0x100), 5);
    QCOMPARE(fixture.pd.status_text, QString("Verify ERROR at: 105 HEX."));

    Bytes low = counting(8, 0x20);  // the address is shown with at least two digits
    QCOMPARE(fixture.vx.WriteBlock(fixture.pd, file, low, 0, fixture.retry()), 0);
    low[3] ^= 0xFF;
    QCOMPARE(fixture.vx.VerifyBlock(fixture.pd, file, low, 0), 3);
    const auto mismatch = [](const QString& text) {
      return ServiceReport{
          .caption = "Data Error", .text = text, .owner = ReportOwner::kNone, .foreground = false};
    };
    QCOMPARE(fixture.reports, Reports({mismatch("Verify ERROR at: 105 HEX."),
                                       mismatch("Verify ERROR at: 03 HEX.")}));
  }

  void arbitration_timeout() {
    ServiceFixture fixture("0/capacity=0x10000");
    fixture.rack.set(1, "noready", "1");
    QCOMPARE(fixture.open(), 1);
    fixture.pd.use_arbitration = 1;
    fixture.pd.arbitration_index = 2;
    auto& file = fixture.file();
    Bytes block = counting(8, 0);

    QCOMPARE(fixture.vx.WriteBlock(fixture.pd, file, block, 0, fixture.retry()), -1);
    QCOMPARE(fixture.vx.ReadBlock(fixture.pd, file, block, 0), -1);
    QCOMPARE(fixture.vx.VerifyBlock(fixture.pd, file, block, 0), -1);
    // In the background; a read's box belongs to the main window, the others to none.
    const auto timeout = [](ReportOwner owner) {
      return ServiceReport{.caption = "Arbitration Error",
                           .text = kArbitrationTimeout,
                           .owner = owner,
                           .foreground = false};
    };
    QCOMPARE(fixture.reports,
             Reports({timeout(ReportOwner::kNone), timeout(ReportOwner::kMainWindow),
                      timeout(ReportOwner::kNone)}));
    QCOMPARE(fixture.pd.status_text, kArbitrationTimeout);
    QCOMPARE(fixture.pd.link_closed, 0);  // a time-out is not a lost bus
  }

  void fill_range_in_pieces_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");  // an offset from first
    QTest::addColumn<int>("piece");
    QTest::addColumn<QList<int>>("pieces");
    QTest::newRow("10,000 bytes") << 0 << 9999 << 4096 << QList{4096, 4096, 1808};
    QTest::newRow("exact pieces") << 0 << 8191 << 4096 << QList{4096, 4096};
    QTest::newRow("shorter than a piece") << 0 << 99 << 4096 << QList{100};
    QTest::newRow("from an address") << 0x200 << 0xFF << 0x80 << QList{0x80, 0x80};
  }
  void fill_range_in_pieces() {
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, piece);
    QFETCH(QList<int>, pieces);
    ServiceFixture fixture("0/capacity=0x10000", true);
    preset_memory(fixture.rack, 1, 0x00);
    QCOMPARE(fixture.open(), 1);
    auto& file = fixture.file();
    file.fill_value = 0x1A5;  // the low byte is written

    QVERIFY(fixture.vx.FillRange(fixture.pd, file, first, last, piece, fixture.retry()));
    fixture.close();
    std::vector<int> expected_bursts;
    for (int n : pieces) expected_bursts.push_back(2 * n);  // two nibble writes per byte
    QCOMPARE(burst_sizes(fixture.rack), expected_bursts);
    const Bytes memory = fixture.rack.memory(1);
    for (int a = 0; a < int(memory.size()); ++a) {
      const std::uint8_t expected = (a >= first && a <= first + last) ? 0xA5 : 0x00;
      if (memory[a] != expected) QFAIL(qPrintable(QString("byte %1 is wrong").arg(a)));
    }
  }

  void fill_range_stops_at_a_failed_piece() {
    ServiceFixture fixture("0/capacity=0x10000");
    fixture.rack.set(1, "corrupt", "always");
    QCOMPARE(fixture.open(), 1);
    fixture.pd.checksums = 1;
    fixture.retry_answers = {false};
    QVERIFY(!fixture.vx.FillRange(fixture.pd, fixture.file(), 0, 9999, 4096, fixture.retry()));
    QCOMPARE(fixture.retry_questions, Reports({kRetryQuestion}));  // asked once, not per piece
    QCOMPARE(fixture.pd.status_text, "Checksum ERRORs, Aborted Transfer.\r" + kWhy);
  }

  void bad_fill_arguments_are_range_errors() {
    ServiceFixture fixture("0/capacity=0x10000");
    QCOMPARE(fixture.open(), 1);
    auto& file = fixture.file();
    const service::RetryQuestion retry = fixture.retry();
    QVERIFY_THROWS_EXCEPTION(ArithmeticError,
                             fixture.vx.FillRange(fixture.pd, file, 0, 10, 0, retry));
    QVERIFY_THROWS_EXCEPTION(ArithmeticError,
                             fixture.vx.FillRange(fixture.pd, file, 0, 10, 4097, retry));
    QVERIFY_THROWS_EXCEPTION(ArithmeticError,
                             fixture.vx.FillRange(fixture.pd, file, 0xFFFFFF00u, 0x100, 16, retry));
  }

  // A group that reaches past the counted chain is not on the bus; a count below 1 or an
  // emulator number outside 1..256 is a range error.
  void groups_outside_the_chain() {
    ServiceFixture fixture("0,0", true);
    QCOMPARE(fixture.open(), 2);
    Bytes block = counting(8, 0);
    const service::RetryQuestion retry = fixture.retry();
    QVERIFY_THROWS_EXCEPTION(
        ArithmeticError, fixture.vx.WriteBlock(fixture.pd, fixture.file(0, 1), block, 0, retry));
    QVERIFY_THROWS_EXCEPTION(
        ArithmeticError, fixture.vx.WriteBlock(fixture.pd, fixture.file(1, 0), block, 0, retry));
    QVERIFY_THROWS_EXCEPTION(
        ArithmeticError, fixture.vx.WriteBlock(fixture.pd, fixture.file(257, 1), block, 0, retry));
    QCOMPARE(fixture.vx.WriteBlock(fixture.pd, fixture.file(2, 1), {}, 0, retry), 0);  // no data
    QCOMPARE(fixture.pd.link_closed, 0);

    QCOMPARE(fixture.vx.WriteBlock(fixture.pd, fixture.file(2, 2), block, 0, retry), -10);
    QCOMPARE(fixture.pd.link_closed, 1);
    QCOMPARE(fixture.pd.link_request, 1);
    QVERIFY(fixture.reports.isEmpty());
  }

  void all_support_options() {
    ServiceFixture fixture("0,2,3,1");
    QVERIFY(!fixture.vx.AllSupportOptions(1, 1));  // no session yet
    QCOMPARE(fixture.open(), 4);
    QVERIFY(fixture.vx.AllSupportOptions(1, 1));
    QVERIFY(!fixture.vx.AllSupportOptions(1, 2));
    QVERIFY(!fixture.vx.AllSupportOptions(2, 1));
    QVERIFY(fixture.vx.AllSupportOptions(3, 2));
    QVERIFY(!fixture.vx.AllSupportOptions(0, 1));
    QVERIFY(!fixture.vx.AllSupportOptions(255, 3));  // records end at 256
  }

  void hex_conversion() {
    ServiceFixture fixture("");
    auto& file = fixture.file();
    file.hex_offset = 0x1000;
    file.converted_size = 0x100;
    fixture.vx.InitHex(file);
    std::array<char, 600> line{};
    std::strcpy(line.data(), ":0410100001020304D2");
    QCOMPARE(fixture.vx.ConvertRecord(file, line), 0);
    RECORD record;
    std::memcpy(&record, line.data(), sizeof record);
    // Copies: the record is packed, and QCOMPARE would bind references to its fields.
    const unsigned count = record.count;
    const std::uint32_t offset = record.offset;
    QCOMPARE(count, 4u);
    QCOMPARE(offset, 0x10u);
    QCOMPARE(record.buff[3], std::uint8_t{4});

    std::strcpy(line.data(), ":0420000001020304D2");  // outside the window
    QCOMPARE(fixture.vx.ConvertRecord(file, line), -1);
    // A buffer that cannot take the record, or a line without its end, is refused.
    QCOMPARE(fixture.vx.ConvertRecord(file, std::span(line).first(100)), -1);
    line.fill('1');
    QCOMPARE(fixture.vx.ConvertRecord(file, line), -1);
  }
};

QTEST_MAIN(ServiceTransferTest)
#include "service_transfer_test.moc"
