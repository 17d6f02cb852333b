// The main window's menu bar and tool bar over the action list, and the menu items that
// are not actions.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "gui/app/action_list.h"

namespace vantix::app {

// Menu items of their own (owned by their menus).
struct MainMenuItems {
  QMenu* RecentProjects1 = nullptr;  // "&Recent Projects", rebuilt on every project load
  QAction* HardwareSettings1 = nullptr;
  QAction* TimingParameters1 = nullptr;
  QAction* AdvancedFeatures1 = nullptr;
  QAction* EnvironmentSettings1 = nullptr;
  QAction* ToggleOpenWindows1 = nullptr;  // F8
  QAction* ReleaseReset1 = nullptr;       // "&Auto Release Reset", a check item
  QAction* AutoUpdate1 = nullptr;         // "Auto &Update Emulator", a hidden check item
  QAction* HelpFile1 = nullptr;
  QAction* About1 = nullptr;
};

// Fills `bar` with the menus "&File", "&View", "&Emulator", "&Transfer", "Ta&rget" and
// "&Help". Every item of its own starts disabled except "&Toggle Open Windows" and "&About".
MainMenuItems build_main_menus(QMenuBar& bar, const ActionList& actions);

// Fills the tool bar Grp_buttons: project, transfer, editor, monitor and exit buttons.
void build_tool_bar(QToolBar& bar, const ActionList& actions);

}  // namespace vantix::app
