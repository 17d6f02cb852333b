// The editor's image transfers: a file or the emulators into the image, the image into a
// file, and the question before edits are dropped. All of them run on the main window's
// transfer engine; the editor only prepares and follows them.
#include <QFile>
#include <QTabWidget>

#include "gui/app/main_window.h"
#include "gui/app/pages/command_state.h"
#include "gui/app/progress_dialog.h"
#include "gui/app/range_dialog.h"
#include "gui/app/transfer/transfer_engine.h"
#include "gui/app/transfer/transfer_record.h"
#include "gui/app/workflows/save_workflow.h"
#include "gui/editor/hex_editor.h"
#include "gui/platform/dialogs.h"

namespace vantix::app {
namespace {

constexpr char kEditorTransferAborted[] = "Data Transfer - Aborted";
constexpr char kEditorSaveAborted[] = "Save Editor File - Aborted";
constexpr char kSavingModified[] = "Saving Modified File";
constexpr char kAskBeforeOverwriting[] = "Save Editor Image Before OverWriting?";
constexpr char kAskBeforeClosing[] = "Save Modified Image Before Closing?";
constexpr char kUserAbortedSave[] = "User Aborted Save.";
constexpr char kChangesIgnored[] = "Changes Ingored by user.";

TRangeform& range_dialog(AppState& state) {
  return *qobject_cast<TRangeform*>(state.forms.range_dialog.data());
}

}  // namespace

bool THexed::LoadIntoEditor() {
  if (state_.termination_requested) return false;
  records::TVXPdata& pd = state_.session;
  TSetupOP& window = main_window();
  window.BeginBusyUi(true);
  pd.operation_code = OpFileToEditor;
  if (pd.editor_mode) {
    window.RefreshRange();
    window.setupTabs().setCurrentIndex(kConversionPage);
    range_dialog(state_).ShowTransferOptions(window.Grp_options(), kRangeOkOnly, true,
                                             state_.current_name, QStringLiteral(" Editor"));
  }
  ResetEditorView();
  set_grid_busy(true);
  const auto fail = [&] {
    ClearEditor();
    window.EndBusyUi();
    set_grid_busy(false);
    return false;
  };
  if (state_.files.current.file_type == 1 && !window.ConvertHexSource()) return fail();
  pd.operation_code = OpFileToEditor;
  if (pd.editor_mode && !window.PrepareAccess(pd.reset_access, 1)) return fail();
  if (!window.RunTransfer()) return fail();

  // Loaded outside editing mode the image is the files' own; loaded into an open editor
  // it differs from what was saved.
  set_image_state(pd.editor_mode ? ImageState::kModified : ImageState::kUnchanged);
  set_grid_busy(false);
  const bool reloaded = ReloadEditorImage();
  if (reloaded)
    show_length_in_title();
  else
    ClearEditor();
  window.EndBusyUi();
  return reloaded;
}

void THexed::ReadIntoEditor() {
  if (state_.termination_requested) return;
  records::TVXPdata& pd = state_.session;
  TSetupOP& window = main_window();
  if (pd.busy) {
    window.ReportBusy();
    return;
  }
  pd.busy = 1;
  pd.operation_code = OpEmulatorToEditor;
  window.RefreshRange();
  if (pd.editor_mode &&
      range_dialog(state_).ShowTransferOptions(window.Grp_transfer(), kRangeOkAndAbort, true,
                                               QStringLiteral("Emulator"),
                                               QStringLiteral("Editor")) != kRangeResultOk) {
    pd.status_text = QString::fromLatin1(kEditorTransferAborted);
    pd.busy = 0;
    return;
  }
  window.BeginBusyUi(true);
  const int reset_access = pd.reset_access;
  if (window.PrepareAccess(reset_access, 1)) {
    window.RunTransfer();
    window.PrepareAccess(reset_access ? pd.auto_release_reset : 0, 3);
  }
  ReloadEditorImage();
  pd.busy = 0;
  show_length_in_title();
  set_image_state(ImageState::kModified);
  window.EndBusyUi();
}

bool THexed::SaveEditorImage() {
  records::TVXPdata& pd = state_.session;
  TSetupOP& window = main_window();
  ActionList& actions = window.actions();
  const auto release_commands = [&] {
    actions["Act_Mode"].setEnabled(true);
    actions["Act_savebin"].setEnabled(true);
    set_grid_busy(false);
  };
  set_grid_busy(true);

  const std::optional<QString> chosen =
      ask_image_file(this, QStringLiteral("Save Editor Image As"), state_.current_name);
  if (!chosen) {
    pd.status_text = QString::fromLatin1(kSaveAborted);
    actions["Act_Mode"].setEnabled(true);
    set_grid_busy(false);
    return false;
  }

  window.engine().set_save_file(*chosen);
  window.BeginBusyUi(true);
  pd.operation_code = OpSaveEditor;
  window.RefreshRange();
  if (pd.editor_mode && range_dialog(state_).ShowTransferOptions(
                            window.Grp_transfer(), kRangeOkAndAbort, true,
                            QStringLiteral("Editor File"), *chosen) != kRangeResultOk) {
    pd.status_text = QString::fromLatin1(kEditorSaveAborted);
    window.EndBusyUi();
    release_commands();
    return false;
  }
  pd.status_text = QString::fromLatin1(kSavingModified);
  const bool saved = window.RunTransfer();
  window.EndBusyUi();
  // A failed save keeps the edits marked: they are not in any file but the work file, and
  // the question before leaving must still be asked.
  if (saved) set_image_state(ImageState::kUnchanged);
  release_commands();
  return saved;
}

int THexed::ConfirmSaveEdits(int kind) {
  if (!modified_) return kSaveAnswerYes;
  records::TVXPdata& pd = state_.session;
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
      return SaveEditorImage() ? kSaveAnswerYes : kSaveAnswerCancel;
    case platform::Answer::kNo:
      pd.status_text = QString::fromLatin1(kChangesIgnored);
      return kSaveAnswerNo;
    default:
      pd.status_text = QString::fromLatin1(kUserAbortedSave);
      return kSaveAnswerCancel;
  }
}

}  // namespace vantix::app
