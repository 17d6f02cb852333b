/*
 * Turns a hexcheck finding into the error text shown to the user.
 */
#include "gui/model/hex_record_error.h"

namespace vantix::model {

QString hex_record_error_text(const hexcheck::Finding& finding) {
  const std::string_view what = hexcheck::describe(finding.fault);
  const QString where =
      finding.line == 0 ? QString() : QStringLiteral(" in line ") + QString::number(finding.line);
  return QStringLiteral("HEX Record Error") + where + QStringLiteral(": ") +
         QString::fromUtf8(what.data(), static_cast<qsizetype>(what.size()));
}

}  // namespace vantix::model
