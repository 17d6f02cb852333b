#include "gui/app/transfer/transfer_engine.h"

#include "gui/app/main_window.h"

namespace vantix::app {

TransferEngine::TransferEngine(AppState& state, TSetupOP& window, service::TVX2em& vx)
    : state_(state), window_(window), vx_(vx) {}

bool TransferEngine::ComputeTransferRange() {
  return false;
}

bool TransferEngine::ApplyFullRange() {
  return false;
}

void TransferEngine::RefreshRange() {}

bool TransferEngine::RunTransfer() {
  return false;
}

bool TransferEngine::CopyScratchToTarget() {
  return false;
}

int TransferEngine::SetupProgress(int) {
  return 1;
}

void TransferEngine::BeginBusyUi(bool) {}

void TransferEngine::EndBusyUi() {}

platform::Answer TransferEngine::ShowFileError(const QString&, const QString&, platform::Icon,
                                               platform::Buttons) {
  return platform::Answer::kCancel;
}

}  // namespace vantix::app
