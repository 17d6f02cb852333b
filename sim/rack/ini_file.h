// The small INI dialect of rack.ini: [SECTION] headers, key=value lines, ';' and '#'
// comments, names kept as written (rack.ini is written by us in lower case).
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace sim {

struct IniSection {
  std::string name;
  std::vector<std::pair<std::string, std::string>> entries;
};

// Throws RackError naming the file and line on anything it cannot read.
std::vector<IniSection> read_ini(const std::filesystem::path& file);
// Writes a temporary file beside `file` and renames it over `file`, so a crash never
// leaves half a file. Throws RackError.
void write_ini(const std::filesystem::path& file, const std::vector<IniSection>& sections);

}  // namespace sim
