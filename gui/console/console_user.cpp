/*
 * Lets the console stand in for the transfer core's user. Each notice ends any progress line, is
 * written to the messages stream as one prefixed line, and is answered with the choice that
 * changes nothing for its button set. Service reports and yes/no questions go through the same
 * Tell path. Progress is drawn only when interactive, as one line rewritten with a carriage return
 * and an erase-to-end escape; progress_shown_ records whether EndProgress has a line to clear.
 */
#include "gui/console/console_user.h"

namespace vantix::console {
namespace {

using platform::Answer;
using platform::Buttons;

// The answer nobody at the console can give: the one that changes nothing.
Answer safe_answer(Buttons buttons) {
  // Example: a Yes/No question answers No and a Retry/Cancel one answers Cancel; only a lone OK
  // button answers OK.
  switch (buttons) {
    case Buttons::kOk:
      return Answer::kOk;
    case Buttons::kOkCancel:
    case Buttons::kRetryCancel:
    case Buttons::kYesNoCancel:
      return Answer::kCancel;
    case Buttons::kYesNo:
      return Answer::kNo;
    case Buttons::kAbortRetryIgnore:
      return Answer::kAbort;
  }
  // Reached only for a value outside the listed enumerators.
  return Answer::kCancel;
}

}  // namespace

QString console_text(const QString& status) {
  QString text = status.trimmed();
  // CRLF is first folded to CR, so one break becomes one new line, not two; each then becomes a
  // newline plus a two-space indent. Example: "a\r\nb" becomes "a\n  b".
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
  text.replace(QLatin1Char('\r'), QStringLiteral("\n  "));
  return text;
}

ConsoleUser::ConsoleUser(std::FILE* messages, bool interactive)
    : messages_(messages), interactive_(interactive) {}

void ConsoleUser::write(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), messages_);
  std::fflush(messages_);
}

Answer ConsoleUser::Tell(const transfer::Notice& notice) {
  // Clears a drawn progress line first, so the notice does not land behind it.
  EndProgress();
  write(QStringLiteral("vxload: ") + notice.caption + QStringLiteral(": ") +
        console_text(notice.text) + QLatin1Char('\n'));
  return safe_answer(notice.buttons);
}

void ConsoleUser::Report(const service::ServiceReport& report) {
  Tell({report.caption, report.text, platform::Icon::kInformation, platform::Buttons::kOk,
        platform::Beep::kExclamation});
}

bool ConsoleUser::RetryChecksums(const service::ServiceReport& question) {
  return Tell({question.caption, question.text, platform::Icon::kQuestion,
               platform::Buttons::kYesNo, platform::Beep::kQuestion}) == Answer::kYes;
}

service::PortChange ConsoleUser::AnswerPortChange(const service::ServiceReport& question) {
  return Tell({question.caption, question.text, platform::Icon::kQuestion,
               platform::Buttons::kYesNo, platform::Beep::kQuestion}) == Answer::kYes
             ? service::PortChange::kOpenNew
             : service::PortChange::kKeepCurrent;
}

void ConsoleUser::CaptionProgress(transfer::ProgressCaptions captions) {
  captions_ = captions;
}

void ConsoleUser::ShowProgress(std::int32_t, model::BarMove, std::int32_t moved, std::int32_t total,
                               const QString&, const QString& status) {
  if (!interactive_) return;
  // A conversion counts lines in `total`, a transfer the bytes it moves.
  const QString figures = captions_ == transfer::ProgressCaptions::kHexConversion
                              ? QStringLiteral("%1 bytes converted, %2 lines").arg(moved).arg(total)
                              : QStringLiteral("%1 of %2 bytes").arg(moved).arg(total);
  // Only the status's first line leads the progress line, cut to 48 characters.
  QString line = console_text(status).section(QLatin1Char('\n'), 0, 0);
  line = QStringLiteral("\r") + line.left(48) + QStringLiteral("  ") + figures;
  write(line + QStringLiteral("\x1b[K"));  // erases what a longer line left
  progress_shown_ = true;
}

void ConsoleUser::EndProgress() {
  if (!progress_shown_) return;
  write(QStringLiteral("\r\x1b[K"));
  progress_shown_ = false;
}

void ConsoleUser::SetTargetReset(bool hold) {
  if (reset_line_) reset_line_(hold);
}

}  // namespace vantix::console
