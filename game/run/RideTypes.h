#pragma once
// The rider's enumerations, shared by the ride, the HUD and the garage.

#include <cstdint>

// How the player steers.
enum class ControlMode : std::int32_t {
  acell = 1,  // tilting the device
  touch = 2,  // on-screen buttons
};

// The bike number of the rider, the garage, the saved keys and the balancing rows.
enum class MotoType : std::int32_t { lambreta = 0, cross = 1, harley = 2, hayabuza = 3 };

// How a run ended.
enum class DeathTypes : std::int32_t {
  front = 0,  // hit a car
  back = 1,   // wheelie too steep
};
