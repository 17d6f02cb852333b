// Converts a HEX file (Intel, Motorola or Tektronix records) into the binary work file.
#pragma once

#include <string>

#include "loader/c_file.h"
#include "loader/options.h"

namespace xt3ld {

// The work file lands in the current folder and stays there after the run.
inline constexpr const char* kWorkFileName = "ts2ld.wrk";

// Builds the image the HEX file `name` describes in the work file: the image window is
// pre-filled with the fill value, then every record that falls inside it is written at its
// offset. An image that none of the file's data reached stops the run (unless /W). Closes
// `hex` and returns the work file, which is then the input of the transfer. Errors take the
// usage exit.
File convert_hex_file(File hex, const std::string& name, const Settings& settings);

}  // namespace xt3ld
