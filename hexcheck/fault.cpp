/*
 * Words each fault for the user.
 */
#include "hexcheck/fault.h"

namespace vantix::hexcheck {

std::string_view describe(Fault fault) {
  switch (fault) {
    case Fault::none:
      return "the file's records are sound";
    case Fault::not_hex_digit:
      return "the record holds a character that is not a hex digit";
    case Fault::cut_short:
      return "the record is shorter than its length field (the file may be cut off)";
    case Fault::bad_length:
      return "the record's length field does not fit its type";
    case Fault::bad_checksum:
      return "the record's checksum is wrong";
    case Fault::no_data_records:
      return "the file holds no data records";
  }
  // Reached only for a value outside the enumerators, such as one cast from an integer; it also
  // gives the function a return on every path.
  return "the file has an unknown fault";
}

}  // namespace vantix::hexcheck
