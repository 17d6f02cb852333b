#include <fcntl.h>
#include <grp.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "driverx/backends.h"
#include "driverx/backends/parport_lookup.h"
#include "driverx/message_text.h"

namespace pinbus::driverx {

namespace {

class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&&) = delete;
  ~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// A claimed /dev/parportN. Each register access is one ioctl; the kernel's parport_pc
// driver passes data and status through unchanged and keeps the control register's low
// four bits, which are all the bus uses.
class PpdevPort final : public PortBackend {
 public:
  explicit PpdevPort(UniqueFd claimed) : fd_(std::move(claimed)) {}
  PpdevPort(const PpdevPort&) = delete;
  PpdevPort& operator=(const PpdevPort&) = delete;
  ~PpdevPort() override { ::ioctl(fd_.get(), PPRELEASE); }

  // Drives the data lines from the host, so data-register reads return the latch.
  bool drive_data_lines() {
    int reverse = 0;
    return ::ioctl(fd_.get(), PPDATADIR, &reverse) == 0;
  }

  // The claim cannot be lost while held, so a failed register ioctl could only come from a
  // vanished port: writes are then lost and reads see floating lines (0xFF).
  void write(unsigned offset, std::uint8_t value) override {
    unsigned char byte = value;
    if (offset == kDataReg) ::ioctl(fd_.get(), PPWDATA, &byte);
    if (offset == kControlReg) ::ioctl(fd_.get(), PPWCONTROL, &byte);
  }

  std::uint8_t read(unsigned offset) override {
    unsigned char byte = 0xFF;
    switch (offset) {
      case kDataReg:
        ::ioctl(fd_.get(), PPRDATA, &byte);
        break;
      case kStatusReg:
        ::ioctl(fd_.get(), PPRSTATUS, &byte);
        break;
      case kControlReg:
        ::ioctl(fd_.get(), PPRCONTROL, &byte);
        break;
      default:
        break;
    }
    return byte;
  }

 private:
  UniqueFd fd_;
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
  switch (err) {
    case EBUSY:
      return "cannot claim " + shown +
             ": port already claimed by another driver (unload the lp module: sudo rmmod lp)";
    case ENXIO:
      // ppdev answers ENXIO both when another driver is registered on the port (our claim
      // is exclusive) and when the node's port does not exist.
      return "cannot claim " + shown +
             ": port already claimed by another driver (unload the lp module: sudo rmmod lp), "
             "or no parallel port behind this node";
    case ENOTTY:
    case EINVAL:
      return shown + " is not a parallel port device (/dev/parportN of the ppdev module)";
    default:
      return "cannot claim " + shown + ": " + errno_text(err);
  }
}

}  // namespace

BackendOpen open_ppdev_backend(const PinbusConfig& config, unsigned base) {
  std::string node = config.get("device");
  std::string shown = node + " (the 'device' of " + config.path + ")";
  if (node.empty()) {
    ParportLookup lookup = find_parport_device(base);
    if (lookup.device.empty()) return {nullptr, std::move(lookup.error)};
    node = shown = std::move(lookup.device);
  }

  UniqueFd fd(::open(node.c_str(), O_RDWR | O_CLOEXEC));
  if (fd.get() < 0) {
    const int err = errno;
    return {nullptr, open_failure(node, shown, err)};
  }

  // Registering exclusively makes a port that another driver (usually lp) has registered
  // fail at once, instead of a claim that blocks until that driver lets go.
  if (::ioctl(fd.get(), PPEXCL) != 0 || ::ioctl(fd.get(), PPCLAIM) != 0) {
    const int err = errno;
    return {nullptr, claim_failure(shown, err)};
  }

  auto port = std::make_unique<PpdevPort>(std::move(fd));
  if (!port->drive_data_lines()) {
    const int err = errno;
    return {nullptr, "cannot set the data lines of " + shown + " to output: " + errno_text(err)};
  }
  return {std::move(port), {}};
}

}  // namespace pinbus::driverx
