/*
 * Moves the main window into and out of the hex editor. FileToEditor and ReadEmulatorToEditor fill
 * the editor from the checked files or from the emulators. Each swaps the current file record with
 * the editor slot's record and finishes through EnterEditingMode, which hides the main window and
 * puts the tool bar into the editor. LeaveEditor and a failed read put the remembered record back
 * through restore_file_record. The session's editor_mode, busy and nothing_transferred flags carry
 * the state between steps.
 */
#include "gui/app/workflows/editor_workflow.h"

#include <QFile>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "gui/app/main_window.h"
#include "gui/app/pages/file_pages.h"
#include "gui/app/popup_holder.h"
#include "gui/app/project/project_tree.h"
#include "gui/app/range_dialog.h"
#include "gui/app/workflows/busy_claim.h"
#include "gui/app/workflows/checked_files.h"
#include "gui/app/workflows/download_workflow.h"
#include "gui/editor/hex_editor.h"
#include "gui/model/command_state.h"
#include "gui/model/transfer_record.h"
#include "gui/platform/dialogs.h"
#include "gui/transfer/access_scope.h"

namespace vantix::app {
namespace {

constexpr char kReadAborted[] = "Read Emulator Data - Aborted";
constexpr char kOpenAborted[] = "Opening File - Aborted";
constexpr char kOpenFilter[] =
    "Hex (*.hex *.s19);;Binary (*.bin);;All files (*);;Text Files (*.txt)";
constexpr char kEditHint[] = "Open files in Editor";
constexpr char kReturnHint[] = "Return to Normal View";

// Upper-case hex of the value's unsigned bit pattern: -1 gives FFFFFFFF, 4096 gives 1000.
QString hex_text(std::int32_t value) {
  return QString::number(std::uint32_t(value), 16).toUpper();
}

void truncate(const QString& path) {
  QFile file(path);
  // A work file that cannot be emptied shows its old image; the next transfer into it
  // reports the file error.
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.close();
}

}  // namespace

EditorWorkflow::EditorWorkflow(workbench::AppState& state, TSetupOP& window)
    : state_(state), window_(window) {}

editor::THexed& EditorWorkflow::editor() {
  // The editor commands exist only in the program, which hands the forms over at creation.
  return window_.later_forms()->editor;
}

void EditorWorkflow::ModeClick() {
  if (state_.session.editor_mode)
    LeaveEditor();
  else
    FileToEditor();
  // The button shows the mode whatever the click's own toggle did.
  show_mode(state_.session.editor_mode != 0);
}

void EditorWorkflow::show_mode(bool editing) {
  // The popup holder is updated only when the forms exist; the action's tooltip and check state
  // always follow.
  if (const LaterForms* forms = window_.later_forms()) forms->popups.ShowEditingMode(editing);
  QAction& mode = window_.actions()[model::Command::Act_Mode];
  mode.setToolTip(QString::fromLatin1(editing ? kReturnHint : kEditHint));
  mode.setChecked(editing);
}

// The same QToolBar moves between the main window and the front of the editor's button layout;
// show() makes it visible in its new place either way.
void EditorWorkflow::move_tool_bar(bool into_editor) {
  QToolBar& bar = window_.Grp_buttons();
  if (into_editor) {
    window_.removeToolBar(&bar);
    editor().button_layout().insertWidget(0, &bar);
  } else {
    editor().button_layout().removeWidget(&bar);
    window_.addToolBar(&bar);
  }
  bar.show();
}

// Undoes the entry swap. The editor's current record goes back into the editor slot, and the slot
// remembered in session.current_slot becomes current again, unmodified.
void EditorWorkflow::restore_file_record() {
  model::records::FileOptionRecords& files = state_.files;
  files.file_slots[model::records::kEditorSlot] = files.current;
  files.current = files.file_slots[std::size_t(state_.session.current_slot)];
  files.modified = false;
}

void EditorWorkflow::return_to_project_node() {
  state_.current_name = QString::fromLatin1(workbench::kProjectSourceName);
  QTreeWidget& tree = window_.ProjTree();
  QTreeWidgetItem* root = project_root(tree);
  if (!root) return;
  // A node that is current already is not selected again; its commands still come back
  // (the editor's closing took the transfer commands away).
  if (tree.currentItem() == root)
    window_.SetCommandState(root->childCount() > 0 ? model::kStateProjectNode
                                                   : model::kStateNoFiles);
  else
    tree.setCurrentItem(root);
}

// Empties the editor, HEX and scratch work files and zeroes both sizes, so the next image starts
// from nothing. The progress dialog is shown before the editor is cleared.
void EditorWorkflow::ResetWorkFiles() {
  state_.session.nothing_transferred = 1;
  const model::WorkFiles& work = state_.work_files;
  for (const QString* path : {&work.editor_file, &work.hex_work_file, &work.scratch_file})
    truncate(*path);
  state_.transfer.EditorSize = 0;
  state_.transfer.SourceSize = 0;
  window_.BeginBusyUi(true);
  editor().ClearEditor();
}

void EditorWorkflow::FileToEditor() {
  if (state_.fatal_stop) return;
  window_.project().CommitCurrentFile();
  if (QTreeWidgetItem* root = project_root(window_.ProjTree()))
    window_.ProjTree().setCurrentItem(root);
  ResetWorkFiles();
  LoadCheckedFilesIntoEditor();
}

bool EditorWorkflow::LoadCheckedFilesIntoEditor() {
  model::records::TVXPdata& pd = state_.session;
  model::records::FileOptionRecords& files = state_.files;
  editor::THexed& hexed = editor();
  bool loaded = true;
  // A single current file loads alone and counts as transferred; the project node walks the
  // checked files instead.
  if (!is_project_source(state_.current_name)) {
    pd.nothing_transferred = 0;
    pd.current_slot = files.current.slot;
    loaded = hexed.LoadIntoEditor();
    if (loaded) hexed.AddJumpAddress(hex_text(files.current.destination_offset));
  } else {
    // Each file lands at its own offset: the image is the composition of all of them.
    pd.project_transfer_running = 1;
    loaded = for_each_checked_file(state_, window_.ProjTree(), [&] {
      if (!hexed.LoadIntoEditor()) return false;
      hexed.AddJumpAddress(hex_text(files.current.destination_offset));
      // Each file adds its start and DestEnd - 1 as jump addresses; for example, offset 100 with
      // DestEnd 140 adds 100 and 13F.
      hexed.AddJumpAddress(hex_text(state_.transfer.DestEnd - 1));
      return true;
    });
    pd.project_transfer_running = 0;
  }

  // A failed load or an empty walk leaves editing mode. Only the empty walk, where loaded is still
  // true, gets the box.
  if (!loaded || pd.nothing_transferred) {
    show_mode(false);
    pd.operation_code = model::OpDownload;
    window_.RefreshRange();
    window_.EndBusyUi();
    if (loaded) {  // nothing was checked
      pd.status_text = QString::fromLatin1(kNoFileChecked);
      platform::show_message(&window_, pd.status_text, QStringLiteral("Project Error"),
                             platform::Icon::kExclamation);
    }
    return false;
  }

  window_.EndBusyUi();
  // The last file's record is saved into its slot, and the editor slot's record becomes current
  // with the full range.
  files.file_slots[std::size_t(files.current.slot)] = files.current;
  files.current = files.file_slots[model::records::kEditorSlot];
  files.current.full_range = true;
  files.modified = false;
  state_.current_name = state_.work_files.editor_file;
  EnterEditingMode();
  pd.nothing_transferred = 1;
  return true;
}

void EditorWorkflow::ReadEmulatorToEditor() {
  if (state_.fatal_stop) return;
  model::records::TVXPdata& pd = state_.session;
  if (pd.link_closed) {
    pd.link_request = 1;  // the idle step offers detection
    return;
  }
  // Already in the editor, the editor performs the read itself and busy is cleared afterwards.
  if (pd.editor_mode) {
    editor().ReadIntoEditor();
    pd.busy = 0;
    return;
  }
  if (pd.busy) {
    window_.ReportBusy();
    return;
  }
  // Busy is set by hand rather than through BusyClaim, so every path below must reach the clearing
  // at the end.
  pd.busy = 1;
  window_.project().CommitCurrentFile();
  editor::THexed& hexed = editor();
  hexed.ResetEditorView();
  ResetWorkFiles();
  window_.BeginBusyUi(true);

  model::records::FileOptionRecords& files = state_.files;
  pd.current_slot = files.current.slot;
  files.file_slots[std::size_t(files.current.slot)] = files.current;
  files.current = files.file_slots[model::records::kEditorSlot];
  // The read starts with the range dialog's partial range and reads into the HEX work file. The
  // full range and the editor file become current only after success.
  files.current.full_range = false;
  files.modified = false;
  state_.current_name = state_.work_files.hex_work_file;
  hexed.set_grid_busy(true);

  pd.operation_code = model::OpReadToWork;
  window_.ComputeTransferRange();
  window_.RefreshOptionControls();
  window_.RefreshRange();
  QTabWidget& tabs = window_.setupTabs();
  tabs.setTabVisible(model::kTransferPage, true);
  tabs.setCurrentIndex(model::kTransferPage);

  TRangeform& range = window_.later_forms()->range_dialog;
  bool ok = false;
  const workbench::ResetAccess reset_access = transfer::reset_access_of(pd);
  if (range.ShowTransferOptions(window_.Grp_transfer(), workbench::kRangeOkAndAbort, true,
                                QStringLiteral("Emulator"),
                                state_.work_files.hex_work_file) == workbench::kRangeResultOk) {
    ok = window_.BeginAccess(reset_access);
  } else {
    pd.status_text = QString::fromLatin1(kReadAborted);
  }
  // The editor loads only after a transfer that went through; any false falls into the undo
  // branch.
  if (ok) ok = window_.RunTransfer() && hexed.LoadIntoEditor();

  if (ok) {
    hexed.AddJumpAddress(hex_text(files.current.destination_offset));
    window_.EndBusyUi();
    files.current.full_range = true;
    state_.current_name = state_.work_files.editor_file;
    window_.ApplyFullRange();
    EnterEditingMode();
    pd.nothing_transferred = 1;
  } else {
    // Undoes the entry: grid released, record restored, transfer page hidden, editor cleared,
    // project node current again and the project page shown.
    hexed.set_grid_busy(false);
    restore_file_record();
    show_mode(false);
    pd.operation_code = model::OpDownload;
    tabs.setTabVisible(model::kTransferPage, false);
    window_.EndBusyUi();
    pd.editor_mode = 0;
    hexed.ClearEditor();
    return_to_project_node();
    tabs.setCurrentIndex(pd.project_page);
    window_.file_pages().LockConversionType(false);
    window_.RefreshRange();
  }
  // Also after a refused or aborted read: the end reports emulators that went away.
  window_.EndAccess(reset_access == workbench::ResetAccess::kHoldInReset && pd.auto_release_reset);
  pd.busy = 0;
}

// The editor is shown and enabled before the main window is hidden last.
void EditorWorkflow::EnterEditingMode() {
  window_.RestoreApplication();
  show_mode(true);
  move_tool_bar(true);
  editor::THexed& hexed = editor();
  hexed.show();
  state_.session.editor_mode = 1;
  window_.file_pages().LockConversionType(true);
  window_.ComputeTransferRange();
  window_.RefreshOptionControls();
  hexed.EnableEditor();
  hexed.BswitchClick();
  window_.hide();
}

void EditorWorkflow::LeaveEditor() {
  editor::THexed& hexed = editor();
  // Cancel keeps editing; any other answer leaves the editor.
  if (hexed.ConfirmSaveEdits(editor::kConfirmBeforeClosing) == platform::Answer::kCancel) {
    show_mode(true);
    // Still editing: the editor comes back into view, also after its "Cl&ose".
    hexed.show();
    hexed.raise();
    hexed.activateWindow();
    return;
  }
  model::records::TVXPdata& pd = state_.session;
  // Reverses EnterEditingMode: record, mode button, tool bar back, editor hidden before the main
  // window is shown.
  restore_file_record();
  show_mode(false);
  window_.RestoreApplication();
  move_tool_bar(false);
  pd.operation_code = model::OpDownload;
  hexed.hide();
  window_.show();
  pd.editor_mode = 0;
  return_to_project_node();
  window_.setupTabs().setTabVisible(model::kTransferPage, false);
  window_.file_pages().LockConversionType(false);
  window_.RefreshRange();
}

void EditorWorkflow::OpenFileIntoEditor() {
  const BusyClaim busy(state_, window_);
  if (!busy.claimed()) return;
  model::records::TVXPdata& pd = state_.session;
  // Zeroed before the save question, so a cancelled open still leaves FillStart at 0.
  state_.transfer.FillStart = 0;
  if (pd.editor_mode &&
      editor().ConfirmSaveEdits(editor::kConfirmBeforeOverwriting) == platform::Answer::kCancel)
    return;
  platform::FileDialogRequest request;
  request.owner = &window_;
  request.title = QStringLiteral("Add File To Project");
  request.filter = QString::fromLatin1(kOpenFilter);
  request.initial_path = state_.current_name;
  const std::optional<QString> chosen = platform::dialogs().open_file(request);
  if (!chosen) {
    pd.status_text = QString::fromLatin1(kOpenAborted);
  } else {
    state_.current_name = *chosen;
    window_.CurName().setText(QStringLiteral(" ") + *chosen);
    window_.RefreshOptionControls();
    // Outside editing mode the chosen file only becomes the current name; in editing mode it loads
    // into the editor at once as a file-to-editor operation.
    if (pd.editor_mode) {
      pd.operation_code = model::OpFileToEditor;
      window_.RefreshRange();
      editor().LoadIntoEditor();
    }
  }
}

}  // namespace vantix::app
