// Addresses as the project file stores them (ROMADD, TRIGADD and the filter bounds).
//
// Older files hold them as signed 32-bit integers, so an address at or above 8000 0000 reads
// as a negative number (FFF00000 as -1048576). Such a value is the unsigned 32-bit address.
// An address that fits 32 bits is written in that same 32-bit form, so that older readers keep
// reading these files; a wider one is written in full, as the unsigned decimal of its 64 bits.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

namespace vantix::model::records {

// The text a key holds for `address`.
QString stored_address_text(std::int64_t address);

// The address a key's text stands for. As for the files' other integers, an optional sign and
// the leading decimal digits count, what follows is ignored; a value from -2147483648 to
// 4294967295 is a 32-bit address (-4096 is FFFFF000), a larger one the 64-bit pattern
// written by stored_address_text. No digit, or a value beyond both, gives `fallback`.
std::int64_t read_stored_address(QStringView text, std::int64_t fallback);

}  // namespace vantix::model::records
