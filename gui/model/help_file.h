// Where "&Help File" finds the user's guide: in the program folder first (a copy unpacked
// with its guide beside it), then in the documentation folder of an installed copy. The
// installed folder is found from the executable's folder, so any installation prefix works,
// and by its absolute name as configured.
#pragma once

#include <QString>
#include <QStringList>

namespace vantix::model {

// The folders to look in, in order, without empty or repeated entries.
QStringList help_file_folders(const QString& program_folder, const QString& executable_folder);

// The guide `file_name` in the first of `folders` that holds it as a file; empty when none
// does (the command then does nothing, as it reports no failure).
QString find_help_file(const QString& file_name, const QStringList& folders);

}  // namespace vantix::model
