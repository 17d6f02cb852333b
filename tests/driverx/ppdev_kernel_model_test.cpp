// The ppdev backend against the model of Linux's ppdev and parport_pc: each refusal of the
// kernel with the message the user reads, and the kernel rules the model keeps.
#include <grp.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "port_rigs.h"
#include "support/kernel/ppdev_model.h"
#include "temp_tree.h"

namespace pinbus::driverx::testing {
namespace {

// Fixture: a rack with one emulator and a temporary file used as the port node, so the model can
// name the file's group in permission messages.
class PpdevKernelTest : public ::testing::Test {
 protected:
  // node_ is built from tree_, which is declared before it, so the file exists once the fixture
  // does.
  PpdevKernelTest() : node_(tree_.write("parport0", "")) {}
  // A modelled machine whose port node is a file of ours, so its group can be named.
  std::shared_ptr<sim::PpdevModel> machine() {
    // Each call builds a fresh modelled kernel over a new SimPort opened on the same rack.
    return std::make_shared<sim::PpdevModel>(std::make_unique<sim::SimPort>(rack_.open(), kBase),
                                             node_);
  }
  BackendOpen open(const std::shared_ptr<sim::PpdevModel>& kernel) {
    return open_ppdev_port(kernel, node_, node_);
  }
  std::string own_group() const {
    const group* g = ::getgrgid(::getegid());
    // Falls back to the numeric gid when the group has no name.
    return g ? g->gr_name : std::to_string(::getegid());
  }

  vantix::test::TempRack rack_{"0/capacity=0x1000"};
  TempTree tree_;
  std::string node_;
};

// arrange puts the model into one failure state; message builds the expected text from the node
// and the caller's group.
struct Refusal {
  const char* name;
  std::function<void(sim::PpdevModel&)> arrange;
  std::function<std::string(const std::string& node, const std::string& group)> message;
};

// Shared tail for claim refusals; a port gone before the claim and a second program both get this
// same text.
const std::string kHeldByPrinter =
    ": the printer driver holds the port; unload lp (sudo rmmod lp) or stop the print service "
    "(sudo systemctl stop cups); or there is no parallel port behind this node";

const Refusal kRefusals[] = {
    {"NodeMissing", [](sim::PpdevModel& k) { k.set_node(sim::PpdevModel::Node::kMissing); },
     [](const std::string& node, const std::string&) {
       return "device node " + node +
              " missing: load the parport_pc and ppdev modules (sudo modprobe parport_pc ppdev)";
     }},
    {"NotInTheNodesGroup", [](sim::PpdevModel& k) { k.set_node(sim::PpdevModel::Node::kNoAccess); },
     [](const std::string& node, const std::string& group) {
       return "permission denied on " + node + ": add yourself to group '" + group +
              "' (sudo usermod -aG " + group + " $USER, then log in again)";
     }},
    {"NoPpdevBehindTheNode",
     [](sim::PpdevModel& k) { k.set_node(sim::PpdevModel::Node::kNoDriver); },
     [](const std::string& node, const std::string&) {
       return "device node " + node +
              " has no driver behind it: load the ppdev module (sudo modprobe ppdev)";
     }},
    {"PrinterDriverRegistered", [](sim::PpdevModel& k) { k.register_other_driver(); },
     [](const std::string& node, const std::string&) {
       return "cannot claim " + node + kHeldByPrinter;
     }},
    {"PortGoneBeforeTheClaim", [](sim::PpdevModel& k) { k.remove_port(); },
     [](const std::string& node, const std::string&) {
       return "cannot claim " + node + kHeldByPrinter;
     }},
};

TEST_F(PpdevKernelTest, EachRefusalTellsTheUserWhatToDo) {
  for (const Refusal& refusal : kRefusals) {
    SCOPED_TRACE(refusal.name);
    // A new model per refusal keeps one refusal's state out of the next; the previous one is
    // destroyed at the end of its iteration, before the rack is opened again.
    auto kernel = machine();
    refusal.arrange(*kernel);
    const BackendOpen opened = open(kernel);
    EXPECT_EQ(opened.port, nullptr);
    EXPECT_EQ(opened.error, refusal.message(node_, own_group()));
    // A zero count after each refusal shows every failing path closed the descriptor it opened.
    EXPECT_EQ(kernel->open_files(), 0) << "a refused open must close the node again";
  }
}

// Linux answers ENXIO when lp is registered (above), but a kernel that refuses the
// exclusive request itself answers EBUSY; the user must read the same advice then.
class ExclusiveRefusedBusy final : public PpdevSyscalls {
 public:
  explicit ExclusiveRefusedBusy(std::shared_ptr<sim::PpdevModel> kernel)
      : kernel_(std::move(kernel)) {}
  int open(const std::string& path) override { return kernel_->open(path); }
  // Only PPEXCL is refused, with -EBUSY; every other request goes to the model, so the open
  // reaches the exclusive request as it normally would.
  int ioctl(int fd, unsigned long request, void* arg) override {
    return request == PPEXCL ? -EBUSY : kernel_->ioctl(fd, request, arg);
  }
  void close(int fd) override { kernel_->close(fd); }

