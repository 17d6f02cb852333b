#include "loader/input_file.h"

#include <sys/stat.h>

#include "loader/usage_exit.h"
#include "portable/system_utf8.h"

namespace xt3ld {

// A folder opens as a stream on Linux but is no input file.
File open_input(const std::string& name) {
  File input(vantix::portable::open_file(name, "rb"));
  struct stat info {};
  if (input && (fstat(fileno(input.get()), &info) != 0 || S_ISDIR(info.st_mode))) input.reset();
  if (!input) usage_exit("\nERROR:  CAN NOT OPEN INPUT FILE %s\n", name.c_str());
  return input;
}

std::size_t read_block(std::FILE* file, std::span<unsigned char> block, const std::string& name) {
  const std::size_t n = std::fread(block.data(), 1, block.size(), file);
  // fread comes back short both at the end and on an error; only ferror tells them apart.
  if (n < block.size() && std::ferror(file)) read_failed(name);
  return n;
}

void read_failed(const std::string& name) {
  usage_exit("\nERROR:  CAN NOT READ INPUT FILE %s\n", name.c_str());
}

}  // namespace xt3ld
