// The file a run loads: opened by its UTF-8 name and read in blocks or lines. A read
// error is never taken for the end of the file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <span>
#include <string>

#include "loader/c_file.h"

namespace xt3ld {

// Opens `name` for reading; a missing file or a folder takes the usage exit.
File open_input(const std::string& name);

// Reads up to block.size() bytes; fewer only at the end of the file. A read error takes the
// usage exit naming `name`.
std::size_t read_block(std::FILE* file, std::span<unsigned char> block, const std::string& name);

// Takes the usage exit for a read error in `name`.
[[noreturn]] void read_failed(const std::string& name);

}  // namespace xt3ld
