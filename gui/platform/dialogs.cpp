/*
 * Implements the program's dialogs on Qt's message box, file dialog and colour dialog, behind a
 * DialogProvider that callers reach through dialogs(). A file-scope QtDialogs object is the
 * default; a ScopedDialogProvider puts another provider in force for its lifetime and restores the
 * previous one when destroyed, so nested scopes must end in reverse order. show_message asks the
 * current provider first for the beep and then for the box, so a substituted provider sees both.
 */
#include "gui/platform/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

namespace vantix::platform {
namespace {

QMessageBox::Icon to_qt(Icon icon) {
  switch (icon) {
    case Icon::kNone:
      return QMessageBox::NoIcon;
    case Icon::kInformation:
      return QMessageBox::Information;
    case Icon::kExclamation:
      return QMessageBox::Warning;
    case Icon::kError:
      return QMessageBox::Critical;
    case Icon::kQuestion:
      return QMessageBox::Question;
  }
  // Reached only for a value outside the enumeration, which falls back to no icon.
  return QMessageBox::NoIcon;
}

// The buttons of a box and the answer closing it with Escape or the title bar gives.
struct ButtonSet {
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton escape;
};

ButtonSet to_qt(Buttons buttons) {
  switch (buttons) {
    case Buttons::kOk:
      return {QMessageBox::Ok, QMessageBox::Ok};
    case Buttons::kOkCancel:
      return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel};
    case Buttons::kYesNo:
      return {QMessageBox::Yes | QMessageBox::No, QMessageBox::No};
    case Buttons::kYesNoCancel:
      return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel};
    case Buttons::kRetryCancel:
      return {QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Cancel};
    case Buttons::kAbortRetryIgnore:
      // This set has no Cancel, so Escape answers Abort.
      return {QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Abort};
  }
  // Reached only for a value outside the enumeration, which falls back to a single Ok.
  return {QMessageBox::Ok, QMessageBox::Ok};
}

Answer from_qt(int button) {
  switch (button) {
    case QMessageBox::Ok:
      return Answer::kOk;
    case QMessageBox::Yes:
      return Answer::kYes;
    case QMessageBox::No:
      return Answer::kNo;
    case QMessageBox::Retry:
      return Answer::kRetry;
    case QMessageBox::Abort:
      return Answer::kAbort;
    case QMessageBox::Ignore:
      return Answer::kIgnore;
    // exec() returns the pressed standard button; Cancel, and any button not listed, come back as
    // kCancel.
    default:
      return Answer::kCancel;
  }
}

// Texts of the system break lines with a lone carriage return.
QString displayed(const QString& text) {
  QString shown = text;
  // "\r\n" is replaced first, so "a\r\nb" becomes "a\nb" and not "a\n\nb".
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

void prepare(QFileDialog& dialog, const FileDialogRequest& request) {
  dialog.setWindowTitle(request.title);
  dialog.setNameFilter(request.filter);
  if (!request.default_suffix.isEmpty()) dialog.setDefaultSuffix(request.default_suffix);
  const QFileInfo initial(request.initial_path);
  // An existing folder becomes the dialog's folder; any other non-empty path opens its parent with
  // its file name preselected, even when that file does not exist yet; an empty path keeps the
  // dialog's default.
  if (!request.initial_path.isEmpty() && initial.isDir()) {
    dialog.setDirectory(request.initial_path);
  } else if (!request.initial_path.isEmpty()) {
    dialog.setDirectory(initial.absolutePath());
    dialog.selectFile(initial.fileName());
  }
}

// The chosen file in the system's own form (backslashes on Windows): it is shown in the
// project tree and the status line, and stored in the project as the user knows it.
std::optional<QString> run(QFileDialog& dialog) {
  // A cancelled dialog, or one that returns no file, gives nullopt.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

class QtDialogs final : public DialogProvider {
 public:
  void beep(Beep kind) override {
    // Every kind but kNone gives the same system beep.
    if (kind != Beep::kNone) QApplication::beep();
  }

  Answer message(const MessageRequest& request) override {
    const ButtonSet set = to_qt(request.buttons);
    QMessageBox box(to_qt(request.icon), request.caption, displayed(request.text), set.buttons,
                    request.owner);
    box.setEscapeButton(set.escape);
    // A foreground box stays above other windows and is shown, raised and activated before exec()
    // so that it takes the focus.
    if (request.foreground) {
      box.setWindowFlag(Qt::WindowStaysOnTopHint);
      box.show();
      box.raise();
      box.activateWindow();
    }
    return from_qt(box.exec());
  }

  std::optional<QString> open_file(const FileDialogRequest& request) override {
    QFileDialog dialog(request.owner);
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.must_exist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    return run(dialog);
  }

  std::optional<QString> save_file(const FileDialogRequest& request) override {
    QFileDialog dialog(request.owner);
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The overwrite question is suppressed only when the request does not ask for it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirm_overwrite);
    return run(dialog);
  }

  std::optional<QColor> pick_colour(QWidget* owner, const QColor& initial) override {
    const QColor chosen = QColorDialog::getColor(initial, owner);
    // An invalid colour is what QColorDialog::getColor returns when the dialog is cancelled.
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
  }
};

// A static object, so the default provider lasts for the whole program.
QtDialogs qt_dialogs;
// The provider in force; only ScopedDialogProvider changes it.
DialogProvider* current = &qt_dialogs;

}  // namespace

DialogProvider& dialogs() {
  return *current;
}

// The provider in force is remembered so that the destructor can put it back.
ScopedDialogProvider::ScopedDialogProvider(DialogProvider& provider) : previous_(current) {
  current = &provider;
}

ScopedDialogProvider::~ScopedDialogProvider() {
  current = previous_;
}

Answer show_message(QWidget* owner, const QString& text, const QString& caption, Icon icon,
                    Buttons buttons, Beep beep, bool foreground) {
  DialogProvider& provider = dialogs();
  provider.beep(beep);
  return provider.message({owner, text, caption, icon, buttons, foreground});
}

}  // namespace vantix::platform
