#include "hexcheck/record_check.h"

#include <algorithm>
#include <cstddef>

namespace vantix::hexcheck {

namespace {

// A character's value in a record; -1 for one that does not belong there.
using CharValue = int (*)(char);

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Tektronix extended symbol records hold names; their checksum values every character
// by this table (which agrees with hex_value on 0-9 and A-F).
int tektronix_symbol_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 40;
  switch (c) {
    case '$':
      return 36;
    case '%':
      return 37;
    case '.':
      return 38;
    case '_':
      return 39;
    default:
      return -1;
  }
}

// The line's characters, read only where a scan has found them present and valid.
class Record {
 public:
  explicit Record(std::string_view line) : line_(line) {}

  // The characters of [from, to) that the line holds all read by `value`, and the line
  // holds every one of them.
  Fault scan(std::size_t from, std::size_t to, CharValue value) const {
    for (std::size_t i = from; i < std::min(to, line_.size()); ++i)
      if (value(line_[i]) < 0) return Fault::not_hex_digit;
    return line_.size() < to ? Fault::cut_short : Fault::none;
  }

  bool holds_digit(std::size_t at) const { return at < line_.size() && hex_value(line_[at]) >= 0; }
  unsigned digit(std::size_t at) const { return static_cast<unsigned>(hex_value(line_[at])); }
  unsigned byte(std::size_t at) const { return digit(at) << 4 | digit(at + 1); }

  // Sum of the bytes whose two digits lie in [from, to).
  unsigned byte_sum(std::size_t from, std::size_t to) const {
    unsigned sum = 0;
    for (std::size_t i = from; i + 1 < to; i += 2) sum += byte(i);
    return sum;
  }
  // Sum of the values of the characters in [from, to).
  unsigned value_sum(std::size_t from, std::size_t to, CharValue value) const {
    unsigned sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<unsigned>(value(line_[i]));
    return sum;
  }

