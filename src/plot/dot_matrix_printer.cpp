// Placeholder for the dot-matrix device: until it is written, a page sent to
// a nine-pin or twenty-four-pin printer is drawn nowhere and every call
// returns at once.
#include "plot/dot_matrix_printer.h"

namespace kos {

void DotBeginPage() {}
void DotEndPage() {}
void DotMarker(int16_t type, WorldPoint point) {
  (void)type;
  (void)point;
}
void DotBlob(WorldPoint point, int16_t size) {
  (void)point;
  (void)size;
}
void DotLine(WorldPoint p1, WorldPoint p2, double mag, double off_x, double off_y,
             int16_t width_code) {
  (void)p1;
  (void)p2;
  (void)mag;
  (void)off_x;
  (void)off_y;
  (void)width_code;
}
void DotText(char justification, WorldPoint point, const std::string& text) {
  (void)justification;
  (void)point;
  (void)text;
}
void DotCircle(WorldPoint centre, double radius_inches) {
  (void)centre;
  (void)radius_inches;
}

}  // namespace kos
