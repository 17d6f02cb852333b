// Block transfers over one emulator or an interleaved group: round trips against a model
// of where every image byte lives, the documented exchanges, and faults.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "bus_session.h"
#include "pbus32.h"
#include "support/temp_rack.h"
#ifdef _WIN32
#include "support/child_case.h"
#endif

namespace vantix::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Where the bytes of an image live in the emulators' memory files: consecutive image bytes
// go to consecutive emulators of the group; a 16-bit emulator takes two (unit r in file
// bytes 2r and 2r+1, first-taken byte first) or, treated as 8-bit, one byte in both lanes.
class ImageLayout {
 public:
  // width_ is the number of image bytes one row spans across the group: 1 per 8-bit emulator, and
  // also 1 per 16-bit emulator in eight-bit mode, otherwise 2. The Mixed shape {false, true, true}
  // is 5 wide, or 3 in eight-bit mode.
  ImageLayout(const std::vector<bool>& wide, bool swap, bool eight_bit)
      : wide_(wide), swap_(swap), eight_bit_(eight_bit) {
    for (bool w : wide_) width_ += (w && !eight_bit_) ? 2 : 1;
  }
  unsigned width() const { return width_; }

  // Applies image byte `value` at image offset `offset` to the emulators' memories.
  void place(std::vector<Bytes>& memories, unsigned long offset, std::uint8_t value) const {
    // Example for Mixed, not in eight-bit mode: offset 7 gives row 1 and pos 2. Emulator 0 (span
    // 1) leaves pos 1, so emulator 1 (span 2) takes the byte at file byte 2*1+1 = 3, or at byte 2
    // with swap.
    const unsigned long row = offset / width_;
    unsigned pos = offset % width_;
    for (std::size_t e = 0; e < wide_.size(); ++e) {
      const unsigned span = (wide_[e] && !eight_bit_) ? 2 : 1;
      if (pos >= span) {
        pos -= span;
        continue;
      }
      Bytes& mem = memories[e];
      if (!wide_[e]) {
        mem[row] = value;
      } else if (eight_bit_) {
        // In eight-bit mode a 16-bit emulator's row holds the same byte in both lanes.
        mem[2 * row] = mem[2 * row + 1] = value;
      } else {
        mem[2 * row + (pos ^ (swap_ ? 1u : 0u))] = value;
      }
      return;
    }
  }

 private:
  std::vector<bool> wide_;
  bool swap_, eight_bit_;
  unsigned width_ = 0;
};

struct GroupShape {
  std::string name;
  std::string chain;       // the group is the whole chain
  std::vector<bool> wide;  // 16-bit data path per emulator
};

// ImageLayout sees only wide, so each wide vector must match, element by element, the data path
// that its chain entry builds.
const GroupShape kShapes[] = {
    {"One8Bit", "0/capacity=0x10000", {false}},
    {"Two8Bit", "0/capacity=0x10000,0/capacity=0x10000", {false, false}},
    {"WordAddressed16", "1/capacity=0x20000", {true}},
    {"ByteAddressed16", "3/mod=1/maxsize=5", {true}},
    {"Mixed", "0/capacity=0x10000,3/mod=1/maxsize=5,1/capacity=0x20000", {false, true, true}},
    {"FourMixed",
     "3/mod=2/maxsize=5,0/capacity=0x10000,3/mod=0/maxsize=5,1/capacity=0x20000",
     {true, false, false, true}},
};

struct RoundTripCase {
  GroupShape shape;
  bool swap, eight_bit, arbitrated;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) {
  *os << c.shape.name;
}

// Joins the shape name with the flags, for example Mixed_Swap_Arb. Every generated case gets a
// distinct name.
std::string case_name(const ::testing::TestParamInfo<RoundTripCase>& info) {
  const RoundTripCase& c = info.param;
  return c.shape.name + (c.swap ? "_Swap" : "") + (c.eight_bit ? "_Mode8" : "") +
         (c.arbitrated ? "_Arb" : "");
}

