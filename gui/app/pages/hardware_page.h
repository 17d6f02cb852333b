// The controls of the "Hardware Settings" page (Porttab), laid out on the page: the port
// radio group RGport with the custom address field Cportadd, the detection button
// Btestport, the emulator selector CBemsel with the detected count, the identity labels,
// the configured size list CBemcfgsize and its apply icon CFG_image. The page's behaviour
// is EmulatorPages'.
#pragma once

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QWidget>

#include "gui/platform/text_fields.h"

namespace vantix::app {

struct HardwarePage {
  // Fills `page`; Btestport runs `detect`. The controls belong to the page.
  HardwarePage(QWidget& page, QAction& detect);

  QButtonGroup* RGport = nullptr;  // ids 0..3: LPT1, LPT2, LPT3, Custom Address
  platform::ListField* Cportadd = nullptr;
  QToolButton* Btestport = nullptr;
  QComboBox* CBemsel = nullptr;
  QLabel* number_text = nullptr;
  QLabel* LABemtype = nullptr;
  QLabel* LAB_mod_option = nullptr;
  QLabel* LABaddmem = nullptr;
  QLabel* LABid_text = nullptr;
  QLabel* LABserialnum = nullptr;
  QLabel* LABfirmware = nullptr;
  QComboBox* CBemcfgsize = nullptr;
  QToolButton* CFG_image = nullptr;  // hidden until a size change waits to be applied
};

}  // namespace vantix::app
