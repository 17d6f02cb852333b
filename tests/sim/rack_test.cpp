// The rack folder: creation, persistence, the lock, settings validation, counters, trace.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "bus_host.h"
#include "sim/model/rack_state.h"

namespace vantix::test {
namespace {

// Returns the whole file as one string. A file that cannot be opened yields an empty string,
// because the stream fails and the iterator range is empty.
std::string read_text(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RackFolder, StateAndMemoryPersistAcrossOpens) {
  // The saved description drops layout=early from board 3 and gains size=2 on board 4 from
  // set_size. Writing two bytes at 0x10 leaves the register at 0x12. The memory files are 1 MiB
  // for board 1 and 512 KiB for board 4.
  SimBus bus("3/mod=1,0,0/layout=early,2/fw=1");
  BusHost& h = bus.host;
  h.set_address(2, 0x10, 5);
  EXPECT_TRUE(h.write_stream(2, std::vector<std::uint8_t>{0xDE, 0xAD}));
  h.set_nibble(1, 0x5, 0x9);
  EXPECT_EQ(h.set_size(4, 2), 0);
  h.command(1, 0x4);
  h.nibbles(0x123, 3);
  h.deselect();
  bus.close();

  sim::Rack rack = bus.rack.open();
  EXPECT_EQ(rack.emulator_count(), 4);
  EXPECT_EQ(rack.chain(), "3/mod=1,0,0,2/fw=1/size=2");
  EXPECT_EQ(rack.get(2, "address"), "0x12");
  EXPECT_EQ(rack.get(1, "control"), "9");
  EXPECT_EQ(rack.get(1, "timing"), "0x123");
  EXPECT_EQ(rack.memory(2)[0x10], 0xDE);
  EXPECT_EQ(rack.memory(2)[0x11], 0xAD);
  EXPECT_EQ(rack.memory(1).size(), 1u << 20);
  EXPECT_EQ(rack.memory(4).size(), 512u << 10);
}

// The first Rack stays open for the whole test, so the second open in the same process must throw.
// The message must name both the folder and "process <pid>".
TEST(RackFolder, SecondOpenerIsRefusedNamingFolderAndHolder) {
  TempRack rack("0");
  sim::Rack first = rack.open();
  try {
    sim::Rack second = rack.open();
    FAIL() << "a second opener got the rack";
  } catch (const sim::RackError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(rack.dir().string()), std::string::npos) << message;
    EXPECT_NE(message.find("process " + std::to_string(getpid())), std::string::npos) << message;
  }
}

// A byte written through the open rack's memory must be visible through TempRack before any save,
// so both views share one storage.
TEST(RackFolder, MemoryIsSharedWhileOpen) {
  TempRack rack("0");
  sim::Rack open = rack.open();
  open.memory(1)[5] = 0x77;
  EXPECT_EQ(rack.memory(1)[5], 0x77) << "visible to a reader before any save";
}

// The test checks four failures: creating over an existing rack, opening a missing folder, opening
// an empty folder, and opening a rack whose emu1.mem was cut to 10 bytes. In the last case the
// error must name the file.
TEST(RackFolder, CreateAndOpenFailures) {
  TempRack rack("0");
  EXPECT_THROW(sim::Rack::create(rack.dir(), "0"), sim::RackError);
  EXPECT_THROW(sim::Rack::open(rack.dir() / "missing"), sim::RackError);
  std::filesystem::create_directory(rack.dir() / "empty");
  EXPECT_THROW(sim::Rack::open(rack.dir() / "empty"), sim::RackError);
  std::filesystem::resize_file(rack.dir() / "emu1.mem", 10);
  try {
    sim::Rack::open(rack.dir());
    FAIL();
  } catch (const sim::RackError& e) {
    EXPECT_NE(std::string(e.what()).find("emu1.mem"), std::string::npos) << e.what();
  }
}

class BadChain : public testing::TestWithParam<const char*> {};

// Every refused description must give a single non-empty line of error, and the target folder must
// not exist afterwards.
TEST_P(BadChain, IsRefusedWithOneLineAndNothingCreated) {
  TempRack holder("");
  const std::filesystem::path dir = holder.dir() / "new";
  try {
    sim::Rack::create(dir, GetParam());
    FAIL() << GetParam();
  } catch (const sim::SettingError& e) {
    const std::string message = e.what();
    EXPECT_EQ(message.find('\n'), std::string::npos);
    EXPECT_FALSE(message.empty());
  }
  EXPECT_FALSE(std::filesystem::exists(dir));
}

// The last description has 33 entries, while a chain of 32 is accepted elsewhere in these tests.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, BadChain,
    testing::Values("x", "32", "-1", "0/ver=9", "0/nokey=1", "0/ver", "3/layout=early", "1/ver=3",
                    "0/mod=1", "2/maxsize=9", "3/maxsize=5/size=6", "0/capacity=0x3000",
                    "1/capacity=0x400000", "0/corrupt=lots", "0/type=1", "0/address=0x100000",
                    "0,,0", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"));

// `emul` 0 addresses rack-wide keys, such as stuck, port and port_ns, as other tests do with
// set(0, ...).
struct BadSetting {
  int emul;
  const char* key;
  const char* value;
};

class BadSet : public testing::TestWithParam<BadSetting> {};

// Even after the rejected set is followed by a save, rack.ini must stay byte for byte as it was.
TEST_P(BadSet, ChangesNothing) {
  TempRack rack("3,0");
  sim::Rack r = rack.open();
  const std::string before = read_text(rack.dir() / "rack.ini");
  const BadSetting& c = GetParam();
  EXPECT_THROW(r.set(c.emul, c.key, c.value), sim::SettingError);
  r.save();
  EXPECT_EQ(read_text(rack.dir() / "rack.ini"), before);
}

INSTANTIATE_TEST_SUITE_P(
    Values, BadSet,
    testing::Values(BadSetting{1, "unplug", "-3"}, BadSetting{1, "corrupt", "sometimes"},
                    BadSetting{1, "noack", "2"}, BadSetting{1, "size", "9"},
                    BadSetting{1, "type", "2"}, BadSetting{2, "capacity", "0x1000"},
                    BadSetting{1, "supply_volts", "0.5"}, BadSetting{2, "power", "4"},
                    BadSetting{0, "stuck", "sideways"}, BadSetting{0, "port", "0x10000"},
                    BadSetting{0, "port_ns", "1000001"}, BadSetting{0, "port_ns", "-1"},
                    BadSetting{0, "data_writes", "0"}, BadSetting{0, "fetch_every", "0"},
                    BadSetting{3, "ver", "1"}, BadSetting{0, "ver", "1"}));

// ver=3 is valid on its own, but size=99 is refused, so neither is applied and ver still reads 1.
TEST(Settings, SeveralAreAllOrNone) {
  TempRack rack("3");
  sim::Rack r = rack.open();
  const std::vector<sim::Setting> settings{{"ver", "3"}, {"size", "99"}};
  EXPECT_THROW(r.set(1, settings), sim::SettingError);
  EXPECT_EQ(r.get(1, "ver"), "1");
}

// The defaults read 5.0 V target and 3.3 V supply. Raw 200 and 100 then read 5.2 and 3.1, setting
// both volt values back reads them back exactly, and 0.5 V is too low for any raw value above 0.
TEST(Settings, VoltsConvertThroughTheHostFormula) {
  TempRack rack("3");
  sim::Rack r = rack.open();
  EXPECT_EQ(r.get(1, "target_volts"), "5.0");
  EXPECT_EQ(r.get(1, "supply_volts"), "3.3");
  r.set(1, "raw_target", "200");
  r.set(1, "raw_ref", "100");
  EXPECT_EQ(r.get(1, "target_volts"), "5.2");
  EXPECT_EQ(r.get(1, "supply_volts"), "3.1");
  r.set(1, "supply_volts", "3.3");
  r.set(1, "target_volts", "3.3");
  EXPECT_EQ(r.get(1, "supply_volts"), "3.3");
  EXPECT_EQ(r.get(1, "target_volts"), "3.3");
  r.set(1, "target_volts", "0.5");
  EXPECT_EQ(r.get(1, "raw_target"), "0");
}

// A fresh rack gives each board its own supply and a 5.0 V target. The boards that report
// their supply (BR3, Tessel III) run at 3.3 V, inside the hardware monitor's normal band of
// 3.1..3.4 V; the others have no voltage channel and keep 5.0 V. A description that names
// a voltage keeps it, and a new supply leaves the target voltage as it reads.
TEST(Settings, EachBoardStartsAtItsOwnSupply) {
  struct Case {
    const char* chain;
    const char* supply;
    const char* target;
  };
  // In the 4.2/2.5 case the target comes before the supply, so the later supply must not change
  // the target reading. The last case gives raw readings directly, and they decide both voltages.
  const Case cases[] = {
      {"0", "5.0", "5.0"},
      {"1", "5.0", "5.0"},
      {"2", "3.3", "5.0"},
      {"3", "3.3", "5.0"},
      {"3/mod=1", "3.3", "5.0"},
      {"4", "5.0", "5.0"},
      {"3/supply_volts=5.0", "5.0", "5.0"},
      {"2/supply_volts=3.0/target_volts=3.3", "3.0", "3.3"},
      {"3/target_volts=4.2/supply_volts=2.5", "2.5", "4.2"},
      {"3/raw_ref=63/raw_target=121", "5.0", "5.0"},
  };
  for (const Case& c : cases) {
    TempRack rack(c.chain);
    sim::Rack r = rack.open();
    EXPECT_EQ(r.get(1, "supply_volts"), c.supply) << c.chain;
    EXPECT_EQ(r.get(1, "target_volts"), c.target) << c.chain;
  }
}

// The expected totals are five data writes (one single write, the queued write and three burst
// bytes), one data read, one status read from the queued read of register 1, and one control write
// and one control read. driver_calls is 6: four single calls, one execute and one burst.
TEST(Counters, CountEveryKindAndDriverCalls) {
  SimBus bus("0");
  sim::SimPort& port = *bus.port;
  port.write(0, 0x55);
  port.read(0);
  port.write(2, 0x0C);
  port.read(2);
  std::uint8_t slot = 0;
  const pinbus::driverx::PortOp ops[] = {{false, 0, 0x80, nullptr}, {true, 1, 0, &slot}};
  port.execute(ops);
  const std::uint8_t burst[] = {1, 2, 3};
  port.write_burst(0, burst);
  bus.close();
  sim::Rack rack = bus.rack.open();
  const sim::Counters& c = rack.counters();
  EXPECT_EQ(c.data_writes, 5u);
  EXPECT_EQ(c.data_reads, 1u);
  EXPECT_EQ(c.status_reads, 1u);
  EXPECT_EQ(c.control_writes, 1u);
  EXPECT_EQ(c.control_reads, 1u);
  EXPECT_EQ(c.driver_calls, 6u);
  rack.reset_counters();
  EXPECT_EQ(rack.counters().driver_calls, 0u);
}

// The port goes out of scope before the trace is read. Each access is logged as "w" or "r", then
// the register and the value in hex. A queued batch is introduced by "# queue N" and a burst by "#
// burst N". deselect logs writes of 4f and then cf, and line() logs one read of register 1.
TEST(Trace, RecordsEveryOperationInTheDocumentedFormat) {
  TempRack rack("0");
  rack.set(0, "trace", "1");
  {
    sim::SimPort port(rack.open(), 0x378);
    BusHost h(port);
    port.write(2, 0x0C);
    h.deselect();
    h.line();
    std::uint8_t slot = 0;
    const pinbus::driverx::PortOp ops[] = {{false, 0, 0x8D, nullptr}, {true, 1, 0, &slot}};
    port.execute(ops);
    const std::uint8_t burst[] = {0x81, 0x02};
    port.write_burst(0, burst);
  }
  EXPECT_EQ(rack.trace(),
            "w 2 0c\nw 0 4f\nw 0 cf\nr 1 df\n# queue 2\nw 0 8d\nr 1 df\n# burst 2\nw 0 81\n"
            "w 0 02\n");
}

}  // namespace
}  // namespace vantix::test
