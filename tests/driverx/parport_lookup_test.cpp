/*
 * Checks find_parport_device, which maps an I/O base address to a ppdev node by reading a kernel
 * port table folder, here a fake one built inside a temporary tree. Each case makes one folder per
 * port, with a base-addr file when its text is given, then runs the lookup against the fake proc
 * and dev roots. A case expects either the node path under the fake dev folder with an empty
 * error, or an empty device with the exact message that lists the ports the table holds.
 */
#include "pinbus/driverx/backends/parport_lookup.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "temp_tree.h"

namespace pinbus::driverx {
namespace {

using testing::TempTree;

// One entry of a fake /proc/sys/dev/parport: a folder, with a base-addr file unless the
// contents are nullopt.
struct FakePort {
  // Folder name under the fake table; "default" and "parportx" are passed over, so only parport
  // followed by digits counts as a port.
  std::string name;
  // The first field of base-addr is the base in decimal: 888 matches 0x378 and 956 matches 0x3bc,
  // and a leading blank is accepted while "0x378", "-888", "888x" or an empty file are not.
  std::optional<std::string> base_addr;
};

struct LookupCase {
  const char* name;
  std::vector<FakePort> ports;
  // Address looked up, compared with the first number of each base-addr.
  unsigned base;
  const char* device;  // expected node under the fake /dev, or nullptr
  const char* error;   // expected message when there is no match
};

TEST(ParportLookup, MapsBaseAddressToThePortNode) {
  const LookupCase cases[] = {
      {"single port", {{"parport0", "888\t1912\n"}}, 0x378, "parport0", nullptr},
      {"several ports",
       {{"parport0", "632\t-1\n"}, {"parport1", "888\t1912\n"}, {"parport2", "956\n"}},
       0x3bc,
       "parport2",
       nullptr},
      {"entries that are not ports ignored",
       {{"default", std::nullopt}, {"parportx", "888"}, {"parport3", " 888"}},
       0x378,
       "parport3",
       nullptr},
      {"malformed base-addr skipped",
       {{"parport0", "0x378\n"},
        {"parport1", "garbage"},
        {"parport2", std::nullopt},
        {"parport3", "888"}},
       0x378,
       "parport3",
       nullptr},
      {"no match lists the ports in number order",
       {{"parport10", "956\n"}, {"parport2", "636\t-1\n"}, {"parport1", "888 1912\n"}},
       0x278,
       nullptr,
       "no parallel port at 0x278; the kernel knows parport1 at 0x378, parport2 at 0x27c, "
       "parport10 at 0x3bc (use one of these addresses, or name the node with 'device' in the "
       "configuration)"},
      {"malformed entries are named",
       {{"parport0", ""}, {"parport1", "-888"}, {"parport2", "888x"}, {"parport3", std::nullopt}},
       0x378,
       nullptr,
       "no parallel port at 0x378; the kernel knows parport0 (base-addr unreadable), parport1 "
       "(base-addr unreadable), parport2 (base-addr unreadable), parport3 (base-addr "
       "unreadable) (use one of these addresses, or name the node with 'device' in the "
       "configuration)"},
  };
  // A fresh TempTree per case keeps one case's ports out of the next.
  for (const LookupCase& c : cases) {
    TempTree tree;
    const auto proc = tree.root() / "proc";
    const auto dev = tree.root() / "dev";
    for (const FakePort& port : c.ports) {
      std::filesystem::create_directories(proc / port.name);
      if (port.base_addr)
        tree.write(std::filesystem::path("proc") / port.name / "base-addr", *port.base_addr);
    }
    // The dev folder is never created; the expected result is only the path built from it, so the
    // node need not exist for a match.
    const ParportLookup found = find_parport_device(c.base, proc, dev);
    // A case sets exactly one of device and error, and the other side of the result must come back
    // empty.
    if (c.device) {
      EXPECT_EQ(found.device, (dev / c.device).string()) << c.name;
      EXPECT_EQ(found.error, "") << c.name;
    } else {
      EXPECT_EQ(found.device, "") << c.name;
      EXPECT_EQ(found.error, c.error) << c.name;
    }
  }
}

TEST(ParportLookup, NoPortTableAsksForTheModules) {
  TempTree tree;
  const auto proc = tree.root() / "missing";
  // proc names a folder that was never made, which the lookup reports as no ports at all, with
  // that folder's path in the message, rather than as a failed match.
  const ParportLookup found = find_parport_device(0x378, proc, tree.root());
  EXPECT_EQ(found.device, "");
  EXPECT_EQ(found.error, "no parallel ports known to the kernel (nothing under " + proc.string() +
                             "): load the parport_pc and ppdev modules (sudo modprobe parport_pc "
                             "ppdev)");
}

}  // namespace
}  // namespace pinbus::driverx
