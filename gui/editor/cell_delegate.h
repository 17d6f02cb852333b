// The cell editors of the editor grid: two hexadecimal digits in the byte area, one
// character in the ASCII area. Opening an editor begins the pending edit; Enter, or the one
// character typed into an ASCII cell, finishes it and moves on like the right arrow; an
// editor closed without a change writes nothing.
#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace vantix::editor {

class EditorGridModel;

class EditorCellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  struct Hooks {
    std::function<void()> edit_opened;  // a cell editor opened
    std::function<void()> edit_closed;  // it closed, written or not
    std::function<void()> enter_moved;  // Enter or a full ASCII cell finished it: move on
  };

  EditorCellDelegate(EditorGridModel& model, QObject* parent);
  void set_hooks(Hooks hooks) { hooks_ = std::move(hooks); }
  bool editor_open() const { return open_editors_ > 0; }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Writes the editor's text, closes it and moves the cursor on.
  void finish_and_advance(QWidget* editor);

  EditorGridModel& model_;
  Hooks hooks_;
  mutable int open_editors_ = 0;
};

}  // namespace vantix::editor
