// The download and verify commands of the main window: every checked file of the project in
// tree order, or the current file alone, each inside the access bracket. The reset access of
// the command (1 target held in reset, 0 arbitrated) is in the session before they run.
#pragma once

#include "gui/workbench/app_state.h"

namespace vantix::app {

class TSetupOP;

inline constexpr char kNoFileChecked[] = "One or more files must be Selected (Checked).";

class DownloadWorkflow {
 public:
  DownloadWorkflow(workbench::AppState& state, TSetupOP& window);

  // Downloads the checked files (project node current) or the current file.
  void DownloadProject();
  // One file: the HEX conversion first for a HEX file, then download and/or verify.
  void DownloadCurrentFile();
  // Verifies the checked files or the current file against the emulators.
  void VerifyProject();
  // One file; a HEX file is compared with the image its last conversion left.
  void VerifyCurrentFile();

 private:
  // The loop both project commands share; `per_file` transfers the current file.
  void run_over_project(void (DownloadWorkflow::*per_file)());
  // In editing mode with the editor shown, the range dialog must answer OK; otherwise the
  // status text becomes `aborted_text`.
  bool confirm_editor_range(const char* aborted_text);
  // The access bracket around `transfer`; the end phase runs whatever the transfer did.
  template <typename Transfer>
  void bracketed(Transfer transfer);

  workbench::AppState& state_;
  TSetupOP& window_;
};

}  // namespace vantix::app
