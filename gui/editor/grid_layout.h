// The editor grid's geometry without widgets: what each column holds, which cells exist for
// an image of a given length, the byte offset of a cell, the texts the cells show, the byte
// a finished cell edit stands for, and where the cursor goes for each movement key.
//
//   column 0       address of the row's first byte
//   columns 1..16  the row's bytes in hexadecimal
//   columns 17,18  spacers
//   columns 19..34 the same bytes as characters
//   column 35      spacer
//
// Grid rows count from 1 (row 0 is the header); row r holds bytes (r - 1) * 16 ...
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace vantix::editor {

inline constexpr int kAddressColumn = 0;
inline constexpr int kFirstHexColumn = 1;
inline constexpr int kLastHexColumn = 16;
inline constexpr int kFirstAsciiColumn = 19;
inline constexpr int kLastAsciiColumn = 34;
inline constexpr int kGridColumns = 36;
// Column c of the hexadecimal area and column c + 18 of the ASCII area show the same byte.
inline constexpr int kAsciiShift = kFirstAsciiColumn - kFirstHexColumn;

enum class CellKind { kAddress, kHex, kSpacer, kAscii };
CellKind cell_kind(int column);

// The grid's rows, the header included: length div 16 + 2. An image whose length is a
// multiple of 16 therefore ends with one empty row.
int row_limit(qint64 image_length);
// The last row that holds a byte (0 for an empty image).
int last_byte_row(qint64 image_length);

struct Cell {
  int row = 0;
  int column = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The image offset a byte cell shows; nullopt for the address column and the spacers.
std::optional<qint64> byte_offset(Cell cell);
// True when the cell shows a byte of an image of `image_length` bytes (and may be edited).
bool cell_has_byte(Cell cell, qint64 image_length);

// Texts: the address in hexadecimal (up to 7 digits, shown with 7), a byte as two
// hexadecimal digits, a byte as one character.
QString address_text(std::uint32_t address);
QString byte_text(std::uint8_t byte);
QString character_text(std::uint8_t byte);

// The byte a finished edit of a cell of `kind` stands for: the hexadecimal value, or the
// first character typed; an empty cell is 0. Nullopt for text that is no byte.
std::optional<std::uint8_t> edited_byte(CellKind kind, const QString& text);

enum class CursorMove {
  kLeft,
  kRight,
  kUp,
  kDown,
  kPageUp,
  kPageDown,
  kHome,        // first column of the current area
  kEnd,         // last column of the current area
  kSwitchArea,  // the same byte in the other area
  kTop,         // row 1, same column
  kBottom,      // last row, same column
};

// The cell the cursor lands on after `move` from `from`, with the corrections that keep it
// on a byte: spacer landings wrap into the next or previous row, the last row pulls back
// onto its last byte, the empty row after an image of a multiple of 16 bytes is never
// entered. `page_rows` is the number of rows Page Up and Page Down move.
Cell move_cursor(Cell from, CursorMove move, qint64 image_length, int page_rows);

// The cursor kept on an existing byte: the row within the image, the last row pulled back
// onto its last byte of the cell's area.
Cell clamp_to_image(Cell cell, qint64 image_length);

// The cell a jump address selects: row a div 16 + 1, column a mod 16 + 1.
Cell jump_cell(std::uint32_t address);

}  // namespace vantix::editor
