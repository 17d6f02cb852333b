// How the program's text fields read the keyboard and the focus, whatever field class they
// are: which key a release typed, when a field counts as left, which keys belong to the field
// rather than to the program's shortcuts, and the editable drop-down list field they share.
#pragma once

#include <QComboBox>
#include <functional>

class QFocusEvent;
class QKeyEvent;

namespace vantix::platform {

// Which key a released key typed. A letter pressed with Ctrl, Alt or Meta is a shortcut
// (select all, copy, paste, undo ...), not a typed letter, also when the modifier is let go
// before the letter; its release reads as Qt::Key_unknown, as does an auto-repeat.
class TypedKeys {
 public:
  // A key press, or the shortcut override that comes before it (a shortcut takes the
  // press, and the field sees only the override and the release).
  void note_press(const QKeyEvent& event);
  int released_key(const QKeyEvent& event);

 private:
  int shortcut_letter_ = 0;
};

// True when the focus goes to another control: a drop-down or menu opening, a message box or
// another window coming to the front does not leave the field.
bool leaves_field(const QFocusEvent& event);

// True for the keys a text field keeps when the program has a shortcut on them too: typing,
// moving and selecting, and the standard editing commands (select all, copy, cut, paste,
// undo, redo, delete). Any other key with Ctrl, Alt or Meta goes to the program's shortcuts
// first, so that Ctrl+E works in a field as everywhere else.
bool field_keeps_key(const QKeyEvent& event);

// An editable drop-down list field: the text the user types is what counts. Nothing is
// completed inline, Enter adds nothing to the list and picks no item that matches the text;
// the field's owner commits the text on the key's release (key_released) and when the field
// is left (left).
class ListField : public QComboBox {
  Q_OBJECT

 public:
  explicit ListField(QWidget* parent = nullptr);

  // Runs `change` on the drop-down's items without a signal; what the field shows (text,
  // caret, selection) stays as it was.
  void change_items(const std::function<void()>& change);

 signals:
  // A key was let go: `key` as TypedKeys reads it (Qt::Key_unknown for a shortcut's letter).
  void key_released(int key, Qt::KeyboardModifiers modifiers);
  // The focus went to another control (leaves_field).
  void left();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  TypedKeys typed_;
};

}  // namespace vantix::platform
