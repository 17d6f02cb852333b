// The download and verify commands of the main window: every checked file of the project in
// tree order, or the current file alone, through the transfer core's project run
// (gui/transfer/project_run.h). The reset access of the command (1 target held in reset,
// 0 arbitrated) is in the session before they run. A run over the checked files ends with
// how many went through and which failed, in the status line and, after a failure, a box.
#pragma once

#include "gui/transfer/project_run.h"
#include "gui/workbench/app_state.h"

namespace vantix::app {

class TSetupOP;

using transfer::kNoFileChecked;

class DownloadWorkflow {
 public:
  DownloadWorkflow(workbench::AppState& state, TSetupOP& window);

  // Downloads the checked files (project node current) or the current file.
  void DownloadProject();
  // One file: the HEX conversion first for a HEX file, then download and/or verify. True
  // when every step went through.
  bool DownloadCurrentFile();
  // Verifies the checked files or the current file against the emulators.
  void VerifyProject();
  // One file; a HEX file is compared with the image its last conversion left. True when it
  // matched.
  bool VerifyCurrentFile();

 private:
  // The loop both project commands share.
  void run_over_project(transfer::ProjectCommand command);
  bool run_current_file(transfer::ProjectCommand command);
  // In editing mode with the editor shown, the range dialog must answer OK; otherwise the
  // status text becomes `aborted_text`.
  bool confirm_editor_range(const char* aborted_text);

  workbench::AppState& state_;
  TSetupOP& window_;
};

}  // namespace vantix::app
