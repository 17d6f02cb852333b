// What the HEX conversion job tells the user about a HEX file whose records fail their
// checks (a wrong checksum, a record cut short, no data records at all), before any of it
// reaches an emulator.
#pragma once

#include <QString>

#include "hexcheck/file_check.h"

namespace vantix::model {

// "HEX Record Error in line N: ..." for a faulty record, "HEX Record Error: ..." for a fault
// of the whole file.
QString hex_record_error_text(const hexcheck::Finding& finding);

// How to load such a file anyway.
inline constexpr char kLoadDamagedHexHint[] =
    "To load such a file anyway, check \"Load HEX Files with Record Errors\" on the "
    "Environment page.";

}  // namespace vantix::model
