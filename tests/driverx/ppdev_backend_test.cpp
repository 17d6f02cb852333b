/*
 * Tests open_ppdev_backend against the real file system: each failure before a port is opened must
 * return no port and a message that names the node, marks it as the configured 'device', and tells
 * the user what to do. ppdev_config builds a configuration naming a node, and configured() adds
 * the same suffix the backend puts after that node.
 */
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "pinbus/driverx/backends.h"
#include "support/unprivileged.h"
#include "temp_tree.h"

namespace pinbus::driverx {
namespace {

using testing::TempTree;

constexpr const char* kConfigPath = "/cfg/pinbus.conf";

PinbusConfig ppdev_config(const std::string& device) {
  return PinbusConfig{kConfigPath, {{"backend", "ppdev"}, {"device", device}}};
}

// Expected form of the node in every message: the path, then the configuration file that named it.
std::string configured(const std::string& node) {
  return node + " (the 'device' of " + kConfigPath + ")";
}

TEST(PpdevBackend, MissingNodeAsksForTheModules) {
  const BackendOpen opened = open_ppdev_backend(ppdev_config("/nonexistent"), 0x378);
  EXPECT_EQ(opened.port, nullptr);
  EXPECT_EQ(opened.error, "device node " + configured("/nonexistent") +
                              " missing: load the parport_pc and ppdev modules (sudo modprobe "
                              "parport_pc ppdev)");
}

// An ordinary file and /dev/null both exist, yet each is refused as not a parallel port device.
TEST(PpdevBackend, NodeThatIsNotAParallelPortIsRefused) {
  TempTree tree;
  const std::string plain_file = tree.write("parport0", "");
  for (const std::string& node : {plain_file, std::string("/dev/null")}) {
    const BackendOpen opened = open_ppdev_backend(ppdev_config(node), 0x378);
    EXPECT_EQ(opened.port, nullptr) << node;
    EXPECT_EQ(opened.error, configured(node) +
                                " is not a parallel port device (/dev/parportN of the ppdev "
                                "module)");
  }
}

TEST(PpdevBackend, PermissionDeniedNamesTheOwningGroup) {
  TempTree tree;
  tree.open_to_all();
  const std::string node = tree.write("parport0", "");
  ::chmod(node.c_str(), 0660);
  // As root the node goes to the printer group, as on a real system; otherwise it keeps
  // our own group, which the probe (running as us) still may not write with mode 0.
  if (::geteuid() == 0) {
    // Without an lp group the node keeps the group it was created with.
    const group* lp = ::getgrnam("lp");
    if (lp) {
      ASSERT_EQ(::chown(node.c_str(), 0, lp->gr_gid), 0);
    }
  } else {
    ::chmod(node.c_str(), 0);
  }
  struct stat info {};
  ASSERT_EQ(::stat(node.c_str(), &info), 0);
  // The expected group is read back from the node, so the message matches whichever group it ended
  // up with.
  const std::string group_name = ::getgrgid(info.st_gid)->gr_name;

  // Runs in a child without root, since root would pass the permission check.
  const std::string why = testing::run_unprivileged([&] {
    const BackendOpen opened = open_ppdev_backend(ppdev_config(node), 0x378);
    return opened.port ? std::string("opened") : opened.error;
  });
  EXPECT_EQ(why, "permission denied on " + configured(node) + ": add yourself to group '" +
                     group_name + "' (sudo usermod -aG " + group_name +
                     " $USER, then log in again)");
}

// Skipped where a real port table exists, since the lookup would then find real ports.
TEST(PpdevBackend, WithoutADeviceTheKernelPortTableIsAsked) {
  if (std::filesystem::exists("/proc/sys/dev/parport"))
    GTEST_SKIP() << "this machine has parallel ports; the lookup itself is tested on fake trees";
  const BackendOpen opened =
      open_ppdev_backend(PinbusConfig{kConfigPath, {{"backend", "ppdev"}}}, 0x378);
  EXPECT_EQ(opened.port, nullptr);
  EXPECT_EQ(opened.error,
            "no parallel ports known to the kernel (nothing under /proc/sys/dev/parport): load "
            "the parport_pc and ppdev modules (sudo modprobe parport_pc ppdev)");
}

}  // namespace
}  // namespace pinbus::driverx
