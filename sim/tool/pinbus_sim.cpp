// pinbus-sim: creates, inspects and drives simulated emulator racks.
// Exit status: 0 done, 1 the rack cannot be used (missing, in use, damaged), 2 bad
// arguments or settings.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "portable/system_utf8.h"
#include "sim/model/rack_state.h"
#include "sim/rack/rack.h"
#include "sim/rack/settings.h"

namespace {

// Exit status main returns for a UsageError or a SettingError: the command line or one of its
// settings was wrong.
constexpr int kUsageExit = 2;
// Exit status main returns for any other std::exception, and the status dump returns itself when
// writing to stdout fails.
constexpr int kRackExit = 1;

const char* const kUsage = R"(usage: pinbus-sim COMMAND DIR ...
  create DIR CHAIN                     make a rack in folder DIR
  show DIR                             chain, identity, sizes, settings, knobs, target, counters
  dump DIR EMU [FILE|-] [--offset N] [--length N]
                                       copy emulator memory to FILE (binary; - = stdout)
  load DIR EMU FILE|- [--offset N]     copy FILE (- = stdin) into emulator memory
  fill DIR EMU BYTE [--offset N] [--length N]
  set DIR EMU|rack KEY=VALUE...        change settings, all or none
  get DIR EMU|rack KEY
  target DIR hold|release|run N        hold or release the target reset; run N fetches
  counters DIR [--reset]               port operation counters
  --help
EMU is a chain position from 1. Numbers take 0x for hexadecimal.

CHAIN lists the emulators in bus order, separated by commas: each a type code followed
by optional /KEY=VALUE settings, e.g. "3/mod=1,0,0/layout=early,2/fw=1". An empty CHAIN
is a port with nothing attached. At most 32 emulators (32 count as none on the bus).

)";

// Command-line mistakes; main catches this type before std::exception so they exit with 2 and not
// 1.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Accepts decimal or 0x hexadecimal through parse_number; a failure names the argument, e.g. "bad
// offset 'x'".
std::uint64_t number_arg(std::string_view what, std::string_view text) {
  const std::optional<std::uint64_t> v = sim::parse_number(text);
  if (!v) throw UsageError("bad " + std::string(what) + " '" + std::string(text) + "'");
  return *v;
}

// Positional words and --offset/--length/--reset options.
struct Args {
  std::vector<std::string_view> words;
  std::uint64_t offset = 0;
  std::optional<std::uint64_t> length;
  bool reset = false;
  bool help = false;

  // Any argument found in options is an option, wherever it stands among the words; any other
  // argument starting with "--" is refused, and everything else, including "-", "rack" and
  // KEY=VALUE pairs, becomes a positional word.
  Args(std::span<char* const> argv, std::span<const std::string_view> options) {
    for (std::size_t i = 0; i < argv.size(); ++i) {
      const std::string_view a = argv[i];
      const bool known = std::find(options.begin(), options.end(), a) != options.end();
      if (a.starts_with("--") && !known) throw UsageError("unknown option " + std::string(a));
      if (!known) {
        words.push_back(a);
      } else if (a == "--reset") {
        reset = true;
      } else if (a == "--help") {
        help = true;
      } else {
        if (i + 1 == argv.size()) throw UsageError(std::string(a) + " needs a value");
        // substr(2) drops the dashes so the error reads "bad offset ..."; ++i consumes the value
        // so it is not also taken as a word. With the options run passes, only --offset and
        // --length reach this branch, and repeating either keeps the last value.
        const std::uint64_t v = number_arg(a.substr(2), argv[++i]);
        (a == "--offset" ? offset : length.emplace()) = v;
      }
    }
  }
  // The counts include the command word and DIR, so dump's 3..4 means EMU plus an optional FILE.
  void expect(std::size_t least, std::size_t most, std::string_view command) const {
    if (words.size() < least || words.size() > most)
      throw UsageError("wrong number of arguments for " + std::string(command) +
                       " (see pinbus-sim --help)");
  }
};

// Returns 0 for the word "rack" when allowed, otherwise a chain position from 1 to emulator_count;
// "0x2" is accepted like "2". When rack is not allowed, "rack" fails to parse and is reported as
// no such emulator.
int emulator_arg(const sim::Rack& rack, std::string_view text, bool rack_allowed) {
  if (rack_allowed && text == "rack") return 0;
  const std::optional<std::uint64_t> v = sim::parse_number(text);
  if (!v || *v < 1 || *v > static_cast<std::uint64_t>(rack.emulator_count()))
    throw UsageError("no emulator '" + std::string(text) + "' in this rack (it has " +
                     std::to_string(rack.emulator_count()) + ")");
  return static_cast<int>(*v);
}

// The part of an emulator's memory the options select.
std::span<std::uint8_t> range(sim::Rack& rack, int emul, const Args& args) {
  std::span<std::uint8_t> mem = rack.memory(emul);
  if (mem.empty()) throw UsageError("emulator " + std::to_string(emul) + " has no memory");
  if (args.offset > mem.size())
    throw UsageError("offset beyond the memory of " + std::to_string(mem.size()) + " bytes");
  const std::uint64_t length = args.length.value_or(mem.size() - args.offset);
  if (length > mem.size() - args.offset)
    throw UsageError("range beyond the memory of " + std::to_string(mem.size()) + " bytes");
  return mem.subspan(args.offset, length);
}

