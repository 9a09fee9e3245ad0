// The tables' 96-DPI lengths at other DPIs: exact at 96, rounded to the nearest pixel
// elsewhere, boxes scaled by their edges.
#include "platform/ui_scale.h"

#include <gtest/gtest.h>

namespace {

TEST(UiScale, LengthsRoundToTheNearestPixelHalvesAwayFromZero) {
  struct Case {
    int length, dpi, want;
  } cases[] = {
      {443, 96, 443}, {0, 144, 0},       {443, 144, 665}, {251, 144, 377},
      {5, 144, 8},    {-5, 144, -8},     {17, 120, 21},   {19, 120, 24},
      {1, 144, 2},    {2000, 192, 4000}, {491, 168, 859}, {-1, 144, -2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui::Scaled(c.length, c.dpi), c.want) << c.length << " at " << c.dpi;
}

TEST(UiScale, BoxesScaleByTheirEdgesSoNeighboursStillTouch) {
  EXPECT_EQ(ui::ScaledBox(8, 88, 193, 17, 96), (ui::Box{8, 88, 201, 105}));
  EXPECT_EQ(ui::ScaledBox(8, 88, 193, 17, 144), (ui::Box{12, 132, 302, 158}));
  // Two boxes side by side at 96 DPI stay side by side, whatever the rounding of each.
  for (int dpi : {120, 144, 168, 192}) {
    const ui::Box left = ui::ScaledBox(105, 0, 3, 1, dpi), right = ui::ScaledBox(108, 0, 7, 1, dpi);
    EXPECT_EQ(left.right, right.left) << dpi;
  }
}

// Text never grows faster than its box: a fraction of a pixel is dropped.
TEST(UiScale, FontHeightsArePointsAtTheDpiRoundedDown) {
  struct Case {
    double points;
    int dpi, want;
  } cases[] = {
      {8.25, 96, -11}, {8.25, 144, -16}, {9.75, 96, -13},  {9.75, 144, -19},
      {13.5, 96, -18}, {13.5, 144, -27}, {8.25, 120, -13}, {9.75, 192, -26},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui::FontHeight(c.points, c.dpi), c.want) << c.points << " pt at " << c.dpi;
}

}  // namespace
