// hexlib: turns one line of a HEX file (Intel HEX, Motorola S-record, Tektronix extended
// or Tektronix HEX) into data bytes placed relative to the image window set by init_hex.
//
// The conversion runs in place: the RECORD result is written over the start of the
// caller's line buffer. Data byte i goes to buffer position 8 + i once its two digits,
// which always lie further on in the line, have been read; count and offset go last.

#include <pbus32.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

static_assert(sizeof(RECORD) == 308, "RECORD is a 308-byte packed record");
static_assert(offsetof(RECORD, count) == 0 && sizeof(RECORD::count) == 4);
static_assert(offsetof(RECORD, offset) == 4 && sizeof(RECORD::offset) == 4);
static_assert(offsetof(RECORD, buff) == 8 && sizeof(RECORD::buff) == 300);

namespace {

// The image window and the current base address. Addresses are 32-bit values on the
// target side, so extaddr is kept to 32 bits whatever the width of unsigned long.
unsigned long start_addr = 0;
unsigned long rom_size = 0;
std::uint32_t extaddr = 0;

// Records never deliver more than this many bytes into RECORD::buff.
constexpr long kMaxDataBytes = 290;

// Digit values by character; malformed digits read as 0, never rejected.
constexpr std::array<unsigned char, 256> kDigitValues = [] {
  std::array<unsigned char, 256> values{};
  for (int c = '0'; c <= '9'; ++c) values[c] = static_cast<unsigned char>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) values[c] = static_cast<unsigned char>(c - 'A' + 10);
  for (int c = 'a'; c <= 'f'; ++c) values[c] = static_cast<unsigned char>(c - 'a' + 10);
  return values;
}();

unsigned digit_value(char c) {
  return kDigitValues[static_cast<unsigned char>(c)];
}

// Value of up to char_count hex digits, stopping early at the string's end.
unsigned long hex2bin(const char* hex, char char_count) {
  unsigned long value = 0;
  for (int i = 0; i < char_count && hex[i] != '\0'; ++i) value = value * 16 + digit_value(hex[i]);
  return value;
}

// One NUL-terminated line. Every read is bounded by its NUL: a field that starts at or
// past the end reads as 0, a field cut by the end has the value of the digits present.
class Line {
 public:
  explicit Line(const char* text) : text_(text), length_(std::strlen(text)) {}

  char first() const { return text_[0]; }

  unsigned long field(std::size_t at, int digits) const {
    return at < length_ ? hex2bin(text_ + at, static_cast<char>(digits)) : 0;
  }

  // The byte whose two digits start at `at`; both must lie before the line end.
  unsigned char byte(std::size_t at) const {
    return static_cast<unsigned char>(digit_value(text_[at]) << 4 | digit_value(text_[at + 1]));
  }

  // Data bytes whose two digits both lie in the line's text before its line end (NUL,
  // and any CR/LF the file's line ended with). A lone last digit is not a byte.
  long complete_bytes_from(std::size_t at) const {
    std::size_t end = length_;
    while (end > 0 && (text_[end - 1] == '\n' || text_[end - 1] == '\r')) --end;
    return at < end ? static_cast<long>((end - at) / 2) : 0;
  }

 private:
  const char* text_;
  std::size_t length_;
};

// What a record's header declares: its data byte count before any limit, its address
// field (Intel data records only; the other formats carry theirs in extaddr) and where
// its data digits start.
struct Header {
  long count = 0;
  std::uint32_t address = 0;
  std::size_t data_at = 0;
};

// :LLAAAATT then data. Types 02 and 04 set the base for the following data records.
Header intel_header(const Line& line) {
  Header h{static_cast<long>(line.field(1, 2)), static_cast<std::uint32_t>(line.field(3, 4)), 9};
  switch (line.field(7, 2)) {
    case 0x00:
      break;
    case 0x02:  // extended segment address: paragraph number
      extaddr = static_cast<std::uint32_t>(line.field(9, 4) * 16);
      h.count = 0;
      break;
    case 0x04:  // extended linear address: upper 16 bits
      extaddr = static_cast<std::uint32_t>(line.field(9, 4) << 16);
      h.count = 0;
      break;
    default:  // end of file, start addresses, anything else: no data
      h.count = 0;
      break;
  }
  return h;
}

