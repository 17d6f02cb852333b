/*
 * Passes each notice from the file helpers to show_notice under the box owner; the owner reads as
 * null once that widget is destroyed.
 */
#include "gui/app/file_helpers.h"

#include "gui/app/transfer/dialog_transfer_user.h"

namespace vantix::app {

TDataModule1::TDataModule1(QWidget* box_owner) : box_owner_(box_owner) {
  setObjectName(QStringLiteral("DataModule1"));
}

platform::Answer TDataModule1::Tell(const transfer::Notice& notice) {
  return show_notice(box_owner_, notice);
}

}  // namespace vantix::app
