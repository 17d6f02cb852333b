// The arithmetic of a transfer that needs neither a window nor a file: which endpoints an
// operation code names, the source and destination ranges made from a file's options, the
// scale of the progress bar and the length of the next block.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "gui/model/records/file_options.h"
#include "gui/model/transfer_record.h"

namespace vantix::model {

// Data moves through one buffer of this size.
inline constexpr std::int32_t kTransferBlockSize = 4096;
// The progress bar never has more steps than this.
inline constexpr std::int32_t kProgressSteps = 65535;

// What an endpoint of an operation stands for.
enum class Endpoint {
  kCurrentFile,  // the selected file, or HexWorkFile for a HEX file
  kEditorFile,
  kEmulators,
  kSaveFile,
  kHexWorkFile,
};

struct OperationEndpoints {
  Endpoint source;
  Endpoint destination;
  bool verify;
  const char* text;  // OperationText
};

// The endpoints of operation code `code`; nullopt for a code that names none.
std::optional<OperationEndpoints> operation_endpoints(std::int32_t code);

// Facts about the transfer the range computation cannot see in the records.
struct RangeContext {
  std::int32_t operation_code = 0;
  bool hex_file = false;               // the current file's FILETYPE is 1
  bool source_is_editor_file = false;  // the source path is EditorFile
  bool destination_is_file = false;
  bool destination_is_editor_file = false;
};

// "Total Bytes" and "Next Free Address (Total Bytes + Destination Offset)".
struct RangeLabels {
  std::int32_t total = 0;
  std::int32_t next_free = 0;
};

struct RangeOutcome {
  bool ok = false;
  QString refusal;       // status text of a refused range
  QString fill_warning;  // status text of the fill-size warning; empty when none
  std::optional<RangeLabels> labels;
  bool through_scratch = false;  // a file destination with a fill limit
};

// Fills the range fields of `t` (SourceSize, endpoints and FullRange already set) from the
// file's options. Sums that do not fit 32 bits throw platform::ArithmeticError.
RangeOutcome compute_range(VXTransData& t, const records::TVXfileopt& file,
                           const RangeContext& context);

// What a progress bar counts: the bytes of a transfer or the work of a HEX conversion.
enum class ProgressKind { kTransfer, kHexConversion };

struct ProgressScale {
  std::int32_t block_size = 0;  // bytes per block (a transfer)
  std::int32_t maximum = 0;     // the bar's maximum
  std::int32_t step = 0;        // added to the bar per update
  std::int32_t divisor = 1;     // units of work per bar step (a HEX conversion)
};

// A transfer of `size` bytes in blocks, or a HEX conversion of an image of `size` bytes.
ProgressScale progress_scale(ProgressKind kind, std::int32_t size);

// The next block: at most `block_size`, ending no later than either range's exclusive end;
// 0 once a range is used up.
std::int32_t next_block_length(std::int32_t block_size, std::int32_t source,
                               std::int32_t source_end, std::int32_t destination,
                               std::int32_t destination_end);

}  // namespace vantix::model
