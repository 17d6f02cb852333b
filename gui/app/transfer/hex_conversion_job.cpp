#include "gui/app/transfer/hex_conversion_job.h"

#include "gui/app/main_window.h"

namespace vantix::app {

HexConversionJob::HexConversionJob(AppState& state, TSetupOP& window, service::TVX2em& vx)
    : state_(state), window_(window), vx_(vx) {}

bool HexConversionJob::ConvertHexSource() {
  return false;
}

}  // namespace vantix::app
