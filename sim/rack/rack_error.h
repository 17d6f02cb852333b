// Errors of the simulated rack. Every message is one line, fit to show the user as is.
#pragma once

#include <stdexcept>

namespace sim {

// A rack that cannot be used: missing, in use, unreadable, damaged.
class RackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A bad request that changed nothing: unknown key, value out of range, bad chain
// description, emulator number out of range.
class SettingError : public RackError {
 public:
  using RackError::RackError;
};

}  // namespace sim
