// The system calls the ppdev backend makes, as a table it is handed: the running kernel's,
// or a model of Linux's ppdev and parport_pc drivers in front of a simulated rack.
#pragma once

#include <string>

namespace pinbus::driverx {

class PpdevSyscalls {
 public:
  virtual ~PpdevSyscalls() = default;
  // Each answers as the system call does, except that a failure comes back as -errno.
  virtual int open(const std::string& path) = 0;  // read-write, close-on-exec
  virtual int ioctl(int fd, unsigned long request, void* arg) = 0;
  virtual void close(int fd) = 0;
};

}  // namespace pinbus::driverx
