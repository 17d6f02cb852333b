/*
 * Reads and writes INI text as ordered sections of key/value pairs, keeping order and duplicates
 * as found; writing goes through a temporary file and a rename.
 */
#include "sim/rack/ini_file.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "sim/rack/rack_error.h"

namespace sim {

namespace {

std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::vector<IniSection> read_ini(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw RackError("cannot read " + file.string());
  std::vector<IniSection> sections;
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    const std::string line = trim(raw);
    // Blank and comment lines still advance the counter, so error messages give the line number as
    // it is in the file.
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    const auto where = [&] { return file.string() + " line " + std::to_string(number); };
    if (line.front() == '[') {
      if (line.back() != ']') throw RackError(where() + ": unterminated section header");
      // "[ rack ]" yields the name "rack"; a repeated header starts a second section instead of
      // merging into the first.
      sections.push_back({trim(line.substr(1, line.size() - 2)), {}});
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string::npos) throw RackError(where() + ": expected key=value");
    if (sections.empty()) throw RackError(where() + ": key outside a section");
    sections.back().entries.emplace_back(trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
  }
  return sections;
}

void write_ini(const std::filesystem::path& file, const std::vector<IniSection>& sections) {
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  {
    // The inner scope closes the stream before the rename, so the temporary file holds every byte
    // by the time it replaces the file.
    std::ofstream out(temporary, std::ios::trunc);
    for (const IniSection& section : sections) {
      out << '[' << section.name << "]\n";
      for (const auto& [key, value] : section.entries) out << key << '=' << value << '\n';
    }
    if (!out.flush()) throw RackError("cannot write " + temporary.string());
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) throw RackError("cannot replace " + file.string() + ": " + ec.message());
}

}  // namespace sim
