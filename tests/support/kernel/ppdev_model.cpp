#include "support/kernel/ppdev_model.h"

// The model answers the ioctl numbers of Linux's own header, so it exists where that does.
#if __has_include(<linux/ppdev.h>)
#include <linux/ppdev.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <utility>

namespace sim {

namespace {

using pinbus::driverx::kControlReg;
using pinbus::driverx::kDataReg;
using pinbus::driverx::kStatusReg;

constexpr std::uint8_t kControlMask = 0x0F;  // strobe, auto-feed, initialise, select-in
constexpr std::uint8_t kReverseRequest = 0x20;
constexpr std::uint8_t kDefaultControl = 0x0C;  // parport_pc's state for a new device
constexpr std::uint8_t kFloating = 0xFF;

std::uint8_t byte_at(void* arg) {
  return *static_cast<unsigned char*>(arg);
}
void put_byte(void* arg, std::uint8_t value) {
  *static_cast<unsigned char*>(arg) = value;
}

}  // namespace

PpdevModel::PpdevModel(std::unique_ptr<pinbus::driverx::PortBackend> hardware, std::string node)
    : hardware_(std::move(hardware)), node_path_(std::move(node)) {}

bool PpdevModel::claimed() const {
  for (const auto& [fd, file] : files_)
    if (file.claimed) return true;
  return false;
}

int PpdevModel::open(const std::string& path) {
  if (path != node_path_) return -ENOENT;
  switch (node_) {
    case Node::kMissing:
      return -ENOENT;
    case Node::kNoAccess:
      return -EACCES;
    case Node::kNoDriver:
      return -ENXIO;
    case Node::kPresent:
      break;
  }
  files_.emplace(next_fd_, File{});
  return next_fd_++;
}

void PpdevModel::close(int fd) {
  const auto it = files_.find(fd);
  if (it == files_.end()) return;
  files_.erase(it);  // releases the claim and unregisters, as ppdev's release does
}

int PpdevModel::register_file(File& file) {
  if (removed_) return -ENXIO;  // no port with this number any more
  for (const auto& [fd, other] : files_) {
    if (&other == &file || !other.registered) continue;
    if (other.exclusive || file.exclusive) return -ENXIO;
  }
  if (other_driver_ && file.exclusive) return -ENXIO;
  file.registered = true;
  return 0;
}

int PpdevModel::claim(File& file) {
  if (file.claimed) return -EINVAL;
  if (!file.registered)
    if (const int result = register_file(file); result != 0) return result;
  for (const auto& [fd, other] : files_)
    if (other.claimed) return -EAGAIN;  // the kernel would sleep here; a model cannot
  file.claimed = true;
  // Claiming restores the device's saved port state: parport_pc's default control value
  // with the data lines driven by the host.
  set_direction(false);
  write_control(kDefaultControl);
  return 0;
}

int PpdevModel::ioctl(int fd, unsigned long request, void* arg) {
  const auto it = files_.find(fd);
  if (it == files_.end()) return -EBADF;
  File& file = it->second;
  switch (request) {
    case PPCLAIM:
      return claim(file);
    case PPEXCL:
      if (file.registered) return file.exclusive ? 0 : -EINVAL;
      file.exclusive = true;
      return 0;
    default:
      break;
  }
  if (!file.claimed) return -EINVAL;  // "claim the port first"
  if (request == PPRELEASE) {
    file.claimed = false;
    return 0;
  }
  return port_ioctl(request, arg);
}

int PpdevModel::port_ioctl(unsigned long request, void* arg) {
  switch (request) {
    case PPWDATA:
      latch_ = byte_at(arg);
      if (!removed_ && !reversed_) hardware_->write(kDataReg, latch_);
      return 0;
    case PPRDATA:
      // Reversed, the data register reads the lines, which nothing on the bus drives.
      put_byte(arg, removed_ || reversed_ ? kFloating : hardware_->read(kDataReg));
      return 0;
    case PPRSTATUS:
      put_byte(arg, removed_ ? kFloating : hardware_->read(kStatusReg));
      return 0;
    case PPWCONTROL:
      if (byte_at(arg) & kReverseRequest) set_direction(true);
      write_control(byte_at(arg));
      return 0;
    case PPRCONTROL:
      put_byte(arg, removed_ ? kFloating : control_ & kControlMask);
      return 0;
    case PPDATADIR:
      set_direction(*static_cast<int*>(arg) != 0);
      return 0;
    default:
      return -EINVAL;
  }
}

void PpdevModel::write_control(std::uint8_t value) {
  control_ = static_cast<std::uint8_t>((control_ & ~kControlMask) | (value & kControlMask));
  if (!removed_)
    hardware_->write(kControlReg,
                     static_cast<std::uint8_t>(control_ | (reversed_ ? kReverseRequest : 0)));
}

void PpdevModel::set_direction(bool reverse) {
  if (reverse == reversed_) return;
  reversed_ = reverse;
  // The lines float high while nobody drives them and take the latch back when the host does.
  if (!removed_) hardware_->write(kDataReg, reverse ? kFloating : latch_);
}

}  // namespace sim

#endif
