/*
 * Maps an emulator's type code, and for a Tessel III its module option, to display names by
 * indexing two fixed tables, with a fallback string for any index outside a table.
 */
#include "portable/emulator_names.h"

#include <array>

namespace vantix {

namespace {

// Type code 3 indexes "Tessel III" in kModels, and only this model gets a module suffix.
constexpr int kTesselIII = 3;

constexpr std::array<std::string_view, 4> kModels = {"Tessel II - 8bit", "Tessel II - 16bit",
                                                     "BR3 (Brisa III)", "Tessel III"};

constexpr std::array<std::string_view, 4> kModules = {"PXM-8 (single 8 bit)", "PXM-16 (16 bit)",
                                                      "PXM-2x8 (Dual 8 bit)", "PXM-C (Custom)"};

template <std::size_t N>
std::string_view entry(const std::array<std::string_view, N>& table, int index,
                       std::string_view otherwise) {
  // The sign is tested before the unsigned cast, so -1 reaches the fallback instead of wrapping to
  // a huge index; index 4 on these four-entry tables also falls back.
  return index >= 0 && static_cast<std::size_t>(index) < N ? table[static_cast<std::size_t>(index)]
                                                           : otherwise;
}

}  // namespace

std::string_view model_name(int type_code) {
  return entry(kModels, type_code, "Unknown Emulator");
}

std::string_view module_name(int type_code, int module_option) {
  if (type_code != kTesselIII) return "Not Available";
  return entry(kModules, module_option, "Not Available");
}

std::string model_and_module(int type_code, int module_option) {
  std::string text(model_name(type_code));
  if (type_code == kTesselIII) (text += " - ") += module_name(type_code, module_option);
  return text;
}

}  // namespace vantix
