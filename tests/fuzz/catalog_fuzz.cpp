// The star and line catalogs: any text as kostars.txt and kolines.txt,
// drawn flat and on the polar chart. The first byte picks the view's
// placement, the next two give the length of the star file; the rest is
// the line file. A bad number may end the program with its run-time
// error; nothing else may go wrong.
#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "platform/runtime.h"
#include "plot/plot.h"
#include "plot/screen.h"
#include "settings/setup.h"
#include "views/split_state.h"
#include "views/star_catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kos::fuzz::EnterScratchFolder();
  if (size < 3) return 0;
  const uint8_t how = data[0];
  const size_t stars = std::min<size_t>(data[1] | data[2] << 8, size - 3);
  kos::fuzz::PutFile("kostars.txt", data + 3, stars);
  kos::fuzz::PutFile("kolines.txt", data + 3 + stars, size - 3 - stars);
  kos::fuzz::FuzzMachine machine("");
  kos::Setup.ColorMode = 'C';
  kos::OutputDevice = 'S';
  kos::BeginPlot();
  // The placements the views use: the ecliptic band, the time line's
  // smaller band, the polar chart of the split screen.
  static const struct {
    double scale, x_offset, y_offset, clip_y, dome;
  } places[] = {{1.0, 0.0, 0.0, 99.0, 1.5}, {0.6, 0.25, 4.4, 2.0, 1.5}, {1.0, 0.0, 0.0, 99.0, 2.0}};
  const auto& place = places[how % 3];
  kos::ClipY = place.clip_y;
  kos::DomeRadius = place.dome;
  try {
    kos::DrawStarCatalog(place.scale, place.x_offset, place.y_offset, (how & 4) != 0);
  } catch (const kos::RunErrorExit&) {
  } catch (const kos::HaltExit&) {
  }
  kos::ResetScreenState();
  return 0;
}
