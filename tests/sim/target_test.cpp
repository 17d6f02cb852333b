// The shared reset line and the virtual target: activity, captured address, trigger.
#include <gtest/gtest.h>

#include "bus_host.h"

namespace vantix::test {
namespace {

constexpr std::uint32_t kActive = 0x800;
constexpr std::uint32_t kCaptured = 0x200;
constexpr std::uint32_t kTriggered = 0x100;

// Port operations on which the target runs.
void let_target_run(BusHost& h, int ops = 64) {
  for (int i = 0; i < ops; ++i) h.line();
}

TEST(Target, ResetBroadcastReachesTheWholeRack) {
  SimBus bus("0,3");
  BusHost& h = bus.host;
  h.reset_target(true);
  EXPECT_EQ(h.status(1, 0) & kActive, 0u);
  EXPECT_EQ(h.status(2, 3) & kActive, 0u);
  h.reset_target(false);
  EXPECT_EQ(h.status(1, 0) & kActive, kActive);
  EXPECT_EQ(h.status(2, 3) & kActive, kActive);
  h.reset_target(true);
  bus.close();
  EXPECT_EQ(bus.rack.open().get(0, "reset"), "held");
}

TEST(Target, CaptureWaitsUntilRead) {
  SimBus bus("3");
  bus.port->set(0, "prog_start", "0x4000");
  bus.port->set(0, "prog_length", "1");  // always the same address
  BusHost& h = bus.host;
  h.reset_target(true);
  h.captured(1, 25);  // take what is waiting
  EXPECT_EQ(h.status(1, 3) & kCaptured, 0u) << "held: nothing fetched";
  h.reset_target(false);
  let_target_run(h);
  h.reset_target(true);  // stop fetching so nothing is captured after the read
  EXPECT_EQ(h.status(1, 3) & kCaptured, kCaptured);
  EXPECT_EQ(h.captured(1, 25), 0x4000u);
  EXPECT_EQ(h.status(1, 3) & kCaptured, 0u) << "cleared by the capture read";
  h.reset_target(false);
  let_target_run(h);
  EXPECT_EQ(h.status(1, 3) & kCaptured, kCaptured) << "set again by the next fetch";
}

TEST(Target, CapturedAddressFollowsTheProgram) {
  SimBus bus("0");
  bus.port->set(0, "fetch_every", "1");
  bus.port->set(0, "prog_start", "0x100");
  bus.port->set(0, "prog_length", "0x10");
  bus.port->set(0, "prog_step", "4");
  BusHost& h = bus.host;
  for (int i = 0; i < 5; ++i) {
    const std::uint32_t a = h.captured(1, 20);
    EXPECT_GE(a, 0x100u);
    EXPECT_LT(a, 0x110u);
    EXPECT_EQ(a % 4, 0u);
  }
}

TEST(Target, TriggerMatchesTheAddressRegisterOnce) {
  SimBus bus("3,0");
  bus.port->set(0, "fetch_every", "1");
  BusHost& h = bus.host;
  h.set_address(1, 0x42 * 8, 7);  // in the loop of 0..0xFF
  h.set_address(2, 0x4242, 5);    // never fetched
  h.status(1, 3);
  h.status(2, 0);          // forget older matches
  let_target_run(h, 300);  // more than one loop of 256 fetches
  EXPECT_EQ(h.status(1, 3) & kTriggered, kTriggered);
  EXPECT_EQ(h.status(1, 3) & kTriggered, 0u) << "cleared by reading the status";
  EXPECT_EQ(h.status(2, 0) & kTriggered, 0u);
}

TEST(Target, ToolRunAdvancesFetchesAndFlagsPersist) {
  TempRack rack("3");
  {
    sim::Rack r = rack.open();
    r.set(0, "prog_start", "0x30");
    r.set(0, "prog_length", "1");
    r.set(1, "address", "0x30");
    r.set(1, "captured", "0");
    r.set(1, "triggered", "0");
    r.state().target.run(3);
  }
  sim::SimPort port(rack.open(), 0x378);
  BusHost h(port);
  h.reset_target(true);
  const std::uint32_t s = h.status(1, 3);
  EXPECT_EQ(s & (kCaptured | kTriggered), kCaptured | kTriggered);
  EXPECT_EQ(h.captured(1, 25), 0x30u);
}

// A board that garbles its status: every answer has the knob's bits flipped, identity and
// data stay intact.
TEST(Target, StatusXorFlipsEveryStatusAnswer) {
  SimBus bus("3");
  bus.port->set(1, "inputs", "5");
  BusHost& h = bus.host;
  h.reset_target(true);
  h.captured(1, 25);  // nothing waiting any more
  const std::uint32_t clean = h.status(1, 3);
  EXPECT_EQ(clean, 0x50u);
  bus.port->set(1, "status_xor", "0xA5A");
  EXPECT_EQ(h.status(1, 3), clean ^ 0xA5Au);
  EXPECT_EQ(h.status(1, 3), clean ^ 0xA5Au);
  bus.port->set(1, "status_xor", "0");
  EXPECT_EQ(h.status(1, 3), clean);
}

}  // namespace
}  // namespace vantix::test