// Every shape runs in all four swap and eight-bit combinations without arbitration. Arbitration
// adds just two cases: Mixed with swap, and FourMixed in eight-bit mode.
std::vector<RoundTripCase> all_round_trips() {
  std::vector<RoundTripCase> cases;
  for (const GroupShape& shape : kShapes)
    for (bool swap : {false, true})
      for (bool eight_bit : {false, true}) cases.push_back({shape, swap, eight_bit, false});
  cases.push_back({kShapes[4], true, false, true});
  cases.push_back({kShapes[5], false, true, true});
  return cases;
}

class RoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

// Random offsets and sizes written, read back and verified; every memory holds exactly
// the bytes the layout puts there and nothing else changed.
TEST_P(RoundTripTest, WriteReadVerifyAndMemoryLayout) {
  const RoundTripCase& c = GetParam();
  // The group is the whole chain, so every transfer addresses emulators 1 to count.
  const auto count = static_cast<unsigned char>(c.shape.wide.size());
  const ImageLayout layout(c.shape.wide, c.swap, c.eight_bit);
  TempRack rack(c.shape.chain);
  // The seed depends on the chain's text length, so every run of a case draws the same offsets,
  // sizes and data.
  std::mt19937 random(20261213u + static_cast<unsigned>(c.shape.chain.size()));
  auto random_bytes = [&](std::size_t n) {
    Bytes bytes(n);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
  };

  // expected starts as the random background written into each memory, and each write is then
  // applied to it through the layout. Every byte outside the writes must therefore keep its
  // background value.
  std::vector<Bytes> expected;
  {
    // The memories are filled through a direct open of the rack, before the bus session starts.
    sim::Rack open = rack.open();
    for (unsigned e = 1; e <= count; ++e) {
      auto memory = open.memory(static_cast<int>(e));
      Bytes background = random_bytes(memory.size());
      // Treated as 8-bit, a 16-bit emulator holds each byte in both lanes; a partial row's
      // read-modify-write keeps the byte read first in both.
      if (c.eight_bit && c.shape.wide[e - 1])
        for (std::size_t i = 0; i + 1 < background.size(); i += 2)
          background[i + 1] = background[i];
      std::copy(background.begin(), background.end(), memory.begin());
      expected.push_back(background);
    }
  }

  // The library takes these flags as unsigned char values of 0 or 1.
  const unsigned char swap = c.swap, mode = c.eight_bit, arb = c.arbitrated;
  BusSession bus;
  // result() is the number of emulators the session found. Any other value fails the test, with
  // the library's last error attached.
  ASSERT_EQ(bus.result(), count) << pb_last_error();
  for (int round = 0; round < 6; ++round) {
    const unsigned long add = random() % 20000;
    // Round 0 keeps writes to 1 to 3 bytes, so tiny writes that touch only partial rows are always
    // covered. Later rounds write up to 2500 bytes.
    const unsigned size = 1 + random() % (round == 0 ? 3 : 2500);
    SCOPED_TRACE("add " + std::to_string(add) + " size " + std::to_string(size));
    Bytes image = random_bytes(size);
    ASSERT_EQ(dp_write_block(1, count, add, arb, image.data(), size, swap, 1, mode), 0);
    // The model is updated in image order after each write. Overlapping rounds therefore overwrite
    // earlier bytes in the model just as they do in the emulators.
    for (unsigned i = 0; i < size; ++i) layout.place(expected, add + i, image[i]);

    Bytes back(size);
    ASSERT_EQ(dp_read_block(1, count, add, arb, back.data(), size, swap, mode), 0);
    EXPECT_EQ(back, image);
    // When every byte matches, dp_verify_block returns the size. Otherwise it returns the offset
    // of the first difference, as VerifyReportsTheOffsetOfTheFirstDifference checks.
    EXPECT_EQ(dp_verify_block(1, count, add, arb, image.data(), size, swap, mode),
              static_cast<int>(size));
  }
  // This final check reads the rack's files directly. It catches bytes that read back correctly
  // but landed in the wrong place, and bytes outside the written ranges that were disturbed.
  for (unsigned e = 1; e <= count; ++e) {
    const Bytes memory = rack.memory(static_cast<int>(e));
    ASSERT_EQ(memory.size(), expected[e - 1].size());
    // mismatch reads expected as far as memory goes, which the size assertion above makes safe.
    const auto differ = std::mismatch(memory.begin(), memory.end(), expected[e - 1].begin());
    EXPECT_TRUE(differ.first == memory.end())
        << "emulator " << e << " differs first at file byte " << (differ.first - memory.begin());
  }
}

