/*
 * Handles the save-binary-image command. It claims the busy state and commits the current file
 * first. In editing mode the editor's own save runs; with the link closed the idle step is asked
 * to offer detection; otherwise a file name is asked for and the read runs inside the access
 * bracket. Every path through the dialog ends the busy UI.
 */
#include "gui/app/workflows/save_workflow.h"

#include "gui/app/main_window.h"
#include "gui/app/transfer/transfer_engine.h"
#include "gui/app/workflows/busy_claim.h"
#include "gui/editor/hex_editor.h"
#include "gui/model/transfer_record.h"
#include "gui/platform/dialogs.h"
#include "gui/transfer/access_scope.h"

namespace vantix::app {

SaveWorkflow::SaveWorkflow(workbench::AppState& state, TSetupOP& window)
    : state_(state), window_(window) {}

void SaveWorkflow::SaveEmulatorImage() {
  const BusyClaim busy(state_, window_);
  // When the claim fails, the command does nothing at all.
  if (!busy.claimed()) return;
  model::records::TVXPdata& pd = state_.session;
  window_.project().CommitCurrentFile();
  if (pd.editor_mode) {
    if (const LaterForms* forms = window_.later_forms()) forms->editor.SaveEditorImage();
  } else if (pd.link_closed) {
    pd.link_request = 1;  // the idle step offers detection
  } else {
    save_through_dialog();
  }
}

void SaveWorkflow::save_through_dialog() {
  model::records::TVXPdata& pd = state_.session;
  window_.BeginBusyUi(true);
  pd.operation_code = model::OpSaveEmulator;
  window_.RefreshRange();

  const std::optional<QString> chosen = workbench::ask_image_file(
      &window_, QStringLiteral("Save Emulator Image As"), state_.current_name);
  // A cancelled dialog sets the aborted status and ends the busy UI without touching the
  // emulators.
  if (!chosen) {
    pd.status_text = QString::fromLatin1(workbench::kSaveAborted);
    window_.EndBusyUi();
    return;
  }

  window_.engine().set_save_file(*chosen);
  pd.reset_access = pd.use_arbitration ? 0 : 1;
  // The reset goes back as after any other access, whether the read succeeded or not.
  if (const transfer::AccessScope access(window_, transfer::reset_access_of(pd), pd);
      access.granted())
    window_.RunTransfer();
  window_.EndBusyUi();
}

}  // namespace vantix::app
