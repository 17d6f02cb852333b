#include "gui/platform/testing/scripted_dialogs.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <optional>

namespace vantix::platform::testing {
namespace {

// While it lives, a stand-in box holds the keyboard focus, as a real box does while it is
// open: the field that had the focus sees it go with Qt::ActiveWindowFocusReason and come
// back when the box closes. Nothing happens while no window of the program is active.
class BoxFocus {
 public:
  // The window that is active at construction is remembered; without one, no box is made and the
  // destructor does nothing.
  BoxFocus() : window_before_(QApplication::activeWindow()) {
    if (!window_before_) return;
    // A top-level dialog with no parent whose OK button is the default, as in a message box.
    box_.emplace(nullptr, Qt::Dialog);
    box_->setWindowTitle(QStringLiteral("scripted box"));
    auto* ok = new QPushButton(QStringLiteral("OK"), &*box_);
    ok->setDefault(true);
    box_->show();
    QApplication::setActiveWindow(&*box_);
  }
  ~BoxFocus() {
    if (!box_) return;
    box_->hide();
    // QPointer turns null if the earlier window was destroyed in the meantime; then no window is
    // made active again.
    if (window_before_) QApplication::setActiveWindow(window_before_);
  }
  BoxFocus(const BoxFocus&) = delete;
  BoxFocus& operator=(const BoxFocus&) = delete;

