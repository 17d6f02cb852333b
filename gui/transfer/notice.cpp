/*
 * Builds the notice for a file error of a transfer, taking its beep from its icon through
 * platform::beep_of.
 */
#include "gui/transfer/notice.h"

namespace vantix::transfer {

Notice file_error(const QString& word, const QString& status, const QString& detail,
                  platform::Icon icon, platform::Buttons buttons) {
  return {QStringLiteral("File ") + word + QStringLiteral(" Error"),
          status + QStringLiteral(":") + QStringLiteral("\r") + detail, icon, buttons,
          platform::beep_of(icon)};
}

}  // namespace vantix::transfer
