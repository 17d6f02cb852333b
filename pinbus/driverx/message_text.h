// Small text helpers shared by the configuration reader and the backends' messages.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

namespace pinbus::driverx {

// ASCII lower case: configuration names are matched without regard to case.
inline std::string lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The system's wording for an errno value (thread-safe, unlike strerror).
inline std::string errno_text(int err) {
  return std::generic_category().message(err);
}

// "0x378": how port addresses appear in messages.
inline std::string hex_address(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", value);
  return text;
}

}  // namespace pinbus::driverx
