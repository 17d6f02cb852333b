// The printer port choice of the Hardware Settings page: the port table of the radio group
// RGport, the custom address text of Cportadd (read as hexadecimal and rewritten with
// eight digits), and the radio item that shows a port address the service reverted.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstdint>

namespace vantix::model {

// Items "LPT1", "LPT2", "LPT3" and their addresses; item 3 is "Custom Address".
inline constexpr std::array<std::int32_t, 3> kPortAddresses = {0x378, 0x278, 0x3BC};
inline constexpr int kCustomPortItem = 3;
inline constexpr int kCustomPortDigits = 8;

QStringList port_items();
// The drop-down entries of the custom field.
QStringList custom_port_entries();

// What choosing radio item `item` sets: the port address and, for the custom item, the
// custom text rewritten with eight digits (other items keep `custom_text`). An item
// outside 0..3 throws the checked arithmetic's range check error.
struct PortChoice {
  std::int32_t address = 0;
  QString custom_text;
};
PortChoice port_choice(int item, const QString& custom_text);

// How the radio group shows `address` after the service reverted it: the matching LPT
// item, else the custom item with the address in three (or more) hexadecimal digits.
struct PortDisplay {
  int item = 0;
  QString custom_text;  // set for the custom item only
};
PortDisplay port_display(std::int32_t address);

}  // namespace vantix::model
