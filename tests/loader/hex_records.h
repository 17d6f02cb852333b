// Writes HEX files in the four record formats the loader reads, so a test knows every
// line number and every byte.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vantix::test {

enum class HexFormat { intel, motorola, tektronix_extended, tektronix };

class HexFile {
 public:
  explicit HexFile(HexFormat format, const char* line_end = "\n");

  // Data records for `bytes` at absolute address `address`, 16 bytes each; returns the
  // line number of the last one.
  unsigned long data(std::uint32_t address, std::span<const std::uint8_t> bytes);
  // The text with its end record.
  std::string finish();
  unsigned long lines() const { return lines_; }

 private:
  void record(std::uint32_t address, std::span<const std::uint8_t> bytes);
  void add_line(const std::string& line);

  HexFormat format_;
  const char* line_end_;
  std::string text_;
  unsigned long lines_ = 0;
  std::uint32_t intel_base_ = 0;
};

}  // namespace vantix::test
