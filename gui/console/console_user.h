// The console as the transfer core's user: notices as lines on standard error, questions
// answered with the safe choice (Cancel, No, Abort: nobody is there to say Retry), and the
// progress as one line that rewrites itself, on a terminal only.
#pragma once

#include <QString>
#include <cstdio>
#include <functional>

#include "gui/transfer/emulator_access.h"
#include "gui/transfer/transfer_user.h"

namespace vantix::console {

class ConsoleUser final : public transfer::TransferUser, public transfer::AccessUser {
 public:
  // `messages` receives notices and the progress; the progress is drawn only when
  // `interactive` (a terminal).
  ConsoleUser(std::FILE* messages, bool interactive);

  platform::Answer Tell(const transfer::Notice& notice) override;

  void ScaleProgress(std::int32_t, std::int32_t) override {}
  void CaptionProgress(transfer::ProgressCaptions captions) override;
  void ShowProgress(std::int32_t position, model::BarMove move, std::int32_t moved,
                    std::int32_t total, const QString& source, const QString& status) override;

  // Nobody is there to say Yes: the block is not written again, the port not changed.
  bool RetryChecksums(const service::ServiceReport& question) override;
  service::PortChange AnswerPortChange(const service::ServiceReport& question) override;
  // What the emulator service reports, as a notice.
  void Report(const service::ServiceReport& report);

  void EmulatorsFound(bool) override {}
  void PortReverted() override {}
  void SetTargetReset(bool hold) override;
  void ConfiguredSizePending(bool) override {}

  // Ends a progress line still on the terminal.
  void EndProgress();
  // The service, for the reset line.
  void set_reset_line(std::function<void(bool)> drive) { reset_line_ = std::move(drive); }

 private:
  void write(const QString& text);

  std::FILE* messages_;
  bool interactive_;
  bool progress_shown_ = false;
  transfer::ProgressCaptions captions_ = transfer::ProgressCaptions::kTransfer;
  std::function<void(bool)> reset_line_;
};

// A status text for the console: its line breaks ("\r") as new lines, indented.
QString console_text(const QString& status);

}  // namespace vantix::console
