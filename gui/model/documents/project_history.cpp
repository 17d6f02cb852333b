/*
 * Moves a project path to the front of the recently opened list in the settings file. It reads the
 * old list up to the clamped count and drops an entry exactly equal to the path. It then trims the
 * list to its length and rewrites the section and its count.
 */
#include "gui/model/documents/project_history.h"

#include <algorithm>

#include "gui/model/records/storage_keys.h"

namespace vantix::model {

namespace keys = records::keys;

QStringList UpdateProjectHistory(platform::IniFile& ini, const QString& path) {
  const QString environment = QString::fromLatin1(keys::kEnvironmentSection);
  const QString count_key = QString::fromLatin1(keys::kHistoryCount);
  const QString history = QString::fromLatin1(keys::kHistorySection);
  const QString empty = QString::fromLatin1(keys::kEmptyHistoryEntry);
  // A count beyond the list's length (or negative) promises no more than ten entries.
  const int count = std::clamp(ini.read_int(environment, count_key, 0), 0, keys::kHistoryLength);

  // The new path goes first, so any older equal entry is skipped and the list stays most recent
  // first. With ten old entries and none equal, eleven are built and the last is dropped.
  QStringList entries{path};
  for (int i = 0; i < count; ++i) {
    const QString entry = ini.read_string(history, keys::history_key(i), empty);
    if (entry != path) entries << entry;
  }
  while (entries.size() > keys::kHistoryLength) entries.removeLast();

  // The section is erased before writing, so keys left over from an older, longer list do not
  // remain beyond the new count.
  ini.erase_section(history);
  for (int i = 0; i < entries.size(); ++i)
    ini.write_string(history, keys::history_key(i), entries[i]);
  ini.write_int(environment, count_key, int(entries.size()));
  return entries;
}

}  // namespace vantix::model
