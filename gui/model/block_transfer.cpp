/*
 * Adapts open files to block sources and sinks, and runs the transfer loop that moves a range from
 * any source to any sink. MoveBlocks sizes each block from the current source and destination
 * addresses, reads it, writes the bytes actually read, then advances the counters and reports one
 * progress step. FileBlockSource remembers a short read, so its next call reports exhaustion
 * instead of reading again.
 */
#include "gui/model/block_transfer.h"

#include "gui/model/transfer_range.h"
#include "gui/platform/checked_arithmetic.h"

namespace vantix::model {

using platform::checked_add;

BlockSource::Read FileBlockSource::ReadBlock(std::span<std::uint8_t> block, std::int32_t) {
  // Set by a short read: the next call reports kExhausted once and clears the flag.
  if (exhausted_) {
    exhausted_ = false;
    return {BlockResult::kExhausted, 0};
  }
  const auto n = static_cast<std::int32_t>(block.size());
  const qint64 got = file_.read(reinterpret_cast<char*>(block.data()), n);
  if (got < 0) return {BlockResult::kFileFailed, 0};
  if (got < n) {  // the file shrank since it was measured
    exhausted_ = true;
    return {BlockResult::kShort, std::int32_t(got)};
  }
  return {BlockResult::kMoved, n};
}

BlockResult FileBlockSink::WriteBlock(std::span<std::uint8_t> block, std::int32_t) {
  const auto n = static_cast<qint64>(block.size());
  return file_.write(reinterpret_cast<const char*>(block.data()), n) == n
             ? BlockResult::kMoved
             : BlockResult::kFileFailed;
}

BlockRun MoveBlocks(BlockSource& source, BlockSink& sink, const VXTransData& t,
                    std::int32_t block_size, std::span<std::uint8_t> buffer,
                    BlockProgress& progress) {
  BlockRun run{.dst = t.DestOffset};
  std::int32_t src = t.SourceStart;
  // With a zero first length, the do-while still reads an empty block once, skips the write and
  // breaks out as done.
  std::int32_t n = next_block_length(block_size, src, t.SourceEnd, run.dst, t.DestEnd);
  bool aborted = false;
  do {
    const BlockSource::Read read = source.ReadBlock(buffer.first(std::size_t(n)), src);
    switch (read.result) {
      case BlockResult::kEmulatorFailed:
        return {BlockEnd::kEmulatorFailed, run.done, run.dst};
      case BlockResult::kFileFailed:
        return {BlockEnd::kSourceFailed, run.done, run.dst};
      case BlockResult::kExhausted:
        return {BlockEnd::kExhausted, run.done, run.dst};
      case BlockResult::kMoved:
      case BlockResult::kShort:
        break;
    }
    // From here on n is the count the source actually filled, which is smaller than asked after a
    // short block.
    n = read.length;
    // An empty read writes nothing, which keeps the sink's never-empty rule.
    if (n > 0) {
      switch (sink.WriteBlock(buffer.first(std::size_t(n)), run.dst)) {
        case BlockResult::kEmulatorFailed:
          return {BlockEnd::kEmulatorFailed, run.done, run.dst};
        case BlockResult::kFileFailed:
          return {BlockEnd::kSinkFailed, run.done, run.dst};
        default:
          break;
      }
    }
    run.done = checked_add(run.done, n);
    src = checked_add(src, n);
    run.dst = checked_add(run.dst, n);
    n = next_block_length(block_size, src, t.SourceEnd, run.dst, t.DestEnd);
    aborted = progress.Progress(BarMove::kStep, run.done, t.OperationText);
    // The destination ends at the fill limit: nothing more can move. A short block has
    // the source run out on the next read instead.
    if (n == 0 && read.result != BlockResult::kShort) break;
  } while (run.done < t.Total && !aborted);
  // An abort asked at the last step is still reported as kAborted, even when the total has moved.
  run.end = aborted ? BlockEnd::kAborted : BlockEnd::kDone;
  return run;
}

}  // namespace vantix::model
