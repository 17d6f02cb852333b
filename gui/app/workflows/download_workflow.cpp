#include "gui/app/workflows/download_workflow.h"

#include "gui/app/main_window.h"
#include "gui/app/project/project_tree.h"
#include "gui/app/range_dialog.h"
#include "gui/app/transfer/transfer_engine.h"
#include "gui/app/workflows/busy_claim.h"
#include "gui/app/workflows/checked_files.h"
#include "gui/editor/hex_editor.h"
#include "gui/model/command_state.h"
#include "gui/model/transfer_record.h"
#include "gui/platform/dialogs.h"
#include "gui/transfer/access_scope.h"

namespace vantix::app {
namespace {

constexpr char kEditorDownloadAborted[] = "Data Transfer - Aborted";
constexpr char kEditorVerifyAborted[] = "Editor Verify - Aborted";
constexpr char kProjectError[] = "Project Error";

}  // namespace

DownloadWorkflow::DownloadWorkflow(workbench::AppState& state, TSetupOP& window)
    : state_(state), window_(window) {}

void DownloadWorkflow::DownloadProject() {
  run_over_project(transfer::ProjectCommand::kDownload);
}

void DownloadWorkflow::VerifyProject() {
  run_over_project(transfer::ProjectCommand::kVerify);
}

bool DownloadWorkflow::run_current_file(transfer::ProjectCommand command) {
  return command == transfer::ProjectCommand::kDownload ? DownloadCurrentFile()
                                                        : VerifyCurrentFile();
}

void DownloadWorkflow::run_over_project(transfer::ProjectCommand command) {
  model::records::TVXPdata& pd = state_.session;
  if (pd.link_closed) {
    pd.link_request = 1;  // the idle step offers detection
    return;
  }
  // A second start while files are being moved (the tray icon stays live through the
  // progress dialog) would move the tree's selection under the running transfer.
  if (pd.busy || pd.project_transfer_running) {
    window_.ReportBusy();
    return;
  }
  window_.project().CommitCurrentFile();
  // The project node is made current before the transfer is marked running, so that the
  // window takes its pages and commands, and before the lock, which then keeps them.
  QTreeWidget& tree = window_.ProjTree();
  QTreeWidgetItem* root = project_root(tree);
  if (!pd.editor_mode && root) tree.setCurrentItem(root);
  // Marked before the progress dialog first lets events through, so that a tray click
  // arriving then is refused as busy.
  pd.project_transfer_running = 1;
  pd.nothing_transferred = 1;
  window_.BeginBusyUi(true);

  transfer::ProjectRunResult run;
  if (!is_project_source(state_.current_name)) {
    pd.nothing_transferred = 0;
    run_current_file(command);
  } else if (root) {
    // Selecting a file's node makes it the current file (its options, its range).
    run = transfer::run_checked_files(
        file_entries(tree), pd,
        [&](const model::ProjectFileEntry& entry) {
          pd.current_slot = state_.files.current.slot;
          tree.setCurrentItem(file_node_of_slot(*root, entry.slot));
        },
        [&] { return run_current_file(command); });
    if (!run.nothing_checked) pd.nothing_transferred = 0;
    pd.current_slot = state_.files.current.slot;
    tree.setCurrentItem(root);
    state_.current_name = QString::fromLatin1(workbench::kProjectSourceName);
  }

  window_.EndBusyUi();
  pd.project_transfer_running = 0;
  if (pd.nothing_transferred) {
    pd.status_text = QString::fromLatin1(kNoFileChecked);
    platform::show_message(&window_, pd.status_text, QString::fromLatin1(kProjectError),
                           platform::Icon::kExclamation);
  } else if (run.files > 0) {
    // A user who started it from the tray icon sees no status line: a failure is told in
    // a box as well.
    const model::ProjectOutcome outcome =
        transfer::end_of_run(transfer::project_run_kind(command, pd), run, pd);
    if (!outcome.succeeded)
      platform::show_message(&window_, pd.status_text, QString::fromLatin1(kProjectError),
                             platform::Icon::kExclamation);
  }
  if (pd.editor_mode) window_.SetCommandState(model::kStateEditorReady);
}

bool DownloadWorkflow::confirm_editor_range(const char* aborted_text) {
  const LaterForms* forms = window_.later_forms();
  if (!forms || !forms->editor.isVisible()) return true;
  if (forms->range_dialog.ShowTransferOptions(
          window_.Grp_transfer(), workbench::kRangeOkAndAbort, true, QStringLiteral(" Editor File"),
          QStringLiteral(" Emulator")) == workbench::kRangeResultOk)
    return true;
  state_.session.status_text = QString::fromLatin1(aborted_text);
  return false;
}

bool DownloadWorkflow::DownloadCurrentFile() {
  const BusyClaim busy(state_, window_);
  if (!busy.claimed()) return false;
  model::records::TVXPdata& pd = state_.session;
  transfer::TransferCore& core = window_.engine().core();
  if (!pd.editor_mode)
    return transfer::download_current_file(core, window_, pd, state_.files.current.file_type == 1);
  pd.operation_code = model::OpEditorToEmulator;
  window_.RefreshRange();
  if (!confirm_editor_range(kEditorDownloadAborted)) return false;
  const transfer::AccessScope access(window_, transfer::reset_access_of(pd), pd);
  return access.granted() && core.RunTransfer();
}

bool DownloadWorkflow::VerifyCurrentFile() {
  const BusyClaim busy(state_, window_);
  if (!busy.claimed()) return false;
  model::records::TVXPdata& pd = state_.session;
  // A HEX file is compared with HexWorkFile as its last conversion left it.
  pd.operation_code = pd.editor_mode ? model::OpVerifyEditor : model::OpVerifyFile;
  window_.RefreshRange();
  if (pd.editor_mode && !confirm_editor_range(kEditorVerifyAborted)) return false;
  return transfer::verify_current_file(window_.engine().core(), window_, pd);
}

}  // namespace vantix::app
