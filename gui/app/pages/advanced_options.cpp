/*
 * Builds the arbitration group and the three option check boxes and puts them above the controls
 * the page's layout already holds.
 */
#include "gui/app/pages/advanced_options.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace vantix::app {

AdvancedOptions::AdvancedOptions(QVBoxLayout& page_layout) {
  // Each control is parented to this widget or to the group box, so the struct's pointers do not
  // own what they point to.
  QWidget* page = page_layout.parentWidget();
  auto* box = new QGroupBox(QStringLiteral("Arbitration"), page);
  box->setObjectName(QStringLiteral("RG_arb"));
  auto* columns = new QHBoxLayout(box);
  auto* items = new QVBoxLayout;
  // The ids are the indices into `modes`, 0..2. EmulatorPages stores the clicked id as the
  // arbitration index and treats 0 as no arbitration.
  RG_arb = new QButtonGroup(box);
  const char* const modes[] = {"NONE (RESET)", "BUS Req/Grant", "READY Line "};
  for (int i = 0; i < 3; ++i) {
    auto* button = new QRadioButton(QString::fromLatin1(modes[i]), box);
    button->setObjectName(QStringLiteral("RG_arb%1").arg(i));
    RG_arb->addButton(button, i);
    items->addWidget(button);
  }
  items->addStretch(1);
  columns->addLayout(items);
  auto* explanation = new QLabel(
      QStringLiteral("With \"NONE\" the target is held in reset while the emulator contents "
                     "change. Any other setting gives arbitrated access if the attached "
                     "Memopod supports it.\n\"Ready Line\" tries automatic cycle interleaving "
                     "when the ready line is not connected."),
      box);
  explanation->setWordWrap(true);
  explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Stretch factor 1 gives the wrapped explanation the width left beside the radio column.
  columns->addWidget(explanation, 1);

  Swapbytes = new QCheckBox(QStringLiteral("Swap byte order"), page);
  Swapbytes->setObjectName(QStringLiteral("Swapbytes"));
  make8bit = new QCheckBox(QStringLiteral("Treat Emulator as 8 bit"), page);
  make8bit->setObjectName(QStringLiteral("make8bit"));
  Checksums = new QCheckBox(QStringLiteral("Verify Packet Checksums"), page);
  Checksums->setObjectName(QStringLiteral("Checksums"));
  // Rising insert positions put the group at 0 and the check boxes at 1, 2 and 3, in this order,
  // ahead of the existing items.
  int at = 0;
  page_layout.insertWidget(at++, box);
  for (QCheckBox* option : {Swapbytes, make8bit, Checksums}) page_layout.insertWidget(at++, option);
}

}  // namespace vantix::app
