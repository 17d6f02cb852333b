// The self-test program's settings and the command-line options that set them. Options
// follow the loader's style: '/' or '-', the letter in either case, a value straight after
// the letter or after a ':'; a value may also stand as the next argument ("/p 378").
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace dptest32 {

struct Settings {
  std::uint32_t port = 0x378;  // /P, hexadecimal
  unsigned char delay = 2;     // /D, pace of the port 0..4
  bool memory_test = false;    // /M
  bool wait_for_key = false;   // /W, wait for a key before the program ends

  bool operator==(const Settings&) const = default;
};

struct ParseOutcome {
  // help: /? or /H, answered as a failed run that still honours /W. help_now and version:
  // the Linux habits --help and --version, answered at once with success.
  enum class Kind { settings, help, error, help_now, version };
  Kind kind = Kind::settings;
  // On an error or a help request, wait_for_key still says whether /W was given anywhere,
  // so a window opened for the program stays until its text has been read.
  Settings settings;
  std::string message;  // for errors: the text before the usage line
};

// Parses every argument in order; the first error or help request ends the parse.
ParseOutcome parse_options(std::span<const std::string_view> args);

}  // namespace dptest32
