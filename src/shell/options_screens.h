// The screens that ask for the run settings: the start date, the body
// picker and the options of each view.
#pragma once

#include <cstdint>

namespace kos {

// Asks for the start date until a valid one (MinJD <= JD < MaxJD) is
// confirmed or Esc is pressed; today's date is always the proposal.
void StartDateScreen();
// Offers every body whose bit is set in mask, each with a toggle; on
// confirmation mask becomes the set of ticked bodies (Esc keeps it).
void PickBodies(uint8_t& mask);
// Asks the questions of view (a ViewNumber), then offers a change of the
// start date.
void OptionsScreen(int16_t view);

}  // namespace kos
