#include "plot/plot.h"

#include <cmath>

#include "platform/graph.h"
#include "platform/printer.h"
#include "plot/dot_matrix_printer.h"
#include "plot/laser_printer.h"
#include "plot/screen.h"
#include "settings/run_settings.h"

namespace kos {

namespace {

enum class Device { kScreen, kLaser, kDotMatrix, kNone };

Device CurrentDevice() {
  switch (OutputDevice) {
    case kScreenDevice:
      return Device::kScreen;
    case kLaserPrinter:
      return Device::kLaser;
    case kNinePinPrinter:
    case kTwentyFourPinPrinter:
      return Device::kDotMatrix;
    default:
      return Device::kNone;
  }
}

// The laser disc radius, in dots, of a marker type.
int16_t LaserMarkerRadius(int16_t type) {
  switch (type) {
    case 1:
      return 2;
    case 2:
      return 8;
    case 3:
      return 12;
    default:
      return type;  // any other type is taken as the radius itself
  }
}

// The common star size of the screen and the laser: 8, 6, 4 or 2; a
// magnitude on a threshold takes the larger size.
int16_t StarSize(double magnitude) {
  if (magnitude <= 1.5) return 8;
  if (magnitude <= 2.5) return 6;
  if (magnitude <= 3.5) return 4;
  return 2;
}

// One axis of ClipSegment: a is the clipped coordinate, b the other one,
// limit the half-size of the rectangle on that axis.
void ClipAxis(double& a1, double& b1, double& a2, double& b2, double limit, bool& visible) {
  visible = true;
  auto code = [limit](double a) { return a > limit ? 4 : (a < -limit ? 1 : 2); };
  const int c = code(a1) | code(a2);
  if (c == 1 || c == 4) {
    visible = false;
    return;
  }
  auto cut = [&](double bound) {
    const double v = (a2 == a1) ? b2 : b1 + (b2 - b1) * (bound - a1) / (a2 - a1);
    if ((a2 < a1) != (bound < 0)) {
      a1 = bound;
      b1 = v;
    } else {
      a2 = bound;
      b2 = v;
    }
  };
  if (c > 4) cut(limit);
  // The code of both ends before the first cut still decides this one.
  if (c % 2 == 1) cut(-limit);
}

}  // namespace

void BeginPlot() {
  switch (CurrentDevice()) {
    case Device::kScreen:
      ScreenBeginPage();
      break;
    case Device::kLaser:
      LaserBeginPage();
      break;
    case Device::kDotMatrix:
      DotBeginPage();
      break;
    case Device::kNone:
      break;
  }
}

void EndPlot() {
  switch (CurrentDevice()) {
    case Device::kScreen:
      RestoreCrtMode();
      break;
    case Device::kLaser:
      LaserEndPage();
      PrinterEndJob();  // each printed page is one print job
      break;
    case Device::kDotMatrix:
      DotEndPage();
      PrinterEndJob();
      break;
    case Device::kNone:
      break;
  }
}

void PlotMarker(int16_t type, int16_t colour, WorldPoint point, bool xor_mode) {
  switch (CurrentDevice()) {
    case Device::kScreen:
      if (xor_mode) {
        ScreenXorMarker(type, colour, point);
      } else {
        ScreenMarker(type, colour, point);
      }
      break;
    case Device::kLaser:
      LaserDisc(LaserMarkerRadius(type), point);
      break;
    case Device::kDotMatrix:
      DotMarker(type, point);
      break;
    case Device::kNone:
      break;
  }
}

void PlotStar(double magnitude, int16_t colour, WorldPoint point, bool xor_mode) {
  const int16_t size = StarSize(magnitude);
  switch (CurrentDevice()) {
    case Device::kScreen: {
      int16_t type = static_cast<int16_t>(size / 2 - 1);
      if (type == 0) type = 1;
      if (xor_mode) {
        ScreenXorMarker(type, colour, point);
      } else {
        ScreenMarker(type, colour, point);
      }
      break;
    }
    case Device::kLaser:
      LaserDisc(size, point);
      break;
    case Device::kDotMatrix:
      // The blob sizes 3, 2, 1, 0 go to the device as they are.
      DotBlob(point, static_cast<int16_t>(size / 2 - 1));
      break;
    case Device::kNone:
      break;
  }
}

void PlotLine(WorldPoint p1, WorldPoint p2, int16_t colour, double mag, double off_x, double off_y,
              int16_t width_code) {
  switch (CurrentDevice()) {
    case Device::kScreen:
      ScreenLine(p1, p2, colour, mag, off_x, off_y);
      break;
    case Device::kLaser:
      LaserLine(p1, p2, mag, off_x, off_y, width_code);
      break;
    case Device::kDotMatrix:
      DotLine(p1, p2, mag, off_x, off_y, width_code);
      break;
    case Device::kNone:
      break;
  }
}

void PlotLineWrapped(WorldPoint p1, WorldPoint p2, int16_t colour, double mag, double off_x,
                     double off_y, int16_t width_code) {
  WorldPoint a = p1;
  WorldPoint b = p2;
  const WorldPoint saved = p1;
  bool more = true;
  bool first_pass = true;
  while (more) {
    if (std::fabs(a.x - b.x) > WrapSpan) {
      const double gap = 2.0 * WrapSpan * Sign(a.x - b.x);
      if (first_pass) {
        a.x -= gap;
        first_pass = false;
      } else {
        b.x += gap;
        more = false;
      }
    } else {
      more = false;
    }
    bool visible = false;
    ClipSegment(a.x, a.y, b.x, b.y, visible);
    if (visible) PlotLine(a, b, colour, mag, off_x, off_y, width_code);
    // The second piece starts from the original first point again; the
    // second point keeps what this pass's clipping made of it.
    a = saved;
  }
}

void PlotText(char justification, WorldPoint point, const std::string& text) {
  const std::string cut = text.substr(0, kMaxPlotTextLength);
  switch (CurrentDevice()) {
    case Device::kScreen:
      ScreenText(justification, point, cut);
      break;
    case Device::kLaser:
      LaserText(justification, point, cut);
      break;
    case Device::kDotMatrix:
      DotText(justification, point, cut);
      break;
    case Device::kNone:
      break;
  }
}

void PlotCircle(WorldPoint centre, double radius) {
  switch (CurrentDevice()) {
    case Device::kScreen:
      ScreenCircle(centre, radius);
      break;
    case Device::kLaser:
      LaserCircle(centre, radius);
      break;
    case Device::kDotMatrix:
      DotCircle(centre, radius);
      break;
    case Device::kNone:
      break;
  }
}

void ClipSegment(double& x1, double& y1, double& x2, double& y2, bool& visible) {
  ClipAxis(x1, y1, x2, y2, ClipX / PlotScale, visible);
  if (visible) ClipAxis(y1, x1, y2, x2, ClipY / PlotScale, visible);
}

int16_t Sign(double x) {
  if (x < 0) return -1;
  if (x > 0) return 1;
  return 0;
}

}  // namespace kos
