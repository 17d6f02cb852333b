/*
 * Table model of the editor grid over one EditorPage. Grid row r is model row r - 1, so the header
 * row has no model row. Cell texts come from cell_text, which reads a new page from image_path_
 * when the row asked for is not held. Editing needs begin_edit on a cell and then finish_edit on
 * that same cell. finish_edit stores the byte in the page and passes its offset to write_byte_.
 * Nothing is shown or edited while ready_ is false.
 */
#include "gui/editor/grid_model.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

namespace vantix::editor {
namespace {

QColor button_face() {
  return QGuiApplication::palette().color(QPalette::Button);
}

}  // namespace

EditorGridModel::EditorGridModel(QObject* parent) : QAbstractTableModel(parent) {}

// Resets the model around the new length, reads the page at row 1 and drops any pending edit.
void EditorGridModel::show_image(qint64 length) {
  beginResetModel();
  length_ = std::max<qint64>(length, 0);
  row_limit_ = editor::row_limit(length_);
  page_.load(image_path_, 1);
  pending_.reset();
  endResetModel();
}

void EditorGridModel::clear_image() {
  beginResetModel();
  row_limit_ = 1;
  length_ = 0;
  page_.clear();
  pending_.reset();
  last_edited_row_ = 0;
  endResetModel();
}

void EditorGridModel::set_ready(bool ready) {
  if (ready == ready_) return;
  ready_ = ready;
  // Every cell's text and flags depend on ready_, so all cells are repainted when it changes.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, kGridColumns - 1));
}

void EditorGridModel::ensure_row(int row) {
  // Reads a page only for a row that holds bytes and is not held yet.
  if (ready_ && row >= 1 && row < row_limit_ && !page_.holds(row) &&
      cell_has_byte({row, 1}, length_))
    load_page_for(row);
}

void EditorGridModel::load_page_for(int row) const {
  int top = row;
  int last = row;
  if (visible_rows_) std::tie(top, last) = visible_rows_();
  last = std::min(last, top + 15);  // at most 16 rows count as visible
  int first = top;
  // Example: with a page of rows 1..256, visible rows 300..315 give first 300. With rows 600..615
  // visible below the page end, first is 615 - 255 = 360, so the page ends just after the screen.
  if (last < page_.last_row()) first = top > kPageRows ? last - (kPageRows - 2) : 1;
  page_.load(image_path_, std::max(first, 1));
  // Rows asked for off screen (the view scrolls to a new active cell after asking for it):
  // a page around the row, so that the rows about to show are in it too.
  if (!page_.holds(row)) page_.load(image_path_, std::max(row - kPageRows / 2, 1));
}

QString EditorGridModel::cell_text(Cell cell, bool for_editing) const {
  if (!ready_ || cell.row < 1 || cell.row >= row_limit_) return {};
  const CellKind kind = cell_kind(cell.column);
  if (kind == CellKind::kSpacer) return {};
  const qint64 row_start = qint64(cell.row - 1) * kBytesPerRow;
  // A row past the image's length shows nothing.
  if (row_start >= length_) return {};  // the empty row after a multiple of 16 bytes
  if (!page_.holds(cell.row)) load_page_for(cell.row);
  if (!page_.holds(cell.row)) return {};
  const EditorRow& record = page_.row(cell.row);
  if (kind == CellKind::kAddress) return address_text(record.address);
  const int index = int(*byte_offset(cell) - row_start);
  // Cells past the image's end in the last row show nothing.
  if (index >= record.count) return {};
  const std::uint8_t byte = record.bytes[std::size_t(index)];
  if (kind == CellKind::kHex) return byte_text(byte);
  // A character that does not print shows as a dot; its editor starts empty.
  const QString character = character_text(byte);
  if (character.at(0).isPrint()) return character;
  return for_editing ? QString() : QStringLiteral(".");
}

int EditorGridModel::rowCount(const QModelIndex& parent) const {
  // Without an image row_limit_ is 1, so the grid has no data rows.
  return parent.isValid() ? 0 : row_limit_ - 1;
}

int EditorGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kGridColumns;
}

QVariant EditorGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const Cell cell = cell_of(index);
  const CellKind kind = cell_kind(cell.column);
  switch (role) {
    case Qt::DisplayRole:
      return cell_text(cell, false);
    case Qt::EditRole:
      return cell_text(cell, true);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::AlignCenter);
    case Qt::ForegroundRole:
      if (kind == CellKind::kAddress) return QColor(Qt::darkCyan);  // teal
      if (kind == CellKind::kAscii) return QColor(Qt::darkBlue);    // navy
      return QColor(Qt::black);
    case Qt::BackgroundRole:
      if (kind == CellKind::kAddress || kind == CellKind::kSpacer) return button_face();
      return QColor(Qt::white);
    default:
      return {};
  }
}

QVariant EditorGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal)
    return QAbstractTableModel::headerData(section, orientation, role);
  if (role == Qt::ForegroundRole) return QColor(Qt::red);
  if (role == Qt::BackgroundRole) return button_face();
  if (role != Qt::DisplayRole) return {};
  switch (cell_kind(section)) {
    case CellKind::kAddress:
      return QStringLiteral("Address:");
    case CellKind::kHex:
      return QString::number(section - kFirstHexColumn, 16).toUpper();
    case CellKind::kAscii:
      return QString::number(section - kFirstAsciiColumn, 16).toUpper();
    case CellKind::kSpacer:
      return QString();
  }
  return {};
}

Qt::ItemFlags EditorGridModel::flags(const QModelIndex& index) const {
  // Cells without a byte can be neither selected nor edited, so the view cannot put its cursor on
  // them.
  if (!index.isValid() || !ready_ || !cell_has_byte(cell_of(index), length_))
    return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool EditorGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid()) return false;
  // An edit that Qt commits succeeds only after begin_edit has marked this cell.
  return finish_edit(cell_of(index), value.toString());
}

void EditorGridModel::begin_edit(Cell cell) {
  pending_ = cell;
}

bool EditorGridModel::finish_edit(Cell cell, const QString& text) {
  // A missing or different pending cell rejects the edit and leaves the pending cell in place.
  if (!ready_ || !pending_ || *pending_ != cell) return false;
  const std::optional<qint64> offset = byte_offset(cell);
  if (!offset || *offset >= length_) return false;
  const std::optional<std::uint8_t> byte = edited_byte(cell_kind(cell.column), text);
  if (!byte) return false;
  // Grid rows are absolute, so a page read again meanwhile does not move the cell: the byte
  // is written all the same (the typed value is never dropped) and the page keeps it when it
  // holds the row.
  page_.store(cell.row, int(*offset % kBytesPerRow), *byte);
  pending_.reset();
  last_edited_row_ = cell.row;
  // The callback is optional and receives the byte's absolute image offset.
  if (write_byte_) write_byte_(*offset, *byte);
  return true;
}

void EditorGridModel::refresh_row(int row) {
  if (row < 1 || row >= row_limit_) return;
  // Grid row r is repainted as model row r - 1.
  emit dataChanged(index(row - 1, 0), index(row - 1, kGridColumns - 1));
}

}  // namespace vantix::editor
