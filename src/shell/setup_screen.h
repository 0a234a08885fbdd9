// The setup screens: the first start's colour question, the main menu's
// "Modify Setup", and putting the colours the setup asks for on the console.
#pragma once

namespace kos {

// Reads the setup file into Setup, or creates it after asking "Color or
// Monochrome? (C/M): "; applies the colour scheme in both cases.
void LoadOrCreateSetup();
// Sets the body and text colours from ColorMode, applies them to the
// console and clears the screen.
void ApplyColorScheme();
// The screen of the main menu's "Modify Setup".
void ModifySetupScreen();

}  // namespace kos
