#include "gui/editor/cell_delegate.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "gui/editor/grid_model.h"
#include "gui/platform/application.h"

namespace vantix::editor {

EditorCellDelegate::EditorCellDelegate(EditorGridModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

QWidget* EditorCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex& index) const {
  auto* editor = new QLineEdit(parent);  // owned by the view, freed through destroyEditor
  editor->setFrame(false);
  editor->setAlignment(Qt::AlignCenter);
  QPalette colours = editor->palette();
  colours.setColor(QPalette::Base, Qt::white);
  colours.setColor(QPalette::Text, Qt::black);
  editor->setPalette(colours);
  const Cell cell = EditorGridModel::cell_of(index);
  if (cell_kind(cell.column) == CellKind::kHex) {
    editor->setMaxLength(2);
    editor->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,2}")), editor));
  } else {
    editor->setMaxLength(1);
    // A character cell is full after one character: typing it finishes the cell and the
    // caret goes on to the next one, so text can be typed along the ASCII area.
    auto* self = const_cast<EditorCellDelegate*>(this);  // the view's signals are not const
    connect(editor, &QLineEdit::textEdited, self, [self, editor](const QString& text) {
      if (!text.isEmpty()) self->finish_and_advance(editor);
    });
  }
  ++open_editors_;
  platform::run_guarded([this, cell] {
    model_.begin_edit(cell);
    if (hooks_.edit_opened) hooks_.edit_opened();
  });
  return editor;
}

void EditorCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* line = qobject_cast<QLineEdit*>(editor);
  if (!line) return;
  line->setText(index.data(Qt::EditRole).toString());
  line->setModified(false);
  line->selectAll();  // a typed digit replaces the byte
}

void EditorCellDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                      const QModelIndex& index) const {
  auto* line = qobject_cast<QLineEdit*>(editor);
  // Closing an editor whose text was not touched writes nothing: the cell kept its byte.
  if (!line || !line->isModified()) return;
  const QString text = line->text();
  line->setModified(false);
  platform::run_guarded(
      [this, &index, &text] { model_.finish_edit(EditorGridModel::cell_of(index), text); });
}

void EditorCellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  QStyledItemDelegate::destroyEditor(editor, index);
  --open_editors_;
  if (hooks_.edit_closed) platform::run_guarded(hooks_.edit_closed);
}

bool EditorCellDelegate::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (auto* editor = qobject_cast<QWidget*>(watched);
        editor && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      finish_and_advance(editor);
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(watched, event);
}

void EditorCellDelegate::finish_and_advance(QWidget* editor) {
  emit commitData(editor);
  emit closeEditor(editor, QAbstractItemDelegate::NoHint);
  if (hooks_.enter_moved) platform::run_guarded(hooks_.enter_moved);
}

}  // namespace vantix::editor