 private:
  std::shared_ptr<sim::PpdevModel> kernel_;
};

TEST_F(PpdevKernelTest, ExclusiveAccessRefusedAsBusyNamesThePrinterDriver) {
  auto kernel = machine();
  const BackendOpen opened =
      open_ppdev_port(std::make_shared<ExclusiveRefusedBusy>(kernel), node_, node_);
  EXPECT_EQ(opened.port, nullptr);
  // Unlike kHeldByPrinter, this text lacks the closing clause about no port behind the node.
  EXPECT_EQ(opened.error, "cannot claim " + node_ +
                              ": the printer driver holds the port; unload lp (sudo rmmod lp) "
                              "or stop the print service (sudo systemctl stop cups)");
  EXPECT_EQ(kernel->open_files(), 0) << "a refused open must close the node again";
}

TEST_F(PpdevKernelTest, SecondProgramIsRefusedWhileTheFirstHoldsThePort) {
  auto kernel = machine();
  // The first open holds the claim; the second is refused with the printer driver text.
  BackendOpen first = open(kernel);
  ASSERT_NE(first.port, nullptr) << first.error;
  const BackendOpen second = open(kernel);
  EXPECT_EQ(second.port, nullptr);
  EXPECT_EQ(second.error, "cannot claim " + node_ + kHeldByPrinter);
  // Destroying the first backend must release and close the node, so that a third open succeeds.
  first.port.reset();
  EXPECT_NE(open(kernel).port, nullptr) << "closing the first must free the port";
}

TEST_F(PpdevKernelTest, RegisterIoctlsAreRefusedUntilThePortIsClaimed) {
  auto kernel = machine();
  const int fd = kernel->open(node_);
  ASSERT_GE(fd, 0);
  unsigned char byte = 0;
  int forward = 0;
  // Before PPCLAIM, every register request and PPRELEASE answer -EINVAL, as does PPDATADIR just
  // below.
  for (unsigned long request : std::initializer_list<unsigned long>{
           PPWDATA, PPRDATA, PPRSTATUS, PPWCONTROL, PPRCONTROL, PPRELEASE})
    EXPECT_EQ(kernel->ioctl(fd, request, &byte), -EINVAL) << std::hex << request;
  EXPECT_EQ(kernel->ioctl(fd, PPDATADIR, &forward), -EINVAL);
  // After the claim, a second claim and a late PPEXCL are refused, and register reads work only
  // until PPRELEASE.
  ASSERT_EQ(kernel->ioctl(fd, PPCLAIM, nullptr), 0);
  EXPECT_EQ(kernel->ioctl(fd, PPCLAIM, nullptr), -EINVAL) << "a second claim";
  EXPECT_EQ(kernel->ioctl(fd, PPEXCL, nullptr), -EINVAL) << "too late once registered shared";
  EXPECT_EQ(kernel->ioctl(fd, PPRSTATUS, &byte), 0);
  EXPECT_EQ(kernel->ioctl(fd, PPRELEASE, nullptr), 0);
  EXPECT_EQ(kernel->ioctl(fd, PPRSTATUS, &byte), -EINVAL) << "released";
  kernel->close(fd);
}

TEST_F(PpdevKernelTest, ControlKeepsFourBitsAndBitFiveReversesTheDataLines) {
  auto kernel = machine();
  const int fd = kernel->open(node_);
  ASSERT_EQ(kernel->ioctl(fd, PPCLAIM, nullptr), 0);
  // 0x3F written to control reads back as 0x0F: the model keeps the low four bits and takes bit 5
  // (0x20) as the data direction.
  unsigned char byte = 0x3F;
  ASSERT_EQ(kernel->ioctl(fd, PPWCONTROL, &byte), 0);
  ASSERT_EQ(kernel->ioctl(fd, PPRCONTROL, &byte), 0);
  EXPECT_EQ(byte, 0x0F);
  EXPECT_TRUE(kernel->data_reversed());

  byte = 0x55;
  ASSERT_EQ(kernel->ioctl(fd, PPWDATA, &byte), 0);
  ASSERT_EQ(kernel->ioctl(fd, PPRDATA, &byte), 0);
  EXPECT_EQ(byte, 0xFF) << "reversed, nothing drives the data lines";

  int forward = 0;
  // A zero for PPDATADIR drives the data lines forward again, so the 0x55 kept in the latch shows.
  ASSERT_EQ(kernel->ioctl(fd, PPDATADIR, &forward), 0);
  ASSERT_EQ(kernel->ioctl(fd, PPRDATA, &byte), 0);
  EXPECT_EQ(byte, 0x55) << "forward again, the latch drives the lines";
  // Closes without PPRELEASE; the model must drop the claim on its own.
  kernel->close(fd);
  EXPECT_FALSE(kernel->claimed()) << "closing releases a claim the program forgot";
}

}  // namespace
}  // namespace pinbus::driverx::testing
