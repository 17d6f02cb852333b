// The inpout backend (Windows only): port I/O through the port-I/O driver DLL that Windows
// users install for legacy parallel-port tools, InpOut32 (inpout32.dll for 32-bit
// programs, inpoutx64.dll for 64-bit ones; both come with one kernel driver). The DLL is
// loaded when the port is opened, so the library itself needs nothing installed; its
// three functions are the whole interface:
//   void  Out32(short port, short data);   short Inp32(short port);
//   BOOL  IsInpOutDriverOpen(void);        (all __stdcall)
// The configuration's 'dll' key may name the DLL by path.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "pinbus/driverx/backends.h"
#include "pinbus/driverx/message_text.h"
#include "portable/system_utf8.h"

namespace pinbus::driverx {

namespace {

#ifdef _WIN64
constexpr const char* kDriverDll = "inpoutx64.dll";
constexpr const char* kProgramWidth = "64-bit";
#else
constexpr const char* kDriverDll = "inpout32.dll";
constexpr const char* kProgramWidth = "32-bit";
#endif

constexpr unsigned kPortCount = 3;
constexpr unsigned kIoSpaceSize = 0x10000;

using Out32Function = void(__stdcall*)(short, short);
using Inp32Function = short(__stdcall*)(short);
using IsOpenFunction = BOOL(__stdcall*)();

// What a user who lacks the driver is told to do.
std::string how_to_install() {
  return std::string("install InpOut32 (") + kDriverDll + " for " + kProgramWidth +
         " programs such as this one; inpout32.dll for 32-bit and inpoutx64.dll for 64-bit) "
         "beside the program or in a folder on PATH, and run its InstallDriver.exe once as "
         "administrator";
}

// Loaded DLL, released when the port goes.
struct Module {
  HMODULE handle = nullptr;
  explicit Module(HMODULE h) : handle(h) {}
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  ~Module() {
    if (handle) ::FreeLibrary(handle);
  }
};

template <typename Function>
Function find(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

class InpOutPort final : public PortBackend {
 public:
  InpOutPort(std::unique_ptr<Module> dll, Out32Function out, Inp32Function in, unsigned base)
      : dll_(std::move(dll)), out_(out), in_(in), base_(base) {}

  void write(unsigned offset, std::uint8_t value) override {
    out_(static_cast<short>(base_ + offset), static_cast<short>(value));
  }
  std::uint8_t read(unsigned offset) override {
    return static_cast<std::uint8_t>(in_(static_cast<short>(base_ + offset)) & 0xFF);
  }

 private:
  std::unique_ptr<Module> dll_;
  Out32Function out_;
  Inp32Function in_;
  unsigned base_;
};

}  // namespace

BackendOpen open_inpout_backend(const PinbusConfig& config, unsigned base) {
  const std::string range = hex_address(base) + "-" + hex_address(base + kPortCount - 1);
  if (base > kIoSpaceSize - kPortCount)
    return {nullptr, "port range " + range + " lies outside the x86 I/O space (0x0-0xffff)"};

  const std::string named = config.get("dll");
  const std::string dll = named.empty() ? kDriverDll : named;
  const std::string shown = named.empty() ? dll : dll + " (the 'dll' of " + config.path + ")";

  auto module = std::make_unique<Module>(::LoadLibraryW(vantix::portable::utf8_path(dll).c_str()));
  if (!module->handle) {
    const DWORD error = ::GetLastError();
    return {nullptr, "cannot load the port driver DLL " + shown + " (" +
                         vantix::portable::system_error_text(error) + "): " + how_to_install()};
  }
  const auto out = find<Out32Function>(module->handle, "Out32");
  const auto in = find<Inp32Function>(module->handle, "Inp32");
  const auto is_open = find<IsOpenFunction>(module->handle, "IsInpOutDriverOpen");
  if (!out || !in || !is_open)
    return {nullptr, shown +
                         " is not the InpOut32 port driver DLL (it lacks Out32, Inp32 or "
                         "IsInpOutDriverOpen): " +
                         how_to_install()};
  if (!is_open())
    return {nullptr, shown + " is loaded but its port driver is not open: " + how_to_install() +
                         " (on 64-bit Windows the driver must be installed by an administrator)"};
  return {std::make_unique<InpOutPort>(std::move(module), out, in, base), {}};
}

}  // namespace pinbus::driverx
