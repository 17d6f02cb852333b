// The small commands of the main window: the Target menu's "&Pulse Reset", "&Hold in Reset"
// and "&Release Reset" (through the access bracket), the View menu's page items and
// "&Help File", the HTML guide beside the program.
#pragma once

#include <QObject>

#include "gui/workbench/app_state.h"

namespace vantix::app {

class TSetupOP;

class WindowCommands : public QObject {
  Q_OBJECT

 public:
  // Connects the commands to their actions and menu items and enables the items.
  WindowCommands(workbench::AppState& state, TSetupOP& window);

  void PulseReset1Click();
  void HoldinReset2Click();
  void ReleaseReset2Click();
  // "&Hardware Settings", "&Timing Parameters", "&Advanced Features", "&Environment
  // Settings": the project's page 0..3.
  void ShowProjectPage(int page);
  // Opens the guide when it is there; nothing is reported when it is not.
  void HelpFile1Click();

 private:
  // While the link is closed a reset command only asks for detection.
  bool link_closed();

  workbench::AppState& state_;
  TSetupOP& window_;
};

}  // namespace vantix::app
