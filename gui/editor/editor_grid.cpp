/*
 * Sets up the editor's table view and routes its input. The grid owns its model and cell delegate,
 * sizes columns by cell kind, and replaces Qt's cursor movement with move_cursor over the image,
 * so keys, Enter and moves from code share one path. Every move is clamped to the image, and the
 * model ensures the target row before an index is made. Nothing moves while the model is not ready
 * or the image is empty. Key, mouse and focus events become signals run through
 * platform::run_guarded.
 */
#include "gui/editor/editor_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "gui/platform/application.h"

namespace vantix::editor {
namespace {

// Widths in pixels for each cell kind; the trailing return covers a kind outside the switch.
int column_width(int column) {
  switch (cell_kind(column)) {
    case CellKind::kAddress:
      return 63;
    case CellKind::kHex:
      return 26;
    case CellKind::kAscii:
      return 12;
    case CellKind::kSpacer:
      return 5;
  }
  return 5;
}

}  // namespace

EditorGrid::EditorGrid(QWidget* parent)
    : QTableView(parent), model_(this), delegate_(model_, this) {
  setObjectName(QStringLiteral("Editor1"));
  setModel(&model_);
  setItemDelegate(&delegate_);
  // The model asks the grid which rows are on screen through this callback, as 1-based rows from
  // visible_rows.
  model_.set_visible_rows([this] { return visible_rows(); });

  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(kEditorRowHeight);
  verticalHeader()->setDefaultSectionSize(kEditorRowHeight);
  QHeaderView& header = *horizontalHeader();
  header.setSectionResizeMode(QHeaderView::Fixed);
  header.setMinimumSectionSize(1);
  header.setFixedHeight(kEditorRowHeight);
  header.setHighlightSections(false);
  header.setSectionsClickable(false);
  for (int column = 0; column < kGridColumns; ++column)
    setColumnWidth(column, column_width(column));
  // Header row and address column in the button face colour, red header text.
  header.setStyleSheet(
      QStringLiteral("QHeaderView::section { background: palette(button); color: red; "
                     "border: 0px; border-right: 1px solid black; border-bottom: 1px solid "
                     "black; padding: 0px; }"));

  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  // Any key press opens an editor on the current cell, so typing over a byte starts an edit
  // directly.
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                  QAbstractItemView::EditKeyPressed);
  setTabKeyNavigation(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setGridStyle(Qt::SolidLine);
  // The focused cell aqua with black text; silver outside the rows.
  QPalette colours = palette();
  colours.setColor(QPalette::Highlight, Qt::cyan);
  colours.setColor(QPalette::HighlightedText, Qt::black);
  colours.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
  setPalette(colours);
  QFont fixed(QStringLiteral("Monospace"));
  fixed.setStyleHint(QFont::TypeWriter);
  fixed.setPointSize(9);
  setFont(fixed);
}

std::optional<CursorMove> EditorGrid::movement_of(CursorAction action) {
  using Action = CursorAction;
  switch (action) {
    case Action::MoveLeft:
    case Action::MovePrevious:
      return CursorMove::kLeft;
    case Action::MoveRight:
    case Action::MoveNext:
      return CursorMove::kRight;
    case Action::MoveUp:
      return CursorMove::kUp;
    case Action::MoveDown:
      return CursorMove::kDown;
    case Action::MovePageUp:
      return CursorMove::kPageUp;
    case Action::MovePageDown:
      return CursorMove::kPageDown;
    case Action::MoveHome:
      return CursorMove::kHome;
    case Action::MoveEnd:
      return CursorMove::kEnd;
  }
  return std::nullopt;
}

std::optional<Cell> EditorGrid::active_cell() const {
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return std::nullopt;
  return EditorGridModel::cell_of(current);
}

void EditorGrid::set_active_cell(Cell cell) {
  // Does nothing until the model is ready and the image holds at least one byte; the cell is
  // clamped to the image and its row ensured before it becomes current.
  if (!model_.ready() || model_.image_length() < 1) return;
  const Cell kept = clamp_to_image(cell, model_.image_length());
  model_.ensure_row(kept.row);
  setCurrentIndex(model_.index_of(kept));
}

void EditorGrid::move(CursorMove movement) {
  if (!model_.ready() || model_.image_length() < 1) return;
  // With no current cell, a move starts from row 1 in the first hex column.
  const Cell from = active_cell().value_or(Cell{1, kFirstHexColumn});
  set_active_cell(move_cursor(from, movement, model_.image_length(), page_rows()));
}

std::pair<int, int> EditorGrid::visible_rows() const {
  const int top = rowAt(0);
  int last = rowAt(viewport()->height() - 1);
  if (last < 0) last = model_.rowCount() - 1;
  // rowAt is 0-based and gives -1 below the last row, and the result is 1-based. Example: rows 0
  // to 19 visible gives {1, 20}; a viewport reaching past the last row uses the model's last row.
  return {std::max(top, 0) + 1, std::max(last, 0) + 1};
}

int EditorGrid::rows_height(int rows) const {
  return horizontalHeader()->height() + rows * kEditorRowHeight;
}

int EditorGrid::page_rows() const {
  // Counts the whole rows that fit in the viewport, at least 1; e.g. a 200-pixel viewport with
  // 20-pixel rows gives 10.
  return std::max(viewport()->height() / kEditorRowHeight, 1);
}

// Qt's own key navigation arrives here. An action without a mapping, or an unready or empty image,
// leaves the current index where it is.
QModelIndex EditorGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  const std::optional<CursorMove> movement = movement_of(action);
  if (!movement || !model_.ready() || model_.image_length() < 1) return currentIndex();
  const Cell from = active_cell().value_or(Cell{1, kFirstHexColumn});
  const Cell to = move_cursor(from, *movement, model_.image_length(), page_rows());
  model_.ensure_row(to.row);
  return model_.index_of(to);
}

void EditorGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (!current.isValid()) return;
  const Cell cell = EditorGridModel::cell_of(current);
  platform::run_guarded([this, cell] {
    model_.ensure_row(cell.row);
    emit active_cell_changed(cell);
  });
}

bool EditorGrid::event(QEvent* event) {
  // Tab leaves the grid for the jump field instead of walking the cells.
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Caught here, before the view's key handling can use Tab. Ctrl+Tab goes on to keyPressEvent,
    // which switches between the byte and ASCII areas.
    if (key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ControlModifier)) {
      platform::run_guarded([this] { emit tab_pressed(); });
      return true;
    }
  }
  return QTableView::event(event);
}

void EditorGrid::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Tab && (event->modifiers() & Qt::ControlModifier)) {
    platform::run_guarded([this] { move(CursorMove::kSwitchArea); });
    return;
  }
  // While a cell editor is open, Enter belongs to the delegate, which commits and moves on by
  // itself.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && state() != EditingState) {
    platform::run_guarded([this] { move(CursorMove::kRight); });  // Enter moves like an arrow
    return;
  }
  QTableView::keyPressEvent(event);
}

void EditorGrid::keyReleaseEvent(QKeyEvent* event) {
  QTableView::keyReleaseEvent(event);
  platform::run_guarded([this] { emit key_released(); });
}

void EditorGrid::mousePressEvent(QMouseEvent* event) {
  // A right click only emits its screen position; the current cell stays where it is.
  if (event->button() == Qt::RightButton) {
    const QPoint at = event->globalPosition().toPoint();
    platform::run_guarded([this, at] { emit right_clicked(at); });
    return;
  }
  QTableView::mousePressEvent(event);
}

void EditorGrid::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  platform::run_guarded([this] { emit entered(); });
}

}  // namespace vantix::editor
