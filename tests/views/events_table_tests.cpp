#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "views/events_table.h"

namespace kos {
namespace {

TEST(EventsTableTest, ZodiacColumnOfALongitude) {
  const struct {
    double longitude;
    const char* column;
  } cases[] = {
      {0.0, "Psc"},   {29.9, "Psc"},  {30.0, "Ari"},  {60.0, "Tau"},  {89.9, "Tau"},
      {90.0, "Gem"},  {119.9, "Gem"}, {120.0, "Cnc"}, {180.0, "Vir"}, {240.0, "Sco"},
      {270.0, "Sgr"}, {299.9, "Sgr"}, {330.0, "Aqr"}, {359.9, "Aqr"}, {360.0, "Psc"},
      {-0.1, "Aqr"},  {390.0, "Ari"},
  };
  for (const auto& c : cases) EXPECT_EQ(ZodiacColumn(c.longitude), c.column) << c.longitude;
}

TEST(EventsTableTest, LineFields) {
  const struct {
    SkyEvent event;
    const char* line;
  } cases[] = {
      {{2459205.9302, kJupiter, EventKind::kConjunction, kSaturn, 300.2999, 29.64},
       "2020-12-22\t10:19\t2459205.9302\tJupiter\tconjunction\tSaturn\t300.3\t29.6\tCap"},
      // A solstice a hair short of 270 degrees: the column of 270.0.
      {{2459205.1960, kSun, EventKind::kDecemberSolstice, kNoBody, 269.9999999, 0.0},
       "2020-12-21\t16:42\t2459205.1960\tSun\tDecember solstice\t\t270.0\t0.0\tSgr"},
      // 23:59:40 is the next day's 00:00; 359.97 is 0.0; -179.97 is 180.0.
      {{2459215.4997685, kMars, EventKind::kOpposition, kNoBody, 359.97, -179.97},
       "2021-01-01\t00:00\t2459215.4998\tMars\topposition\t\t0.0\t180.0\tPsc"},
      // No minus sign on a zero; years before 1 AD as the dates are written.
      {{1507899.5, kVenus, EventKind::kInferiorConjunction, kNoBody, 45.0, -0.01},
       "-0584-05-28\t00:00\t1507899.5000\tVenus\tinferior conjunction\t\t45.0\t0.0\tAri"},
  };
  for (const auto& c : cases) EXPECT_EQ(EventsTableLine(c.event), c.line);
}

TEST(EventsTableTest, RangeOfTheArguments) {
  const struct {
    std::vector<std::string> args;
    double from;  // 0: refused
    double to;
    const char* problem;  // a part of the problem
  } cases[] = {
      {{"2020"}, 2458849.5, 2459215.5, ""},
      {{"2020-03-01", "2020-03-02"}, 2458909.5, 2458910.5, ""},
      {{"-584"}, 1507751.5, 1508117.5, ""},
      {{"1000-01-01", "2000-01-01"}, 2086307.5, 2451544.5, ""},  // 1000 years
      {{"2021-02-29", "2022-01-01"}, 0, 0, "\"2021-02-29\" is not a date"},
      {{"2021-01-01", "1582-10-10"}, 0, 0, "\"1582-10-10\" is not a date"},
      {{"2021-01-01", "2021-1-1"}, 0, 0, "\"2021-1-1\" is not a date"},
      {{"20x1"}, 0, 0, "\"20x1\" is not a year"},
      {{"123456"}, 0, 0, "is not a year"},
      {{""}, 0, 0, "is not a year"},
      {{"2021-01-01", "2021-01-01"}, 0, 0, "FROM 2021-01-01 is not before TO 2021-01-01"},
      {{"2022-01-01", "2021-01-01"}, 0, 0, "is not before"},
      {{"-4712"}, 0, 0, "the year -4712 lies outside the Julian Days 0.0 to below 13689323.5"},
      {{"32767"}, 0, 0, "lies outside"},
      {{"1000-01-01", "2000-02-01"}, 0, 0, "1000-01-01 to 2000-02-01 is longer than 1000 years"},
      {{}, 0, 0, "give a year"},
      {{"2020", "2021", "2022"}, 0, 0, "give a year"},
  };
  for (const auto& c : cases) {
    JulianDay from = -1.0;
    JulianDay to = -1.0;
    const std::string problem = EventsRange(c.args, from, to);
    if (c.from == 0) {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
      EXPECT_EQ(from, -1.0);
    } else {
      EXPECT_EQ(problem, "");
      EXPECT_EQ(from, c.from);
      EXPECT_EQ(to, c.to);
    }
  }
}

}  // namespace
}  // namespace kos
