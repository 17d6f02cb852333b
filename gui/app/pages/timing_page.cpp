/*
 * Builds the controls of a timing page on a given widget and fills them from a timing record. The
 * constructor lays out two group boxes side by side, above a note and two buttons, and leaves
 * Apply disabled. The first box holds check boxes and two 0..3 level sliders with their labels;
 * the second holds a four-item radio group. show() copies a TVXtiming into the controls with their
 * signals blocked, then greys each slider whose flag is off and rewrites the level labels.
 * set_slider_enabled and show_levels are public and can also be called on their own.
 */
#include "gui/app/pages/timing_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace vantix::app {
namespace {

// The sliders run 0..kHighestLevel, which show_levels displays as levels 1..4.
constexpr int kHighestLevel = 3;

// The check box is parented to `parent`, which then owns it; the object name lets findChild locate
// it by name.
QCheckBox* check_box(QWidget& parent, const char* name, const char* caption) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), &parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

// One tick per level from 0 to kHighestLevel, and a page step of 1, so a click on the groove moves
// one level. The background is auto-filled so that the Window colour set by set_slider_enabled is
// actually painted.
QSlider* level_slider(QWidget& parent, const char* name) {
  auto* slider = new QSlider(Qt::Horizontal, &parent);
  slider->setObjectName(QString::fromLatin1(name));
  slider->setRange(0, kHighestLevel);
  slider->setPageStep(1);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(1);
  slider->setMinimumWidth(160);
  slider->setAutoFillBackground(true);
  return slider;
}

}  // namespace

// Every widget is parented to `page` or to a group box on it, so Qt deletes them with the page,
// and the struct keeps only raw pointers. The closing show_levels(0, 0) makes the labels read
// level 1 before any settings are shown.
TimingPage::TimingPage(QWidget& page) {
  auto* layout = new QVBoxLayout(&page);
  auto* columns = new QHBoxLayout;
  layout->addLayout(columns);

  auto* signals_box = new QGroupBox(QStringLiteral("Control Signals"), &page);
  auto* grid = new QGridLayout(signals_box);
  CK_SDfilter = check_box(*signals_box, "CK_SDfilter", "Enable Control Signal Filter");
  CSFdelay = level_slider(*signals_box, "CSFdelay");
  CSFdelay_level = new QLabel(signals_box);
  CK_ALEfilter = check_box(*signals_box, "CK_ALEfilter", "Enable ALE Delay");
  ALEdelay = level_slider(*signals_box, "ALEdelay");
  ALEdelay_level = new QLabel(signals_box);
  // "&&" shows one ampersand.
  CK_HLalso = check_box(*signals_box, "CK_HLalso", "Also Latch BHE && BLE on ALE");
  CK_FastOE = check_box(*signals_box, "CK_FastOE", "Enable Fast OE Access");
  CK_FastCS = check_box(*signals_box, "CK_FastCS", "Enable Fast CS Access");
  grid->addWidget(CK_SDfilter, 0, 0);
  grid->addWidget(CSFdelay, 1, 0);
  grid->addWidget(CSFdelay_level, 1, 1);
  grid->addWidget(CK_ALEfilter, 2, 0);
  grid->addWidget(ALEdelay, 3, 0);
  grid->addWidget(ALEdelay_level, 3, 1);
  grid->addWidget(CK_HLalso, 4, 0, 1, 2);
  grid->addWidget(CK_FastOE, 5, 0, 1, 2);
  grid->addWidget(CK_FastCS, 6, 0, 1, 2);
  // An empty stretching row below the last control pushes the controls to the top of the box.
  grid->setRowStretch(7, 1);
  // Both columns get stretch factor 1, so they share the width equally.
  columns->addWidget(signals_box, 1);

  auto* ale_box = new QGroupBox(QStringLiteral("Address Latch Enable"), &page);
  ale_box->setObjectName(QStringLiteral("RG_ALE"));
  auto* ale_layout = new QVBoxLayout(ale_box);
  // Each button's id equals its index in modes; show() relies on this to map ale_mode to a button.
  RG_ALE = new QButtonGroup(ale_box);
  const char* const modes[] = {"On CS Enable", "On Write Enable", "On Write -OR- OE",
                               "On CS -AND-NOT- OE"};
  for (int i = 0; i < 4; ++i) {
    auto* button = new QRadioButton(QString::fromLatin1(modes[i]), ale_box);
    button->setObjectName(QStringLiteral("RG_ALE%1").arg(i));
    RG_ALE->addButton(button, i);
    ale_layout->addWidget(button);
  }
  ale_layout->addStretch(1);
  columns->addWidget(ale_box, 1);

  auto* note = new QLabel(
      QStringLiteral("NOTE:  Reset will be asserted and these settings will be applied to all "
                     "Memopods that support timing control."),
      &page);
  note->setWordWrap(true);
  layout->addWidget(note);
  auto* buttons = new QHBoxLayout;
  BChipApply = new QPushButton(QStringLiteral("Apply Settings"), &page);
  BChipApply->setObjectName(QStringLiteral("BChipApply"));
  // Apply starts disabled; no code here enables it.
  BChipApply->setEnabled(false);
  BChipDefault = new QPushButton(QStringLiteral("Restore Defaults"), &page);
  BChipDefault->setObjectName(QStringLiteral("BChipDefault"));
  buttons->addStretch(1);
  buttons->addWidget(BChipApply);
  buttons->addWidget(BChipDefault);
  layout->addLayout(buttons);
  show_levels(0, 0);
}