INSTANTIATE_TEST_SUITE_P(GroupShapes, RoundTripTest, ::testing::ValuesIn(all_round_trips()),
                         case_name);

// The command nibbles of the trace with the emulator each went to, e.g. "1:c 1:a 2:c".
std::string commands_in(const std::vector<std::string>& trace) {
  std::string out;
  // pulses counts the 00-then-80 write pairs since the last 4f write. That count is the number of
  // the emulator that the next command nibble goes to.
  int pulses = 0;
  for (std::size_t i = 0; i < trace.size(); ++i) {
    const std::string& line = trace[i];
    if (line == "w 0 4f") pulses = 0;
    if (line == "w 0 80" && i > 0 && trace[i - 1] == "w 0 00") ++pulses;
    // A command is a write of 01 to 0f on port 0 right after such a pair, and its last hex digit
    // is the nibble. The sequence 4f, 00, 80, 0c yields "1:c".
    if (pulses > 0 && i > 1 && trace[i - 1] == "w 0 80" && trace[i - 2] == "w 0 00" &&
        line.size() == 6 && line.compare(0, 5, "w 0 0") == 0 && line[5] != '0') {
      out += (out.empty() ? "" : " ") + std::to_string(pulses) + ":" + line[5];
      // The count restarts after each command, so a second command to the same emulator needs its
      // own pulses.
      pulses = 0;
    }
  }
  return out;
}

TEST(BlockExamplesTest, TwoEightBitEmulatorsAtOffsetOne) {
  TempRack rack("0/capacity=0x1000,0/capacity=0x1000");
  {
    sim::Rack open = rack.open();
    for (int e : {1, 2})
      for (auto& b : open.memory(e)) b = 0xEE;
  }
  rack.set(0, "trace", "1");
  {
    BusSession bus;
    ASSERT_EQ(bus.result(), 2);
    Bytes image = {0x11, 0x22, 0x33, 0x44};
    // Offsets 1 to 4 over a width of 2: 0x11 goes to emulator 2 in row 0, 0x22 and 0x33 fill row
    // 1, and 0x44 goes to emulator 1 in row 2. The untouched slots of rows 0 and 2 keep 0xEE.
    ASSERT_EQ(dp_write_block(1, 2, 1, 0, image.data(), 4, 0, 0, 0), 0);
  }
  // Row 0 read and written back, row 1 written, row 2 read and written back.
  const std::string row_read = "1:c 1:9 2:c 2:9", row_write = "1:c 1:a 2:c 2:a";
  // The expected run is searched for anywhere in the command list, as one contiguous stretch.
  const std::string all = commands_in(trace_lines(rack.trace()));
  EXPECT_NE(
      all.find(row_read + " " + row_write + " " + row_write + " " + row_read + " " + row_write),
      std::string::npos)
      << all;
  const Bytes first = rack.memory(1), second = rack.memory(2);
  EXPECT_EQ(Bytes(first.begin(), first.begin() + 4), (Bytes{0xEE, 0x22, 0x44, 0xEE}));
  EXPECT_EQ(Bytes(second.begin(), second.begin() + 4), (Bytes{0x11, 0x33, 0xEE, 0xEE}));
}

