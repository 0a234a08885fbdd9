#include "shell/launch_menus.h"

#include <string>

#include "console/console.h"
#include "console/list_selector.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "plot/plot.h"
#include "settings/run_settings.h"
#include "settings/setup.h"
#include "shell/options_screens.h"
#include "shell/view_launch.h"
#include "views/pacing.h"

namespace kos {

const std::array<std::string_view, 6> WorksheetItems = {
    "Zodiac Time Line",
    "Solar Time Line",
    "Heliocentric Orbits / Inner",
    "Heliocentric Orbits / Outer",
    "Geocentric Orbits / Inner",
    "Geocentric Orbits / Outer",
};

const std::array<std::string_view, 5> FrameItems = {
    "The Apparent Dome of the Sky", "Zodiac as seen from Earth",   "Heliocentric Viewpoint",
    "Geocentric Viewpoint",         "Earth & Sun Held Stationary",
};

const std::array<int16_t, 6> RightListFirst = {0, 2, 1, 1, 1, 1};
const std::array<int16_t, 6> RightListCount = {0, 4, 5, 5, 5, 4};

namespace {

// The worksheet of ViewNumber, on the open page.
void RunWorksheet() {
  switch (ViewNumber) {
    case kZodiacTimeLineView:
    case kSolarTimeLineView:
    case kHeliocentricInnerView:
    case kHeliocentricOuterView:
    case kGeocentricInnerView:
    case kGeocentricOuterView:
      LaunchView(static_cast<View>(ViewNumber));
      break;
    default:
      break;
  }
}

// The bodies a worksheet draws: those it always needs (the Sun for the
// time lines and the heliocentric orbits, the Earth for the geocentric
// ones) are taken out before the picker, so that they are not offered, and
// put in afterwards.
void WorksheetBodies() {
  uint8_t always = 0;
  switch (ViewNumber) {
    case kZodiacTimeLineView:
    case kSolarTimeLineView:
      BodyMask = kTimeLineBodies;
      always = kSunBit;
      break;
    case kHeliocentricInnerView:
    case kHeliocentricOuterView:
      always = kSunBit;
      break;
    case kGeocentricInnerView:
    case kGeocentricOuterView:
      always = kEarthBit;
      break;
    default:
      return;
  }
  BodyMask = static_cast<uint8_t>(BodyMask & ~always);
  if (SelectBodies == 'Y') PickBodies(BodyMask);
  BodyMask = static_cast<uint8_t>(BodyMask | always);
}

// The frame list of the split screen: the five frames, with frame `left`
// taken out when left is 1..5 (its entry emptied, the list moved up by one
// when it is the first).
void FillFrameList(int16_t left) {
  for (size_t i = 0; i < FrameItems.size(); ++i)
    SetListItem(static_cast<int>(i) + 1, FrameItems[i]);
  if (left < 1 || left > 5) return;
  SetListItem(left, "");
  if (left == 1)
    for (int i = 1; i <= 4; ++i) SetListItem(i, ListItems[i + 1]);
}

// One pass of the ecliptic-motion launcher; false when the user backed out.
// The animation reports its own Esc through EscPressed; the next options
// screen clears it.
bool EclipticMotionRun() {
  ClipX = 5.0;
  ClipY = 1.0;
  OptionsScreen(kEclipticMotionView);
  if (BackedOut()) return false;
  if (SelectBodies == 'Y') PickBodies(BodyMask);
  BeginPlot();
  {
    RetracePacedRun frames;
    LaunchView(kEclipticMotionView);
  }
  EndPlot();
  return true;
}

// One pass of the split-screen launcher; false when the user backed out.
bool SplitScreenRun() {
  ClrScr();
  EscPressed = false;
  GotoXY(1, 5);
  FillFrameList(0);
  WriteRight("Left Frame", 25);
  WriteLn();
  int16_t left = 1;
  SelectFromList(6, 7, static_cast<int16_t>(FrameItems.size()), 29, left);
  if (BackedOut()) return false;
  // The selector leaves a clear screen: the left choice is shown again.
  GotoXY(1, 5);
  WriteRight("Left Frame", 25);
  WriteLn();
  GotoXY(3, left + 6);
  WriteLn(std::string(FrameItems[left - 1]));

  FillFrameList(left);
  GotoXY(40, 5);
  WriteRight("Right Frame", 23);
  WriteLn();
  int16_t right = 1;
  // Each entry stands on the same row as in the left list.
  SelectFromList(45, static_cast<int16_t>(RightListFirst[left] + 6), RightListCount[left], 29,
                 right);
  if (BackedOut()) return false;
  right = static_cast<int16_t>(right + RightListFirst[left] - 1);

  OrbitPanelShown = right >= 3 || left >= 3;
  OptionsScreen(kSplitScreenView);
  if (InnerOuter == 'I') BodyMask = kInnerBodies;
  if (InnerOuter == 'O') BodyMask = kOuterBodies;
  // The orbit panels always show the Sun and the Earth: they are not offered.
  const uint8_t always = OrbitPanelShown ? (kSunBit | kEarthBit) : 0;
  BodyMask = static_cast<uint8_t>(BodyMask & ~always);
  if (SelectBodies == 'Y') PickBodies(BodyMask);
  BodyMask = static_cast<uint8_t>(BodyMask | always);
  // Kept on purpose: Esc is tested only here, after the picker. An Esc on
  // the options screen with "Y" chosen there still brings the picker, whose
  // own form clears EscPressed, so confirming it starts the animation.
  if (BackedOut()) return false;

  BeginPlot();
  const int outer = InnerOuter == 'O' ? 1 : 0;
  const int16_t left_code = PanelCode[2 * left - 1 + outer];
  const int16_t right_code = PanelCode[2 * right - 1 + outer];
  {
    RetracePacedRun frames;
    LaunchView(kSplitScreenView, {left_code, right_code});
  }
  EndPlot();
  return true;
}

}  // namespace

void WorksheetsMenu() {
  for (;;) {
    ClipX = 5.0;
    ClipY = 99.0;
    ClrScr();
    EscPressed = false;
    GotoXY(1, 6);
    for (size_t i = 0; i < WorksheetItems.size(); ++i)
      SetListItem(static_cast<int>(i) + 1, WorksheetItems[i]);
    WriteRight("Worksheets", 45);
    WriteLn();
    SelectFromList(27, 8, static_cast<int16_t>(WorksheetItems.size()), 29, ViewNumber);
    if (BackedOut()) return;
    OptionsScreen(ViewNumber);
    if (BackedOut()) return;
    WorksheetBodies();

    if (OutputDevice == kScreenDevice) {
      BeginPlot();
      SendToPrinter = 0;
      RunWorksheet();
      EndPlot();
      if (SendToPrinter == 'Y') OutputDevice = Setup.PrinterType;
    }
    if (OutputDevice != kScreenDevice) {
      ClrScr();
      GotoXY(1, 8);
      WriteRight("Type any key when Printer is Ready", 57);
      WaitKey();
      if (BackedOut()) return;
      ClrScr();
      GotoXY(1, 8);
      WriteRight("Processing Output", 48);
      BeginPlot();
      RunWorksheet();
      EndPlot();
    }
  }
}

void AnimationLauncher() {
  for (;;) {
    ResetBodyLabels();
    InnerOuter = 'N';
    ClipX = 9999.0;
    ClipY = 9999.0;
    ViewNumber = static_cast<int16_t>(MenuChoice + 7);
    SelectBodies = 'N';
    BodyMask = Setup.DefaultBodyMask;
    OutputDevice = kScreenDevice;
    if (MenuChoice == 1) {
      if (!EclipticMotionRun()) return;
    } else if (MenuChoice == 2) {
      if (!SplitScreenRun()) return;
    } else {
      return;
    }
  }
}

}  // namespace kos
