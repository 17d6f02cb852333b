/*
 * Checks the requested emulator group and prepares each of its members for the transfer.
 * set_up_group rejects a missing ROM size or a group that reaches past the emulators found. It
 * holds the target in reset when arbitration is 0, then passes emulators first through last to
 * check_emulator. That function rejects unsuitable devices, then either configures size and timing
 * or sets the arbitration mode, and every rejection goes through usage_exit.
 */
#include "loader/group_setup.h"

#include <cstdint>
#include <cstdio>

#include "loader/usage_exit.h"
#include "pbus32.h"

namespace xt3ld {

namespace {

// Device size and timing go only to emulators whose target is held in reset.
void configure_held(unsigned char emul, const pb_info& info, const Settings& s) {
  if (info.has_addr_mask) {
    // A failed size read gives -1, which as an unsigned size lets the set-up go on to the
    // configuration check below.
    const auto max_kib = static_cast<std::uint32_t>(dp_get_maxsize(emul));
    // The size read back confirms that the emulator took the size; a mismatch means the
    // configuration failed.
    if (max_kib < static_cast<std::uint64_t>(s.rom_kib))
      usage_exit("\nERROR: Emulator #%d can not emulate a %ld Kbyte device.\n", emul, s.rom_kib);
    dp_set_size(emul, static_cast<unsigned long>(s.rom_bytes()));
    if (dp_get_currentsize(emul) != s.rom_kib)
      usage_exit(
          "\nERROR: Emulator #%d FAILED to configure its device size."
          "\n - Verify the target cable is NOT PLUGGED IN BACKWARDS."
          "\n - Power it off and back on and then try again.\n",
          emul);
  }
  if (info.has_timing) dp_set_timing(emul, timing_word(s));
}

void check_emulator(unsigned char emul, const Settings& s) {
  const pb_info& info = *pb_get_info(emul);
  if (!info.is_memopod) usage_exit("\nERROR: Device %d is not a MEMORY EMULATOR.\n", emul);
  if (info.hw_id > 3) usage_exit("\nERROR: Emulator #%d is not supported by this loader.\n", emul);
  if (info.has_volt && (dp_get_pwrstat(emul) & 1) == 0)
    usage_exit("\nERROR: Emulator #%d does not have enough power.\n", emul);
  if (s.arbitration == 0) {
    configure_held(emul, info, s);
  } else if (info.has_arb) {
    // Options 1..3 map to the library's modes 0..2, so /A2 sends 1.
    dp_set_arb(emul, static_cast<unsigned char>(s.arbitration - 1));
  } else {
    usage_exit("\nERROR: Emulator #%d does not support arbitration.\n", emul);
  }
}

}  // namespace

void set_up_group(const Settings& s, int found) {
  if (s.rom_kib == 0)
    usage_exit(
        "\nERROR: You must supply the ROM (device) size (/R)."
        "\n   eg: /R32 for a 32KByte device, /R1024 for 1MByte.\n");
  // last() is first+count-1, so /F2 /E3 needs at least 4 emulators found.
  if (s.last() > found)
    usage_exit("\nERROR: %d emulators required for transfer, only %d available\n",
               static_cast<int>(s.last()), found);
  // Reset is asserted before the loop, because configure_held only sets size and timing on
  // emulators held in reset.
  if (s.arbitration == 0) dp_reset_target(1);
  for (long e = s.first; e <= s.last(); ++e) check_emulator(static_cast<unsigned char>(e), s);
}

}  // namespace xt3ld