TEST(BlockExamplesTest, ByteOrderOfSixteenBitUnits) {
  for (const char* chain : {"3/mod=1/maxsize=0", "1/capacity=0x1000"}) {
    SCOPED_TRACE(chain);
    TempRack rack(chain);
    {
      BusSession bus;
      Bytes image = {0xA1, 0xB2, 0xC3, 0xD4};
      // Without swap (the seventh argument), the first image byte of a unit goes to file byte 2r.
      // With swap the pair is reversed, which gives D4 C3. Both kinds of 16-bit emulator must give
      // the same bytes.
      ASSERT_EQ(dp_write_block(1, 1, 0, 0, image.data(), 2, 0, 0, 0), 0);
      ASSERT_EQ(dp_write_block(1, 1, 2, 0, image.data() + 2, 2, 1, 0, 0), 0);
    }
    const Bytes mem = rack.memory(1);
    EXPECT_EQ(Bytes(mem.begin(), mem.begin() + 4), (Bytes{0xA1, 0xB2, 0xD4, 0xC3}));
  }
}

TEST(BlockExamplesTest, WordAddressedEmulatorDeliversTheSecondByteFirst) {
  TempRack rack("1/capacity=0x1000");
  {
    sim::Rack open = rack.open();
    open.memory(1)[0] = 0x12;  // taken first
    open.memory(1)[1] = 0x34;
  }
  rack.set(0, "trace", "1");
  BusSession bus;
  Bytes back(2);
  ASSERT_EQ(dp_read_block(1, 1, 0, 0, back.data(), 2, 0, 0), 0);
  EXPECT_EQ(back, (Bytes{0x12, 0x34})) << "first byte received (0x34) is stored at ptr[1]";
  // With swap, the same unit comes back reversed.
  ASSERT_EQ(dp_read_block(1, 1, 0, 0, back.data(), 2, 1, 0), 0);
  EXPECT_EQ(back, (Bytes{0x34, 0x12}));
}

TEST(BlockExamplesTest, EightBitModeSendsEachByteTwiceAndReadsTheFirst) {
  TempRack rack("3/mod=1/maxsize=0,0/capacity=0x1000");
  rack.set(0, "trace", "1");
  {
    BusSession bus;
    Bytes image = {0x5A, 0x6B};
    ASSERT_EQ(dp_write_block(1, 2, 0, 0, image.data(), 2, 0, 0, 1), 0);
  }
  const Bytes wide = rack.memory(1);
  // In eight-bit mode the 16-bit emulator holds 0x5A in both lanes, and the 8-bit emulator holds
  // 0x6B. Each takes one image byte per row.
  EXPECT_EQ(Bytes(wide.begin(), wide.begin() + 2), (Bytes{0x5A, 0x5A}));
  EXPECT_EQ(rack.memory(2)[0], 0x6B);
  const auto trace = trace_lines(rack.trace());
  EXPECT_EQ(compare_tail(trace, {"# burst 2", "w 0 8b", "w 0 06", "w 0 4f", "w 0 cf"}), "");
  {
    sim::Rack open = rack.open();
    open.memory(1)[1] = 0x77;  // second lane differs: only the first byte read counts
  }
  BusSession bus;
  Bytes back(2);
  // The read returns lane 0 of the 16-bit emulator, so the 0x77 in lane 1 does not appear.
  ASSERT_EQ(dp_read_block(1, 2, 0, 0, back.data(), 2, 0, 1), 0);
  EXPECT_EQ(back, (Bytes{0x5A, 0x6B}));
}

TEST(BlockExamplesTest, WriteInsideTheLeadingRowStillSendsEmptyStreamsWithChecksums) {
  TempRack rack("0/capacity=0x1000,0/capacity=0x1000");
  rack.set(0, "trace", "1");
  {
    BusSession bus;
    std::uint8_t byte = 0x42;
    // One byte at offset 1 falls in emulator 2's row 0, so the transfer has no whole rows after
    // that leading partial row.
    ASSERT_EQ(dp_write_block(1, 2, 1, 0, &byte, 1, 0, 1, 0), 0);
  }
  EXPECT_EQ(rack.memory(2)[0], 0x42);
  const auto trace = trace_lines(rack.trace());
  // Each emulator of the (empty) body: write command, no data, checksum nibble 6.
  Wire empty_stream;
  empty_stream.write(0x0A).write(0x86).status(false).deselect();
  EXPECT_EQ(compare_tail(trace, empty_stream.lines()), "");
}

