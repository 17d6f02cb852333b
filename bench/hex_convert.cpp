// hex_convert: converts a HEX file into a binary image the way the loader does, as a
// program that can be timed as a whole against other converters (see hex_compare.sh).
//
//   hex_convert HEX_FILE IMAGE_FILE START LENGTH FILL
//
// START is the address that maps to image offset 0, LENGTH the image size in bytes, FILL
// the byte the image is pre-filled with (numbers in C notation: 0x8000, 32768). The file
// is read line by line into a 600-byte buffer and each line goes through convert_record.
// The pre-filled window is held in memory and written out once at the end.
#include <pbus32.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

std::optional<unsigned long> number(const char* text, unsigned long max) {
  errno = 0;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 0);
  if (errno != 0 || end == text || *end != '\0' || value > max || text[0] == '-')
    return std::nullopt;
  return value;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "hex_convert: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) return fail("usage: hex_convert HEX_FILE IMAGE_FILE START LENGTH FILL");
  const auto start = number(argv[3], 0xFFFFFFFF);
  const auto length = number(argv[4], 0x100000000);
  const auto fill = number(argv[5], 0xFF);
  if (!start) return fail(std::string("START is not an address of up to 32 bits: ") + argv[3]);
  if (!length) return fail(std::string("LENGTH is not a size of up to 4 GiB: ") + argv[4]);
  if (!fill) return fail(std::string("FILL is not a byte value: ") + argv[5]);

  File in(std::fopen(argv[1], "rb"), &std::fclose);
  if (!in) return fail(std::string("cannot open ") + argv[1] + ": " + std::strerror(errno));

  std::vector<unsigned char> image(*length, static_cast<unsigned char>(*fill));
  init_hex(*start, *length);
  char line[600];
  unsigned long lines = 0;
  unsigned long outside = 0;
  unsigned long written = 0;
  while (std::fgets(line, sizeof line, in.get())) {
    ++lines;
    if (convert_record(line) == -1) ++outside;
    RECORD record;
    std::memcpy(&record, line, sizeof record);
    if (record.count != 0) {
      std::memcpy(image.data() + record.offset, record.buff, record.count);
      written += record.count;
    }
  }
  if (std::ferror(in.get()))
    return fail(std::string("cannot read ") + argv[1] + ": " + std::strerror(errno));

  File out(std::fopen(argv[2], "wb"), &std::fclose);
  if (!out) return fail(std::string("cannot create ") + argv[2] + ": " + std::strerror(errno));
  if (std::fwrite(image.data(), 1, image.size(), out.get()) != image.size() ||
      std::fclose(out.release()) != 0)
    return fail(std::string("cannot write ") + argv[2] + ": " + std::strerror(errno));

  std::printf("Read %lu lines. Wrote %lu bytes.\n", lines, written);
  if (outside != 0) std::printf("%lu lines contained out-of-range data.\n", outside);
  return 0;
}
