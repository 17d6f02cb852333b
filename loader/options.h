// The loader's settings and the command-line options that set them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace xt3ld {

// One run's settings; the initialisers are the defaults a run starts from.
struct Settings {
  long rom_kib = 0;               // /R, ROM size per emulator; 0 means not given
  std::uint32_t port = 0x378;     // /P
  std::uint32_t verify_mode = 1;  // /V: 0 off, 1 download and verify, 2 verify only
  std::uint32_t begin = 0;        // /B, byte offset of the file within the image
  unsigned char delay = 2;        // /D, pace of the port
  long first = 1;                 // /F
  int count = 1;                  // /E, number of emulators in the group
  int arbitration = 0;            // /A: 0 hold the target in reset, 1..3 arbitration mode 0..2
  bool checksums = false;         // /C
  bool swap = false;              // /S
  bool eight_bit = false;         // /8
  bool fast_cs = false;           // /TC
  bool fast_oe = false;           // /TO
  bool byte_enable = true;        // /TB turns it off
  std::uint32_t ale_source = 1;   // /TA 0..3
  std::uint32_t latch_delay = 1;  // /TD 0..4
  std::uint32_t ctl_filter = 1;   // /TF 0..4
  bool hex = false;               // /H
  long image_kib = 0;             // /I, 0 means "what is left of the group after /B"
  std::uint32_t hex_offset = 0;   // /O
  unsigned char fill = 0xFF;      // /L
  bool hex_anyway = false;        // /W, load a HEX file with errors all the same

  std::int64_t rom_bytes() const { return std::int64_t{rom_kib} * 1024; }
  std::int64_t group_bytes() const { return rom_bytes() * count; }
  long last() const { return first + count - 1; }

  bool operator==(const Settings&) const = default;
};

struct ParseOutcome {
  enum class Kind { settings, help, error };
  Kind kind = Kind::settings;
  Settings settings;
  // For errors: the text to print before the usage line (may be empty).
  std::string message;
};

// Parses the options that follow the file name, in order; the first error or help
// request ends the parse.
ParseOutcome parse_options(std::span<const std::string_view> args);

// The 12-bit word that loads an emulator's bus timing from the /T settings.
unsigned timing_word(const Settings& settings);

}  // namespace xt3ld
