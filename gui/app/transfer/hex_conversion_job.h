// The HEX conversion job: a HEX source (Intel, Motorola, Tektronix) converted line by line
// into the binary image of HexWorkFile, which the transfer engine then reads.
#pragma once

#include "gui/app/app_state.h"
#include "gui/service/emulator_service.h"

namespace vantix::app {

class TSetupOP;

class HexConversionJob {
 public:
  HexConversionJob(AppState& state, TSetupOP& window, service::TVX2em& vx);

  // Converts the file of the current name with the current file's options; true when
  // HexWorkFile holds its image.
  bool ConvertHexSource();

 private:
  AppState& state_;
  TSetupOP& window_;
  service::TVX2em& vx_;
};

}  // namespace vantix::app