// StLL then a 4-, 6- or 8-digit address for S1, S2, S3. LL counts address, data and
// checksum bytes. Header, count and termination records carry no data.
Header motorola_header(const Line& line) {
  const unsigned long type = line.field(1, 1);
  if (type < 1 || type > 3) return {};
  const long address_bytes = static_cast<long>(type) + 1;
  const long ll = static_cast<long>(line.field(2, 2));
  const auto address_digits = static_cast<int>(2 * address_bytes);
  extaddr = static_cast<std::uint32_t>(line.field(4, address_digits));
  return {ll - address_bytes - 1, 0, 4 + static_cast<std::size_t>(address_digits)};
}

// %LLTCC then the address-length digit N (0 meaning 16), the address and the data.
// LL counts the characters after '%'. Only data records (type 6) deliver bytes.
Header tektronix_extended_header(const Line& line) {
  const long ll = static_cast<long>(line.field(1, 2));
  const unsigned long type = line.field(3, 1);
  int address_digits = static_cast<int>(line.field(6, 1));
  if (address_digits == 0) address_digits = 16;
  // Only the last 8 digits of a longer address reach the 32-bit base.
  extaddr = static_cast<std::uint32_t>(line.field(7, address_digits));
  const long count = type == 6 ? (ll - 6 - address_digits) / 2 : 0;
  return {count, 0, 7 + static_cast<std::size_t>(address_digits)};
}

// /AAAALLCC then the data; CC is the header checksum.
Header tektronix_header(const Line& line) {
  extaddr = static_cast<std::uint32_t>(line.field(1, 4));
  return {static_cast<long>(line.field(5, 2)), 0, 9};
}

Header header_of(const Line& line) {
  switch (line.first()) {
    case ':':
      return intel_header(line);
    case 'S':
    case 's':
      return motorola_header(line);
    case '%':
      return tektronix_extended_header(line);
    case '/':
      return tektronix_header(line);
    default:  // blank lines, comments, anything else
      return {};
  }
}

struct Placement {
  long count = 0;
  std::uint32_t offset = 0;
  int result = 0;
};

// Places `count` bytes starting at `address` in the window: a record starting below the
// window is dropped whole, one starting past it is dropped, one running past its end is
// cut there. The end check is done wide, so that a record near the top of the 32-bit
// space cannot wrap around and slip past the window's end.
Placement place(std::uint32_t address, long count) {
  if (count == 0) return {};
  if (address < start_addr || address - start_addr >= rom_size) return {0, 0, -1};
  const auto offset = static_cast<std::uint32_t>(address - start_addr);
  const unsigned long room = rom_size - offset;
  if (static_cast<unsigned long>(count) > room) return {static_cast<long>(room), offset, -1};
  return {count, offset, 0};
}

}  // namespace

extern "C" {

PBUS32_API void PBUS32_CALL init_hex(unsigned long rom_start, unsigned long rom_length) {
  start_addr = rom_start;
  rom_size = rom_length;
  extaddr = 0;
}

PBUS32_API int PBUS32_CALL convert_record(char* hex_buff) {
  const Line line(hex_buff);
  const Header header = header_of(line);

  long count = header.count < 0 || header.count > kMaxDataBytes ? 0 : header.count;
  // A line whose text ends before its declared data delivers the complete bytes it has.
  count = std::min(count, line.complete_bytes_from(header.data_at));

  // Writing byte i at 8 + i never overtakes the digits still to be read, which start at
  // data_at + 2 * i with data_at >= 8 in every format.
  assert(count == 0 || header.data_at >= offsetof(RECORD, buff));
  auto* data = reinterpret_cast<unsigned char*>(hex_buff) + offsetof(RECORD, buff);
  for (long i = 0; i < count; ++i)
    data[i] = line.byte(header.data_at + 2 * static_cast<std::size_t>(i));

  const Placement placed = place(extaddr + header.address, count);
  const auto delivered = static_cast<unsigned int>(placed.count);
  std::memcpy(hex_buff + offsetof(RECORD, count), &delivered, sizeof delivered);
  std::memcpy(hex_buff + offsetof(RECORD, offset), &placed.offset, sizeof placed.offset);
  return placed.result;
}

}  // extern "C"
