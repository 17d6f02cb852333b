#include "gui/app/workflows/download_workflow.h"

#include "gui/app/main_window.h"
#include "gui/app/project/project_tree.h"
#include "gui/app/range_dialog.h"
#include "gui/app/workflows/busy_claim.h"
#include "gui/app/workflows/checked_files.h"
#include "gui/editor/hex_editor.h"
#include "gui/model/command_state.h"
#include "gui/model/project_outcome.h"
#include "gui/model/transfer_record.h"
#include "gui/platform/dialogs.h"
#include "gui/workbench/access_scope.h"

namespace vantix::app {
namespace {

constexpr char kEditorDownloadAborted[] = "Data Transfer - Aborted";
constexpr char kEditorVerifyAborted[] = "Editor Verify - Aborted";
constexpr char kProjectError[] = "Project Error";

}  // namespace

DownloadWorkflow::DownloadWorkflow(workbench::AppState& state, TSetupOP& window)
    : state_(state), window_(window) {}

void DownloadWorkflow::DownloadProject() {
  run_over_project(&DownloadWorkflow::DownloadCurrentFile);
}

void DownloadWorkflow::VerifyProject() {
  run_over_project(&DownloadWorkflow::VerifyCurrentFile);
}

void DownloadWorkflow::run_over_project(bool (DownloadWorkflow::*per_file)()) {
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

  int files = 0;
  QStringList failed;
  QString first_failure;  // what the first file that failed left in the status line
  if (!is_project_source(state_.current_name)) {
    pd.nothing_transferred = 0;
    (this->*per_file)();
  } else if (root) {
    for_each_checked_file(state_, tree, [&] {
      ++files;
      const QString path = state_.current_name;
      if (!(this->*per_file)()) {
        failed << path;
        if (first_failure.isEmpty()) first_failure = pd.status_text;
      }
      return true;  // a failed file does not stop the others
    });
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
  } else if (files > 0) {
    report_project_outcome(per_file, files, failed, first_failure);
  }
  if (pd.editor_mode) window_.SetCommandState(model::kStateEditorReady);
}

void DownloadWorkflow::report_project_outcome(bool (DownloadWorkflow::*per_file)(), int files,
                                              const QStringList& failed,
                                              const QString& first_failure) {
  model::records::TVXPdata& pd = state_.session;
  model::ProjectRun run = model::ProjectRun::kVerify;
  if (per_file == &DownloadWorkflow::DownloadCurrentFile && !pd.verify_only)
    run = pd.verify_after_download ? model::ProjectRun::kDownloadAndVerify
                                   : model::ProjectRun::kDownload;
  const model::ProjectOutcome outcome = model::project_outcome(run, files, failed);
  // Each file's own " Success" would otherwise be the last word after an earlier failure;
  // what the first failure said stays under the summary, so that it still says why.
  pd.status_text = outcome.text;
  if (!outcome.succeeded && !first_failure.isEmpty())
    pd.status_text += QStringLiteral("\r") + first_failure;
  if (!outcome.succeeded)
    platform::show_message(&window_, pd.status_text, QString::fromLatin1(kProjectError),
                           platform::Icon::kExclamation);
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

template <typename Transfer>
bool DownloadWorkflow::bracketed(Transfer transfer) {
  model::records::TVXPdata& pd = state_.session;
  const workbench::AccessScope access(window_, workbench::reset_access_of(pd), pd);
  return access.granted() && transfer();
}

bool DownloadWorkflow::DownloadCurrentFile() {
  if (!claim_busy(state_, window_)) return false;
  model::records::TVXPdata& pd = state_.session;
  bool went_through = false;
  if (pd.editor_mode) {
    pd.operation_code = model::OpEditorToEmulator;
    window_.RefreshRange();
    if (confirm_editor_range(kEditorDownloadAborted))
      went_through = bracketed([&] { return window_.RunTransfer(); });
    pd.busy = 0;
    return went_through;
  }
  const bool hex = state_.files.current.file_type == 1;
  bool ready = true;
  if (hex) {
    pd.operation_code = model::OpDownload;
    ready = window_.ConvertHexSource();
  }
  if (ready) {
    went_through = bracketed([&] {
      if (pd.verify_only) {
        pd.operation_code = model::OpVerifyFile;
        return window_.RunTransfer();
      }
      pd.operation_code = model::OpDownload;
      if (!window_.RunTransfer()) return false;
      if (!pd.verify_after_download) return true;
      pd.operation_code = model::OpVerifyFile;
      return window_.RunTransfer();
    });
  }
  pd.busy = 0;
  return went_through;
}

bool DownloadWorkflow::VerifyCurrentFile() {
  if (!claim_busy(state_, window_)) return false;
  model::records::TVXPdata& pd = state_.session;
  // A HEX file is compared with HexWorkFile as its last conversion left it.
  pd.operation_code = pd.editor_mode ? model::OpVerifyEditor : model::OpVerifyFile;
  window_.RefreshRange();
  bool matched = false;
  if (!pd.editor_mode || confirm_editor_range(kEditorVerifyAborted))
    matched = bracketed([&] { return window_.RunTransfer(); });
  pd.busy = 0;
  return matched;
}

}  // namespace vantix::app
