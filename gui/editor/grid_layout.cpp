/*
 * Pure functions over the grid's cell coordinates that turn columns, rows and image lengths into
 * byte offsets, cell texts and cursor positions. move_cursor works in three steps. raw_move
 * applies the key as a plain grid would, with the row clamped to the rows that hold bytes.
 * Landings on the two spacer columns and the end spacer then wrap to a neighbouring row. Last,
 * clamp_to_image pulls the cell back onto an existing byte. Nothing here holds state; the image
 * length is passed in on every call.
 */
#include "gui/editor/grid_layout.h"

#include <algorithm>

namespace vantix::editor {
namespace {

constexpr int kRowBytes = 16;
// Columns 17, 18 and 35 are where a plain move off an area lands.
constexpr int kLeftSpacer = kLastHexColumn + 1;
constexpr int kRightSpacer = kFirstAsciiColumn - 1;
constexpr int kEndSpacer = kLastAsciiColumn + 1;

bool in_ascii_area(int column) {
  return column >= kFirstAsciiColumn;
}

// The column of the image's last byte within the area of `column`.
int last_byte_column(qint64 image_length, int column) {
  // Example: length 20 gives (19 % 16) + 1 = 4, so hex column 4 or ASCII column 22; length 32
  // gives 16.
  const int in_row = int((image_length - 1) % kRowBytes) + 1;
  return in_ascii_area(column) ? in_row + kAsciiShift : in_row;
}

// Where a plain grid moves before the corrections; a landing on a spacer stays there.
Cell raw_move(Cell from, CursorMove move, int page_rows, int last_row) {
  Cell to = from;
  const bool ascii = in_ascii_area(from.column);
  switch (move) {
    case CursorMove::kLeft:
      to.column = std::max(from.column - 1, kFirstHexColumn);
      break;
    case CursorMove::kRight:
      // Right may land on spacer 17 or 35, which move_cursor then wraps. Left stops at column 1
      // because it is clamped there.
      to.column = std::min(from.column + 1, kEndSpacer);
      break;
    case CursorMove::kUp:
      to.row = from.row - 1;
      break;
    case CursorMove::kDown:
      to.row = from.row + 1;
      break;
    case CursorMove::kPageUp:
      to.row = from.row - std::max(page_rows, 1);
      break;
    case CursorMove::kPageDown:
      to.row = from.row + std::max(page_rows, 1);
      break;
    case CursorMove::kHome:
      to.column = ascii ? kFirstAsciiColumn : kFirstHexColumn;
      break;
    case CursorMove::kEnd:
      to.column = ascii ? kLastAsciiColumn : kLastHexColumn;
      break;
    case CursorMove::kSwitchArea:
      to.column = ascii ? from.column - kAsciiShift : from.column + kAsciiShift;
      break;
    case CursorMove::kTop:
      to.row = 1;
      break;
    case CursorMove::kBottom:
      to.row = last_row;
      break;
  }
  // For an empty image last_row is 0, so every move stays on row 1.
  to.row = std::clamp(to.row, 1, std::max(last_row, 1));
  return to;
}

}  // namespace

CellKind cell_kind(int column) {
  if (column == kAddressColumn) return CellKind::kAddress;
  if (column >= kFirstHexColumn && column <= kLastHexColumn) return CellKind::kHex;
  if (column >= kFirstAsciiColumn && column <= kLastAsciiColumn) return CellKind::kAscii;
  return CellKind::kSpacer;
}

int row_limit(qint64 image_length) {
  // Example: 32 bytes give 4 rows, which are the header, rows 1 and 2, and the empty row 3. A
  // length of 0 gives 2.
  return int(std::max<qint64>(image_length, 0) / kRowBytes) + 2;
}

int last_byte_row(qint64 image_length) {
  // The length rounded up to whole rows: 32 gives 2 and 33 gives 3.
  return int((std::max<qint64>(image_length, 0) + kRowBytes - 1) / kRowBytes);
}

std::optional<qint64> byte_offset(Cell cell) {
  const qint64 row_start = qint64(cell.row - 1) * kRowBytes;
  switch (cell_kind(cell.column)) {
    case CellKind::kHex:
      return row_start + cell.column - kFirstHexColumn;
    case CellKind::kAscii:
      return row_start + cell.column - kFirstAsciiColumn;
    default:
      return std::nullopt;
  }
}

bool cell_has_byte(Cell cell, qint64 image_length) {
  const std::optional<qint64> offset = byte_offset(cell);
  return cell.row >= 1 && offset && *offset < image_length;
}

QString address_text(std::uint32_t address) {
  // Addresses of more than 7 hexadecimal digits are shown in full.
  return QStringLiteral("%1").arg(address, 7, 16, QLatin1Char('0')).toUpper();
}

QString byte_text(std::uint8_t byte) {
  return QStringLiteral("%1").arg(unsigned(byte), 2, 16, QLatin1Char('0')).toUpper();
}

QString character_text(std::uint8_t byte) {
  return QString(QChar::fromLatin1(char(byte)));
}

std::optional<std::uint8_t> edited_byte(CellKind kind, const QString& text) {
  if (kind == CellKind::kAscii) {
    if (text.isEmpty()) return std::uint8_t{0};
    const char16_t first = text.at(0).unicode();
    // A character above 0xFF cannot be stored in one byte and is stored as '?'.
    return std::uint8_t(first <= 0xFF ? first : '?');
  }
  if (kind != CellKind::kHex) return std::nullopt;
  if (text.isEmpty()) return std::uint8_t{0};
  bool ok = false;
  const uint value = text.toUInt(&ok, 16);
  // Example: "1f" gives 0x1F, while "100" and "zz" are rejected.
  if (!ok || value > 0xFF) return std::nullopt;
  return std::uint8_t(value);
}

Cell clamp_to_image(Cell cell, qint64 image_length) {
  const int last_row = last_byte_row(image_length);
  // An empty image keeps the cursor on row 1 in its column.
  if (last_row < 1) return {1, cell.column};
  cell.row = std::clamp(cell.row, 1, last_row);
  if (cell.row == last_row)
    cell.column = std::min(cell.column, last_byte_column(image_length, cell.column));
  return cell;
}

Cell move_cursor(Cell from, CursorMove move, qint64 image_length, int page_rows) {
  const int last_row = last_byte_row(image_length);
  Cell to = raw_move(from, move, page_rows, last_row);
  // Example: Right from (3, 16) lands on 17 and becomes (4, 1), or stays on (3, 16) on the last
  // row.
  if (to.column == kLeftSpacer) {
    // Right arrow off the hexadecimal area: the next row's first byte.
    to = from.row < last_row ? Cell{from.row + 1, kFirstHexColumn} : Cell{from.row, kLastHexColumn};
  } else if (to.column == kRightSpacer) {
    // Left arrow off the ASCII area: the row above's last character.
    to = from.row > 1 ? Cell{from.row - 1, kLastAsciiColumn} : Cell{from.row, kFirstAsciiColumn};
  } else if (to.column == kEndSpacer) {
    to = from.row < last_row ? Cell{from.row + 1, kFirstAsciiColumn}
                             : Cell{from.row, kLastAsciiColumn};
  }
  // The final clamp pulls a wrapped or moved cell back onto the last row's last byte.
  return clamp_to_image(to, image_length);
}

Cell jump_cell(std::uint32_t address) {
  // Example: address 37 gives row 3 and column 6, and byte_offset of (3, 6) is 32 + 5 = 37.
  return {int(address / kRowBytes) + 1, int(address % kRowBytes) + kFirstHexColumn};
}

}  // namespace vantix::editor
