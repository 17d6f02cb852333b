// The block loop of a transfer without windows or emulators: the range moves between two
// in-memory files in blocks, with one progress step per block, and each way it can stop.
#include <QBuffer>
#include <QRegularExpression>
#include <QTest>
#include <array>
#include <vector>

#include "gui/model/block_transfer.h"

using namespace vantix::model;

namespace {

// Records the steps; answers "aborted" from step `abort_at` on (0: never).
class Steps final : public BlockProgress {
 public:
  explicit Steps(int abort_at) : abort_at_(abort_at) {}
  bool Progress(BarMove move, std::int32_t transferred, const QString& status) override {
    if (move != BarMove::kStep || status != QStringLiteral("Moving")) odd = true;
    counts.push_back(transferred);
    return abort_at_ != 0 && int(counts.size()) >= abort_at_;
  }
  std::vector<std::int32_t> counts;
  bool odd = false;  // a step that was not a count with the operation's text

 private:
  int abort_at_;
};

QByteArray pattern(int size) {
  QByteArray bytes(size, '\0');
  for (int i = 0; i < size; ++i) bytes[i] = char(i * 7 + 3);
  return bytes;
}

}  // namespace

class BlockTransferTest : public QObject {
  Q_OBJECT

 private slots:
  void blocks_move_until_the_range_or_the_source_ends() {
    enum Sink { kWritable, kReadOnly };
    struct Case {
      const char* name;
      int source_size;  // bytes the source file holds now
      bool source_open;
      Sink sink;
      std::int32_t total, dest_end;
      int abort_at;
      BlockEnd end;
      std::vector<std::int32_t> steps;
    };
    // 10000 bytes from 100 on, to 50 on, in blocks of 4096.
    const Case cases[] = {
        {"whole range",
         20000,
         true,
         kWritable,
         10000,
         10050,
         0,
         BlockEnd::kDone,
         {4096, 8192, 10000}},
        {"destination full at the fill limit",
         20000,
         true,
         kWritable,
         10000,
         5050,
         0,
         BlockEnd::kDone,
         {4096, 5000}},
        {"source shrank",
         5100,
         true,
         kWritable,
         10000,
         10050,
         0,
         BlockEnd::kExhausted,
         {4096, 5000}},
        {"aborted", 20000, true, kWritable, 10000, 10050, 2, BlockEnd::kAborted, {4096, 8192}},
        {"unreadable source",
         20000,
         false,
         kWritable,
         10000,
         10050,
         0,
         BlockEnd::kSourceFailed,
         {}},
        {"unwritable destination",
         20000,
         true,
         kReadOnly,
         10000,
         10050,
         0,
         BlockEnd::kSinkFailed,
         {}},
    };
    for (const Case& c : cases) {
      if (!c.source_open || c.sink == kReadOnly)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^QIODevice::")));
      const QByteArray data = pattern(c.source_size);
      QBuffer from;
      from.setData(data);
      if (c.source_open) {
        QVERIFY(from.open(QIODevice::ReadOnly));
        QVERIFY(from.seek(100));
      }
      QByteArray written(50, 'x');
      QBuffer to(&written);
      QVERIFY(to.open(c.sink == kWritable ? QIODevice::ReadWrite : QIODevice::ReadOnly));
      QVERIFY(to.seek(50));

      VXTransData t;
      t.OperationText = QStringLiteral("Moving");
      t.SourceStart = 100;
      t.SourceEnd = 100 + c.total;
      t.DestOffset = 50;
      t.DestEnd = c.dest_end;
      t.Total = c.total;
      FileBlockSource source(from);
      FileBlockSink sink(to);
      Steps steps(c.abort_at);
      std::array<std::uint8_t, 4096> buffer{};
      const BlockRun run = MoveBlocks(source, sink, t, 4096, buffer, steps);

      const std::int32_t done = c.steps.empty() ? 0 : c.steps.back();
      QVERIFY2(run.end == c.end, c.name);
      QVERIFY2(steps.counts == c.steps && !steps.odd, c.name);
      QVERIFY2(run.done == done, c.name);
      QVERIFY2(run.dst == 50 + done, c.name);
      // The destination holds exactly the bytes moved, after what it held before.
      if (c.sink == kWritable)
        QVERIFY2(written == QByteArray(50, 'x') + data.mid(100, done), c.name);
    }
  }
};

QTEST_GUILESS_MAIN(BlockTransferTest)
#include "block_transfer_test.moc"
