// The download and verify commands of the main window: every checked file of the project in
// tree order, or the current file alone, each inside the access bracket. The reset access of
// the command (1 target held in reset, 0 arbitrated) is in the session before they run. A run
// over the checked files ends with how many went through and which failed.
#pragma once

#include <QStringList>

#include "gui/workbench/app_state.h"

namespace vantix::app {

class TSetupOP;

inline constexpr char kNoFileChecked[] = "One or more files must be Selected (Checked).";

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
  // The loop both project commands share; `per_file` transfers the current file.
  void run_over_project(bool (DownloadWorkflow::*per_file)());
  // The status line and, after a failure, the box that end a run over `files` checked files;
  // `first_failure` is what the first failed file said.
  void report_project_outcome(bool (DownloadWorkflow::*per_file)(), int files,
                              const QStringList& failed, const QString& first_failure);
  // In editing mode with the editor shown, the range dialog must answer OK; otherwise the
  // status text becomes `aborted_text`.
  bool confirm_editor_range(const char* aborted_text);
  // The access bracket around `transfer`; the end phase runs whatever the transfer did.
  // True when access was granted and `transfer` answered true.
  template <typename Transfer>
  bool bracketed(Transfer transfer);

  workbench::AppState& state_;
  TSetupOP& window_;
};

}  // namespace vantix::app
