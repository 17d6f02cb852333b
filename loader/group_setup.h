// Checks the emulator group against the settings and configures it for the transfer.
#pragma once

#include "loader/options.h"

namespace xt3ld {

// With `found` emulators on the bus: requires a ROM size and enough emulators, holds the
// target in reset (arbitration 0), then checks and configures each emulator of the group.
// Every failure takes the usage exit.
void set_up_group(const Settings& settings, int found);

}  // namespace xt3ld
