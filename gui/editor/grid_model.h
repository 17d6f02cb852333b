// The model behind the editor grid: serves the cells from the page of the image held in
// memory and reads another page when a row outside it is asked for, so that it never holds
// more than one page whatever the image's length. Model row i is grid row i + 1; the header
// row is the view's header. It also keeps the pending edit: the cell whose editor opened.
#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <optional>

#include "gui/editor/editor_page.h"
#include "gui/editor/grid_layout.h"

namespace vantix::editor {

class EditorGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The first and the last grid row on screen, for the choice of the next page.
  using VisibleRows = std::function<std::pair<int, int>()>;
  // Writes a finished edit: the image offset and the new byte.
  using ByteWriter = std::function<void(qint64 offset, std::uint8_t byte)>;

  explicit EditorGridModel(QObject* parent = nullptr);

  void set_image_path(const QString& path) { image_path_ = path; }
  void set_visible_rows(VisibleRows visible_rows) { visible_rows_ = std::move(visible_rows); }
  void set_byte_writer(ByteWriter writer) { write_byte_ = std::move(writer); }

  // Shows an image of `length` bytes from its first page on.
  void show_image(qint64 length);
  // No data rows, nothing served.
  void clear_image();
  // The editor-ready flag: without it no cell shows data or can be edited.
  void set_ready(bool ready);
  bool ready() const { return ready_; }
  qint64 image_length() const { return length_; }
  // Grid rows including the header.
  int row_limit() const { return row_limit_; }

  // Makes grid row `row` servable, reading another page when it is outside this one.
  void ensure_row(int row);
  const EditorPage& page() const { return page_; }

  // The pending edit: begins when a cell editor opens on `cell`.
  void begin_edit(Cell cell);
  // Finishes it with the editor's text: the byte goes into the page (when it holds the row)
  // and through the writer. False when nothing was written.
  bool finish_edit(Cell cell, const QString& text);
  std::optional<Cell> pending_edit() const { return pending_; }
  // The row of the last byte written, 0 when none.
  int last_edited_row() const { return last_edited_row_; }
  // Repaints grid row `row`.
  void refresh_row(int row);

  static Cell cell_of(const QModelIndex& index) { return {index.row() + 1, index.column()}; }
  QModelIndex index_of(Cell cell) const { return index(cell.row - 1, cell.column); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 private:
  // The page to read for `row`: the rule of the painting grid, then `row` itself when the
  // rule's page would not hold it.
  void load_page_for(int row) const;
  QString cell_text(Cell cell, bool for_editing) const;

  QString image_path_;
  qint64 length_ = 0;
  int row_limit_ = 1;
  bool ready_ = false;
  mutable EditorPage page_;  // reading a page is part of serving a cell
  VisibleRows visible_rows_;
  ByteWriter write_byte_;
  std::optional<Cell> pending_;
  int last_edited_row_ = 0;
};

}  // namespace vantix::editor
