// The outcome of an operation on one file, as a value.
#pragma once

#include <QString>

namespace vantix::platform {

struct FileOutcome {
  QString path;   // the file concerned (for a new unique name: the name last tried)
  QString error;  // why it failed; empty on success
  bool ok() const { return error.isEmpty(); }
};

}  // namespace vantix::platform
