// The main window's actions: every command of the program with its caption, shortcut and
// hint. Menus, tool bar and the tray menu show them; a command's workflow enables it.
#pragma once

#include <QAction>
#include <QObject>
#include <array>
#include <memory>
#include <vector>

#include "gui/app/images.h"
#include "gui/model/command_state.h"

namespace vantix::app {

struct ActionDefinition {
  model::Command command;  // objectName: model::action_name(command)
  const char* caption;     // with its accelerator mark
  const char* shortcut;    // QKeySequence text, "" for none
  const char* hint;        // tool tip, "" for none
  Glyph glyph;
  bool checkable;
};

class ActionList {
 public:
  // Creates every action, disabled.
  ActionList();

  // The command's action.
  QAction& operator[](model::Command command) const { return *by_command_[std::size_t(command)]; }
  // Every action, in the order the tool bar shows them.
  const std::vector<std::unique_ptr<QAction>>& all() const { return actions_; }

 private:
  std::vector<std::unique_ptr<QAction>> actions_;
  std::array<QAction*, model::kAllCommandCount> by_command_{};
};

}  // namespace vantix::app
