// The model and module names, for every type code and module number they distinguish.
#include <gtest/gtest.h>

#include "portable/emulator_names.h"

namespace vantix {
namespace {

struct NameCase {
  int type_code;
  int module_option;
  const char* model;
  const char* module;
  const char* label;  // as the hardware monitor shows it
};

// Type code 3 is the only code in the table whose module option changes the module name: options 0
// to 3 give four distinct modules, and 4, 15 and -1 fall back to "Not Available". For codes 0 to 2
// the label is the model alone. For code 3 it is model, " - ", module, even when the module is
// "Not Available". Codes 4, 31 and -1 all give "Unknown Emulator".
const NameCase kNames[] = {
    {0, 0, "Tessel II - 8bit", "Not Available", "Tessel II - 8bit"},
    {1, 1, "Tessel II - 16bit", "Not Available", "Tessel II - 16bit"},  // module ignored
    {2, 0, "BR3 (Brisa III)", "Not Available", "BR3 (Brisa III)"},
    {3, 0, "Tessel III", "PXM-8 (single 8 bit)", "Tessel III - PXM-8 (single 8 bit)"},
    {3, 1, "Tessel III", "PXM-16 (16 bit)", "Tessel III - PXM-16 (16 bit)"},
    {3, 2, "Tessel III", "PXM-2x8 (Dual 8 bit)", "Tessel III - PXM-2x8 (Dual 8 bit)"},
    {3, 3, "Tessel III", "PXM-C (Custom)", "Tessel III - PXM-C (Custom)"},
    {3, 4, "Tessel III", "Not Available", "Tessel III - Not Available"},
    {3, 15, "Tessel III", "Not Available", "Tessel III - Not Available"},
    {3, -1, "Tessel III", "Not Available", "Tessel III - Not Available"},
    {4, 0, "Unknown Emulator", "Not Available", "Unknown Emulator"},
    {31, 0, "Unknown Emulator", "Not Available", "Unknown Emulator"},
    {-1, 0, "Unknown Emulator", "Not Available", "Unknown Emulator"},
};

class EmulatorNames : public testing::TestWithParam<NameCase> {};

// The three expectations are independent, so one wrong name still lets the other two be checked
// for the same row.
TEST_P(EmulatorNames, ModelModuleAndLabel) {
  const NameCase& c = GetParam();
  EXPECT_EQ(model_name(c.type_code), c.model);
  EXPECT_EQ(module_name(c.type_code, c.module_option), c.module);
  EXPECT_EQ(model_and_module(c.type_code, c.module_option), c.label);
}

// ValuesIn runs the test once per row of kNames.
INSTANTIATE_TEST_SUITE_P(Table, EmulatorNames, testing::ValuesIn(kNames));

}  // namespace
}  // namespace vantix
