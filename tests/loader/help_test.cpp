// The help text: both pages, the key press between them from a file, a pipe and a
// terminal (raw, unechoed, settings restored), and the ways to ask for it.
#include <fcntl.h>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <io.h>
#else
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#endif
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "loader_fixture.h"
#include "loader_process.h"
#include "support/temp_rack.h"

namespace vantix::test {
namespace {

#ifdef _WIN32
// The pipes below as the C runtime of Windows makes them: ends not inherited (the child
// gets the one ConsoleProcess passes), no text translation.
constexpr int O_CLOEXEC = _O_NOINHERIT;
int pipe2(int fds[2], int flags) {
  return ::_pipe(fds, 4096, _O_BINARY | flags);
}
#endif

const std::string kFirstPage =
    "\nUSAGE: DPLoad32"
    "  FILE_NAME /Rxxxx [/Pxxx]  [/Vx]  [/Bxxxxxx] [/Dx]  [/Fxx]"
    "\n       [/Ex] [/A] [/H] [/Oxxxxxx] [/Lxx] [/W]\n"
    "\n  FLAGS             DESCRIPTION                        DEFAULT"
    "\n  ---------------------------------------------------------------------"
    "\n   /R   ROM size in decimal Kbytes    (REQUIRED)       NONE"
    "\n   /P   Printer port address (in HEX)                  378"
    "\n   /V   Verify (0/1/2) -> OFF/ON/ONLY                  VERIFY ON(1)"
    "\n   /B   Begin loading at byte offset xxxxxx (in HEX)   0"
    "\n   /D   Delay for slow ports (0,1,2,3,4) (4=Max delay) 2"
    "\n\n   --------------- Emulator OPTIONS -----------------------------------"
    "\n   /F   First emulator involved in transfer            1"
    "\n   /E   number of Emulators involved in transfer       1"
    "\n   /A   Arb.(0/1/2/3)->(reset/FE gnt/rdy/RE gnt)       reset (0)"
    "\n   /C   verify packet Checksums                        Ignore checksums"
    "\n\n   -------------- 16 bit Emulator OPTIONS -----------------------------"
    "\n   /S   Swap bytes in 16 bit units                     NO SWAP"
    "\n   /8   treat 16-bit emulators as 8-bit                Treat as 16bit"
    "\n\n<MORE>";

const std::string kSecondPage =
    "\n   --------------- Timing parameters (TL3 only) -----------------------"
    "\n   /TC  fast CS access enabled                         disabled"
    "\n   /TO  fast OE access enabled                         disabled"
    "\n   /TB  Byte Enable latching DISABLED                  enabled"
    "\n   /TA  ALE (0/1/2/3) => (cs/wt/rd|wt/not rd)          wt (1)"
    "\n   /TD  delay latching (0/1-4)=(none/min..max)         min (1)"
    "\n   /TF  control filter (0/-4)=(none/min..max)          min (1)"
    "\n\n   --------------- HEX CONVERSION OPTIONS -----------------------------"
    "\n   /H   source file is in HEX.                         Source is BINARY"
    "\n   /I   IMAGE size in decimal Kbytes                   (/R * /E - /B)"
    "\n   /O   Offset in HEX (usually 0 or the ROM address.)  0"
    "\n   /L   fiLl value in HEX                              FF"
    "\n   /W   load HEX files With errors anyway              stop on errors"
    "\n\n  Each FLAG (except /I) is optional."
    "\n  Flags may be entered in any order and MUST be seperated by spaces\n";

const std::string kHelpOutput = std::string(kBanner) + kFirstPage + kSecondPage;

struct HelpCase {
  const char* name;
  std::vector<std::string> args;
  Stdin input;
};

void PrintTo(const HelpCase& c, std::ostream* os) {
  *os << c.name;
}

class HelpText : public testing::TestWithParam<HelpCase> {};

TEST_P(HelpText, BothPagesAndStatusOne) {
  ScratchFolder work;
  write_file(work / "image.bin", pattern(16, 1));
  const LoaderResult r = run_loader(GetParam().args, work.path(), GetParam().input);
  EXPECT_EQ(r.out, kHelpOutput);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
}

const Stdin kKey{Stdin::Kind::pipe, "x", -1};
const Stdin kEmptyPipe{Stdin::Kind::pipe, "", -1};

const HelpCase kHelpCases[] = {
    {"QuestionMarkWithoutAFile", {"?"}, {}},
    {"QuestionMarkWord", {"?help", "/R32"}, kKey},
    {"SlashQuestionMarkFirst", {"/?"}, kEmptyPipe},
    {"DashQuestionMarkFirst", {"-?"}, {}},
    {"SlashQuestionMarkAmongOptions", {"image.bin", "/R32", "/?", "/X"}, kKey},
};

INSTANTIATE_TEST_SUITE_P(Runs, HelpText, testing::ValuesIn(kHelpCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HelpText, OptionsBeforeTheRequestAreParsedFirst) {
  ScratchFolder work;
  write_file(work / "image.bin", pattern(16, 1));
  const LoaderResult r = run_loader({"image.bin", "/X", "/?"}, work.path());
  EXPECT_EQ(r.out, failed_output("\nERROR: UNKNOWN FLAG 'X' FOUND"));
  EXPECT_EQ(r.status, 1);
}

// The second page waits for the key: while the pipe stays open and empty nothing follows
// <MORE>; one byte lets it go on.
TEST(HelpKey, SecondPageWaitsForTheKey) {
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  ScratchFolder work;
  LoaderProcess loader({"?"}, work.path(), {Stdin::Kind::fd, "", fds[0]});
  close(fds[0]);
  ASSERT_TRUE(loader.read_out_until("<MORE>")) << loader.out_so_far();
  EXPECT_TRUE(loader.out_stays_quiet(std::chrono::milliseconds(200))) << loader.out_so_far();
  ASSERT_EQ(write(fds[1], "k", 1), 1);
  const LoaderResult r = loader.finish();
  close(fds[1]);
  EXPECT_EQ(r.out, kHelpOutput);
  EXPECT_EQ(r.status, 1);
}

// --help in place of the file name: both pages with nothing in between that waits, status
// 0. The standard input stays an open, empty pipe, so a wait for a key would hang the run.
TEST(LinuxHabits, DashDashHelpPrintsBothPagesWithoutWaiting) {
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  ScratchFolder work;
  LoaderProcess loader({"--help", "/R32"}, work.path(), {Stdin::Kind::fd, "", fds[0]});
  close(fds[0]);
  const LoaderResult r = loader.finish();
  close(fds[1]);
  // The first page without its "\n<MORE>" prompt line, then the second.
  const std::string first_page =
      kFirstPage.substr(0, kFirstPage.size() - std::string("\n<MORE>").size());
  EXPECT_EQ(r.out, std::string(kBanner) + first_page + kSecondPage);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
}

TEST(LinuxHabits, DashDashVersionPrintsTheVersionAlone) {
  ScratchFolder work;
  const LoaderResult r = run_loader({"--version"}, work.path());
  EXPECT_EQ(r.out, "dpload32 (Vantix " VANTIX_VERSION "), Memopod LOADER V1.01\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
}

// Files really named like the requests are loaded when named with their folder; the words
// are requests only in place of the file name.
TEST(LinuxHabits, FilesNamedLikeTheRequestsStayReachable) {
  for (const char* name : {"--help", "--version"}) {
    SCOPED_TRACE(name);
    TempRack rack("0/capacity=0x8000");
    ScratchFolder work;
    const Bytes image = pattern(300, 5);
    write_file(work / name, image);
    const LoaderResult r = run_loader({std::string("./") + name, "/R32"}, work.path());
    EXPECT_EQ(r.status, 0) << r.out;
    const Bytes memory = rack.memory(1);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), memory.begin()));
  }
}

#ifndef _WIN32
// A pseudo-terminal as standard input: the key is taken without a line end and is not
// echoed, and the terminal is back in its cooked, echoing mode afterwards. (Windows reads
// the key from the console with _getch; a test would need a console of its own.)
class Terminal {
 public:
  Terminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  ~Terminal() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool ok() const { return slave_ >= 0; }
  int master() const { return master_; }
  int slave() const { return slave_; }
  tcflag_t local_modes() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t.c_lflag;
  }
  // What the terminal echoed back so far.
  std::string echoed() const {
    std::string text;
    pollfd p{master_, POLLIN, 0};
    char buffer[256];
    while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

TEST(HelpKey, RawUnechoedKeyFromATerminal) {
  Terminal terminal;
  ASSERT_TRUE(terminal.ok());
  const tcflag_t cooked = terminal.local_modes();
  ASSERT_TRUE(cooked & ICANON);
  ASSERT_TRUE(cooked & ECHO);

  ScratchFolder work;
  LoaderProcess loader({"?"}, work.path(), {Stdin::Kind::fd, "", terminal.slave()});
  ASSERT_TRUE(loader.read_out_until("<MORE>")) << loader.out_so_far();
  // The loader switches the terminal right after <MORE>; wait for that before typing.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while ((terminal.local_modes() & ICANON) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const tcflag_t raw = terminal.local_modes();
  EXPECT_FALSE(raw & ICANON);
  EXPECT_FALSE(raw & ECHO);

  ASSERT_EQ(write(terminal.master(), "q", 1), 1);  // no line end: a cooked read would wait
  const LoaderResult r = loader.finish();
  EXPECT_EQ(r.out, kHelpOutput);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(terminal.echoed().find('q'), std::string::npos);
  const tcflag_t after = terminal.local_modes();
  EXPECT_TRUE(after & ICANON);
  EXPECT_TRUE(after & ECHO);
}

#endif

}  // namespace
}  // namespace vantix::test
