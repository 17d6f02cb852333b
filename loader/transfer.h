// Download and verify of the input file in blocks, over the emulator group.
#pragma once

#include <cstdio>

#include "options.h"

namespace xt3ld {

// Writes the whole input from the start, at the begin offset of the image. A checksum
// error is re-sent once; any other failure takes the usage exit.
void download(std::FILE* input, const Settings& settings);

// Reads the group back and compares it with the whole input; a mismatch, a lost bus or an
// arbitration time-out takes the usage exit.
void verify(std::FILE* input, const Settings& settings);

}  // namespace xt3ld
