// Download and verify of the input file in blocks, over the emulator group.
#pragma once

#include <cstdio>
#include <string>

#include "loader/options.h"

namespace xt3ld {

// Writes the whole input (named `name` in messages) from the start, at the begin offset of
// the image. A checksum error is re-sent once; any other failure takes the usage exit.
// When nothing else would notice (no verify, no packet checksums), the chain must still be
// `found` emulators long and every emulator of the group answer with its identity after the
// last block.
void download(std::FILE* input, const std::string& name, const Settings& settings, int found);

// Reads the group back and compares it with the whole input; a mismatch, a lost bus, an
// arbitration time-out or a read error of the input takes the usage exit.
void verify(std::FILE* input, const std::string& name, const Settings& settings);

}  // namespace xt3ld
