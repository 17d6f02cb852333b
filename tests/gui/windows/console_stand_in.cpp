// Stands in for a console program started in a window of its own: writes its working folder
// and then its arguments, one a line, in UTF-8, to record.txt in its working folder. It
// writes record.new first and renames it, so a reader sees the record whole or not at all.
#include <cstdio>
#include <filesystem>
#include <string>

#include "portable/system_utf8.h"

int main(int argc, char** argv) {
  std::string text = vantix::portable::path_utf8(std::filesystem::current_path()) + "\n";
  for (const std::string& argument : vantix::portable::arguments(argc, argv))
    text += argument + "\n";
  std::FILE* file = vantix::portable::open_file("record.new", "wb");
  if (file == nullptr) return 1;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0 || !written) return 1;
  std::error_code error;
  std::filesystem::rename("record.new", "record.txt", error);
  return error ? 1 : 0;
}
