// A stand-in for the InpOut32 port driver DLL (inpoutx64.dll / inpout32.dll), built by the
// tests: the same three functions, with a simulated rack behind the port instead of a
// kernel driver. The rack is the folder named by INPOUT_STANDIN_RACK, opened (and locked)
// by the first IsInpOutDriverOpen and closed when the DLL is unloaded. With
// INPOUT_STANDIN_CLOSED set, the driver reports itself not open.
//
// One export the real DLL lacks, StandinSet, changes a setting of the open rack, so a test
// can take the port away (`noport`) while the DLL holds the rack.
//
// Out32 and Inp32 take absolute I/O addresses; the rack's port (its `port` setting) is the
// only one with anything behind it: elsewhere writes vanish and reads see 0xFF.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "portable/system_utf8.h"
#include "sim/model/rack_state.h"
#include "sim/model/sim_port.h"

namespace {

std::unique_ptr<sim::SimPort> g_port;
unsigned g_base = 0;

bool in_range(short address) {
  const unsigned port = static_cast<unsigned short>(address);
  return g_port && port >= g_base && port < g_base + 3;
}

}  // namespace

extern "C" {

__declspec(dllexport) BOOL __stdcall IsInpOutDriverOpen() {
  if (vantix::portable::env("INPOUT_STANDIN_CLOSED")) return FALSE;
  if (g_port) return TRUE;
  const std::optional<std::string> folder = vantix::portable::env("INPOUT_STANDIN_RACK");
  if (!folder) {
    std::fprintf(stderr, "inpout stand-in: INPOUT_STANDIN_RACK names no rack\n");
    return FALSE;
  }
  try {
    sim::Rack rack = sim::Rack::open(vantix::portable::utf8_path(*folder));
    g_base = rack.state().rack.port;
    g_port = std::make_unique<sim::SimPort>(std::move(rack), g_base);
    return TRUE;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "inpout stand-in: %s\n", e.what());
    return FALSE;
  }
}

__declspec(dllexport) void __stdcall Out32(short address, short data) {
  if (in_range(address))
    g_port->write(static_cast<unsigned short>(address) - g_base, static_cast<std::uint8_t>(data));
}

__declspec(dllexport) short __stdcall Inp32(short address) {
  if (!in_range(address)) return 0xFF;
  return g_port->read(static_cast<unsigned short>(address) - g_base);
}

// FALSE when no rack is open or the rack refuses the setting.
__declspec(dllexport) BOOL __stdcall StandinSet(int emul, const char* key, const char* value) {
  if (!g_port) return FALSE;
  try {
    g_port->set(emul, key, value);
    return TRUE;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "inpout stand-in: %s\n", e.what());
    return FALSE;
  }
}

// FreeLibrary (pb_shutdown) closes the rack: its state is saved and its lock released.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_DETACH) {
    try {
      g_port.reset();
    } catch (...) {
    }
  }
  return TRUE;
}

}  // extern "C"
