// VXTransData, the description of the transfer in progress: what moves from where to where,
// over which range, with which fill and verify settings. The transfer engine fills it from
// the operation code and the current file's options; the option pages and the emulator
// configuration check read it.
#pragma once

#include <QString>
#include <cstdint>

namespace vantix::model {

// Kinds of a transfer's endpoints.
inline constexpr std::int32_t kEndpointEmulators = 32;
inline constexpr std::int32_t kEndpointFile = 34;

// Operation codes: the session's operation code selects the endpoints and the text.
enum OperationCode : std::int32_t {
  OpFileToEditor = 1,
  OpVerifyEditor = 2,
  OpEmulatorToEditor = 4,
  OpDownload = 8,
  OpSaveEmulator = 16,
  OpSaveEditor = 18,
  OpEditorToEmulator = 20,
  OpVerifyFile = 24,
  OpReadToWork = 25,
};

struct VXTransData {
  std::int32_t Total = 0;          // bytes the transfer moves
  std::int32_t ConvertedSize = 0;  // copy of the file's converted size
  QString OperationText;
  std::int32_t SourceKind = 0;
  QString SourceName;
  std::int32_t SourceStart = 0;
  std::int32_t SourceEnd = 0;  // exclusive
  std::int32_t DestKind = 0;
  QString DestName;
  std::int32_t DestOffset = 0;
  std::int32_t DestEnd = 0;  // exclusive: nothing is written at or beyond it
  std::uint8_t VerifyMode = 0;
  std::uint8_t FillBefore = 0;
  std::uint8_t UseTotalSize = 0;
  std::uint8_t TotalSizeChecked = 0;
  std::uint8_t UseFillLimit = 0;
  std::int32_t FillEnd = 0;  // exclusive
  std::int32_t FillLimit = 0;
  std::int32_t SourceSize = 0;
  std::int32_t EditorSize = 0;
  std::uint8_t FullRange = 0;
  std::int32_t FillStart = 0;
};

}  // namespace vantix::model
