// Every port backend on the bench it is tested on: what it is opened over, how its port is
// made to go away, and whether closing gave back what opening took. A rack-backed rig has
// two emulators behind the port; the ppdev and directio backends (Linux) reach them through
// models of the kernel they meet on a real machine, the inpout backend (Windows) through the
// stand-in port driver DLL.
#pragma once

#include <memory>
#include <string>

#include "pinbus/driverx/backends.h"
#include "port_interface/port_backend.h"
#include "sim/model/sim_port.h"
#include "support/temp_rack.h"

#ifdef _WIN32
#include <windows.h>

#include <filesystem>
#include <stdexcept>

#include "portable/system_utf8.h"
#else
#include "port_interface/port_io_syscalls.h"
#include "port_interface/ppdev_syscalls.h"
#include "support/kernel/port_io_model.h"
#include "support/kernel/ppdev_model.h"
#endif

namespace pinbus::driverx::testing {

inline constexpr unsigned kBase = 0x378;

// The return line after `pulses` select pulses: each emulator pulls it low once it has
// counted its own pulse; past the end of the chain it reads high again.
inline bool chain_line(int chain, int pulses) {
  return chain >= 1 && (pulses == 0 || pulses > chain);
}

class NullRig {
 public:
  static constexpr bool kCanVanish = false;
  BackendOpen open() {
    return open_null_backend(PinbusConfig{"/cfg", {{"backend", "null"}}}, kBase);
  }
  void vanish() {}
  bool released() const { return true; }
  // Nothing is attached and the return line stays high.
  bool line_after(int /*pulses*/) const { return true; }
};

class RackRig {
 public:
  static constexpr bool kCanVanish = true;
  bool line_after(int pulses) const { return chain_line(2, pulses); }

 protected:
  std::unique_ptr<sim::SimPort> hardware() {
    return std::make_unique<sim::SimPort>(rack_.open(), kBase);
  }
  // The rack can be opened again once the port is closed.
  bool rack_unlocked() const {
    try {
      rack_.open();
      return true;
    } catch (const sim::RackError&) {
      return false;
    }
  }
  vantix::test::TempRack rack_{"0/capacity=0x1000,0/capacity=0x1000"};
};

class SimRig : public RackRig {
 public:
  BackendOpen open() {
    BackendOpen opened = open_sim_backend(
        PinbusConfig{"/cfg", {{"backend", "sim"}, {"rack", rack_.dir().string()}}}, kBase);
    port_ = dynamic_cast<sim::SimPort*>(opened.port.get());
    return opened;
  }
  void vanish() { port_->set(0, "noport", "1"); }
  bool released() const { return rack_unlocked(); }

 private:
  sim::SimPort* port_ = nullptr;
};

#ifdef _WIN32

// The stand-in DLL opens the rack named by INPOUT_STANDIN_RACK when the backend asks whether
// its driver is open, and closes it when the backend's FreeLibrary unloads it; so a closed
// port shows as a rack that can be opened again.
class InpoutRig : public RackRig {
 public:
  BackendOpen open() {
    if (loaded())
      return {nullptr, "the stand-in DLL is still loaded with an earlier rig's rack behind it"};
    vantix::portable::set_env("INPOUT_STANDIN_RACK", vantix::portable::path_utf8(rack_.dir()));
    return open_inpout_backend(PinbusConfig{"/cfg", {{"backend", "inpout"}, {"dll", dll()}}},
                               kBase);
  }
  // The rack is the DLL's, so the setting goes through the DLL's own export.
  void vanish() {
    using SetFunction = BOOL(__stdcall*)(int, const char*, const char*);
    const HMODULE module = loaded();
    if (!module) throw std::runtime_error("the stand-in port driver DLL is not loaded");
    const auto set = reinterpret_cast<SetFunction>(
        reinterpret_cast<void*>(::GetProcAddress(module, "StandinSet")));
    if (!set || !set(0, "noport", "1"))
      throw std::runtime_error("the stand-in port driver DLL cannot take the port away");
  }
  // A DLL left loaded would keep its rack, and the next open would find that one still open
  // instead of this rig's; so the DLL must be gone, not only this rack free.
  bool released() const { return !loaded() && rack_unlocked(); }

 private:
  // The stand-in while this process has it loaded, else null.
  static HMODULE loaded() { return ::GetModuleHandleW(vantix::portable::utf8_path(dll()).c_str()); }
  // The build names the DLL by its Linux path when it runs under Wine; drive Z: is the root.
  static std::string dll() {
    std::string path = INPOUT_STANDIN_PATH;
    if (!path.empty() && path.front() == '/') path = "Z:" + path;
    return vantix::portable::path_utf8(vantix::portable::utf8_path(path).make_preferred());
  }
};

#else

class PpdevRig : public RackRig {
 public:
  BackendOpen open() {
    kernel_.reset();  // a new boot of the modelled machine lets go of the rack first
    kernel_ = std::make_shared<sim::PpdevModel>(hardware());
    return open_ppdev_port(kernel_, sim::PpdevModel::kNode, sim::PpdevModel::kNode);
  }
  void vanish() { kernel_->remove_port(); }
  bool released() const { return kernel_->open_files() == 0 && !kernel_->claimed(); }

 private:
  std::shared_ptr<sim::PpdevModel> kernel_;
};

class DirectIoRig : public RackRig {
 public:
  BackendOpen open() {
    io_.reset();
    io_ = std::make_shared<sim::PortIoModel>(hardware(), kBase);
    return open_directio_port(io_, kBase);
  }
  void vanish() { io_->remove_port(); }
  bool released() const { return !io_->any_granted(); }

 private:
  std::shared_ptr<sim::PortIoModel> io_;
};

#endif

}  // namespace pinbus::driverx::testing
