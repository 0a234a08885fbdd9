// Placeholder for the laser device: until it is written, a page sent to the
// laser printer is drawn nowhere and every call returns at once.
#include "plot/laser_printer.h"

namespace kos {

void LaserBeginPage() {}
void LaserEndPage() {}
void LaserDisc(int16_t radius_dots, WorldPoint point) {
  (void)radius_dots;
  (void)point;
}
void LaserLine(WorldPoint p1, WorldPoint p2, double mag, double off_x, double off_y,
               int16_t width_code) {
  (void)p1;
  (void)p2;
  (void)mag;
  (void)off_x;
  (void)off_y;
  (void)width_code;
}
void LaserText(char justification, WorldPoint point, const std::string& text) {
  (void)justification;
  (void)point;
  (void)text;
}
void LaserCircle(WorldPoint centre, double radius_inches) {
  (void)centre;
  (void)radius_inches;
}

}  // namespace kos