TEST(BlockExamplesTest, ChecksumOfASingleByte) {
  TempRack rack("0/capacity=0x1000");
  rack.set(0, "trace", "1");
  {
    BusSession bus;
    std::uint8_t byte = 0x12;
    ASSERT_EQ(dp_write_block(1, 1, 0, 0, &byte, 1, 0, 1, 0), 0);
  }
  const auto trace = trace_lines(rack.trace());
  EXPECT_EQ(compare_tail(trace, {"w 0 0a", "# burst 2", "w 0 82", "w 0 01", "w 0 83", "r 1 *1",
                                 "w 0 4f", "w 0 cf"}),
            "");
}

TEST(BlockFaultsTest, CorruptedNibbleStopsTheGroupAtThatEmulator) {
  TempRack rack("0/capacity=0x1000,0/capacity=0x1000,0/capacity=0x1000");
  // Emulator 2's stream is corrupted, so its checksum answer differs and the write returns -2.
  rack.set(2, "corrupt", "1");
  BusSession bus;
  ASSERT_EQ(bus.result(), 3);
  Bytes image(30, 0x5C);
  EXPECT_EQ(dp_write_block(1, 3, 0, 0, image.data(), 30, 0, 1, 0), -2);
  EXPECT_EQ(std::string(pb_last_error()).rfind("emulator 2: its checksum answer did not match", 0),
            0u)
      << pb_last_error();
  // 30 bytes over 3 one-byte emulators fill rows 0 to 9 of each, so byte 9 is emulator 1's last
  // written byte.
  EXPECT_EQ(rack.memory(1)[9], 0x5C) << "emulator 1 was written before the fault";
  EXPECT_EQ(rack.memory(3)[0], 0x00) << "emulator 3 is not written after the fault";
  // The fault hit one stream only: the caller's repeat goes through.
  EXPECT_EQ(dp_write_block(1, 3, 0, 0, image.data(), 30, 0, 1, 0), 0);
  EXPECT_EQ(rack.memory(3)[9], 0x5C);
}

TEST(BlockFaultsTest, ReadyThatNeverComesTimesOutAfterClosingTheFrame) {
  TempRack rack("0/capacity=0x1000");
  rack.set(1, "noready", "1");
  rack.set(0, "trace", "1");
  {
    BusSession bus;
    Bytes image(4, 0x21);
    // An arbitrated write (fourth argument 1) waits for a grant that never comes and returns -1.
    // The trace must still end with the frame closed.
    EXPECT_EQ(dp_write_block(1, 1, 0, 1, image.data(), 4, 0, 0, 0), -1);
    EXPECT_EQ(std::string(pb_last_error()).rfind("emulator 1 did not grant the bus", 0), 0u)
        << pb_last_error();
  }
  EXPECT_EQ(compare_tail(trace_lines(rack.trace()), Wire().status(false).deselect().lines()), "");
  {
    BusSession bus;
    Bytes back(4);
    // The read and the verify time out the same way. The trace checked below is the one that
    // remains after both.
    EXPECT_EQ(dp_read_block(1, 1, 0, 1, back.data(), 4, 0, 0), -1);
    EXPECT_EQ(dp_verify_block(1, 1, 0, 1, back.data(), 4, 0, 0), -1);
  }
  EXPECT_EQ(compare_tail(trace_lines(rack.trace()), Wire().status(false).write(0xCF).lines()), "");
}

TEST(BlockFaultsTest, EmulatorUnpluggedMidTransferLosesTheBus) {
  TempRack rack("0/capacity=0x1000,0/capacity=0x1000");
  rack.set(2, "unplug", "1");  // drops off at its address load
  BusSession bus;
  ASSERT_EQ(bus.result(), 2);
  Bytes image(64, 0x3C);
  // The emulator drops off partway through the transfer, and the write returns -10.
  EXPECT_EQ(dp_write_block(1, 2, 0, 0, image.data(), 64, 0, 0, 0), -10);
  // Why, for the user: which emulator left and what the chain counts now.
  EXPECT_STREQ(pb_last_error(),
               "emulator 2 no longer answers: the chain counts 1 emulators, 2 were counted "
               "(unplugged or switched off, or a loose cable)");
  // The chain now counts no emulators, so even a read of emulator 1 fails with -10.
  EXPECT_EQ(dp_read_block(1, 1, 0, 0, image.data(), 64, 0, 0), -10);
  EXPECT_STREQ(pb_last_error(), "emulator 1 is not on the chain: 0 emulators were counted");
}

