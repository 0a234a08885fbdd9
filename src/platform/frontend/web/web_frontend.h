// The browser front-end as the page's program starts it.
#pragma once

namespace kos {

// Runs program in the page: its folder taken from the browser's storage
// (and given the shipped data files it lacks), the machine shown on the
// page's canvas, its print jobs offered as downloads. Returns the exit
// status, which the page shows; a folder or font that cannot be had is
// said on the page and returns 1.
int RunPage(void (*program)());

}  // namespace kos
