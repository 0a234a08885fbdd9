// The PC keyboard as the window sees it: SDL key presses named for the
// shared key table (platform/key_table.h), whose codes go into the
// machine's keyboard buffer; typed text arrives separately (TranslateText).
#pragma once

#include <SDL.h>

#include "platform/key_table.h"

namespace kos {

KeyStroke TranslateKeyDown(const SDL_Keysym& key);

}  // namespace kos
