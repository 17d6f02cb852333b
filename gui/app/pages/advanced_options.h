// The project-wide transfer options on the "Advanced Features" page: the arbitration radio
// group RG_arb with its explanation, and the check boxes "Swap byte order", "Treat
// Emulator as 8 bit" and "Verify Packet Checksums". They go above the page's environment
// options. The behaviour is EmulatorPages'.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QVBoxLayout>

namespace vantix::app {

struct AdvancedOptions {
  // Puts the controls at the top of `page_layout`; they belong to its widget.
  explicit AdvancedOptions(QVBoxLayout& page_layout);

  QButtonGroup* RG_arb = nullptr;  // ids 0..2
  QCheckBox* Swapbytes = nullptr;
  QCheckBox* make8bit = nullptr;
  QCheckBox* Checksums = nullptr;
};

}  // namespace vantix::app
