/*
 * Gives the option values a project reader falls back on when a key is missing.
 */
#include "gui/model/records/file_options.h"

namespace vantix::model::records {

TVXfileopt stored_defaults() {
  TVXfileopt options;
  // Fields not set here stay zero, such as the offsets and the source range.
  options.first_emulator = 1;
  options.emulator_count = 1;
  options.converted_size = kDefaultImageSize;
  options.forced_size = kDefaultImageSize;
  options.transfer_total = kDefaultImageSize;
  options.saved_size = kDefaultImageSize;
  options.hex_fill = kDefaultHexFill;
  options.full_range = true;
  options.active = true;
  return options;
}

}  // namespace vantix::model::records
