// The option parser in-process: every setting's parsing rule, the option syntax, the
// errors that end a parse, and the timing word.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "loader/options.h"

namespace vantix::test {
namespace {

using xt3ld::ParseOutcome;
using xt3ld::Settings;

// Lets each test write parse({...}). The views point at string literals in the case tables.
ParseOutcome parse(const std::vector<std::string_view>& args) {
  return xt3ld::parse_options(args);
}

// One row of the settings table. expect edits a default Settings, so each case names only the
// fields it changes.
struct SettingCase {
  const char* name;
  std::vector<std::string_view> args;
  std::function<void(Settings&)> expect;  // turns the defaults into the expected settings
};

void PrintTo(const SettingCase& c, std::ostream* os) {
  *os << c.name;
}

class SettingsFromOptions : public testing::TestWithParam<SettingCase> {};

TEST_P(SettingsFromOptions, EverySettingAsExpected) {
  const ParseOutcome outcome = parse(GetParam().args);
  // The parser's message is streamed on failure, so a case that unexpectedly errors shows why.
  ASSERT_EQ(outcome.kind, ParseOutcome::Kind::settings) << outcome.message;
  Settings expected;
  GetParam().expect(expected);
  EXPECT_TRUE(outcome.settings == expected);
}

// The cases show these rules. A value follows the letter directly or after a colon, and digits
// stop at the first other character. No digits gives 0. /P, /V, /B, /O, /L and /D read hex, so
// /D103 is 0x103 with low byte 3, below the cap of 4. /R, /I, /E, /F and /A read decimal. /B
// saturates on overflow but wraps on a minus sign. Flags ignore the text after their letter, and
// when an option repeats, the last one wins.
const SettingCase kSettingCases[] = {
    {"Defaults", {}, [](Settings&) {}},
    {"RomSizeDecimal", {"/R32"}, [](Settings& s) { s.rom_kib = 32; }},
    {"ValueAfterColon", {"/R:1024"}, [](Settings& s) { s.rom_kib = 1024; }},
    {"DashAndLowerCase", {"-r64", "-p278"}, [](Settings& s) { s.rom_kib = 64, s.port = 0x278; }},
    {"DigitsUpToTheFirstOther", {"/R32K"}, [](Settings& s) { s.rom_kib = 32; }},
    {"NoDigitsGiveZero", {"/R32", "/Rxyz"}, [](Settings& s) { s.rom_kib = 0; }},
    {"HexValues",
     {"/P3bc", "/V2", "/B1000", "/O8000", "/LAA"},
     [](Settings& s) {
       // Every value here is hex: 3bc gives port 0x3BC and AA gives fill 0xAA.
       s.port = 0x3BC, s.verify_mode = 2, s.begin = 0x1000, s.hex_offset = 0x8000, s.fill = 0xAA;
     }},
    {"HexPrefixAccepted", {"/B0x20"}, [](Settings& s) { s.begin = 0x20; }},
    {"HexSaturatesAt32Bits", {"/B123456789"}, [](Settings& s) { s.begin = 0xFFFFFFFF; }},
    {"NegativeHexWraps", {"/B-10"}, [](Settings& s) { s.begin = 0xFFFFFFF0; }},
    {"FillKeepsLow8Bits", {"/L1AB"}, [](Settings& s) { s.fill = 0xAB; }},
    {"DelayAbove4Becomes4", {"/D9"}, [](Settings& s) { s.delay = 4; }},
    {"DelayLow8BitsFirst", {"/D103"}, [](Settings& s) { s.delay = 3; }},
    {"DelayZero", {"/D0"}, [](Settings& s) { s.delay = 0; }},
    {"FirstZeroBecomesOne", {"/F0"}, [](Settings& s) { s.first = 1; }},
    {"FirstThree", {"/F3", "/TC"}, [](Settings& s) { s.first = 3, s.fast_cs = true; }},
    {"CountZeroBecomesOne", {"/E0"}, [](Settings& s) { s.count = 1; }},
    {"CountIsASignedByte", {"/E258"}, [](Settings& s) { s.count = 2; }},
    {"CountOf127", {"/E127"}, [](Settings& s) { s.count = 127; }},
    {"ArbitrationModes", {"/A3"}, [](Settings& s) { s.arbitration = 3; }},
    {"BareArbitrationIsZero", {"/A"}, [](Settings& s) { s.arbitration = 0; }},
    {"FlagsIgnoreTheirTail",
     {"/Cyes", "/s", "/8bit", "/Hex"},
     [](Settings& s) { s.checksums = s.swap = s.eight_bit = s.hex = true; }},
    {"TimingFlags",
     {"/TC", "/to", "/TBx"},
     [](Settings& s) { s.fast_cs = s.fast_oe = true, s.byte_enable = false; }},
    {"TimingLevels",
     {"/TA0", "/TD:3", "/tf4"},
     [](Settings& s) { s.ale_source = 0, s.latch_delay = 3, s.ctl_filter = 4; }},
    {"ImageSize", {"/I64"}, [](Settings& s) { s.image_kib = 64; }},
    {"HexWithErrorsLoads", {"/H", "-w"}, [](Settings& s) { s.hex = s.hex_anyway = true; }},
    {"LaterOptionWins", {"/R8", "/R16"}, [](Settings& s) { s.rom_kib = 16; }},
};

// Each case's name becomes the test name, so the names must be unique and contain only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Options, SettingsFromOptions, testing::ValuesIn(kSettingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// message is the exact text the parser returns. An empty one marks arguments that are rejected
// without a text of their own, such as one that lacks a leading / or -.
struct ErrorCase {
  const char* name;
  std::vector<std::string_view> args;
  const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}

class OptionErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(OptionErrors, EndTheParseWithTheirMessage) {
  const ParseOutcome outcome = parse(GetParam().args);
  EXPECT_EQ(outcome.kind, ParseOutcome::Kind::error);
  EXPECT_EQ(outcome.message, GetParam().message);
}

// Unknown-flag and timing-range texts have no trailing newline, while the numeric range texts end
// with one. The bad value is echoed as typed, so /E200 is reported as 200. After /T the whole rest
// of the word is named, and arguments are checked in order, so /X is reported before /TA9.
const ErrorCase kErrorCases[] = {
    {"UnknownLetterAsTyped", {"/R32", "/x"}, "\nERROR: UNKNOWN FLAG 'x' FOUND"},
    {"UnknownLetterUpper", {"-Q"}, "\nERROR: UNKNOWN FLAG 'Q' FOUND"},
    {"UnknownTimingLetter", {"/Tz"}, "\nERROR: UNKNOWN FLAG 'Tz' FOUND"},
    {"BareTiming", {"/T"}, "\nERROR: UNKNOWN FLAG 'T' FOUND"},
    {"BareSlash", {"/"}, "\nERROR: UNKNOWN FLAG '' FOUND"},
    {"NotAnOption", {"/R32", "R64"}, ""},
    {"EmptyArgument", {""}, ""},
    {"AleSource", {"/TA4"}, "\nALE SOURCE parameter out of range (0-3)"},
    {"AleSourceNegative", {"/TA-1"}, "\nALE SOURCE parameter out of range (0-3)"},
    {"LatchDelay", {"/TD5"}, "\nALE DELAY parameter out of range (0-4)"},
    {"Filter", {"/TF:A"}, "\nFILTER parameter out of range (0-4)"},
    {"ArbitrationAbove3", {"/A4"}, "\nERROR: Arbitration mode 4 out of range (0-3)\n"},
    {"ArbitrationNegative", {"/A-1"}, "\nERROR: Arbitration mode -1 out of range (0-3)\n"},
    {"CountNegative", {"/E-2"}, "\nERROR: Number of emulators -2 out of range (1-127)\n"},
    {"CountNegativeAsByte", {"/E200"}, "\nERROR: Number of emulators 200 out of range (1-127)\n"},
    {"FirstNegative", {"/F-1"}, "\nERROR: First emulator -1 out of range (1-31)\n"},
    {"RomSizeNegative", {"/R-32"}, "\nERROR: ROM size -32 out of range (1-2097151 KBytes)\n"},
    {"RomSizeTooLarge",
     {"/R2097152"},
     "\nERROR: ROM size 2097152 out of range (1-2097151 KBytes)\n"},
    {"ImageSizeNegative", {"/I-1"}, "\nERROR: Image size -1 out of range (0-2097151 KBytes)\n"},
    {"FirstErrorWins", {"/X", "/TA9"}, "\nERROR: UNKNOWN FLAG 'X' FOUND"},
};

INSTANTIATE_TEST_SUITE_P(Options, OptionErrors, testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A help request wins over settings gathered before it: /R32 followed by /? still gives help.
TEST(OptionHelp, SlashQuestionMarkAnywhereAsksForHelp) {
  EXPECT_EQ(parse({"/R32", "/?"}).kind, ParseOutcome::Kind::help);
  EXPECT_EQ(parse({"-?"}).kind, ParseOutcome::Kind::help);
  // Options are taken in order: an error before the request ends the parse first.
  EXPECT_EQ(parse({"/X", "/?"}).kind, ParseOutcome::Kind::error);
}

// word is the value timing_word must return for the settings parsed from args.
struct TimingCase {
  std::vector<std::string_view> args;
  unsigned word;
};

// Lists the arguments, so a failing case shows which options it used.
void PrintTo(const TimingCase& c, std::ostream* os) {
  for (std::string_view arg : c.args) *os << arg << ' ';
}

class TimingWord : public testing::TestWithParam<TimingCase> {};

TEST_P(TimingWord, ComposedFromTheTimingOptions) {
  const ParseOutcome outcome = parse(GetParam().args);
  ASSERT_EQ(outcome.kind, ParseOutcome::Kind::settings);
  EXPECT_EQ(xt3ld::timing_word(outcome.settings), GetParam().word);
}

// The cases isolate single fields from the default 0x348. /TB clears the 0x200 bit (0x148), /TC
// adds 0x800 (0xB48), and /TO adds 0x400 (0x748).
INSTANTIATE_TEST_SUITE_P(
    Options, TimingWord,
    testing::Values(TimingCase{{}, 0x348}, TimingCase{{"/TA0", "/TD3"}, 0x328},
                    TimingCase{{"/TB"}, 0x148}, TimingCase{{"/TC"}, 0xB48},
                    TimingCase{{"/TO"}, 0x748}, TimingCase{{"/TD0", "/TF0"}, 0x240},
                    TimingCase{{"/TA3", "/TD4", "/TF4"}, 0x3FB},
                    TimingCase{{"/TC", "/TO", "/TB", "/TA2", "/TD2", "/TF2"}, 0xD99}),
    [](const auto& info) {
      // The name is built from the expected word, so 0x348 gives Word348. All eight words differ,
      // which keeps the names unique, and three hex digits fit the buffer.
      char name[16];
      std::snprintf(name, sizeof name, "Word%03X", info.param.word);
      return std::string(name);
    });

}  // namespace
}  // namespace vantix::test
