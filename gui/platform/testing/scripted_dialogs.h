// A dialog provider for tests: records every beep and box, answers boxes and file dialogs
// from a script, and fails the running Qt test on a box or dialog the script does not expect
// or on scripted answers that were never used. Constructing it puts it in force; destroying
// it restores the provider that was in force before.
#pragma once

#include <QColor>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "gui/platform/dialogs.h"

namespace vantix::platform::testing {

// One message box as the program asked for it, with the answer it got.
struct RecordedBox {
  QWidget* owner = nullptr;
  QString caption;
  QString text;
  Icon icon = Icon::kNone;
  Buttons buttons = Buttons::kOk;
  bool foreground = false;
  std::optional<Beep> beep;  // the beep sounded just before the box, if any
  Answer answer = Answer::kCancel;
};

// One file dialog as the program asked for it.
struct RecordedFileDialog {
  bool save = false;
  FileDialogRequest request;
};

class ScriptedDialogs final : public DialogProvider {
 public:
  // kFailTest reports problems to the running Qt test (QTest::qFail) as they happen and, for
  // unused answers, when the provider goes away. kRecordOnly only collects them in problems(),
  // for tests of the provider itself.
  enum class Mode { kFailTest, kRecordOnly };

  explicit ScriptedDialogs(Mode mode = Mode::kFailTest);
  ~ScriptedDialogs() override;
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  // Scripts the next box, in order: it must carry `caption` (and, when given, a text that
  // `text` matches completely, or exactly `exact_text`) and gets `answer`.
  ScriptedDialogs& expect(const QString& caption, Answer answer);
  ScriptedDialogs& expect(const QString& caption, const QRegularExpression& text, Answer answer);
  ScriptedDialogs& expect_text(const QString& caption, const QString& exact_text, Answer answer);

  // Scripts the next open or save dialog: the chosen path, or nullopt for Cancel.
  ScriptedDialogs& answer_open_file(const std::optional<QString>& path);
  ScriptedDialogs& answer_save_file(const std::optional<QString>& path);
  // Scripts the next colour dialog: the chosen colour, or nullopt for Cancel.
  ScriptedDialogs& answer_colour(std::optional<QColor> colour);

  const std::vector<RecordedBox>& boxes() const { return boxes_; }
  const std::vector<Beep>& beeps() const { return beeps_; }
  const std::vector<RecordedFileDialog>& file_dialogs() const { return file_dialogs_; }
  // The colour each colour dialog was preset with, in order.
  const std::vector<QColor>& colour_dialogs() const { return colour_dialogs_; }
  // Boxes still scripted but not shown yet.
  std::size_t pending_boxes() const { return box_script_.size(); }
  // Everything that went against the script, one line each.
  const QStringList& problems() const { return problems_; }
  // Reports every scripted answer not used yet and drops it. The destructor does this too;
  // call it to check earlier.
  void check_finished();

  void beep(Beep kind) override;
  Answer message(const MessageRequest& request) override;
  std::optional<QString> open_file(const FileDialogRequest& request) override;
  std::optional<QString> save_file(const FileDialogRequest& request) override;
  std::optional<QColor> pick_colour(QWidget* owner, const QColor& initial) override;

 private:
  struct BoxExpectation {
    QString caption;
    std::optional<QRegularExpression> text;
    Answer answer;
  };
  struct FileAnswer {
    bool save;
    bool chosen;  // false: the dialog is cancelled
    QString path;
  };

  std::optional<QString> next_file(bool save, const FileDialogRequest& request);
  void report(const QString& problem);

  Mode mode_;
  std::deque<BoxExpectation> box_script_;
  std::deque<FileAnswer> file_script_;
  std::deque<std::optional<QColor>> colour_script_;
  std::vector<RecordedBox> boxes_;
  std::vector<Beep> beeps_;
  std::vector<RecordedFileDialog> file_dialogs_;
  std::vector<QColor> colour_dialogs_;
  std::optional<Beep> pending_beep_;
  QStringList problems_;
  ScopedDialogProvider in_force_;  // last: installed once everything above exists
};

// Names for failure texts.
QString describe(Icon icon);
QString describe(Buttons buttons);
QString describe(Answer answer);

}  // namespace vantix::platform::testing
