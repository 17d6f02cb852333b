// Agreement with an independent converter: seeded random images are written by srec_cat
// in every record format it shares with convert_record, converted here line by line into
// an image window, and compared with srec_cat's own binary output over the same window.
//
// Every file srec_cat writes also passes the record check without a fault: no false alarm
// on real toolchains' files.
//
// The two differ by design in one place: a record that starts below the window is
// dropped whole by convert_record, where srec_cat keeps the part inside. The expected
// image blanks those bytes, using the record extents found by a first pass over the data
// span (which itself must agree with srec_cat byte for byte).
#include "hexcheck/file_check.h"
#include "line_buffer.h"
#include "random_image.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using hexlib_test::LineBuffer;
using hexlib_test::Random;
using hexlib_test::RandomImage;
using Bytes = std::vector<unsigned char>;

constexpr std::uint64_t k4G = 0x100000000;
constexpr std::uint64_t k1M = 0x100000;

struct Format {
  const char* name;
  std::vector<std::string> write_options;  // srec_cat output format and layout
  const char* read_option;                 // srec_cat input format
  std::uint64_t address_limit;
};

const std::vector<Format>& formats() {
  static const std::vector<Format> list = {
      {"intel_linear", {"-intel"}, "-intel", k4G},
      {"intel_linear_255_crlf", {"-intel", "-obs=255", "-crlf"}, "-intel", k4G},
      {"intel_segment", {"-intel", "-address-length=3"}, "-intel", k1M},
      {"s1", {"-motorola", "-address-length=2"}, "-motorola", 0x10000},
      {"s2", {"-motorola", "-address-length=3"}, "-motorola", 0x1000000},
      {"s3", {"-motorola", "-address-length=4"}, "-motorola", k4G},
      {"s3_250_crlf", {"-motorola", "-address-length=4", "-obs=250", "-crlf"}, "-motorola", k4G},
      {"tektronix_extended", {"-tektronix-extended"}, "-tektronix-extended", k4G},
      {"tektronix_extended_120", {"-tektronix-extended", "-obs=120"}, "-tektronix-extended", k4G},
      // The Tektronix format carries 16-bit addresses only.
      {"tektronix", {"-tektronix"}, "-tektronix", 0x10000},
      {"tektronix_255_crlf", {"-tektronix", "-obs=255", "-crlf"}, "-tektronix", 0x10000},
  };
  return list;
}

struct Shape {
  const char* name;
  std::uint64_t seed;
  std::uint64_t data_size;  // capped at half the format's address space
  bool sparse;
};

const Shape kShapes[] = {
    {"tiny", 1, 5, false},
    {"small_sparse", 2, 3000, true},
    {"medium_sparse", 3, 40000, true},
    {"large_dense", 4, k1M, false},
    {"large_sparse", 5, k1M, true},
};

struct CrossCheck {
  const Format* format;
  const Shape* shape;
};

void PrintTo(const CrossCheck& c, std::ostream* os) {
  *os << c.format->name << "_" << c.shape->name;
}

std::vector<CrossCheck> cross_checks() {
  std::vector<CrossCheck> all;
  for (const Format& format : formats())
    for (const Shape& shape : kShapes) all.push_back({&format, &shape});
  return all;
}

std::string hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
  return text;
}

// Runs srec_cat with an argument list (no shell), its messages going to `log`; returns its
// exit status.
int run_srec_cat(const std::vector<std::string>& args, const fs::path& log) {
  std::vector<std::string> argv_text{SREC_CAT_PATH};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argv_text) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string joined(const std::vector<std::string>& args) {
  std::string text = "srec_cat";
  for (const std::string& arg : args) text += " " + arg;
  return text;
}

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes read_bytes(const fs::path& path) {
  const std::string text = read_text(path);
  return Bytes(text.begin(), text.end());
}

// The file's lines with their line ends, as fgets hands them to the caller.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::size_t next = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(at, next - at));
    at = next;
  }
  return lines;
}

// Where one line's data lands in absolute addresses; empty for records without data.
struct Extent {
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
  bool has_data() const { return end > begin; }
};

struct Window {
  std::uint64_t start;
  std::uint64_t end;
};

