// Editor1, the grid of the hex editor: a table view over the page model with the column
// widths and colours of the editor, and the cursor rules of grid_layout.h applied to every
// movement key. It reports the active cell, key releases, right clicks and focus to the
// editor window.
#pragma once

#include <QTableView>

#include "gui/editor/cell_delegate.h"
#include "gui/editor/grid_model.h"

namespace vantix::editor {

inline constexpr int kEditorRowHeight = 22;

class EditorGrid : public QTableView {
  Q_OBJECT

 public:
  explicit EditorGrid(QWidget* parent = nullptr);

  EditorGridModel& grid_model() { return model_; }
  EditorCellDelegate& cell_delegate() { return delegate_; }

  // The active cell (grid rows from 1), or nullopt without one.
  std::optional<Cell> active_cell() const;
  // Makes `cell` active, kept on an existing byte.
  void set_active_cell(Cell cell);
  // Applies one cursor movement to the active cell.
  void move(CursorMove movement);
  // The first and the last grid row on screen.
  std::pair<int, int> visible_rows() const;
  // Height of the header and of `rows` data rows.
  int rows_height(int rows) const;

 signals:
  void active_cell_changed(Cell cell);
  void key_released();
  void right_clicked(QPoint global);
  void entered();
  void tab_pressed();

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  static std::optional<CursorMove> movement_of(CursorAction action);
  int page_rows() const;

  EditorGridModel model_;
  EditorCellDelegate delegate_;
};

}  // namespace vantix::editor
