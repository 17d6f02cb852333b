/*
 * Computes a transfer's source, destination and fill ranges and the scale of its progress bar.
 * compute_range takes the whole-source path when FullRange is set and the options path otherwise.
 * Both paths write the range fields of VXTransData in place and return the label values; the
 * options path can also return a refusal or a warning text. operation_endpoints looks a code up in
 * a fixed table, and next_block_length clips each block to the ends of both ranges.
 */
#include "gui/model/transfer_range.h"

#include <algorithm>
#include <array>

#include "gui/platform/checked_arithmetic.h"

namespace vantix::model {
namespace {

using platform::checked_add;
using platform::checked_sub;

// One row of the operation table: a code and the endpoints, verify flag and text it selects.
struct CodeEntry {
  std::int32_t code;
  OperationEndpoints endpoints;
};

// A lookup is a linear scan that returns the first row whose code matches; a code absent from the
// table gives nullopt.
constexpr std::array<CodeEntry, 9> kOperations{{
    {OpFileToEditor,
     {Endpoint::kCurrentFile, Endpoint::kEditorFile, false, " Transfering Data To Editor File"}},
    {OpVerifyEditor,
     {Endpoint::kEditorFile, Endpoint::kEmulators, true,
      " Verifying Editor File With Emulator Contents"}},
    {OpEmulatorToEditor,
     {Endpoint::kEmulators, Endpoint::kEditorFile, false,
      " Transfering Data From Emulator To Editor"}},
    {OpDownload,
     {Endpoint::kCurrentFile, Endpoint::kEmulators, false, " Transfering Data To Emulator"}},
    {OpSaveEmulator,
     {Endpoint::kEmulators, Endpoint::kSaveFile, false, " Saving Emulator Data To File"}},
    {OpSaveEditor, {Endpoint::kEditorFile, Endpoint::kSaveFile, false, " Saving Editor File"}},
    {OpEditorToEmulator,
     {Endpoint::kEditorFile, Endpoint::kEmulators, false,
      " Transfering Data From Editor To Emulator"}},
    {OpVerifyFile,
     {Endpoint::kCurrentFile, Endpoint::kEmulators, true,
      " Verifying File Data With Emulator Contents"}},
    {OpReadToWork,
     {Endpoint::kEmulators, Endpoint::kHexWorkFile, false, " Saving Emulator Data To File"}},
}};

// The whole source goes to the file's destination offset. The editor image grows to the
// destination end but never shrinks. Example: SourceSize 1000 with offset 200 gives DestEnd 1200
// and FillEnd 1200.
RangeOutcome full_range(VXTransData& t, const records::TVXfileopt& file,
                        const RangeContext& context) {
  t.SourceStart = 0;
  t.DestOffset = file.destination_offset;
  t.SourceEnd = t.SourceSize;
  t.DestEnd = checked_add(t.DestOffset, t.SourceSize);
  t.EditorSize = std::max(t.EditorSize, t.DestEnd);
  t.Total = t.SourceSize;
  t.FillBefore = 0;
  t.FillStart = 0;
  t.FillEnd = t.DestEnd;

  // A HEX file's extent is its converted image, or the editor image it was loaded into.
  std::int32_t total = t.Total;
  if (context.hex_file) total = context.source_is_editor_file ? t.EditorSize : file.converted_size;
  RangeOutcome outcome;
  outcome.ok = true;
  // The labels always come from the offset stored in the file; t.DestOffset has the same value
  // here.
  outcome.labels = RangeLabels{total, checked_add(total, file.destination_offset)};
  return outcome;
}

RangeOutcome range_from_options(VXTransData& t, const records::TVXfileopt& file,
                                const RangeContext& context) {
  RangeOutcome outcome;
  t.UseTotalSize = file.use_transfer_total ? 1 : 0;
  t.FillStart = 0;
  t.UseFillLimit = file.use_forced_size ? 1 : 0;
  t.FillBefore = file.use_fill ? 1 : 0;
  t.DestOffset = file.destination_offset;
  t.SourceStart = file.source_start;
  // The stored end address is inclusive, hence the +1. Example: start 16 and end 31 give SourceEnd
  // 32; start 16 with a transfer total of 16 also gives 32.
  t.SourceEnd = file.use_transfer_total ? checked_add(file.source_start, file.transfer_total)
                                        : checked_add(file.source_end, std::int32_t{1});
  // In a refused range `ok` stays false and the labels stay empty; the fields set so far in `t`
  // are kept.
  if (t.SourceEnd < t.SourceStart) {
    outcome.refusal = QStringLiteral("Source Size Error - ,\rEnd Address [") +
                      QString::number(t.SourceEnd) +
                      QStringLiteral("]is Smaller than Start Address [") +
                      QString::number(t.SourceStart) + QStringLiteral("].");
    return outcome;
  }
  t.Total = checked_sub(t.SourceEnd, t.SourceStart);
  outcome.labels = RangeLabels{t.Total, checked_add(t.Total, file.destination_offset)};
  t.DestEnd = checked_add(t.DestOffset, t.Total);

  if (t.UseFillLimit) {
    if (t.DestEnd > t.FillLimit)
      outcome.fill_warning = QStringLiteral("Bytes to Transfer + Destination Offset [") +
                             QString::number(t.DestEnd) + QStringLiteral("],") +
                             QStringLiteral("\r") +
                             QStringLiteral("is Larger Than Specified FILL Size [") +
                             QString::number(t.FillLimit) + QStringLiteral("].");
    // With a fill limit the destination always ends at the limit. Data reaching past it makes only
    // the warning, and writing stops at the limit. Example: offset 0, Total 300 and limit 256 warn
    // and give DestEnd 256.
    t.DestEnd = t.FillLimit;
    t.FillStart = 0;
    t.EditorSize = std::max(t.EditorSize, t.FillLimit);
    t.FillEnd = t.FillLimit;
  } else {
    t.FillEnd = t.DestEnd;
  }
  // Only a file destination with a fill limit goes through the scratch file.
  outcome.through_scratch = context.destination_is_file && t.UseFillLimit;

  // Data placed beyond the end of the editor image: the gap between the old end and the
  // data gets the fill byte, so the image holds no undefined bytes. Only the gap is filled;
  // what the image held before stays.
  if (context.destination_is_editor_file && t.DestOffset > t.EditorSize && !file.use_fill) {
    t.FillBefore = 1;
    t.FillStart = t.EditorSize;
    // Example: EditorSize 100, DestOffset 300 and DestEnd 400 fill bytes 100..299, and the image
    // grows to 400.
    t.FillEnd = std::min(t.DestOffset, t.DestEnd);
    t.EditorSize = std::max(t.EditorSize, t.DestEnd);
  }
  outcome.ok = true;
  return outcome;
}

}  // namespace

std::optional<OperationEndpoints> operation_endpoints(std::int32_t code) {
  for (const CodeEntry& entry : kOperations)
    if (entry.code == code) return entry.endpoints;
  return std::nullopt;
}

RangeOutcome compute_range(VXTransData& t, const records::TVXfileopt& file,
                           const RangeContext& context) {
  return t.FullRange ? full_range(t, file, context) : range_from_options(t, file, context);
}

// For a HEX conversion the step is 1. An image of up to 65535 bytes has one bar step per byte. A
// larger one has 65535 steps with divisor size/65535, rounded down; for example 200000 bytes gives
// a divisor of 3.
ProgressScale progress_scale(ProgressKind kind, std::int32_t size) {
  ProgressScale scale;
  if (kind == ProgressKind::kHexConversion) {
    scale.step = 1;
    if (size <= kProgressSteps) {
      scale.maximum = size;
    } else {
      scale.maximum = kProgressSteps;
      scale.divisor = size / kProgressSteps;
    }
    return scale;
  }
  // A transfer of up to 65535 bytes counts bytes, adding a block per update. A larger one counts
  // blocks: 100000 bytes gives block 4096, maximum 24 and step 1. A size of 0 takes the first
  // branch, so the division never meets a zero block.
  scale.block_size = std::min(size, kTransferBlockSize);
  if (size <= kProgressSteps) {
    scale.maximum = size;
    scale.step = scale.block_size;
  } else {
    scale.maximum = size / scale.block_size;
    scale.step = 1;
  }
  return scale;
}

std::int32_t next_block_length(std::int32_t block_size, std::int32_t source,
                               std::int32_t source_end, std::int32_t destination,
                               std::int32_t destination_end) {
  // The subtractions are done in 64 bits so they cannot overflow. Example: block 4096, source
  // 10000 of 12000 and destination 0 of 1000 give 1000.
  std::int64_t n = block_size;
  n = source > source_end ? 0 : std::min<std::int64_t>(n, std::int64_t{source_end} - source);
  n = destination > destination_end
          ? 0
          : std::min<std::int64_t>(n, std::int64_t{destination_end} - destination);
  // A negative remainder (a position past its end) is clamped to 0.
  return static_cast<std::int32_t>(std::max<std::int64_t>(n, 0));
}

}  // namespace vantix::model