// Besides enabling the slider, this paints its background: the standard palette's Mid colour when
// enabled, Button when disabled. The colour is set for all three colour groups, so it does not
// shift with focus or activation.
void TimingPage::set_slider_enabled(QSlider& slider, bool enabled) {
  slider.setEnabled(enabled);
  QPalette palette = slider.palette();
  const QPalette standard = slider.style()->standardPalette();
  const QColor colour = standard.color(enabled ? QPalette::Mid : QPalette::Button);
  palette.setColor(QPalette::Active, QPalette::Window, colour);
  palette.setColor(QPalette::Inactive, QPalette::Window, colour);
  palette.setColor(QPalette::Disabled, QPalette::Window, colour);
  slider.setPalette(palette);
}

// Levels are stored 0-based and shown 1-based: filter level 2 reads "Filter Level 3".
void TimingPage::show_levels(int filter_level, int ale_delay_level) {
  CSFdelay_level->setText(QStringLiteral("Filter Level ") + QString::number(filter_level + 1));
  ALEdelay_level->setText(QStringLiteral("Delay Level ") + QString::number(ale_delay_level + 1));
}

void TimingPage::show(const model::TVXtiming& t) {
  // The blockers last until show() returns, so the setChecked and setValue calls below reach no
  // handler.
  const QSignalBlocker b1(CK_SDfilter), b2(CK_HLalso), b3(CK_ALEfilter), b4(CK_FastOE),
      b5(CK_FastCS), b6(RG_ALE), b7(CSFdelay), b8(ALEdelay);
  CK_SDfilter->setChecked(t.control_filter);
  CK_HLalso->setChecked(t.latch_byte_enables);
  CK_ALEfilter->setChecked(t.ale_filter);
  CK_FastOE->setChecked(t.fast_oe);
  CK_FastCS->setChecked(t.fast_cs);
  // button() returns null for an id with no button, such as an ale_mode of 7 or -1.
  if (QAbstractButton* mode = RG_ALE->button(t.ale_mode)) {
    mode->setChecked(true);
  } else {
    // A mode no item stands for: no item is shown as chosen.
    RG_ALE->setExclusive(false);
    for (QAbstractButton* button : RG_ALE->buttons()) button->setChecked(false);
    RG_ALE->setExclusive(true);
  }
  // QSlider clamps the value to 0..3, so an out-of-range stored level puts the handle at the
  // nearer end.
  CSFdelay->setValue(t.filter_delay);
  ALEdelay->setValue(t.ale_delay);
  // Each slider is greyed while its own filter flag is off.
  set_slider_enabled(*CSFdelay, t.control_filter);
  set_slider_enabled(*ALEdelay, t.ale_filter);
  // The stored levels, even one the slider cannot reach (a hand-edited file).
  show_levels(t.filter_delay, t.ale_delay);
}

}  // namespace vantix::app
