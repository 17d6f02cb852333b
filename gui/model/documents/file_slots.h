// The project's 256 file option slots: how a load starts them afresh and how a file gets
// a slot of its own.
#pragma once

#include <optional>

#include "gui/model/records/file_options.h"

namespace vantix::model {

// The start of every project load: the current-file record, its slot set to 0, becomes
// the template and the content of every slot; the editor's slot is marked as its own.
void reset_file_slots(records::FileOptionRecords& files);

// The first free slot from 1 on (slot field 0), made a copy of the template with its slot
// field set; nullopt when slots 1..253 are all taken.
std::optional<int> FindFreeSlot(records::FileOptionRecords& files);

}  // namespace vantix::model
