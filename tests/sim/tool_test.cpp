// The pinbus-sim tool: argument errors, rack errors, and a create/set/dump/load round trip.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "sim/model/sim_port.h"
#include "support/console_process.h"
#include "support/temp_rack.h"

namespace vantix::test {
namespace {

// `status` is the tool's exit status, or -1 when it could not be run or did not exit normally.
// `out` holds everything the tool printed.
struct Result {
  int status;
  std::string out;
};

#ifdef _WIN32
// The words of `args` as a POSIX shell splits them: blanks separate, single quotes keep
// everything up to the next one.
std::vector<std::string> shell_words(const std::string& args) {
  // For example, "create 'a b' 0" gives {"create", "a b", "0"}. A quote also starts a word, so ''
  // yields an empty argument rather than nothing.
  std::vector<std::string> words;
  std::string word;
  bool in_word = false, quoted = false;
  for (const char c : args) {
    if (c == '\'') {
      quoted = !quoted;
      in_word = true;
    } else if (c == ' ' && !quoted) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

// Windows has no POSIX shell: the words go to the tool as arguments. Standard output, then
// standard error: dump's binary output as written, every other text as printed (line ends
// LF).
Result tool(const std::string& args) {
  const ProcessResult r =
      run_program(PINBUS_SIM_TOOL, shell_words(args), std::filesystem::temp_directory_path());
  // rfind with position 0 only tests whether args starts with "dump".
  const bool binary = args.rfind("dump", 0) == 0;
  return {r.status, (binary ? r.raw_out : r.out) + r.err};
}
#else
// Runs the tool with `args` (shell-quoted by the caller's table); stderr goes to out too.
Result tool(const std::string& args) {
  // 2>&1 routes the tool's stderr into the same pipe, so error lines reach `out`.
  const std::string command = std::string(PINBUS_SIM_TOOL) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  Result r{-1, {}};
  if (!pipe) return r;
  std::array<char, 4096> buffer{};
  // fread returns 0 at end of output, which ends the loop.
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
    r.out.append(buffer.data(), n);
  const int raw = pclose(pipe);
  // A tool killed by a signal has no exit code, so the status is -1.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}
#endif

std::string quoted(const std::filesystem::path& p) {
  return "'" + p.string() + "'";
}

// Argument errors are expected to exit 2, and rack problems such as an existing, missing or busy
// folder exit 1.
struct ArgCase {
  const char* args;  // after the rack folder, which {} stands for
  int status;
};

class ToolErrors : public testing::TestWithParam<ArgCase> {};

TEST_P(ToolErrors, OneLineAndTheRightExitStatus) {
  TempRack rack("0,3");
  std::string args = GetParam().args;
  // Only the first {} is replaced. "{}/missing" becomes 'dir'/missing, which the shell joins into
  // one word.
  if (const auto at = args.find("{}"); at != std::string::npos)
    args.replace(at, 2, quoted(rack.dir()));
  const Result r = tool(args);
  EXPECT_EQ(r.status, GetParam().status) << args << "\n" << r.out;
  // The output must be exactly one line, starting with "pinbus-sim: ".
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  EXPECT_EQ(r.out.rfind("pinbus-sim: ", 0), 0u) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolErrors,
    testing::Values(ArgCase{"", 2}, ArgCase{"frob {}", 2}, ArgCase{"show", 2},
                    ArgCase{"show {} extra", 2}, ArgCase{"dump {} 3", 2},
                    ArgCase{"dump {} 1 - --offset 0x200000", 2},
                    ArgCase{"dump {} 1 - --length zz", 2}, ArgCase{"dump {} 1 --bogus", 2},
                    ArgCase{"fill {} 1 0x100", 2}, ArgCase{"set {} 1 ver", 2},
                    ArgCase{"set {} 2 ver=9", 2}, ArgCase{"set {} rack stuck=up", 2},
                    ArgCase{"set {} 1 capacity=0x1000", 2}, ArgCase{"target {} walk", 2},
                    ArgCase{"create {}/new 0/ver=0", 2}, ArgCase{"create {} 0", 1},
                    ArgCase{"show {}/missing", 1}, ArgCase{"load {} 1 /nonexistent/file", 2}));

TEST(Tool, RackInUseIsARackProblem) {
  TempRack rack("0");
  // The rack stays open in this process while the tool runs, so the tool must report it as held.
  sim::Rack held = rack.open();
  const Result r = tool("show " + quoted(rack.dir()));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("in use by process"), std::string::npos) << r.out;
}

TEST(Tool, CreateSetLoadDumpRoundTrip) {
  TempRack scratch("");
  const std::filesystem::path dir = scratch.dir() / "rack";
  // The description is single-quoted so the shell passes its slashes and commas as one argument.
  ASSERT_EQ(tool("create " + quoted(dir) + " '3/mod=1,0/capacity=0x1000'").status, 0);
  ASSERT_EQ(tool("set " + quoted(dir) + " 1 ver=2 noack=1 corrupt=always").status, 0);
  ASSERT_EQ(tool("set " + quoted(dir) + " rack trace=1 port=0x278").status, 0);

  const std::filesystem::path image = scratch.dir() / "image.bin";
  std::vector<char> bytes(300);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  std::ofstream(image, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
  ASSERT_EQ(tool("load " + quoted(dir) + " 2 " + quoted(image) + " --offset 0x100").status, 0);
  // 0xF00 + 300 bytes ends at 0x102C, past board 2's capacity of 0x1000, so the load is refused
  // with status 2.
  EXPECT_EQ(tool("load " + quoted(dir) + " 2 " + quoted(image) + " --offset 0xF00").status, 2)
      << "does not fit";
  ASSERT_EQ(tool("fill " + quoted(dir) + " 2 0xEE --length 0x100").status, 0);

  // The fill must cover 0xFE and 0xFF but not 0x100. With length 0x100, that means it starts at 0,
  // leaving the loaded image intact. So 302 bytes from 0xFE are two 0xEE bytes followed by the 300
  // image bytes.
  const Result dumped = tool("dump " + quoted(dir) + " 2 - --offset 0xFE --length 302");
  ASSERT_EQ(dumped.status, 0);
  std::string expected = "\xEE\xEE";
  expected.append(bytes.data(), bytes.size());
  EXPECT_EQ(dumped.out, expected);

  const Result shown = tool("show " + quoted(dir));
  EXPECT_EQ(shown.status, 0);
  // show prints the description with board 1's keys reordered as ver, mod, corrupt, noack, not in
  // the order they were set.
  EXPECT_NE(shown.out.find("chain \"3/ver=2/mod=1/corrupt=always/noack=1,0/capacity=0x1000\""),
            std::string::npos)
      << shown.out;
  EXPECT_NE(shown.out.find("port=0x278"), std::string::npos);

  sim::Rack rack = sim::Rack::open(dir);
  EXPECT_EQ(rack.get(1, "ver"), "2");
  EXPECT_EQ(rack.get(0, "trace"), "1");
}

TEST(Tool, TargetAndCounters) {
  TempRack rack("3");
  const std::string dir = quoted(rack.dir());
  EXPECT_EQ(tool("target " + dir + " hold").status, 0);
  // A held target refuses to run and exits 1. After release, run 10 counts exactly 10 fetches and
  // sets board 1's captured flag.
  EXPECT_EQ(tool("target " + dir + " run 10").status, 1) << "a held target does not run";
  EXPECT_EQ(tool("target " + dir + " release").status, 0);
  EXPECT_EQ(tool("target " + dir + " run 10").status, 0);
  EXPECT_EQ(tool("get " + dir + " rack fetches").out, "10\n");
  EXPECT_EQ(tool("get " + dir + " 1 captured").out, "1\n");
  {
    sim::SimPort port(rack.open(), 0x378);
    // The single write of 0x4F must show up as data_writes 1, and --reset brings it back to 0.
    port.write(0, 0x4F);
  }
  EXPECT_NE(tool("counters " + dir).out.find("data_writes 1\n"), std::string::npos);
  EXPECT_EQ(tool("counters " + dir + " --reset").status, 0);
  EXPECT_NE(tool("counters " + dir).out.find("data_writes 0\n"), std::string::npos);
}

TEST(Tool, PortAccessTimeIsARackSettingKeptWithTheRack) {
  TempRack rack("0");
  const std::string dir = quoted(rack.dir());
  EXPECT_EQ(tool("get " + dir + " rack port_ns").out, "0\n") << "full host speed by default";
  EXPECT_EQ(tool("set " + dir + " rack port_ns=1000").status, 0);
  EXPECT_EQ(tool("get " + dir + " rack port_ns").out, "1000\n");
  EXPECT_EQ(rack.open().get(0, "port_ns"), "1000") << "stored in the rack's folder";
  // port_ns is a rack key. Setting it on emulator 1 must fail and leave the rack's value at 1000.
  const Result refused = tool("set " + dir + " 1 port_ns=5");
  EXPECT_NE(refused.status, 0) << "a rack setting, not an emulator's";
  EXPECT_EQ(tool("get " + dir + " rack port_ns").out, "1000\n");
}

TEST(Tool, HelpDocumentsEveryKey) {
  // --help must exit 0 and mention each listed key somewhere in its output.
  const Result r = tool("--help");
  EXPECT_EQ(r.status, 0);
  for (const char* key : {"corrupt", "noready", "noack", "unplug", "stuck", "noport", "port_ns",
                          "target_volts", "prog_step", "layout", "capacity"})
    EXPECT_NE(r.out.find(key), std::string::npos) << key;
}

}  // namespace
}  // namespace vantix::test
