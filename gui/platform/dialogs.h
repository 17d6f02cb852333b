// Message boxes, beeps and the standard file and colour dialogs, behind one seam: the
// program shows real Qt dialogs; tests install a scripted provider that records every box
// and answers from a script.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

#include "gui/platform/message_kinds.h"

class QWidget;

namespace vantix::platform {

struct MessageRequest {
  QWidget* owner = nullptr;
  QString text;
  QString caption;
  Icon icon = Icon::kInformation;
  Buttons buttons = Buttons::kOk;
  bool foreground = false;  // bring the box (and the program) to the front
};

struct FileDialogRequest {
  QWidget* owner = nullptr;
  QString title;
  QString filter;                 // Qt filter text, e.g. "Projects (*.vxp);;All files (*)"
  QString initial_path;           // folder or file the dialog starts at
  QString default_suffix;         // added to a name typed without one
  bool must_exist = false;        // open dialogs: the file must exist
  bool confirm_overwrite = true;  // save dialogs
};

// What shows boxes and dialogs. Exactly one is in force at a time (see dialogs()).
class DialogProvider {
 public:
  virtual ~DialogProvider() = default;
  virtual void beep(Beep kind) = 0;
  virtual Answer message(const MessageRequest& request) = 0;
  // The chosen file, or nullopt when the user cancelled.
  virtual std::optional<QString> open_file(const FileDialogRequest& request) = 0;
  virtual std::optional<QString> save_file(const FileDialogRequest& request) = 0;
  virtual std::optional<QColor> pick_colour(QWidget* owner, const QColor& initial) = 0;
};

// The provider in force: the Qt one unless a ScopedDialogProvider replaced it.
DialogProvider& dialogs();

// Puts `provider` in force for the guard's lifetime (tests), restoring the previous one.
class ScopedDialogProvider {
 public:
  explicit ScopedDialogProvider(DialogProvider& provider);
  ~ScopedDialogProvider();
  ScopedDialogProvider(const ScopedDialogProvider&) = delete;
  ScopedDialogProvider& operator=(const ScopedDialogProvider&) = delete;

 private:
  DialogProvider* previous_;
};

// The one call windows use: the beep, then the box; returns the button pressed.
Answer show_message(QWidget* owner, const QString& text, const QString& caption, Icon icon,
                    Buttons buttons = Buttons::kOk, Beep beep = Beep::kExclamation,
                    bool foreground = true);

}  // namespace vantix::platform
