// Chain descriptions: emulators in bus order, separated by commas, each a type code
// followed by optional /key=value settings, e.g. "3/mod=1,0,0/layout=early,2/fw=1".
// An empty description is a port with nothing attached.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/model/emulator.h"

namespace sim {

// Throws SettingError naming the item at fault.
std::vector<Emulator> parse_chain(std::string_view chain);
// The description that recreates the boards (identity and fault knobs; not live state).
std::string describe_chain(std::span<const Emulator> emus);

}  // namespace sim
