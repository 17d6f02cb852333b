/*
 * Builds the text of Intel, Motorola, Tektronix extended and Tektronix HEX files for the loader
 * tests. HexFile gathers lines in text_ and counts them in lines_. data() cuts a block into
 * records of at most 16 bytes, record() formats each with the helpers below, and finish() appends
 * the end record and returns the text. Call data() any number of times, then finish() once.
 */
#include "hex_records.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace vantix::test {

namespace {

// Uppercase and zero-padded to at least the given width: hex(0x18000, 8) is "00018000".
std::string hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

unsigned byte_sum(std::span<const std::uint8_t> bytes) {
  unsigned sum = 0;
  for (auto b : bytes) sum += b;
  return sum;
}

// Reads uppercase digits only, as hex() makes them; "1A" sums to 1 + 10 = 11.
unsigned nibble_sum(const std::string& digits) {
  unsigned sum = 0;
  for (char c : digits) sum += static_cast<unsigned>(c <= '9' ? c - '0' : c - 'A' + 10);
  return sum;
}

std::string digits_of(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (auto b : bytes) text += hex(b, 2);
  return text;
}

// Intel: LL AAAA TT data, then the two's complement of the byte sum.
std::string intel(unsigned type, unsigned address, std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> all{
      static_cast<std::uint8_t>(bytes.size()), static_cast<std::uint8_t>(address >> 8),
      static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(type)};
  all.insert(all.end(), bytes.begin(), bytes.end());
  // For the end record, bytes 00 00 00 01 sum to 1, giving 0x100 - 1 = FF. The mask turns a sum of
  // 0 mod 256 into 00 rather than 100.
  return ":" + digits_of(all) + hex((0x100 - byte_sum(all) % 0x100) & 0xFF, 2);
}

// Motorola: S1, S2 or S3 by the address width, count of address, data and checksum bytes,
// then the ones' complement of the byte sum.
std::string motorola(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  // The width is chosen from the record's end: 16 bytes at 0xFFF8 end at 0x10008, so that record
  // needs three address bytes and becomes S2.
  const int address_bytes = address + bytes.size() <= 0x10000     ? 2
                            : address + bytes.size() <= 0x1000000 ? 3
                                                                  : 4;
  std::vector<std::uint8_t> all{static_cast<std::uint8_t>(address_bytes + bytes.size() + 1)};
  for (int i = address_bytes - 1; i >= 0; --i)
    all.push_back(static_cast<std::uint8_t>(address >> (8 * i)));
  all.insert(all.end(), bytes.begin(), bytes.end());
  // For S9030000FC, bytes 03 00 00 sum to 3, whose ones' complement is FC.
  return "S" + std::to_string(address_bytes - 1) + digits_of(all) + hex(~byte_sum(all) & 0xFF, 2);
}

// Tektronix extended: LL (characters after '%'), type, checksum of the other digits,
// address length (8), address, data.
std::string tektronix_extended(unsigned type, std::uint32_t address,
                               std::span<const std::uint8_t> bytes) {
  const std::string rest = "8" + hex(address, 8) + digits_of(bytes);
  // The 5 counts the two length digits, the type digit and the two checksum digits. With 16 data
  // bytes, rest has 41 characters, so the length is 2E.
  const std::string length = hex(static_cast<unsigned>(5 + rest.size()), 2);
  const std::string type_digit = hex(type, 1);
  return "%" + length + type_digit + hex(nibble_sum(length + type_digit + rest) & 0xFF, 2) + rest;
}

// Tektronix: AAAA LL, header checksum, data, data checksum (sums of the digits).
std::string tektronix(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  // Only the low 16 address bits are written, so data can be placed below 64 KiB only.
  const std::string header = hex(address & 0xFFFF, 4) + hex(static_cast<unsigned>(bytes.size()), 2);
  const std::string data = digits_of(bytes);
  return "/" + header + hex(nibble_sum(header) & 0xFF, 2) + data + hex(nibble_sum(data) & 0xFF, 2);
}

}  // namespace

HexFile::HexFile(HexFormat format, const char* line_end) : format_(format), line_end_(line_end) {
  if (format_ == HexFormat::motorola) add_line("S00F000068656C6C6F202020202000003C");
}

void HexFile::add_line(const std::string& line) {
  text_ += line + line_end_;
  ++lines_;
}

void HexFile::record(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  switch (format_) {
    case HexFormat::intel:
      // A type 4 record is written whenever the upper 16 address bits change; for 0x18000 it reads
      // :020000040001F9.
      if ((address >> 16) != intel_base_) {
        intel_base_ = address >> 16;
        const std::uint8_t upper[] = {static_cast<std::uint8_t>(intel_base_ >> 8),
                                      static_cast<std::uint8_t>(intel_base_)};
        add_line(intel(4, 0, upper));
      }
      add_line(intel(0, address & 0xFFFF, bytes));
      break;
    case HexFormat::motorola:
      add_line(motorola(address, bytes));
      break;
    case HexFormat::tektronix_extended:
      add_line(tektronix_extended(6, address, bytes));
      break;
    case HexFormat::tektronix:
      add_line(tektronix(address, bytes));
      break;
  }
}

unsigned long HexFile::data(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    // Intel records stay within one 64 KiB page, so one base covers the whole record.
    const std::size_t page_left =
        format_ == HexFormat::intel ? 0x10000 - ((address + at) & 0xFFFF) : std::size_t{16};
    // For Intel, 16 bytes at 0xFFF8 give page_left 8. Records of 8 bytes are written at 0xFFF8 and
    // at 0x10000, the second after a new type 4 line.
    const std::size_t n = std::min({bytes.size() - at, std::size_t{16}, page_left});
    record(static_cast<std::uint32_t>(address + at), bytes.subspan(at, n));
    at += n;
  }
  // This is the number of the last line this call wrote, which tests use to name error lines. An
  // empty block writes nothing and returns the current count.
  return lines_;
}

std::string HexFile::finish() {
  switch (format_) {
    case HexFormat::intel:
      add_line(":00000001FF");
      break;
    case HexFormat::motorola:
      add_line("S9030000FC");
      break;
    case HexFormat::tektronix_extended:
      add_line(tektronix_extended(8, 0, {}));
      break;
    case HexFormat::tektronix:
      add_line("/00000000");
      break;
  }
  return text_;
}

}  // namespace vantix::test
