// Placeholder for the laser raster blocks: until they are written, nothing
// is rendered or sent.
#include "plot/laser_raster.h"

namespace kos {

void RasterDisc(int16_t x, int16_t y, int16_t radius_dots) {
  (void)x;
  (void)y;
  (void)radius_dots;
}
void RasterSlopedLine(double x1, double y1, double x2, double y2, int16_t half_width) {
  (void)x1;
  (void)y1;
  (void)x2;
  (void)y2;
  (void)half_width;
}
void RasterArc(int16_t xc, int16_t yc, int16_t radius_dots, double x1, double y1, double x2,
               double y2) {
  (void)xc;
  (void)yc;
  (void)radius_dots;
  (void)x1;
  (void)y1;
  (void)x2;
  (void)y2;
}

}  // namespace kos
