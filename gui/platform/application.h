// The program's application object. Its default error handler catches an exception that
// escapes an event handler (a failed arithmetic check, typically), shows its message in an
// error box captioned with the application's name and lets the program go on: the operation
// in progress ends, the event loop does not.
//
// Qt is built without exception support: an exception unwinding through its frames skips
// their clean-up (a QAction keeps a guard pointer it never releases, a sender record is left
// behind). So slots that run the program's code catch at their own boundary, through
// guarded(); the handler in notify() is the last resort for whatever still gets there.
#pragma once

#include <QApplication>
#include <concepts>
#include <exception>
#include <functional>
#include <utility>

namespace vantix::platform {

class Application : public QApplication {
  Q_OBJECT

 public:
  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  // QApplication's delivery under the default error handler.
  bool notify_guarded(QObject* receiver, QEvent* event);
};

// The default error handler's box: `message` with the application's display name as caption.
void show_error(const QString& message);

// The default error handler for a caught exception: its message (what() of a
// std::exception, else "Unknown error") in the error box.
void show_error(std::exception_ptr error);

// `slot` as a slot that lets no exception out: what it throws goes to the default error
// handler's box once the exception is finished with. Takes the signal's arguments `slot`
// accepts, so connect() can drop the rest.
template <class Slot>
auto guarded(Slot slot) {
  return [slot = std::move(slot)]<class... Args>(Args &&
                                                 ... args) requires std::invocable<Slot&, Args...> {
    std::exception_ptr failure;
    try {
      std::invoke(slot, std::forward<Args>(args)...);
    } catch (...) {
      failure = std::current_exception();
    }
    // The box runs its own event loop: not from inside the handler.
    if (failure) show_error(failure);
  };
}

// Runs `action` at once under the same guard: for event handlers and filters, which Qt's
// frames call just as they call slots.
template <class Action>
void run_guarded(Action action) {
  guarded(std::move(action))();
}

}  // namespace vantix::platform
