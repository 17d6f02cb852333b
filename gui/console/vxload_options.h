// The command line of vxload: `vxload [--verify] PROJECT.vxp`, the options in either order,
// and `--help`, `--version`.
#pragma once

#include <QString>
#include <QStringList>

namespace vantix::console {

struct VxloadOptions {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kUsageError;
  bool verify = false;
  QString project;  // the project file to run
  QString error;    // what is wrong with the command line (kUsageError)
};

// The arguments after the program's name.
VxloadOptions parse_vxload_options(const QStringList& arguments);

// The help text: what the program does, its options and its exit status.
QString vxload_help();

}  // namespace vantix::console
