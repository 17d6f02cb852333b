#include "gui/platform/application.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <exception>
#include <utility>

#include "gui/platform/dialogs.h"
#include "gui/platform/text_fields.h"

namespace vantix::platform {
namespace {

// A line edit, or an editable list that hands its keys to one.
bool is_text_field(const QObject* object) {
  if (qobject_cast<const QLineEdit*>(object)) return true;
  const auto* list = qobject_cast<const QComboBox*>(object);
  return list && list->isEditable();
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  // A text field claims Ctrl+E (end of line) and other letters with Ctrl before the
  // program's shortcuts are asked; the program's shortcuts come first. A key no shortcut
  // takes still reaches the field as a key press.
  if (event->type() == QEvent::ShortcutOverride && is_text_field(receiver) &&
      !field_keeps_key(static_cast<const QKeyEvent&>(*event))) {
    // The field still sees the key (it notes the shortcut's letter, whose release it gets
    // without the press), but does not keep it.
    notify_guarded(receiver, event);
    event->ignore();
    return false;
  }
  return notify_guarded(receiver, event);
}

bool Application::notify_guarded(QObject* receiver, QEvent* event) {
  std::exception_ptr failure;
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    failure = std::current_exception();
  }
  // The box runs its own event loop: show it once the exception is finished with.
  show_error(failure);
  return false;
}

void show_error(const QString& message) {
  show_message(nullptr, message, QGuiApplication::applicationDisplayName(), Icon::kError,
               Buttons::kOk, Beep::kError);
}

void show_error(std::exception_ptr error) {
  QString message = QStringLiteral("Unknown error");
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::exception& caught) {
    message = QString::fromUtf8(caught.what());
  } catch (...) {
  }
  show_error(message);
}

}  // namespace vantix::platform
