// The block loop of a transfer, apart from the user interface: blocks of at most the block
// size move from a source to a sink across the range, with one progress step per block. The
// loop reports how it ended; the boxes and status texts are the caller's.
#pragma once

#include <QIODevice>
#include <QString>
#include <cstdint>
#include <span>

#include "gui/model/transfer_record.h"

namespace vantix::model {

// How a progress step moves the bar: not at all (a new status text), by one step, or to a
// position.
enum class BarMove { kKeep = 0, kStep = 1, kSet = 2 };

// The progress display as the loop uses it.
class BlockProgress {
 public:
  // One step with the bytes moved so far; true when the user asked for the end.
  virtual bool Progress(BarMove move, std::int32_t transferred, const QString& status) = 0;

 protected:
  ~BlockProgress() = default;
};

enum class BlockResult {
  kMoved,
  kShort,           // the file ended within the block
  kExhausted,       // read again after a short block
  kEmulatorFailed,  // a lost bus, a time-out or a mismatch on verify
  kFileFailed,
};

class BlockSource {
 public:
  struct Read {
    BlockResult result = BlockResult::kMoved;
    std::int32_t length = 0;  // bytes now in the block
  };
  // Fills `block` with the bytes from address `at` on.
  virtual Read ReadBlock(std::span<std::uint8_t> block, std::int32_t at) = 0;

 protected:
  ~BlockSource() = default;
};

class BlockSink {
 public:
  // Puts `block` (never empty) at address `at`: kMoved, kEmulatorFailed or kFileFailed.
  virtual BlockResult WriteBlock(std::span<std::uint8_t> block, std::int32_t at) = 0;

 protected:
  ~BlockSink() = default;
};

// An open file read from its current position; a file that shrank since it was measured
// gives a short block and then runs out.
class FileBlockSource final : public BlockSource {
 public:
  explicit FileBlockSource(QIODevice& file) : file_(file) {}
  Read ReadBlock(std::span<std::uint8_t> block, std::int32_t at) override;

 private:
  QIODevice& file_;
  bool exhausted_ = false;
};

// An open file written at its current position.
class FileBlockSink final : public BlockSink {
 public:
  explicit FileBlockSink(QIODevice& file) : file_(file) {}
  BlockResult WriteBlock(std::span<std::uint8_t> block, std::int32_t at) override;

 private:
  QIODevice& file_;
};

enum class BlockEnd { kDone, kAborted, kEmulatorFailed, kSourceFailed, kSinkFailed, kExhausted };

struct BlockRun {
  BlockEnd end = BlockEnd::kDone;
  std::int32_t done = 0;  // bytes moved
  std::int32_t dst = 0;   // the next destination address
};

// Moves the range of `t` through `buffer` in blocks of at most `block_size` (no larger than
// the buffer), with the operation's text on each progress step. `t` is read as the blocks
// move. Ends done when the total has moved or the destination is full.
BlockRun MoveBlocks(BlockSource& source, BlockSink& sink, const VXTransData& t,
                    std::int32_t block_size, std::span<std::uint8_t> buffer,
                    BlockProgress& progress);

}  // namespace vantix::model