// mod only changes the name for type 3, where values 0 to 3 take a name from the table and larger
// ones print as "module N".
std::string model_name(int type, int mod) {
  static const char* const kModules[] = {"PXM-8", "PXM-16", "PXM-2x8", "PXM-C"};
  switch (type) {
    case 0:
      return "Tessel II, 8 bit";
    case 1:
      return "Tessel II, 16 bit";
    case 2:
      return "BR3";
    case 3:
      return std::string("Tessel III, ") +
             (mod < 4 ? kModules[mod] : "module " + std::to_string(mod));
    case 4:
      return "PIC tool";
    default:
      return "unsupported type";
  }
}

// Starts a new line before any item that would take the line past 96 characters; the leading space
// plus each item's own space indents every line by two.
void print_keys(const sim::Rack& rack, int emul, std::span<const std::string_view> keys) {
  std::string line = " ";
  for (std::string_view key : keys) {
    const std::string item = " " + std::string(key) + "=" + rack.get(emul, key);
    if (line.size() + item.size() > 96) {
      std::cout << line << '\n';
      line = " ";
    }
    line += item;
  }
  std::cout << line << '\n';
}

// Rack keys are read through position 0, then each emulator's keys plus supply_volts and
// target_volts, which are fetched through rack.get although emulator_keys does not list them.
// Sizes are divided by 1024 in integers, so under 1 KiB prints 0.
int show(sim::Rack& rack) {
  std::cout << "rack " << rack.dir().string() << "\nchain \"" << rack.chain() << "\"\n";
  const std::vector<std::string_view> rack_keys = sim::rack_keys();
  print_keys(rack, 0, rack_keys);
  const sim::RackState& state = rack.state();
  std::cout << "  target " << (state.target_running() ? "running" : "stopped") << ", "
            << state.chain_length() << " emulator(s) on the chain\n";
  for (int emul = 1; emul <= rack.emulator_count(); ++emul) {
    // state.emus counts from 0 while chain positions count from 1.
    const sim::Emulator& e = state.emus[static_cast<std::size_t>(emul - 1)];
    std::cout << "emulator " << emul << ": " << model_name(e.type, e.mod) << ", memory "
              << e.memory_bytes() / 1024 << " KiB, emulating " << e.emulated_bytes() / 1024
              << " KiB\n";
    std::vector<std::string_view> keys = sim::emulator_keys();
    keys.push_back("supply_volts");
    keys.push_back("target_volts");
    print_keys(rack, emul, keys);
  }
  return 0;
}

