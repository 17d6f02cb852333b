// The conversion type a file added to the project starts with, read from its contents: a
// text whose first line that holds anything but blanks is a HEX record is converted first;
// anything else is a binary image. The user's choice afterwards is what the project keeps.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace vantix::model {

// The FILETYPE values of a file's options.
inline constexpr std::uint8_t kBinaryFileType = 0;  // "No Conversion"
inline constexpr std::uint8_t kHexFileType = 1;     // "HEX Conversion (ASCII File)"

// True when `line` (without its line end) is a HEX record: ':' (Intel), 'S' or 's' and a
// digit (Motorola), '%' (Tektronix extended) or '/' (Tektronix), then hexadecimal digits only.
bool is_hex_record(const QByteArray& line);

// kHexFileType when the first line of the file at `path` that is not blank is a HEX record;
// kBinaryFileType otherwise, and for a file that is empty or cannot be read.
std::uint8_t file_type_from_contents(const QString& path);

}  // namespace vantix::model
