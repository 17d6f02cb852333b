// The names the product shows for an emulator's model and for the plug-in module of a
// Tessel III. Plain C++ without Qt or the bus library, so console and desktop programs
// can share one table.
#pragma once

#include <string>
#include <string_view>

namespace vantix {

// "Tessel II - 8bit", "Tessel II - 16bit", "BR3 (Brisa III)", "Tessel III", or
// "Unknown Emulator" for any other type code.
std::string_view model_name(int type_code);

// The module of a Tessel III ("PXM-8 (single 8 bit)" .. "PXM-C (Custom)"); "Not Available"
// for other module numbers and for every other model.
std::string_view module_name(int type_code, int module_option);

// The model, followed for a Tessel III by " - " and its module, as the hardware monitor
// labels an emulator.
std::string model_and_module(int type_code, int module_option);

}  // namespace vantix