TEST(BlockFaultsTest, VerifyReportsTheOffsetOfTheFirstDifference) {
  struct Case {
    std::string chain;
    unsigned size, differing, reported;
  } cases[] = {{"0/capacity=0x4000", 8192, 100, 100},
               {"3/mod=1/maxsize=2", 8192, 101, 100},  // the unit's lower byte
               {"0/capacity=0x4000", 8192, 8191, 8191},
               {"0/capacity=0x4000,0/capacity=0x4000", 8192, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chain + " byte " + std::to_string(c.differing));
    TempRack rack(c.chain);
    // The count is taken from the rack, so each case addresses its whole chain.
    const int count = rack.open().emulator_count();
    BusSession bus;
    Bytes image(c.size);
    // Successive bytes step by 7, an odd number, so any 256 consecutive bytes all differ and a
    // misplaced byte cannot verify by chance.
    for (unsigned i = 0; i < c.size; ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    ASSERT_EQ(dp_write_block(1, count, 0, 0, image.data(), c.size, 0, 0, 0), 0);
    EXPECT_EQ(dp_verify_block(1, count, 0, 0, image.data(), c.size, 0, 0),
              static_cast<int>(c.size));
    // Flipping bit 6 changes exactly one byte of the image.
    image[c.differing] ^= 0x40;
    EXPECT_EQ(dp_verify_block(1, count, 0, 0, image.data(), c.size, 0, 0),
              static_cast<int>(c.reported));
  }
}

#ifdef _WIN32
// The other process of TwoProcessesSeeTheSameRackMemory on Windows (support/child_case.h).
constexpr const char* kChildWriter = "BlockTransferTest.ChildWritesThroughTheLibrary";
TEST(BlockTransferTest, ChildWritesThroughTheLibrary) {
  if (!is_child_case(kChildWriter)) GTEST_SKIP() << "the child of TwoProcessesSeeTheSameRackMemory";
  Bytes image(256);
  for (unsigned i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(255 - i);
  // pb_init must report exactly one emulator before the write. The offset and data are the ones
  // the parent test reads back.
  const bool ok =
      pb_init(0x378, 0) == 1 && dp_write_block(1, 1, 0x100, 0, image.data(), 256, 0, 1, 0) == 0;
  // Shutdown runs even after a failed write, so the bus is released before the result is reported.
  pb_shutdown();
  EXPECT_TRUE(ok) << pb_last_error();
}
#endif

// Another process writes through the library; this one reads the same memory back.
TEST(BlockTransferTest, TwoProcessesSeeTheSameRackMemory) {
  TempRack rack("0/capacity=0x1000");
  Bytes image(256);
  for (unsigned i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(255 - i);
#ifdef _WIN32
  const ProcessResult child = run_child_case(kChildWriter, rack.dir());
  ASSERT_EQ(child.status, 0) << child.out << child.err;
#else
  // The forked child opens its own session and leaves through _exit, which skips the atexit
  // handlers and test teardown copied from the parent.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const bool ok =
        pb_init(0x378, 0) == 1 && dp_write_block(1, 1, 0x100, 0, image.data(), 256, 0, 1, 0) == 0;
    pb_shutdown();
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // The parent reads only after the child has exited with success, so the matching bytes can only
  // have reached this process through the rack's shared memory.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
#endif
  BusSession bus;
  Bytes back(256);
  ASSERT_EQ(dp_read_block(1, 1, 0x100, 0, back.data(), 256, 0, 0), 0);
  EXPECT_EQ(back, image);
}

}  // namespace
}  // namespace vantix::test
