// Lines of a HEX file as the loader reads them: fgets into a 600-byte buffer, so a line of
// up to 599 characters comes whole, with its line end; a longer one comes in pieces, each
// taken as a line of its own (as the converter has always taken them).
#pragma once

#include <array>
#include <cstdio>
#include <string>

#include "loader/input_file.h"

namespace xt3ld {

inline constexpr int kLineBufferSize = 600;
using LineBuffer = std::array<char, kLineBufferSize>;

// Calls use(line) for each line from the file's current position to its end; `line` holds
// one NUL-terminated line. A read error takes the usage exit naming `name`.
template <typename Use>
void for_each_line(std::FILE* file, const std::string& name, Use&& use) {
  LineBuffer line;
  while (std::fgets(line.data(), kLineBufferSize, file)) use(line);
  if (std::ferror(file)) read_failed(name);
}

}  // namespace xt3ld
