/*
 * Resets the file option slots to copies of one template and hands out free slots, using the
 * template's slot number as the free mark.
 */
#include "gui/model/documents/file_slots.h"

namespace vantix::model {

using records::kEditorSlot;
using records::kFirstFileSlot;
using records::kLastFileSlot;
using records::kTemplateSlot;

void reset_file_slots(records::FileOptionRecords& files) {
  files.current.slot = kTemplateSlot;
  files.file_slots.fill(files.current);
  files.file_slots[kEditorSlot].slot = kEditorSlot;
}

std::optional<int> FindFreeSlot(records::FileOptionRecords& files) {
  for (int i = kFirstFileSlot; i <= kLastFileSlot; ++i) {
    records::TVXfileopt& slot = files.file_slots[i];
    if (slot.slot != kTemplateSlot) continue;
    // The template content is copied first and the slot field set after, which marks the slot as
    // taken.
    slot = files.file_slots[kTemplateSlot];
    slot.slot = i;
    return i;
  }
  return std::nullopt;
}

}  // namespace vantix::model
