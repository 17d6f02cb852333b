/*
 * Default answers of a TransferUser: the range goes unshown, no file label is given, and the fill
 * byte reads as two hex digits.
 */
#include "gui/transfer/transfer_user.h"

#include "gui/model/field_validation.h"

namespace vantix::transfer {

void TransferUser::ShowRange(const model::RangeLabels&) {}

QString TransferUser::CurrentFileLabel() const {
  return {};
}

QString TransferUser::FillValueText(std::int32_t value) const {
  return model::hex_text(value, 2);
}

}  // namespace vantix::transfer
