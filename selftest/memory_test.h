// The memory test of one emulator: its contents are saved, every pattern is written over
// them and read back, and the saved contents are always written back and verified, after
// a failure as well.
#pragma once

#include "selftest/emulator_identity.h"

namespace dptest32 {

enum class MemoryVerdict {
  pass,
  fail,
  skipped,      // not a memory emulator
  bus_lost,     // the chain stopped answering; nothing further can be tested
  interrupted,  // stopped on request (contents restored all the same)
};

// Tests emulator `id.emul` over its emulated size (Tessel III and BR3: the size in force;
// Tessel II: the size at which its addresses wrap). Prints one line of progress and the
// verdict; the target must be held in reset.
MemoryVerdict test_memory(const EmulatorIdentity& id);

}  // namespace dptest32
