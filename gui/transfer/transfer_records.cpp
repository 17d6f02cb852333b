/*
 * Tells the project's name apart from a file path, ignoring letter case.
 */
#include "gui/transfer/transfer_records.h"

namespace vantix::transfer {

bool is_project_name(const QString& name) {
  return name.compare(QLatin1String(kProjectSourceName), Qt::CaseInsensitive) == 0;
}

}  // namespace vantix::transfer
