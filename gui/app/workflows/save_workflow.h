// "&Save Binary Image": the current file's range read from the emulators into a file the
// user chooses, inside the access bracket.
#pragma once

#include "gui/workbench/app_state.h"
#include "gui/workbench/image_file_dialog.h"

namespace vantix::app {

class TSetupOP;

class SaveWorkflow {
 public:
  SaveWorkflow(workbench::AppState& state, TSetupOP& window);

  // Reads SSTART..SEND (or the full length last computed) of the emulators into the chosen
  // file at LOADOFFSET.
  void SaveEmulatorImage();

 private:
  void save_through_dialog();

  workbench::AppState& state_;
  TSetupOP& window_;
};

}  // namespace vantix::app
