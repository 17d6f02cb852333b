// The main window's actions: every command of the program with its caption, shortcut and
// hint. Menus, tool bar and the tray menu show them; a command's workflow enables it.
#pragma once

#include <QAction>
#include <QObject>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "gui/app/images.h"
#include "gui/model/command_state.h"

namespace vantix::app {

struct ActionDefinition {
  const char* name;      // objectName of the action
  const char* caption;   // with its accelerator mark
  const char* shortcut;  // QKeySequence text, "" for none
  const char* hint;      // tool tip, "" for none
  Glyph glyph;
  bool checkable;
};

// Every action, in the order the tool bar shows them.
std::span<const ActionDefinition> action_definitions();

class ActionList {
 public:
  // Creates every action, disabled.
  ActionList();

  // The command's action.
  QAction& operator[](model::Command command) const { return named(model::action_name(command)); }
  const std::vector<std::unique_ptr<QAction>>& all() const { return actions_; }

 private:
  // The action named `name`; a name not in action_definitions() is a programming error.
  QAction& named(std::string_view name) const;

  std::vector<std::unique_ptr<QAction>> actions_;
};

}  // namespace vantix::app
