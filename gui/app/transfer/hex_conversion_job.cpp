/*
 * Runs one HEX conversion for the current file. It stops at once after a fatal stop or while the
 * later forms are missing. It sets both transfer sizes to the file's converted size and has the
 * main window compute the range and scale the progress. It then runs a HexConversion pass whose
 * file errors go to the window's ShowFileError. The pass's counters are kept even when it fails.
 */
#include "gui/app/transfer/hex_conversion_job.h"

#include "gui/app/file_helpers.h"
#include "gui/app/main_window.h"
#include "gui/app/progress_dialog.h"

namespace vantix::app {
namespace {

// Progress kind passed to SetupProgress; its answer is the divisor handed to the pass.
constexpr int kHexConversionProgress = 1;

}  // namespace

HexConversionJob::HexConversionJob(workbench::AppState& state, TSetupOP& window,
                                   service::TVX2em& vx)
    : state_(state), window_(window), vx_(vx) {}

bool HexConversionJob::ConvertHexSource() {
  if (state_.fatal_stop) return false;
  // The progress dialog and the file helpers exist once the program has created its forms.
  const LaterForms* forms = window_.later_forms();
  if (!forms) return false;

  state_.transfer.ConvertedSize = state_.files.current.converted_size;
  state_.transfer.SourceSize = state_.files.current.converted_size;
  if (!window_.ComputeTransferRange()) return false;
  const int divisor = window_.SetupProgress(kHexConversionProgress);

  HexConversion conversion(state_, vx_, forms->progress, forms->file_helpers,
                           [this](const QString& word, const QString& detail, platform::Icon icon,
                                  platform::Buttons buttons) {
                             return window_.ShowFileError(word, detail, icon, buttons);
                           });
  const bool converted = conversion.Run(divisor);
  counters_ = conversion.counters();
  if (!converted) return false;
  // Only a successful conversion writes the status line, naming the operation.
  state_.session.status_text = QStringLiteral("Success ") + state_.transfer.OperationText;
  return true;
}

}  // namespace vantix::app
