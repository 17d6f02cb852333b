/*
 * Parses vxload's arguments in one pass. --help and --version win at once, --verify sets a flag,
 * any other dash-led word is an error, and everything else, or anything after --, is collected as
 * a project name. Exactly one name makes the action kRun; otherwise the result stays kUsageError
 * with a message.
 */
#include "gui/console/vxload_options.h"

namespace vantix::console {

VxloadOptions parse_vxload_options(const QStringList& arguments) {
  // Starts as kUsageError, so every error return only has to set the message.
  VxloadOptions options;
  bool only_files = false;  // after "--" everything is a file name
  QStringList projects;
  for (const QString& argument : arguments) {
    if (!only_files && argument == QLatin1String("--")) {
      only_files = true;
    } else if (!only_files && argument == QLatin1String("--help")) {
      // Returns at once without examining later arguments, but an unknown option met earlier has
      // already returned with its error.
      options.action = VxloadOptions::Action::kHelp;
      return options;
    } else if (!only_files && argument == QLatin1String("--version")) {
      options.action = VxloadOptions::Action::kVersion;
      return options;
    } else if (!only_files && argument == QLatin1String("--verify")) {
      options.verify = true;
    } else if (!only_files && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
      options.error = QStringLiteral("unknown option '%1'").arg(argument);
      return options;
    } else {
      projects << argument;
    }
  }
  if (projects.isEmpty()) {
    options.error = QStringLiteral("no project file given");
  } else if (projects.size() > 1) {
    options.error = QStringLiteral("one project file at a time, not %1").arg(projects.size());
  } else {
    options.project = projects.front();
    options.action = VxloadOptions::Action::kRun;
  }
  return options;
}

QString vxload_help() {
  return QStringLiteral(
      "Usage: vxload [--verify] PROJECT.vxp\n"
      "Downloads the checked files of a vxloader project into the emulators, as a click on\n"
      "vxloader's tray icon does: the same ranges, HEX conversion, fill, order and\n"
      "interleave, and the project's emulators, arbitration, checksum and byte-swap settings.\n"
      "The port and the environment options come from vxloader's settings file ORvx3.cfg.\n"
      "\n"
      "  --verify   compare each file with the emulators after downloading it\n"
      "  --help     show this text\n"
      "  --version  show the version\n"
      "\n"
      "A question vxloader would ask (Retry?) is answered No: the file fails.\n"
      "Exit status: 0 when every checked file went through, 1 when one did not or the\n"
      "project could not be run, 2 for a wrong command line.\n");
}

}  // namespace vantix::console