std::optional<std::size_t> first_difference(const Bytes& a, const Bytes& b) {
  if (a.size() != b.size()) return std::min(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return i;
  return std::nullopt;
}

class SrecCatCrossCheck : public testing::TestWithParam<CrossCheck> {
 protected:
  void SetUp() override {
    if (std::string(SREC_CAT_PATH).empty())
      GTEST_SKIP() << "srec_cat was not found when the build was configured; install the "
                      "Debian package srecord and configure again to run the cross-check";
    std::string pattern = (fs::temp_directory_path() / "hexlib-crosscheck-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot create a temporary folder";
    dir_ = pattern;
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // srec_cat's binary image of [window) of the HEX file, holes filled with `fill`.
  Bytes srec_cat_window(const Format& format, const Window& w, unsigned char fill) {
    std::vector<std::string> args{hex_file().string(), format.read_option, "-crop",
                                  hex(w.start),        hex(w.end),         "-fill",
                                  hex(fill),           hex(w.start),       hex(w.end)};
    if (w.start != 0) args.insert(args.end(), {"-offset", "-" + hex(w.start)});
    args.insert(args.end(), {"-o", (dir_ / "window.bin").string(), "-binary"});
    EXPECT_EQ(run_srec_cat(args, log()), 0) << joined(args) << "\n" << read_text(log());
    return read_bytes(dir_ / "window.bin");
  }

  fs::path hex_file() const { return dir_ / "image.hex"; }
  fs::path log() const { return dir_ / "srec_cat.log"; }
  fs::path dir_;
};

// Converts every line into an image of the window; `results` gets each line's result.
Bytes convert_lines(const std::vector<std::string>& lines, const Window& w, unsigned char fill,
                    std::vector<int>& results, std::vector<Extent>* extents = nullptr) {
  Bytes image(w.end - w.start, fill);
  LineBuffer buffer;
  init_hex(w.start, w.end - w.start);
  results.clear();
  for (const std::string& line : lines) {
    const hexlib_test::Converted got = buffer.convert(line);
    results.push_back(got.result);
    Extent extent;
    if (!got.data.empty()) {
      extent = {w.start + got.offset, w.start + got.offset + got.data.size()};
      EXPECT_LE(got.offset + got.data.size(), image.size()) << "data past the window: " << line;
      if (got.offset + got.data.size() <= image.size())
        std::copy(got.data.begin(), got.data.end(), image.begin() + got.offset);
    }
    if (extents) extents->push_back(extent);
  }
  return image;
}

void expect_same_image(const Bytes& got, const Bytes& expected, const Window& w,
                       const std::string& what) {
  const auto diff = first_difference(got, expected);
  if (!diff) return;
  ADD_FAILURE() << what << ": window " << hex(w.start) << ".." << hex(w.end) << " sizes "
                << got.size() << "/" << expected.size() << ", first difference at address "
                << hex(w.start + *diff) << ": converted "
                << (*diff < got.size() ? hex(got[*diff]) : "none") << ", expected "
                << (*diff < expected.size() ? hex(expected[*diff]) : "none");
}

TEST_P(SrecCatCrossCheck, ConvertedImageMatchesSrecCat) {
  const Format& format = *GetParam().format;
  const Shape& shape = *GetParam().shape;
  Random random(shape.seed * 1000 + static_cast<std::uint64_t>(&format - formats().data()));
  const std::uint64_t size = std::min(shape.data_size, format.address_limit / 2);
  const RandomImage image = make_random_image(random, size, shape.sparse, format.address_limit);
  ASSERT_LE(image.base + image.bytes.size(), format.address_limit);
  const unsigned char fill = static_cast<unsigned char>(random.between(0, 255));

  // Write the image with srec_cat: the whole span, cropped to the data ranges.
  {
    std::ofstream(dir_ / "span.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.bytes.data()),
               static_cast<std::streamsize>(image.bytes.size()));
    std::vector<std::string> args{(dir_ / "span.bin").string(), "-binary", "-offset",
                                  hex(image.base), "-crop"};
    for (const auto& range : image.ranges)
      args.insert(args.end(), {hex(range.begin), hex(range.end)});
    args.insert(args.end(), {"-o", hex_file().string()});
    args.insert(args.end(), format.write_options.begin(), format.write_options.end());
    ASSERT_EQ(run_srec_cat(args, log()), 0) << joined(args) << "\n" << read_text(log());
  }
  const std::vector<std::string> lines = lines_of(read_text(hex_file()));
  for (const std::string& line : lines) ASSERT_LT(line.size(), LineBuffer::kSize) << line;

  vantix::hexcheck::FileCheck check;
  for (const std::string& line : lines) check.add_line(vantix::hexcheck::without_line_end(line));
  if (const auto problem = check.problem())
    ADD_FAILURE() << "record check, line " << problem->line << ": "
                  << vantix::hexcheck::describe(problem->fault) << ": "
                  << (problem->line ? lines[problem->line - 1] : std::string());
  EXPECT_GT(check.data_records(), 0u);

  // First pass over exactly the data span: nothing falls outside, every byte agrees with
  // srec_cat and with the generated image, and each record's extent is learned.
  const Window span{image.lowest(), image.highest()};
  std::vector<int> results;
  std::vector<Extent> extents;
  const Bytes whole = convert_lines(lines, span, fill, results, &extents);
  for (std::size_t i = 0; i < lines.size(); ++i)
    ASSERT_EQ(results[i], 0) << "line " << i + 1 << ": " << lines[i];
  expect_same_image(whole, srec_cat_window(format, span, fill), span, "data span vs srec_cat");
  Bytes generated(whole.size(), fill);
  for (const auto& range : image.ranges)
    std::copy_n(image.bytes.begin() + static_cast<std::ptrdiff_t>(range.begin - image.base),
                range.end - range.begin, generated.begin() + (range.begin - span.start));
  expect_same_image(whole, generated, span, "data span vs generated image");

  // Windows: around the data, cutting a record at each end, and random.
  std::vector<Window> windows;
  windows.push_back({span.start - std::min<std::uint64_t>(span.start, random.between(1, 300)),
                     std::min(span.end + random.between(1, 300), k4G - 1)});
  std::vector<Extent> records;
  for (const Extent& e : extents)
    if (e.end - e.begin >= 2) records.push_back(e);
  if (!records.empty()) {
    const std::size_t i = random.between(0, records.size() - 1);
    const std::size_t j = random.between(i, records.size() - 1);
    const Extent& first = records[i];
    const Extent& last = records[j];
    const std::uint64_t start = random.between(first.begin + 1, first.end - 1);
    const std::uint64_t end = random.between(std::max(start, last.begin) + 1, last.end - 1);
    if (start < end && end < last.end) windows.push_back({start, end});
  }
  const std::uint64_t a = random.between(span.start, span.end);
  const std::uint64_t b = random.between(span.start, span.end);
  if (a != b) windows.push_back({std::min(a, b), std::max(a, b)});

  for (const Window& w : windows) {
    const Bytes got = convert_lines(lines, w, fill, results);
    Bytes expected = srec_cat_window(format, w, fill);
    int wrong_results = 0;
    for (std::size_t line = 0; line < lines.size(); ++line) {
      const Extent& e = extents[line];
      const bool inside = !e.has_data() || (e.begin >= w.start && e.end <= w.end);
      if (results[line] != (inside ? 0 : -1) && ++wrong_results == 1)
        ADD_FAILURE() << "window " << hex(w.start) << ".." << hex(w.end) << ", line " << line + 1
                      << " returned " << results[line] << ": " << lines[line];
      // Records starting below the window are dropped whole.
      if (e.has_data() && e.begin < w.start && e.end > w.start && expected.size() == got.size())
        std::fill(expected.begin(), expected.begin() + (std::min(e.end, w.end) - w.start), fill);
    }
    expect_same_image(got, expected, w, "window vs srec_cat");
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, SrecCatCrossCheck, testing::ValuesIn(cross_checks()),
                         [](const testing::TestParamInfo<CrossCheck>& info) {
                           return std::string(info.param.format->name) + "_" +
                                  info.param.shape->name;
                         });

}  // namespace
