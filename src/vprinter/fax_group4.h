// A picture of dots coded as a fax machine's Group 4 (ITU-T T.6): each row
// as the places its colour changes, told from the row above. A PDF holds
// it as a /CCITTFaxDecode image with K -1 and BlackIs1 true; for a page of
// dots it is a small fraction of zlib's work on the same bits.
#pragma once

#include <cstdint>
#include <string>

namespace vprinter {

// The dots (width by height, a byte a dot, row by row, 1 for black, else 0) as
// Group 4 data, ending with the end-of-block code and padded to a byte.
std::string FaxGroup4(const uint8_t* dots, int width, int height);

}  // namespace vprinter
