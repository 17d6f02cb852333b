/*
 * Builds the "Hardware Settings" controls into the given page and keeps raw pointers to them in
 * the struct's fields. The left column holds the port radio group, the custom address list and the
 * detection button; the right group holds the emulator selector, the identity labels and the
 * configured size row. Every widget is created with the page, a group box or a panel as its Qt
 * parent, so the page owns and deletes them all. The struct fills in nothing beyond the starting
 * texts and list entries.
 */
#include "gui/app/pages/hardware_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/model/emulators/emulator_identity_text.h"
#include "gui/model/emulators/emulator_size_list.h"
#include "gui/model/emulators/hardware_port.h"

namespace vantix::app {
namespace {

// Creates one identity value label, owned by `parent` and showing model::kNotAvailable. Its object
// name is `name`, and its text can be selected with the mouse so a shown value can be copied.
QLabel* value_label(QWidget& parent, const char* name) {
  auto* label = new QLabel(QString::fromLatin1(model::kNotAvailable), &parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// The caption goes right-aligned into column 0 and is parented to the grid's widget; the value
// goes into column 1. Column 1 is stretched later, so values take the spare width.
void add_row(QGridLayout& grid, int row, const char* caption, QWidget* value) {
  auto* label = new QLabel(QString::fromLatin1(caption), grid.parentWidget());
  grid.addWidget(label, row, 0, Qt::AlignRight);
  grid.addWidget(value, row, 1);
}

}  // namespace

HardwarePage::HardwarePage(QWidget& page, QAction& detect) {
  auto* layout = new QHBoxLayout(&page);

  // Left: the printer port and detection.
  auto* left = new QVBoxLayout;
  auto* port_box = new QGroupBox(QStringLiteral("Printer Port"), &page);
  port_box->setObjectName(QStringLiteral("RGport"));
  auto* port_layout = new QGridLayout(port_box);
  // Each button's id equals its index in port_items(), so id i selects item i; for example, the
  // fourth item gets id 3.
  RGport = new QButtonGroup(port_box);
  const QStringList items = model::port_items();
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], port_box);
    button->setObjectName(QStringLiteral("RGport%1").arg(i));
    RGport->addButton(button, i);
    port_layout->addWidget(button, i, 0);
  }
  Cportadd = new platform::ListField(port_box);
  Cportadd->setObjectName(QStringLiteral("Cportadd"));
  Cportadd->addItems(model::custom_port_entries());
  Cportadd->setMinimumContentsLength(model::kCustomPortDigits + 1);
  // The list sits in column 1 of row kCustomPortItem, beside the radio button with that index. Its
  // width allows kCustomPortDigits plus one character.
  port_layout->addWidget(Cportadd, model::kCustomPortItem, 1);
  auto* warning = new QLabel(
      QStringLiteral("Warning: An Invalid Custom Address can cause fatal system errors."),
      port_box);
  warning->setWordWrap(true);
  // The warning takes the row under the custom address and spans both columns so it can wrap
  // across the box.
  port_layout->addWidget(warning, model::kCustomPortItem + 1, 0, 1, 2);
  port_layout->setColumnStretch(1, 1);
  left->addWidget(port_box);

  Btestport = new QToolButton(&page);
  Btestport->setObjectName(QStringLiteral("Btestport"));
  // With a default action, the button takes its text, icon and enabled state from `detect`, and
  // clicking it triggers that action.
  Btestport->setDefaultAction(&detect);
  Btestport->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  left->addWidget(Btestport, 0, Qt::AlignLeft);
  left->addStretch(1);
  // The stretch factors 2 and 3 give this column two fifths of the page's spare width and the
  // emulator box three fifths.
  layout->addLayout(left, 2);

