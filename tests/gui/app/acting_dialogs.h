// A dialog provider for tests that change the world while the program waits for the user:
// it runs `before_answer` when a box comes up, then lets the script answer it.
#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "gui/platform/dialogs.h"
#include "gui/platform/testing/scripted_dialogs.h"

namespace vantix::test {

class ActingDialogs final : public platform::DialogProvider {
 public:
  ActingDialogs(platform::testing::ScriptedDialogs& script, std::function<void()> before_answer)
      : script_(script), before_answer_(std::move(before_answer)), in_force_(*this) {}
  void beep(platform::Beep kind) override { script_.beep(kind); }
  platform::Answer message(const platform::MessageRequest& request) override {
    before_answer_();
    return script_.message(request);
  }
  std::optional<QString> open_file(const platform::FileDialogRequest& r) override {
    return script_.open_file(r);
  }
  std::optional<QString> save_file(const platform::FileDialogRequest& r) override {
    return script_.save_file(r);
  }
  std::optional<QColor> pick_colour(QWidget* owner, const QColor& initial) override {
    return script_.pick_colour(owner, initial);
  }

 private:
  platform::testing::ScriptedDialogs& script_;
  std::function<void()> before_answer_;
  platform::ScopedDialogProvider in_force_;
};

}  // namespace vantix::test
