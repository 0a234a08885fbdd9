// The program's spine: the driver, the title screen, the main menu and the
// exit prompt.
#pragma once

#include <array>
#include <string_view>

namespace kos {

// Shown on the title screen.
constexpr std::string_view kProgramVersion = "Version 4.1";
constexpr std::string_view kReleaseDate = "11/30/93";

// The main menu: 7 entries, the empty ones are separator rows.
extern const std::array<std::string_view, 7> MainMenuItems;

// Runs the program after start-up; never returns (the program ends through
// the exit prompt, or at once after Alt-X).
[[noreturn]] void RunProgram();
// Draws the title screen and waits for a key; Esc brings the exit prompt.
void TitleScreen();
// Shows the main menu until Esc (or Alt-X) is pressed in it.
void MainMenu();
// Asks whether to leave: "Y" ends the program with status 0; otherwise
// EscPressed is cleared and it returns.
void ExitPrompt();

}  // namespace kos
