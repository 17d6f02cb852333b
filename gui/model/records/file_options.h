// Conversion and transfer options of one source file, the 256 slots that hold a
// project's files, and the current-file record the option pages edit.
#pragma once

#include <array>
#include <cstdint>

namespace vantix::model::records {

inline constexpr std::int32_t kDefaultImageSize = 131072;  // 128 KBytes
inline constexpr std::int32_t kDefaultHexFill = 255;

// Fields in their storage order; the comments name the project file key. Created zeroed;
// stored_defaults() gives the values a missing key yields.
struct TVXfileopt {
  std::int32_t first_emulator = 0;      // FIRSTUNIT: first emulator loaded, 1-based
  std::int32_t emulator_count = 0;      // EMULATORS: consecutive emulators the data spreads over
  std::int32_t destination_offset = 0;  // LOADOFFSET: byte offset in the emulator image
  std::uint8_t file_type = 0;           // FILETYPE: 0 binary, 1 HEX (converted first)
  std::int32_t hex_offset = 0;          // HEXOFFSET: subtracted from HEX record addresses
  std::int32_t converted_size = 0;      // CSIZE: bytes of the converted image
  std::int32_t forced_size = 0;         // FORCEDSIZE: "FILL Destination up to" bytes
  std::int32_t transfer_total = 0;      // SSIZE: "Transfer a Total of" bytes
  std::int32_t saved_size = 0;          // TSAVESIZE: stored and restored only
  std::int32_t hex_fill = 0;            // HEXFILL: byte for addresses no record covers
  std::int32_t source_start = 0;        // SSTART: first source byte
  std::int32_t source_end = 0;          // SEND: last source byte, inclusive
  std::int32_t fill_value = 0;          // PREFILL: byte written over the destination first
  bool use_fill = false;                // USEPREFILL: "Fill Destination Prior"
  bool use_transfer_total = false;      // USESSIZE
  bool use_range = false;               // USERANGE: stored and restored only
  bool use_forced_size = false;         // USEFORCEDSIZE
  bool full_range = false;              // ALWAYSFULLSIZE: source range follows the file length
  bool active = false;                  // ACTIVE: check mark at load time
  std::int32_t slot = 0;                // slot the record belongs to; 0 = free (not stored)
};

// The values a project reader uses for missing keys.
TVXfileopt stored_defaults();

inline constexpr int kFileSlots = 256;
inline constexpr int kTemplateSlot = 0;  // every project load starts all slots from it
inline constexpr int kFirstFileSlot = 1;
inline constexpr int kLastFileSlot = 253;  // a project holds at most 253 files
inline constexpr int kReservedSlot = 254;  // never handed out
inline constexpr int kEditorSlot = 255;    // the editor's pseudo-file, section EDITOR

// The project's option records and the working copy the option pages edit.
struct FileOptionRecords {
  std::array<TVXfileopt, kFileSlots> file_slots{};  // ("slots" is a Qt keyword)
  TVXfileopt current;                               // the current-file record
  bool modified = false;  // an option control changed `current` since the last commit
};

}  // namespace vantix::model::records