 private:
  QPointer<QWidget> window_before_;
  // Held by value, so the box dies with this object; it stays empty when no window was active.
  std::optional<QWidget> box_;
};

// What an unscripted box answers: the choice that changes least.
Answer safest_answer(Buttons buttons) {
  switch (buttons) {
    case Buttons::kOk:
      return Answer::kOk;
    case Buttons::kYesNo:
      return Answer::kNo;
    case Buttons::kOkCancel:
    case Buttons::kYesNoCancel:
    case Buttons::kRetryCancel:
      return Answer::kCancel;
    case Buttons::kAbortRetryIgnore:
      return Answer::kAbort;
  }
  // Reached only for a value outside the enumerators, as are the fallbacks of offers() and
  // describe().
  return Answer::kCancel;
}

// Whether a box with these buttons has the button for `answer`; message() uses it to turn down a
// scripted answer the box could not give, e.g. kYes for kOkCancel.
bool offers(Buttons buttons, Answer answer) {
  switch (buttons) {
    case Buttons::kOk:
      return answer == Answer::kOk;
    case Buttons::kOkCancel:
      return answer == Answer::kOk || answer == Answer::kCancel;
    case Buttons::kYesNo:
      return answer == Answer::kYes || answer == Answer::kNo;
    case Buttons::kYesNoCancel:
      return answer == Answer::kYes || answer == Answer::kNo || answer == Answer::kCancel;
    case Buttons::kRetryCancel:
      return answer == Answer::kRetry || answer == Answer::kCancel;
    case Buttons::kAbortRetryIgnore:
      return answer == Answer::kAbort || answer == Answer::kRetry || answer == Answer::kIgnore;
  }
  return false;
}

// E.g. box "Save" / "Save changes?" (question, Yes/No/Cancel).
QString describe_box(const MessageRequest& request) {
  return QStringLiteral("box \"%1\" / \"%2\" (%3, %4)")
      .arg(request.caption, request.text, describe(request.icon), describe(request.buttons));
}

}  // namespace

QString describe(Icon icon) {
  switch (icon) {
    case Icon::kNone:
      return QStringLiteral("no icon");
    case Icon::kInformation:
      return QStringLiteral("information");
    case Icon::kExclamation:
      return QStringLiteral("exclamation");
    case Icon::kError:
      return QStringLiteral("error");
    case Icon::kQuestion:
      return QStringLiteral("question");
  }
  return QStringLiteral("?");
}

QString describe(Buttons buttons) {
  switch (buttons) {
    case Buttons::kOk:
      return QStringLiteral("OK");
    case Buttons::kOkCancel:
      return QStringLiteral("OK/Cancel");
    case Buttons::kYesNo:
      return QStringLiteral("Yes/No");
    case Buttons::kYesNoCancel:
      return QStringLiteral("Yes/No/Cancel");
    case Buttons::kRetryCancel:
      return QStringLiteral("Retry/Cancel");
    case Buttons::kAbortRetryIgnore:
      return QStringLiteral("Abort/Retry/Ignore");
  }
  return QStringLiteral("?");
}

QString describe(Answer answer) {
  switch (answer) {
    case Answer::kOk:
      return QStringLiteral("OK");
    case Answer::kCancel:
      return QStringLiteral("Cancel");
    case Answer::kYes:
      return QStringLiteral("Yes");
    case Answer::kNo:
      return QStringLiteral("No");
    case Answer::kRetry:
      return QStringLiteral("Retry");
    case Answer::kAbort:
      return QStringLiteral("Abort");
    case Answer::kIgnore:
      return QStringLiteral("Ignore");
  }
  return QStringLiteral("?");
}

// Nothing is scripted yet, so until expect() is called every box gets its safest answer and is
// reported.
ScriptedDialogs::ScriptedDialogs(Mode mode) : mode_(mode), in_force_(*this) {}

// Answers still left at destruction are reported here; in kFailTest mode this fails the test that
// is still running.
ScriptedDialogs::~ScriptedDialogs() {
  check_finished();
}

ScriptedDialogs& ScriptedDialogs::expect(const QString& caption, Answer answer) {
  // With no text pattern, any text passes as long as the caption is equal.
  box_script_.push_back({caption, std::nullopt, answer});
  return *this;
}

// E.g. the pattern "Delete \d+ files" matches "Delete 3 files" but not "Delete 3 files?".
ScriptedDialogs& ScriptedDialogs::expect(const QString& caption, const QRegularExpression& text,
                                         Answer answer) {
  // Anchored, so the pattern has to describe the whole text.
  QRegularExpression whole(QRegularExpression::anchoredPattern(text.pattern()),
                           text.patternOptions());
  box_script_.push_back({caption, std::move(whole), answer});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::expect_text(const QString& caption, const QString& exact_text,
                                              Answer answer) {
  // Escaping makes every character literal, and the other overload anchors it, so only the exact
  // text matches.
  return expect(caption, QRegularExpression(QRegularExpression::escape(exact_text)), answer);
}

ScriptedDialogs& ScriptedDialogs::answer_open_file(const std::optional<QString>& path) {
  // The chosen flag, not the path, tells Cancel from a choice, so an empty path can still be
  // scripted as chosen.
  file_script_.push_back({false, path.has_value(), path.value_or(QString())});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::answer_save_file(const std::optional<QString>& path) {
  file_script_.push_back({true, path.has_value(), path.value_or(QString())});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::answer_colour(std::optional<QColor> colour) {
  colour_script_.push_back(colour);
  return *this;
}

// The beep waits for the next box, which records it; a second beep before that box replaces the
// first in pending_beep_, but both stay in beeps_.
void ScriptedDialogs::beep(Beep kind) {
  beeps_.push_back(kind);
  pending_beep_ = kind;
}

Answer ScriptedDialogs::message(const MessageRequest& request) {
  const BoxFocus focus_while_open;
  // Starts with the safest answer; only a box that matches the script and offers the scripted
  // answer gets anything else.
  RecordedBox box{
      request.owner,   request.caption,    request.text,  request.icon,
      request.buttons, request.foreground, pending_beep_, safest_answer(request.buttons)};
  // Cleared whatever the outcome, so each beep belongs to one box at most.
  pending_beep_.reset();
  if (box_script_.empty()) {
    report(QStringLiteral("unexpected ") + describe_box(request));
  } else {
    const BoxExpectation& next = box_script_.front();
    const bool caption_matches = next.caption == request.caption;
    const bool text_matches = !next.text || next.text->match(request.text).hasMatch();
    // A box that does not match leaves the expectation at the front, for a later box to match.
    if (!caption_matches || !text_matches) {
      report(QStringLiteral("%1 while the script expects a box \"%2\"%3")
                 .arg(describe_box(request), next.caption,
                      next.text ? QStringLiteral(" with text /%1/").arg(next.text->pattern())
                                : QString()));
    } else if (!offers(request.buttons, next.answer)) {
      // The expectation is used up even so, and the box keeps its safest answer.
      report(QStringLiteral("the script answers %1 to %2, which has no such button")
                 .arg(describe(next.answer), describe_box(request)));
      box_script_.pop_front();
    } else {
      box.answer = next.answer;
      box_script_.pop_front();
    }
  }
  // Every box is recorded, matched or not, with the answer actually returned.
  boxes_.push_back(box);
  return box.answer;
}

std::optional<QString> ScriptedDialogs::next_file(bool save, const FileDialogRequest& request) {
  file_dialogs_.push_back({save, request});
  const QString kind = save ? QStringLiteral("save") : QStringLiteral("open");
  // An unexpected dialog, or one of the other kind than the front answer, is cancelled and leaves
  // the script as it is: a scripted save does not answer an open dialog.
  if (file_script_.empty() || file_script_.front().save != save) {
    report(QStringLiteral("unexpected %1 dialog \"%2\"").arg(kind, request.title));
    return std::nullopt;
  }
  const FileAnswer answer = file_script_.front();
  file_script_.pop_front();
  // A scripted Cancel returns nullopt just as an unexpected dialog does.
  if (!answer.chosen) return std::nullopt;
  return answer.path;
}

std::optional<QString> ScriptedDialogs::open_file(const FileDialogRequest& request) {
  return next_file(false, request);
}

std::optional<QString> ScriptedDialogs::save_file(const FileDialogRequest& request) {
  return next_file(true, request);
}

// The colour dialog's owner is neither checked nor recorded.
std::optional<QColor> ScriptedDialogs::pick_colour(QWidget* /*owner*/, const QColor& initial) {
  colour_dialogs_.push_back(initial);
  // Colour answers carry no kind, so any colour dialog takes the front answer.
  if (colour_script_.empty()) {
    report(QStringLiteral("unexpected colour dialog starting at %1").arg(initial.name()));
    return std::nullopt;
  }
  std::optional<QColor> colour = colour_script_.front();
  colour_script_.pop_front();
  return colour;
}

// In kRecordOnly mode the problem is only collected; in kFailTest mode, QTest::qFail also marks
// the running test as failed, naming this file and line.
void ScriptedDialogs::report(const QString& problem) {
  problems_.push_back(problem);
  if (mode_ == Mode::kFailTest)
    QTest::qFail(qPrintable(QStringLiteral("scripted dialogs: ") + problem), __FILE__, __LINE__);
}

// Each leftover box or file answer gives one problem, and all leftover colour answers give a
// single one. Then all three queues are cleared, so a later call, such as the destructor's,
// reports nothing again.
void ScriptedDialogs::check_finished() {
  for (const BoxExpectation& left : box_script_)
    report(QStringLiteral("the scripted box \"%1\" was never shown").arg(left.caption));
  for (const FileAnswer& left : file_script_)
    report(QStringLiteral("a scripted %1 dialog was never shown")
               .arg(left.save ? QStringLiteral("save") : QStringLiteral("open")));
  if (!colour_script_.empty()) report(QStringLiteral("a scripted colour dialog was never shown"));
  box_script_.clear();
  file_script_.clear();
  colour_script_.clear();
}

}  // namespace vantix::platform::testing
