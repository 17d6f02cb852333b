/*
 * Adapts the transfer core to the main window. The engine is itself the core's user through
 * DialogTransferUser, so the core's notices, progress and range display come back into these
 * methods and reach the dialog, the options page and the project tree. Every forwarding call goes
 * through core(). The progress dialog is looked up on each use because the later forms may not
 * exist yet.
 */
#include "gui/app/transfer/transfer_engine.h"

#include <QLabel>
#include <QTreeWidget>

#include "gui/app/main_window.h"
#include "gui/app/pages/file_pages.h"
#include "gui/app/progress_dialog.h"
#include "gui/app/project/project_tree.h"
#include "gui/model/command_state.h"

namespace vantix::app {
namespace {

transfer::TransferRecords records_of(workbench::AppState& state) {
  // Gathers the session, current file options, transfer record, work files and current name that
  // the core works on.
  return {state.session, state.files.current, state.transfer, state.work_files, state.current_name};
}

}  // namespace

TransferEngine::TransferEngine(workbench::AppState& state, TSetupOP& window, service::TVX2em& vx)
    : DialogTransferUser(&window, [this] { return progress(); }),
      state_(state),
      window_(window),
      core_(records_of(state), vx, *this) {}

transfer::TransferCore& TransferEngine::core() {
  // Copied on every access, so a fatal stop raised after construction reaches the core before its
  // next step.
  core_.set_fatal_stop(state_.fatal_stop);
  return core_;
}

TDloadform* TransferEngine::progress() const {
  const LaterForms* forms = window_.later_forms();
  return forms ? &forms->progress : nullptr;
}

bool TransferEngine::ComputeTransferRange() {
  return core().ComputeTransferRange();
}

bool TransferEngine::ApplyFullRange() {
  return core().ApplyFullRange([this] { window_.RefreshOptionControls(); });
}

void TransferEngine::RefreshRange() {
  core().RefreshRange([this] { window_.RefreshOptionControls(); });
}

bool TransferEngine::RunTransfer() {
  return core().RunTransfer();
}

bool TransferEngine::ConvertHexSource() {
  // The progress dialog exists once the program has created its forms.
  return window_.later_forms() && core().ConvertHexSource();
}

bool TransferEngine::CopyScratchToTarget() {
  return core().CopyScratchToTarget();
}

int TransferEngine::SetupProgress(model::ProgressKind kind) {
  return core().SetupProgress(kind);
}

void TransferEngine::BeginBusyUi(bool show_progress) {
  // Commands are locked even without the dialog. With show_progress, the status becomes
  // "Processing . . ." and the dialog is reset to position 0 with transfer captions, then brought
  // to the front with focus.
  window_.SetCommandState(model::kStateLock);
  if (!show_progress) return;
  model::records::TVXPdata& pd = state_.session;
  pd.status_text = QStringLiteral("Processing . . .");
  if (TDloadform* dialog = progress()) {
    CaptionProgress(transfer::ProgressCaptions::kTransfer);
    dialog->UpdateProgress(0, model::BarMove::kSet, 0, 0, QString(), pd.status_text);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    dialog->setFocus();
  }
}

void TransferEngine::EndBusyUi() {
  // Only a visible dialog is hidden; the commands are unlocked even when no dialog exists.
  if (TDloadform* dialog = progress(); dialog && dialog->isVisible()) dialog->hide();
  window_.SetCommandState(model::kStateUnlock);
}

platform::Answer TransferEngine::ShowFileError(const QString& word, const QString& detail,
                                               platform::Icon icon, platform::Buttons buttons) {
  // The box's text starts from the current status line.
  return Tell(transfer::file_error(word, state_.session.status_text, detail, icon, buttons));
}

// --- What the main window shows ---

void TransferEngine::ShowRange(const model::RangeLabels& labels) {
  window_.file_pages().ShowTransferRange(labels);
}

QString TransferEngine::FillValueText(std::int32_t) const {
  // The value argument is ignored; the page supplies its own fill text.
  return window_.file_pages().FillValueText();
}

QString TransferEngine::CurrentFileLabel() const {
  // Only a file node yields its first-column text; the project node or no selection gives an empty
  // string.
  if (const QTreeWidgetItem* node = window_.ProjTree().currentItem(); is_file_node(node))
    return node->text(0);
  return {};
}

}  // namespace vantix::app
