/*
 * pbus32: the Pinbus link library.
 *
 * Drives ROM emulators daisy-chained on a PC parallel printer port: port access and
 * bus framing, emulator identification and control commands, block transfers, and a
 * converter for HEX record formats. Plain C functions over process-wide state; one
 * port at a time; call from one thread only.
 *
 * Result codes: 0 or a count on success; -1 time-out or missing feature; -2 checksum
 * mismatch (block writes) or driver problem (pb_init); -10 selection failure, which a
 * caller treats as a lost bus. Emulator numbers are 1-based bus positions.
 *
 * Types follow the library's historic 32-bit interface. On LP64 Linux `long` is 64 bits
 * wide; values travelling as `long` keep their 32-bit meaning (a serial number read from
 * a 32-bit field is sign-extended, an address is at most 32 bits). On Windows `long` is 32
 * bits wide in both the 32-bit and the 64-bit library.
 */
#ifndef PBUS32_H
#define PBUS32_H

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Which functions leave the library: on Windows the module-definition file pbus32.def
 * names them; elsewhere they have default visibility. */
#if defined(_WIN32)
#define PBUS32_API
#elif defined(__GNUC__)
#define PBUS32_API __attribute__((visibility("default")))
#else
#define PBUS32_API
#endif

/* Calling convention of every function: __stdcall on Windows, as callers written in
 * Visual Basic or Delphi declare such a DLL's functions (the exported names stay
 * undecorated); nothing elsewhere. */
#if defined(_WIN32)
#define PBUS32_CALL __stdcall
#else
#define PBUS32_CALL
#endif

/* Identity of one emulator on the bus: 21 bytes, packed, no padding. */
#pragma pack(push, 1)
typedef struct pb_info {
  char hw_id;         /* emulator type code */
  char hw_ver;        /* hardware version 1..8 */
  char fw_id;         /* firmware identifier; 0 without a firmware channel */
  int32_t serial_num; /* serial number, little-endian; 0 when unknown */
  char mod_id;        /* plug-in module (type 3 only) 0..15 */
  char addr_lines;    /* 20 or 25 */
  bool is_memopod;    /* a memory emulator */
  bool is_pic_tool;   /* a PIC tool, not a memory emulator */
  bool word_data;     /* 16-bit data path */
  bool word_addr;     /* counts addresses in 16-bit words */
  bool has_snapshot;  /* captured address can be read */
  bool has_trig;      /* trigger address can be loaded */
  bool has_volt;      /* voltages and power status can be read */
  bool has_arb;       /* arbitrated access */
  bool has_cntl;      /* control lines can be driven */
  bool has_addr_mask; /* emulated device size is configurable */
  bool has_xt3_fw;    /* answers the firmware channel protocol */
  bool has_timing;    /* a timing word can be loaded */
} pb_info;

/* One converted HEX record, written over the caller's line buffer: 308 bytes, packed. */
typedef struct RECORD {
  unsigned int count; /* data bytes delivered, 0..290 */
  uint32_t offset;    /* image offset of the first data byte (when count != 0) */
  unsigned char buff[300];
} RECORD;
#pragma pack(pop)

/* --- Port access and bus framing --- */

/* Opens the port at I/O base `port` with `speed` dummy reads after every unqueued data
 * write. Returns the number of emulators 0..31, -1 when no printer port answers at
 * `port`, -2 when the port-access device cannot be created, connected or mapped. */
PBUS32_API int PBUS32_CALL pb_init(unsigned int port, unsigned char speed);
PBUS32_API void PBUS32_CALL pb_shutdown(void);
/* Counts the chain afresh (does not change the library's emulator count). */
PBUS32_API unsigned char PBUS32_CALL pb_get_count(void);
/* Identity record of emulator `emul` (1..32); valid while the library is loaded. */
PBUS32_API pb_info* PBUS32_CALL pb_get_info(unsigned char emul);
PBUS32_API void PBUS32_CALL pb_delay(unsigned int millsecs);

/* Extension of this implementation: why the last call failed, in plain words (UTF-8).
 * After pb_init returned -2 or -1: which configuration files were looked for, an unknown
 * backend, a missing device node, a permission problem and the group that may use the
 * port, a port claimed by another driver, a refused ioperm; on Windows a port driver DLL
 * that is missing or whose driver is not open. After a command or block transfer returned
 * -10, -2 or -1: which emulator left the chain or is not on it, whose checksum answer was
 * wrong, which did not acknowledge or did not grant the bus. Like errno, a later call that
 * succeeds does not clear it, so read it right after the failing call; a successful
 * pb_init empties it. The text stays valid until the next call into the library. */
PBUS32_API const char* PBUS32_CALL pb_last_error(void);

/* --- Block transfers --- */

PBUS32_API int PBUS32_CALL dp_write_block(unsigned char first, unsigned char count,
                                          unsigned long add, unsigned char arb, unsigned char* ptr,
                                          unsigned int size, unsigned char swap,
                                          unsigned char chk_flag, unsigned char mode);
PBUS32_API int PBUS32_CALL dp_read_block(unsigned char first, unsigned char count,
                                         unsigned long add, unsigned char arb, unsigned char* ptr,
                                         unsigned int size, unsigned char swap, unsigned char mode);
PBUS32_API int PBUS32_CALL dp_verify_block(unsigned char first, unsigned char count,
                                           unsigned long add, unsigned char arb, unsigned char* ptr,
                                           unsigned int size, unsigned char swap,
                                           unsigned char mode);

/* --- Emulator control and query commands --- */

PBUS32_API int PBUS32_CALL pb_read_id(unsigned char emul);
PBUS32_API int PBUS32_CALL dp_read_stat(unsigned char emul);
PBUS32_API long PBUS32_CALL dp_read_cap(unsigned char emul);
PBUS32_API int PBUS32_CALL dp_reset_target(unsigned char flag);
PBUS32_API int PBUS32_CALL dp_set_add(unsigned char emul, long add);
PBUS32_API int PBUS32_CALL dp_set_arb(unsigned char emul, unsigned char arb_flag);
PBUS32_API int PBUS32_CALL dp_set_cntl(unsigned char emul, unsigned char value);
PBUS32_API int PBUS32_CALL dp_set_timing(unsigned char emul, unsigned int timing);
PBUS32_API int PBUS32_CALL dp_set_size(unsigned char emul, unsigned long s);
PBUS32_API int PBUS32_CALL dp_get_maxsize(unsigned char emul);
PBUS32_API int PBUS32_CALL dp_get_currentsize(unsigned char emul);
PBUS32_API int PBUS32_CALL dp_get_voltages(unsigned char emul, unsigned char* v1,
                                           unsigned char* v2);
PBUS32_API int PBUS32_CALL dp_get_pwrstat(unsigned char emul);
PBUS32_API long PBUS32_CALL dp_get_serialnum(unsigned char emul);
PBUS32_API int PBUS32_CALL dp_get_fwversion(unsigned char emul);
PBUS32_API int PBUS32_CALL dp_read_modid(unsigned char emul);

/* --- HEX record conversion --- */

PBUS32_API void PBUS32_CALL init_hex(unsigned long rom_start, unsigned long rom_length);
/* Converts one NUL-terminated line in place; the buffer then holds a RECORD, so it must
 * be at least 308 bytes. Returns 0, or -1 when data fell outside the window. */
PBUS32_API int PBUS32_CALL convert_record(char* hex_buff);

#ifdef __cplusplus
}
#endif

#endif /* PBUS32_H */
