// The controls of the "Timing Parameters" page (TabHWfilter): the five timing flags, the
// address latch radio group RG_ALE, the filter and ALE delay sliders with their level
// labels, "Apply Settings" and "Restore Defaults". The page's behaviour is EmulatorPages'.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

#include "gui/model/timing_settings.h"

namespace vantix::app {

struct TimingPage {
  // Fills `page`; the controls belong to the page.
  explicit TimingPage(QWidget& page);

  // The controls show `timing` without running their handlers.
  void show(const model::TVXtiming& timing);
  // A slider enabled (button-shadow colour) or disabled (button-face colour).
  static void set_slider_enabled(QSlider& slider, bool enabled);
  // "Filter Level " + (filter level + 1) and "Delay Level " + (ALE delay level + 1).
  void show_levels(int filter_level, int ale_delay_level);

  QCheckBox* CK_SDfilter = nullptr;
  QCheckBox* CK_HLalso = nullptr;
  QCheckBox* CK_ALEfilter = nullptr;
  QCheckBox* CK_FastOE = nullptr;
  QCheckBox* CK_FastCS = nullptr;
  QButtonGroup* RG_ALE = nullptr;  // ids 0..3
  QSlider* CSFdelay = nullptr;     // filter level 0..3
  QLabel* CSFdelay_level = nullptr;
  QSlider* ALEdelay = nullptr;  // ALE delay level 0..3
  QLabel* ALEdelay_level = nullptr;
  QPushButton* BChipApply = nullptr;
  QPushButton* BChipDefault = nullptr;
};

}  // namespace vantix::app
