// The motion sensor's reading turned into the game's tilt: tilting the right side of the
// screen down steers right (a positive tilt) however the phone is turned.

#include "web/Tilt.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kG = web::kStandardGravity;

// What the sensor reads (device axes, m/s²) with the device turned `deviceTurn` degrees
// anticlockwise from upright, at rest: the push against gravity, straight up.
void ReadingAt(double deviceTurn, double& x, double& y) {
  const double a = deviceTurn * kPi / 180.0;
  x = kG * std::sin(a);
  y = kG * std::cos(a);
}

TEST(Tilt, RightSideDownIsPositiveInEveryScreenRotation) {
  struct Case {
    const char* how;
    double screenAngle;  // screen.orientation.angle
    double deviceTurn;   // the device, anticlockwise from upright
    float tilt;
  };
  const Case cases[] = {
      {"upright, level", 0, 0, 0.0f},
      {"upright, right side down 30 degrees", 0, -30, 0.5f},
      {"upright, left side down 30 degrees", 0, 30, -0.5f},
      {"sideways (top to the left), level", 90, 90, 0.0f},
      {"sideways (top to the left), right side down 30", 90, 60, 0.5f},
      {"sideways (top to the left), left side down 30", 90, 120, -0.5f},
      {"sideways (top to the right), level", 270, -90, 0.0f},
      {"sideways (top to the right), right side down 30", 270, -120, 0.5f},
      {"sideways (top to the right), left side down 30", 270, -60, -0.5f},
      {"upside down, right side down 30", 180, 150, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    double x = 0.0, y = 0.0;
    ReadingAt(c.deviceTurn, x, y);
    EXPECT_NEAR(web::TiltFromMotion(x, y, c.screenAngle), c.tilt, 1e-5);
  }
}

TEST(Tilt, AShakeBeyondOneGIsHeldAtOne) {
  EXPECT_FLOAT_EQ(web::TiltFromMotion(-3.0 * kG, 0.0, 0.0), 1.0f);
  EXPECT_FLOAT_EQ(web::TiltFromMotion(3.0 * kG, 0.0, 0.0), -1.0f);
  // Some browsers give the angle of a screen turned clockwise as -90, not 270.
  EXPECT_NEAR(web::TiltFromMotion(0.0, -0.5 * kG, -90.0), 0.5f, 1e-5);
}

}  // namespace
