// The HEX conversion job: a HEX source (Intel, Motorola, Tektronix) converted line by line
// into the binary image of HexWorkFile, which the transfer engine then reads. The job
// prepares the range and the progress scale through the main window and runs the passes
// (hex_conversion_pass.h) with the progress dialog and the file helpers.
#pragma once

#include "gui/app/transfer/hex_conversion_pass.h"
#include "gui/service/emulator_service.h"
#include "gui/workbench/app_state.h"

namespace vantix::app {

class TSetupOP;

class HexConversionJob {
 public:
  HexConversionJob(workbench::AppState& state, TSetupOP& window, service::TVX2em& vx);

  // Converts the file of the current name with the current file's options; true when
  // HexWorkFile holds its image.
  bool ConvertHexSource();

  // The counters of the last pass.
  const HexCounters& counters() const { return counters_; }

 private:
  workbench::AppState& state_;
  TSetupOP& window_;
  service::TVX2em& vx_;
  HexCounters counters_;
};

}  // namespace vantix::app