 private:
  std::string_view line_;
};

// What a record's header says about the rest of it.
struct Shape {
  LineKind kind = LineKind::other_record;
  std::size_t end = 0;          // one past the record's last character
  bool length_fits = true;      // the length field leaves room for what the type needs
  CharValue value = hex_value;  // how the characters after the header read
};

// A record format: its header is [1, header_end) in hex digits.
struct Format {
  std::size_t header_end;
  Shape (*shape)(const Record&);
  bool (*checksum_ok)(const Record&, const Shape&);
};

// Intel HEX: LL AAAA TT data CC; all bytes including CC sum to 0 mod 256.
bool intel_length_fits(unsigned type, unsigned count) {
  switch (type) {
    case 0x01:  // end of file
      return count == 0;
    case 0x02:  // extended segment address
    case 0x04:  // extended linear address
      return count == 2;
    case 0x03:  // start segment address
    case 0x05:  // start linear address
      return count == 4;
    default:
      return true;
  }
}

Shape intel_shape(const Record& r) {
  const unsigned count = r.byte(1);
  const unsigned type = r.byte(7);
  return {type == 0 && count > 0 ? LineKind::data_record : LineKind::other_record,
          11 + 2 * std::size_t{count}, intel_length_fits(type, count)};
}

bool intel_checksum_ok(const Record& r, const Shape& s) {
  return r.byte_sum(1, s.end) % 256 == 0;
}

// Motorola: t LL address data CC; LL counts address, data and checksum bytes; CC is the
// ones' complement of the low byte of the sum of LL, address and data.
unsigned motorola_address_bytes(unsigned type) {
  switch (type) {
    case 0:  // header
    case 1:  // data, 16-bit address
    case 5:  // record count
    case 9:  // termination of S1
      return 2;
    case 2:  // data, 24-bit address
    case 6:  // 24-bit record count
    case 8:  // termination of S2
      return 3;
    case 3:  // data, 32-bit address
    case 7:  // termination of S3
      return 4;
    default:  // no such type: nothing but the checksum is certain
      return 0;
  }
}

Shape motorola_shape(const Record& r) {
  const unsigned type = r.digit(1);
  const unsigned count = r.byte(2);
  const unsigned needed = motorola_address_bytes(type) + 1;
  const bool data = type >= 1 && type <= 3 && count > needed;
  return {data ? LineKind::data_record : LineKind::other_record, 4 + 2 * std::size_t{count},
          count >= needed};
}

bool motorola_checksum_ok(const Record& r, const Shape& s) {
  return (~r.byte_sum(2, s.end - 2) & 0xFF) == r.byte(s.end - 2);
}

// Tektronix extended: LL T CC, then for data (6) and termination (8) records N (the number
// of address digits, 0 meaning 16), the address and the data; other types (3, symbols)
// hold names. LL counts the characters after '%'; CC is the sum of their values but its
// own, mod 256.
Shape tektronix_extended_shape(const Record& r) {
  const unsigned length = r.byte(1);
  const unsigned type = r.digit(3);
  const std::size_t end = 1 + std::size_t{length};
  if (type != 6 && type != 8)
    return {LineKind::other_record, end, length >= 5, tektronix_symbol_value};
  // N is read only when the scan of the body will find it there; otherwise that scan
  // reports the record.
  if (length < 6 || !r.holds_digit(6)) return {LineKind::other_record, end, length >= 6};
  const unsigned address_digits = r.digit(6) == 0 ? 16 : r.digit(6);
  const long data_digits = static_cast<long>(length) - 6 - static_cast<long>(address_digits);
  return {type == 6 && data_digits > 0 ? LineKind::data_record : LineKind::other_record, end,
          data_digits >= 0 && data_digits % 2 == 0};
}

bool tektronix_extended_checksum_ok(const Record& r, const Shape& s) {
  const unsigned sum = r.value_sum(1, 4, s.value) + r.value_sum(6, s.end, s.value);
  return sum % 256 == r.byte(4);
}

// Tektronix: AAAA LL CC data DD; CC is the sum of the six digits AAAA LL, DD that of the
// data digits, each mod 256. LL 00 ends the file and carries no DD.
Shape tektronix_shape(const Record& r) {
  const unsigned count = r.byte(5);
  if (count == 0) return {LineKind::other_record, 9};
  return {LineKind::data_record, 11 + 2 * std::size_t{count}};
}

bool tektronix_checksum_ok(const Record& r, const Shape& s) {
  const bool header_ok = r.value_sum(1, 7, hex_value) % 256 == r.byte(7);
  if (s.end == 9) return header_ok;
  return header_ok && r.value_sum(9, s.end - 2, hex_value) % 256 == r.byte(s.end - 2);
}

constexpr Format kIntel = {9, intel_shape, intel_checksum_ok};
constexpr Format kMotorola = {4, motorola_shape, motorola_checksum_ok};
constexpr Format kTektronixExtended = {6, tektronix_extended_shape, tektronix_extended_checksum_ok};
constexpr Format kTektronix = {9, tektronix_shape, tektronix_checksum_ok};

const Format* format_of(char first) {
  switch (first) {
    case ':':
      return &kIntel;
    case 'S':
    case 's':
      return &kMotorola;
    case '%':
      return &kTektronixExtended;
    case '/':
      return &kTektronix;
    default:
      return nullptr;
  }
}

}  // namespace

LineCheck check_line(std::string_view line) {
  const Format* format = line.empty() ? nullptr : format_of(line.front());
  if (!format) return {};
  const Record record(line);
  if (const Fault f = record.scan(1, format->header_end, hex_value); f != Fault::none)
    return {LineKind::other_record, f};
  const Shape shape = format->shape(record);
  if (const Fault f = record.scan(format->header_end, shape.end, shape.value); f != Fault::none)
    return {shape.kind, f};
  if (!shape.length_fits) return {shape.kind, Fault::bad_length};
  if (!format->checksum_ok(record, shape)) return {shape.kind, Fault::bad_checksum};
  return {shape.kind, Fault::none};
}

}  // namespace vantix::hexcheck
