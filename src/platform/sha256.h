// SHA-256 (FIPS 180-4), for the record of the data files copied into a
// program folder: a copy whose checksum is still the recorded one is
// unchanged since it was copied.
#pragma once

#include <string>
#include <string_view>

namespace kos {

// The SHA-256 digest of bytes, as 64 lower-case hexadecimal digits (the
// form sha256sum prints).
std::string Sha256Hex(std::string_view bytes);

}  // namespace kos
