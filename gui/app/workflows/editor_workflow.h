// Editing mode: the checked files or the emulators' contents composed into the editor image,
// the switch of the user interface to the hex editor and back, and a file opened into the
// editor. In editing mode the current name is the editor image and the current-file record
// holds the editor pseudo-file's options (slot 255); the file's own record waits in its slot.
#pragma once

#include "gui/workbench/app_state.h"

namespace vantix::editor {
class THexed;
}

namespace vantix::app {

class TSetupOP;

class EditorWorkflow {
 public:
  EditorWorkflow(workbench::AppState& state, TSetupOP& window);

  // "File &To Editor" outside editing mode, "&Leave Editor" in it.
  void ModeClick();
  // The checked files (or the current file) into the editor image, then editing mode.
  void FileToEditor();
  bool LoadCheckedFilesIntoEditor();
  // A range of the emulators into the editor image, then editing mode; in editing mode the
  // editor's own read.
  void ReadEmulatorToEditor();
  // Back to the main window, after the question about unsaved edits.
  void LeaveEditor();
  // The editor's new-file command: a file chosen and, in editing mode, loaded.
  void OpenFileIntoEditor();
  // The work files and the editor emptied.
  void ResetWorkFiles();
  void EnterEditingMode();

 private:
  editor::THexed& editor();
  // The pop-up's mode marks, the mode button and its hint.
  void show_mode(bool editing);
  // The main tool bar into the editor's button panel, or back.
  void move_tool_bar(bool into_editor);
  // The file's own record back from its slot, the editor's options kept in slot 255.
  void restore_file_record();
  void return_to_project_node();

  workbench::AppState& state_;
  TSetupOP& window_;
};

}  // namespace vantix::app
