/*
 * Maps an I/O base address to its /dev/parportN node by reading the kernel's port table.
 * known_ports collects every parportN entry, reads the first number of its base-addr file, and
 * sorts the entries by N. find_parport_device returns the node of the first port whose base
 * matches. Otherwise it returns an error that either names every port found with its address, or
 * says the kernel lists none.
 */
#include "pinbus/driverx/backends/parport_lookup.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "pinbus/driverx/message_text.h"

namespace pinbus::driverx {

namespace {

constexpr std::string_view kPortPrefix = "parport";

struct KnownPort {
  unsigned number = 0;
  std::string name;              // "parport0"
  std::optional<unsigned> base;  // absent when base-addr cannot be read or parsed
};

// "parportN" gives N; the table also holds entries such as "default".
std::optional<unsigned> port_number(std::string_view name) {
  // Rejects names without the prefix and a bare "parport", so "default" is skipped.
  if (!name.starts_with(kPortPrefix) || name.size() == kPortPrefix.size()) return std::nullopt;
  name.remove_prefix(kPortPrefix.size());
  unsigned number = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
  // The end check rejects trailing text: "parport1x" gives nothing, while "parport12" gives 12.
  if (ec != std::errc() || end != name.data() + name.size()) return std::nullopt;
  return number;
}

// base-addr reads like "888\t1912\n": the base, then the extended-register base.
std::optional<unsigned> read_base_addr(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  // A missing or empty file leaves the base absent, and the port is then listed as unreadable.
  if (!in || !std::getline(in, line)) return std::nullopt;
  const char* first = line.data();
  const char* last = line.data() + line.size();
  while (first != last && std::isspace(static_cast<unsigned char>(*first))) ++first;
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(first, last, value);
  // The number must end at whitespace or the end of the line: "888\t1912" gives 888, but "0x378"
  // stops at 'x' and gives nothing.
  if (ec != std::errc() || (end != last && !std::isspace(static_cast<unsigned char>(*end))))
    return std::nullopt;
  return value;
}

std::vector<KnownPort> known_ports(const std::filesystem::path& proc_root) {
  std::vector<KnownPort> ports;
  std::error_code ec;
  // The error_code form means a missing proc_root yields no entries instead of throwing, which
  // leads to the "no parallel ports" message.
  for (const auto& entry : std::filesystem::directory_iterator(proc_root, ec)) {
    std::string name = entry.path().filename().string();
    if (const auto number = port_number(name))
      ports.push_back({*number, std::move(name), read_base_addr(entry.path() / "base-addr")});
  }
  // Sorting is numeric, so parport2 comes before parport10, and the first match and the listed
  // order do not depend on directory order.
  std::sort(ports.begin(), ports.end(),
            [](const KnownPort& a, const KnownPort& b) { return a.number < b.number; });
  return ports;
}

std::string describe(const std::vector<KnownPort>& ports) {
  std::string text;
  for (const KnownPort& port : ports) {
    text += (text.empty() ? "" : ", ") + port.name;
    text += port.base ? " at " + hex_address(*port.base) : " (base-addr unreadable)";
  }
  return text;
}

}  // namespace

ParportLookup find_parport_device(unsigned base, const std::filesystem::path& proc_root,
                                  const std::filesystem::path& dev_root) {
  const std::vector<KnownPort> ports = known_ports(proc_root);
  // An absent base never equals the requested one; if two ports share a base, the lower N wins.
  for (const KnownPort& port : ports)
    if (port.base == base) return {(dev_root / port.name).string(), {}};

  if (ports.empty())
    return {{},
            "no parallel ports known to the kernel (nothing under " + proc_root.string() +
                "): load the parport_pc and ppdev modules (sudo modprobe parport_pc ppdev)"};
  return {{},
          "no parallel port at " + hex_address(base) + "; the kernel knows " + describe(ports) +
              " (use one of these addresses, or name the node with 'device' in the configuration)"};
}

}  // namespace pinbus::driverx
