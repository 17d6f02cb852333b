#include "gui/platform/text_fields.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QSignalBlocker>

namespace vantix::platform {
namespace {

constexpr auto kShortcutModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool is_letter(int key) {
  return key >= Qt::Key_A && key <= Qt::Key_Z;
}

bool is_enter(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

void TypedKeys::note_press(const QKeyEvent& event) {
  if (is_letter(event.key()) && !event.isAutoRepeat())
    shortcut_letter_ = (event.modifiers() & kShortcutModifiers) ? event.key() : 0;
}

int TypedKeys::released_key(const QKeyEvent& event) {
  if (event.isAutoRepeat()) return Qt::Key_unknown;
  if (event.key() == shortcut_letter_) {
    // The letter of a shortcut typed nothing: the text changed, if at all, as a whole.
    shortcut_letter_ = 0;
    return Qt::Key_unknown;
  }
  if (is_letter(event.key()) && (event.modifiers() & kShortcutModifiers)) return Qt::Key_unknown;
  return event.key();
}

bool leaves_field(const QFocusEvent& event) {
  const Qt::FocusReason reason = event.reason();
  return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

bool field_keeps_key(const QKeyEvent& event) {
  if (!(event.modifiers() & kShortcutModifiers)) return true;
  if (!is_letter(event.key())) return true;  // word-wise moves, Ctrl+Backspace ...
  for (const QKeySequence::StandardKey editing :
       {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
        QKeySequence::Undo, QKeySequence::Redo})
    if (event.matches(editing)) return true;
  return false;
}

ListField::ListField(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  // The line edit's own completer comes with setEditable(); the field completes nothing.
  setCompleter(nullptr);
}

void ListField::change_items(const std::function<void()>& change) {
  QLineEdit& edit = *lineEdit();
  const QString text = edit.text();
  const int caret = edit.cursorPosition();
  const int anchor =
      edit.hasSelectedText()
          ? (caret == edit.selectionStart() ? edit.selectionEnd() : edit.selectionStart())
          : caret;
  {
    const QSignalBlocker quiet(this);
    change();
  }
  if (edit.text() != text) setEditText(text);
  // The anchor first, then the caret: a selection made backwards stays backwards.
  edit.setSelection(anchor, caret - anchor);
}

bool ListField::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride)
    typed_.note_press(static_cast<const QKeyEvent&>(*event));
  return QComboBox::event(event);
}

void ListField::keyPressEvent(QKeyEvent* event) {
  typed_.note_press(*event);
  if (is_enter(event->key())) {
    // Committed on the release by the owner; a dialog's default button must not take it.
    event->accept();
    return;
  }
  QComboBox::keyPressEvent(event);
}

void ListField::keyReleaseEvent(QKeyEvent* event) {
  QComboBox::keyReleaseEvent(event);
  if (event->isAutoRepeat()) return;
  emit key_released(typed_.released_key(*event), event->modifiers());
}

void ListField::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  if (leaves_field(*event)) emit left();
}

}  // namespace vantix::platform
