// The PC keyboard as the page sees it: a key press of the browser, named by
// its `key` and `code` values, turned through the shared key table into the
// codes of the machine's keyboard buffer. A browser sends no separate text
// event, so a press that types one character gives that character's code.
#pragma once

#include <string_view>

#include "platform/key_table.h"

namespace kos {

// key and code are KeyboardEvent.key and KeyboardEvent.code; alt is the
// left Alt key only (AltGr types characters).
KeyStroke TranslateBrowserKey(std::string_view key, std::string_view code, KeyModifiers modifiers);

}  // namespace kos
