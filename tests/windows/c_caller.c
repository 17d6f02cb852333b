/* A C caller of pbus32.dll as existing programs are written: the header, an import library
 * (libpbus32.dll.a or pbus32.lib), the functions by their plain names, __stdcall. Opens the
 * port the PINBUS configuration names and prints the number of emulators (or why it cannot),
 * then converts one Intel HEX line. Status 0 when both worked. */
#include <stdio.h>
#include <string.h>

#include "pbus32.h"

int main(void) {
  char line[600];
  RECORD record;
  const int found = pb_init(0x378, 0);
  if (found < 0) {
    printf("pb_init: %d (%s)\n", found, pb_last_error());
    return 1;
  }
  printf("pb_init: %d emulators, the first of type %d\n", found,
         found > 0 ? pb_get_info(1)->hw_id : -1);
  pb_shutdown();

  init_hex(0, 0x100);
  strcpy(line, ":0400100001020304E2\n");
  const int result = convert_record(line);
  memcpy(&record, line, sizeof record);
  printf("convert_record: %d, %u bytes at 0x%x: %02x %02x %02x %02x\n", result, record.count,
         (unsigned)record.offset, record.buff[0], record.buff[1], record.buff[2], record.buff[3]);
  return result == 0 && record.count == 4 ? 0 : 1;
}
