// The editor's image transfers: a file or the emulators into the image, the image into a
// file, and the question before edits are dropped. All of them run on the main window's
// transfer engine; the editor only prepares and follows them.
#include <QFile>
#include <QTabWidget>

#include "gui/editor/hex_editor.h"
#include "gui/model/command_state.h"
#include "gui/model/transfer_record.h"
#include "gui/platform/dialogs.h"
#include "gui/transfer/access_scope.h"
#include "gui/workbench/image_file_dialog.h"

namespace vantix::editor {
namespace {

// Texts written to the session's status_text when a transfer ends, a save is aborted or the save
// question is answered.
constexpr char kEditorTransferAborted[] = "Data Transfer - Aborted";
constexpr char kEditorSaveAborted[] = "Save Editor File - Aborted";
constexpr char kSavingModified[] = "Saving Modified File";
constexpr char kAskBeforeOverwriting[] = "Save Editor Image Before OverWriting?";
constexpr char kAskBeforeClosing[] = "Save Modified Image Before Closing?";
constexpr char kUserAbortedSave[] = "User Aborted Save.";
constexpr char kChangesIgnored[] = "Changes Ingored by user.";

}  // namespace

bool THexed::LoadIntoEditor() {
  // Once termination has been requested, no load starts, and the grid and busy state are left as
  // they are.
  if (state_.termination_requested) return false;
  model::records::TVXPdata& pd = state_.session;
  // Every exit from here on goes through fail() or reaches EndBusyUi below, so the busy state set
  // here is always ended.
  bench_.BeginBusyUi(true);
  pd.operation_code = model::OpFileToEditor;
  if (pd.editor_mode) {
    bench_.RefreshRange();
    bench_.ShowOptionPage(model::kConversionPage);
    bench_.ShowTransferOptions(workbench::OptionGroup::kAllPages, workbench::kRangeOkOnly, true,
                               state_.current_name, QStringLiteral(" Editor"));
  }
  ResetEditorView();
  set_grid_busy(true);
  // Undoes the load: it clears the editor, ends the busy state and frees the grid. It returns
  // false, so each failing step can return fail() directly.
  const auto fail = [&] {
    ClearEditor();
    bench_.EndBusyUi();
    set_grid_busy(false);
    return false;
  };
  // A current file of file_type 1 is converted first, and a failed conversion abandons the load.
  if (state_.files.current.file_type == 1 && !bench_.ConvertHexSource()) return fail();
  // Set again after the conversion, so the transfer runs as a file-to-editor operation whatever
  // the conversion left in operation_code.
  pd.operation_code = model::OpFileToEditor;
  // Access to the emulators is requested only while the editor is open.
  if (pd.editor_mode && !bench_.BeginAccess(transfer::reset_access_of(pd))) return fail();
  if (!bench_.RunTransfer()) return fail();

  // Loaded outside editing mode the image is the files' own; loaded into an open editor
  // it differs from what was saved.
  set_image_state(pd.editor_mode ? ImageState::kModified : ImageState::kUnchanged);
  set_grid_busy(false);
  // The method's result is the reload's result. A failed reload empties the editor even though the
  // transfer succeeded.
  const bool reloaded = ReloadEditorImage();
  if (reloaded)
    show_length_in_title();
  else
    ClearEditor();
  bench_.EndBusyUi();
  return reloaded;
}

void THexed::ReadIntoEditor() {
  if (state_.termination_requested) return;
  model::records::TVXPdata& pd = state_.session;
  // The session's busy flag keeps two reads from overlapping. It is cleared on the abort path and
  // after the transfer.
  if (pd.busy) {
    bench_.ReportBusy();
    return;
  }
  pd.busy = 1;
  pd.operation_code = model::OpEmulatorToEditor;
  bench_.RefreshRange();
  if (pd.editor_mode &&
      bench_.ShowTransferOptions(workbench::OptionGroup::kTransfer, workbench::kRangeOkAndAbort,
                                 true, QStringLiteral("Emulator"),
                                 QStringLiteral("Editor")) != workbench::kRangeResultOk) {
    pd.status_text = QString::fromLatin1(kEditorTransferAborted);
    pd.busy = 0;
    return;
  }
  bench_.BeginBusyUi(true);
  // The transfer runs only when the scope grants access. The scope object lives until the end of
  // this if statement.
  if (const transfer::AccessScope access(bench_, transfer::reset_access_of(pd), pd);
      access.granted())
    bench_.RunTransfer();
  ReloadEditorImage();
  pd.busy = 0;
  show_length_in_title();
  set_image_state(ImageState::kModified);
  bench_.EndBusyUi();
}

bool THexed::SaveEditorImage() {
  model::records::TVXPdata& pd = state_.session;
  // Re-enables the leave and save commands and frees the grid. It runs after an aborted options
  // dialog and after the transfer.
  const auto release_commands = [&] {
    bench_.action(model::Command::Act_Mode).setEnabled(true);
    bench_.action(model::Command::Act_savebin).setEnabled(true);
    set_grid_busy(false);
  };
  set_grid_busy(true);

  const std::optional<QString> chosen =
      workbench::ask_image_file(this, QStringLiteral("Save Editor Image As"), state_.current_name);
  // A cancelled file dialog sets the status text, re-enables the leave command and frees the grid
  // before returning.
  if (!chosen) {
    pd.status_text = QString::fromLatin1(workbench::kSaveAborted);
    bench_.action(model::Command::Act_Mode).setEnabled(true);
    set_grid_busy(false);
    return false;
  }

  // The chosen file is passed to the main window before the options dialog and the transfer run.
  bench_.SetSaveFile(*chosen);
  bench_.BeginBusyUi(true);
  pd.operation_code = model::OpSaveEditor;
  bench_.RefreshRange();
  if (pd.editor_mode && bench_.ShowTransferOptions(
                            workbench::OptionGroup::kTransfer, workbench::kRangeOkAndAbort, true,
                            QStringLiteral("Editor File"), *chosen) != workbench::kRangeResultOk) {
    pd.status_text = QString::fromLatin1(kEditorSaveAborted);
    bench_.EndBusyUi();
    release_commands();
    return false;
  }
  pd.status_text = QString::fromLatin1(kSavingModified);
  const bool saved = bench_.RunTransfer();
  bench_.EndBusyUi();
  // A failed save keeps the edits marked: they are not in any file but the work file, and
  // the question before leaving must still be asked.
  if (saved) set_image_state(ImageState::kUnchanged);
  release_commands();
  return saved;
}

platform::Answer THexed::ConfirmSaveEdits(int kind) {
  // An unmodified image needs no question, so the caller may go ahead at once.
  if (!modified_) return platform::Answer::kYes;
  model::records::TVXPdata& pd = state_.session;
  // Any kind other than kConfirmBeforeOverwriting asks the closing question.
  pd.status_text = QString::fromLatin1(kind == kConfirmBeforeOverwriting ? kAskBeforeOverwriting
                                                                         : kAskBeforeClosing);
  const platform::Answer answer =
      platform::show_message(this,
                             pd.status_text + QStringLiteral("\r") + state_.work_files.editor_file +
                                 QStringLiteral(" [Editor File]"),
                             QStringLiteral("File Has Been Modified"), platform::Icon::kQuestion,
                             platform::Buttons::kYesNoCancel, platform::Beep::kQuestion);
  switch (answer) {
    case platform::Answer::kYes:
      // A failed or aborted save turns Yes into Cancel, so the caller keeps the edits.
      return SaveEditorImage() ? platform::Answer::kYes : platform::Answer::kCancel;
    case platform::Answer::kNo:
      pd.status_text = QString::fromLatin1(kChangesIgnored);
      return platform::Answer::kNo;
    // Cancel, and any other answer such as the box being closed, is treated as an aborted save.
    default:
      pd.status_text = QString::fromLatin1(kUserAbortedSave);
      return platform::Answer::kCancel;
  }
}

}  // namespace vantix::editor