  // Right: the selected emulator.
  auto* emulator_box = new QGroupBox(QStringLiteral("Emulators"), &page);
  auto* grid = new QGridLayout(emulator_box);
  auto* selector = new QHBoxLayout;
  CBemsel = new QComboBox(emulator_box);
  CBemsel->setObjectName(QStringLiteral("CBemsel"));
  CBemsel->setMinimumContentsLength(3);
  CBemsel->addItem(QStringLiteral("0"));
  selector->addWidget(CBemsel);
  selector->addSpacing(16);
  selector->addWidget(new QLabel(QStringLiteral("Detected:"), emulator_box));
  number_text = new QLabel(QStringLiteral("0"), emulator_box);
  number_text->setObjectName(QStringLiteral("number_text"));
  selector->addWidget(number_text);
  selector->addStretch(1);
  auto* selector_panel = new QWidget(emulator_box);
  selector_panel->setLayout(selector);
  // Zero margins keep the selector row's contents aligned with the plain labels in the other grid
  // rows.
  selector->setContentsMargins(0, 0, 0, 0);
  add_row(*grid, 0, "Selected Emulator:", selector_panel);

  LABemtype = value_label(*emulator_box, "LABemtype");
  LAB_mod_option = value_label(*emulator_box, "LAB_mod_option");
  LABaddmem = value_label(*emulator_box, "LABaddmem");
  LABid_text = value_label(*emulator_box, "LABid_text");
  LABserialnum = value_label(*emulator_box, "LABserialnum");
  LABfirmware = value_label(*emulator_box, "LABfirmware");
  add_row(*grid, 1, "Emulator Model:", LABemtype);
  add_row(*grid, 2, "Cable Module:", LAB_mod_option);
  add_row(*grid, 3, "Emulator Capacity:", LABaddmem);
  add_row(*grid, 4, "Silicon ID:", LABid_text);
  add_row(*grid, 5, "Serial#", LABserialnum);
  add_row(*grid, 6, "Firmware ID:", LABfirmware);

  auto* size_row = new QHBoxLayout;
  size_row->setContentsMargins(0, 0, 0, 0);
  CBemcfgsize = new QComboBox(emulator_box);
  CBemcfgsize->setObjectName(QStringLiteral("CBemcfgsize"));
  CBemcfgsize->setToolTip(QStringLiteral("Select the size of the device to emulate"));
  CBemcfgsize->addItems(model::size_list_entries());
  CBemcfgsize->setMinimumContentsLength(6);
  size_row->addWidget(CBemcfgsize);
  size_row->addWidget(new QLabel(QStringLiteral("KBytes"), emulator_box));
  CFG_image = new QToolButton(emulator_box);
  CFG_image->setObjectName(QStringLiteral("CFG_image"));
  CFG_image->setToolTip(QStringLiteral("Click to Apply Changes now"));
  CFG_image->setIcon(emulator_box->style()->standardIcon(QStyle::SP_MessageBoxWarning));
  CFG_image->setAutoRaise(true);
  CFG_image->hide();
  // The row keeps its height while the icon is hidden.
  QSizePolicy keep = CFG_image->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  CFG_image->setSizePolicy(keep);
  size_row->addWidget(CFG_image);
  size_row->addStretch(1);
  auto* size_panel = new QWidget(emulator_box);
  size_panel->setLayout(size_row);
  add_row(*grid, 7, "Configured Size:", size_panel);
  const QString examples = QStringLiteral("Examples:    ");
  grid->addWidget(
      new QLabel(examples + QStringLiteral("Device 27C512 =   64   KBytes"), emulator_box), 8, 1);
  auto* second = new QLabel(QStringLiteral("Device 27C040 = 512   KBytes"), emulator_box);
  // The indent is the pixel width of the "Examples:" prefix in this label's font, so the second
  // line starts where the first line's text begins.
  second->setIndent(second->fontMetrics().horizontalAdvance(examples));  // under "Device"
  grid->addWidget(second, 9, 1);
  grid->setColumnStretch(1, 1);
  // Row 10 is empty and takes all the spare height, which keeps rows 0 to 9 packed at the top of
  // the box.
  grid->setRowStretch(10, 1);
  layout->addWidget(emulator_box, 3);
}

}  // namespace vantix::app
