#include <fcntl.h>
#include <grp.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "pinbus/driverx/backends.h"
#include "pinbus/driverx/backends/parport_lookup.h"
#include "pinbus/driverx/message_text.h"
#include "port_interface/ppdev_syscalls.h"

namespace pinbus::driverx {

namespace {

// The running kernel's calls, failures turned into -errno.
class KernelPpdevSyscalls final : public PpdevSyscalls {
 public:
  int open(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    return fd >= 0 ? fd : -errno;
  }
  int ioctl(int fd, unsigned long request, void* arg) override {
    const int result = ::ioctl(fd, request, arg);
    return result >= 0 ? result : -errno;
  }
  void close(int fd) override { ::close(fd); }
};

// An open /dev/parportN. Each register access is one ioctl; the kernel's parport_pc driver
// passes data and status through unchanged and keeps the control register's low four
// bits, which are all the bus uses.
class PpdevPort final : public PortBackend {
 public:
  PpdevPort(std::shared_ptr<PpdevSyscalls> calls, int fd) : calls_(std::move(calls)), fd_(fd) {}
  PpdevPort(const PpdevPort&) = delete;
  PpdevPort& operator=(const PpdevPort&) = delete;
  ~PpdevPort() override {
    if (claimed_) call(PPRELEASE);
    calls_->close(fd_);
  }

  // Registering exclusively makes a port that another driver (usually lp) has registered
  // fail at once, instead of a claim that shares the port with it. 0 or -errno.
  int claim() {
    int result = call(PPEXCL);
    if (result == 0) result = call(PPCLAIM);
    claimed_ = result == 0;
    return result;
  }

  // Drives the data lines from the host, so data-register reads return the latch.
  int drive_data_lines() {
    int reverse = 0;
    return call(PPDATADIR, &reverse);
  }

  // The claim cannot be lost while held, so a failed register ioctl could only come from a
  // vanished port: writes are then lost and reads see floating lines (0xFF).
  void write(unsigned offset, std::uint8_t value) override {
    unsigned char byte = value;
    if (offset == kDataReg) call(PPWDATA, &byte);
    if (offset == kControlReg) call(PPWCONTROL, &byte);
  }

  std::uint8_t read(unsigned offset) override {
    unsigned char byte = 0xFF;
    switch (offset) {
      case kDataReg:
        call(PPRDATA, &byte);
        break;
      case kStatusReg:
        call(PPRSTATUS, &byte);
        break;
      case kControlReg:
        call(PPRCONTROL, &byte);
        break;
      default:
        break;
    }
    return byte;
  }

 private:
  int call(unsigned long request, void* arg = nullptr) { return calls_->ioctl(fd_, request, arg); }

  std::shared_ptr<PpdevSyscalls> calls_;
  int fd_;
  bool claimed_ = false;
};

std::string owning_group(const std::string& node) {
  struct stat info {};
  if (::stat(node.c_str(), &info) != 0) return {};
  group entry{};
  group* found = nullptr;
  std::vector<char> buffer(16384);
  if (::getgrgid_r(info.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
    return std::to_string(info.st_gid);
  return found->gr_name;
}

std::string open_failure(const std::string& node, const std::string& shown, int err) {
  switch (err) {
    case ENOENT:
      return "device node " + shown +
             " missing: load the parport_pc and ppdev modules (sudo modprobe parport_pc ppdev)";
    case EACCES:
    case EPERM: {
      const std::string group = owning_group(node);
      if (group.empty()) return "permission denied on " + shown + ": it needs read-write access";
      return "permission denied on " + shown + ": add yourself to group '" + group +
             "' (sudo usermod -aG " + group + " $USER, then log in again)";
    }
    case ENODEV:
    case ENXIO:
      return "device node " + shown +
             " has no driver behind it: load the ppdev module (sudo modprobe ppdev)";
    default:
      return "cannot open " + shown + ": " + errno_text(err);
  }
}

std::string claim_failure(const std::string& shown, int err) {
  static constexpr std::string_view kHeldByPrinter =
      ": the printer driver holds the port; unload lp (sudo rmmod lp) or stop the print "
      "service (sudo systemctl stop cups)";
  switch (err) {
    case EBUSY:
      return "cannot claim " + shown + std::string(kHeldByPrinter);
    case ENXIO:
      // ppdev answers ENXIO both when another driver is registered on the port (our claim
      // is exclusive) and when the node's port does not exist.
      return "cannot claim " + shown + std::string(kHeldByPrinter) +
             "; or there is no parallel port behind this node";
    case ENOTTY:
    case EINVAL:
      return shown + " is not a parallel port device (/dev/parportN of the ppdev module)";
    default:
      return "cannot claim " + shown + ": " + errno_text(err);
  }
}

}  // namespace

std::shared_ptr<PpdevSyscalls> kernel_ppdev_syscalls() {
  return std::make_shared<KernelPpdevSyscalls>();
}

BackendOpen open_ppdev_port(std::shared_ptr<PpdevSyscalls> calls, const std::string& node,
                            const std::string& shown) {
  const int fd = calls->open(node);
  if (fd < 0) return {nullptr, open_failure(node, shown, -fd)};

  auto port = std::make_unique<PpdevPort>(std::move(calls), fd);
  if (const int result = port->claim(); result != 0)
    return {nullptr, claim_failure(shown, -result)};
  if (const int result = port->drive_data_lines(); result != 0)
    return {nullptr,
            "cannot set the data lines of " + shown + " to output: " + errno_text(-result)};
  return {std::move(port), {}};
}

BackendOpen open_ppdev_backend(const PinbusConfig& config, unsigned base) {
  std::string node = config.get("device");
  std::string shown = node + " (the 'device' of " + config.path + ")";
  if (node.empty()) {
    ParportLookup lookup = find_parport_device(base);
    if (lookup.device.empty()) return {nullptr, std::move(lookup.error)};
    node = shown = std::move(lookup.device);
  }
  return open_ppdev_port(kernel_ppdev_syscalls(), node, shown);
}

}  // namespace pinbus::driverx
