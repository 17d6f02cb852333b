// The values the session and the current-file record take at start-up, before the
// settings file and the last project are read.
#pragma once

#include "gui/model/records/file_options.h"
#include "gui/model/records/session_record.h"

namespace vantix::model::records {

inline constexpr std::int32_t kStartupPortAddress = 0x278;
inline constexpr std::int32_t kStartupOperationCode = 8;
inline constexpr std::int32_t kStartupCommandState = 255;
inline constexpr std::uint8_t kStartupFilePage = 5;
inline constexpr char kReadyStatus[] = "READY";

// Sets the session's start-up values (busy until start-up ends, link closed, status
// "READY", ...), makes the current-file record the start-up file options and copies it
// into the template slot.
void apply_startup_values(TVXPdata& session, FileOptionRecords& files);

}  // namespace vantix::model::records