// Without FILE, or with "-", the bytes go to stdout after it is switched to binary. A stdout
// failure returns 1 directly, while a file that cannot be written throws UsageError and exits with
// 2.
int dump(sim::Rack& rack, const Args& args) {
  args.expect(3, 4, "dump");
  const std::span<std::uint8_t> bytes = range(rack, emulator_arg(rack, args.words[2], false), args);
  const std::string_view file = args.words.size() == 4 ? args.words[3] : "-";
  if (file == "-") {
    vantix::portable::binary_stdout();
    std::cout.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    return std::cout.flush() ? 0 : kRackExit;
  }
  // An ofstream that failed to open stays failed, so the flush check below also reports a path
  // that could not be opened.
  std::ofstream out(vantix::portable::utf8_path(file), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  if (!out.flush()) throw UsageError("cannot write " + std::string(file));
  return 0;
}

// The whole input is read before its size is checked. --length is ignored: the room runs from
// --offset to the end of memory, and bytes past the data keep their contents. Example: 0x40000
// bytes with --offset 0x3FF00 leaves 256 bytes, so a 300-byte file is refused.
int load(sim::Rack& rack, const Args& args) {
  args.expect(4, 4, "load");
  const int emul = emulator_arg(rack, args.words[2], false);
  const std::string file(args.words[3]);
  std::string data;
  if (file == "-") {
    vantix::portable::binary_stdin();
    data.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    std::ifstream in(vantix::portable::utf8_path(file), std::ios::binary);
    if (!in) throw UsageError("cannot read " + file);
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  Args whole = args;
  whole.length.reset();
  const std::span<std::uint8_t> room = range(rack, emul, whole);
  if (data.size() > room.size())
    throw UsageError(file + " (" + std::to_string(data.size()) +
                     " bytes) does not fit: " + std::to_string(room.size()) +
                     " bytes from offset " + std::to_string(args.offset));
  std::copy(data.begin(), data.end(), room.begin());
  return 0;
}

// The byte is checked against 0..0xff before the range; without options the whole memory is
// filled.
int fill(sim::Rack& rack, const Args& args) {
  args.expect(4, 4, "fill");
  const int emul = emulator_arg(rack, args.words[2], false);
  const std::uint64_t value = number_arg("byte", args.words[3]);
  if (value > 0xFF) throw UsageError("a fill byte is 0..0xff");
  const std::span<std::uint8_t> bytes = range(rack, emul, args);
  std::fill(bytes.begin(), bytes.end(), static_cast<std::uint8_t>(value));
  return 0;
}

// Each pair is split at its first '=', so a value may itself contain '='. Every pair is parsed
// before any is applied and all go to rack.set in one call, so a malformed pair changes nothing.
int set(sim::Rack& rack, const Args& args) {
  if (args.words.size() < 4) throw UsageError("set needs EMU|rack and KEY=VALUE");
  const int emul = emulator_arg(rack, args.words[2], true);
  std::vector<sim::Setting> settings;
  for (std::size_t i = 3; i < args.words.size(); ++i) {
    const std::string_view pair = args.words[i];
    const std::size_t eq = pair.find('=');
    if (eq == std::string_view::npos)
      throw UsageError("expected KEY=VALUE, found '" + std::string(pair) + "'");
    settings.emplace_back(std::string(pair.substr(0, eq)), std::string(pair.substr(eq + 1)));
  }
  rack.set(emul, settings);
  return 0;
}

// hold and release become the rack key reset=held or reset=released through position 0. run
// refuses a stopped target with RackError, which main turns into exit 1, and a missing action
// compares as "" and gets the usage message.
int target(sim::Rack& rack, const Args& args) {
  const std::string_view action = args.words.size() > 2 ? args.words[2] : "";
  if (action == "hold" || action == "release") {
    args.expect(3, 3, "target");
    rack.set(0, "reset", action == "hold" ? "held" : "released");
    return 0;
  }
  if (action != "run") throw UsageError("target takes hold, release or run N");
  args.expect(4, 4, "target run");
  const std::uint64_t count = number_arg("fetch count", args.words[3]);
  if (!rack.state().target_running())
    throw sim::RackError("the target is not running (reset held or no target voltage)");
  rack.state().target.run(count);
  return 0;
}

// With --reset the counters are cleared and nothing is printed.
int counters(sim::Rack& rack, const Args& args) {
  args.expect(2, 2, "counters");
  if (args.reset) {
    rack.reset_counters();
    return 0;
  }
  const sim::Counters& c = rack.counters();
  std::cout << "data_writes " << c.data_writes << "\ndata_reads " << c.data_reads
            << "\nstatus_reads " << c.status_reads << "\ncontrol_writes " << c.control_writes
            << "\ncontrol_reads " << c.control_reads << "\ndriver_calls " << c.driver_calls << '\n';
  return 0;
}

// --help wins wherever it appears, before any other words are checked. create is handled before
// the command check and before Rack::open, since its folder does not yet hold a rack, and unknown
// commands are refused before any rack is opened. Whatever is left after the listed branches is
// get.
int run(std::span<char* const> argv) {
  static constexpr std::string_view kOptions[] = {"--offset", "--length", "--reset", "--help"};
  const Args args(argv, kOptions);
  if (args.help) {
    std::cout << kUsage << sim::settings_help();
    return 0;
  }
  if (args.words.size() < 2) throw UsageError("missing command or folder (see pinbus-sim --help)");
  const std::string_view command = args.words[0];
  const std::filesystem::path dir = vantix::portable::utf8_path(args.words[1]);
  if (command == "create") {
    args.expect(3, 3, "create");
    sim::Rack::create(dir, args.words[2]);
    return 0;
  }
  static constexpr std::string_view kCommands[] = {"show", "dump", "load",   "fill",
                                                   "set",  "get",  "target", "counters"};
  if (std::find(std::begin(kCommands), std::end(kCommands), command) == std::end(kCommands))
    throw UsageError("unknown command '" + std::string(command) + "' (see pinbus-sim --help)");
  sim::Rack rack = sim::Rack::open(dir);
  // The comma operator runs expect, which throws on a wrong count, and then returns show's result.
  if (command == "show") return args.expect(2, 2, "show"), show(rack);
  if (command == "dump") return dump(rack, args);
  if (command == "load") return load(rack, args);
  if (command == "fill") return fill(rack, args);
  if (command == "set") return set(rack, args);
  if (command == "target") return target(rack, args);
  if (command == "counters") return counters(rack, args);
  args.expect(4, 4, "get");
  std::cout << rack.get(emulator_arg(rack, args.words[2], true), args.words[3]) << '\n';
  return 0;
}

}  // namespace

// words owns the UTF-8 argument strings and args points into them, so words must outlive run. The
// catch order matters: UsageError and SettingError have to come before std::exception to get exit
// 2.
int main(int argc, char** argv) {
  vantix::portable::use_utf8_console();
  std::vector<std::string> words = vantix::portable::arguments(argc, argv);
  std::vector<char*> args;
  for (std::string& word : words) args.push_back(word.data());
  try {
    return run(args);
  } catch (const UsageError& e) {
    std::cerr << "pinbus-sim: " << e.what() << '\n';
    return kUsageExit;
  } catch (const sim::SettingError& e) {
    std::cerr << "pinbus-sim: " << e.what() << '\n';
    return kUsageExit;
  } catch (const std::exception& e) {
    std::cerr << "pinbus-sim: " << e.what() << '\n';
    return kRackExit;
  }
}
