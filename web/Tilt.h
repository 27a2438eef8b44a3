#pragma once
// The tilt the game reads (eng::Input::AccelerationX: in g, positive when the right side of
// the screen is down) from the browser's motion sensor, whichever way the screen is turned.

#include <algorithm>
#include <cmath>

namespace web {

inline constexpr double kStandardGravity = 9.80665;  // m/s²

// `x`, `y`: devicemotion's accelerationIncludingGravity in m/s² along the device's own axes
// (x to the right and y to the top of the device held upright). At rest it reads the push
// that holds the device up, so the axis pointing up reads +9.8.
// `screenAngle`: how far the picture is turned against the device, in degrees
// (screen.orientation.angle): 90 when the device lies on its side with its top to the left.
inline float TiltFromMotion(double x, double y, double screenAngle) {
  const double radians = screenAngle * 3.14159265358979323846 / 180.0;
  // The screen's right in device axes is (cos a, -sin a). With the right side down, the
  // reading along it is minus the tilt (in g).
  const double alongRight = x * std::cos(radians) - y * std::sin(radians);
  return static_cast<float>(std::clamp(-alongRight / kStandardGravity, -1.0, 1.0));
}

}  // namespace web
