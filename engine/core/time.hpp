#pragma once
// Game time as the components see it.

namespace ink {

struct TimeState {
  float deltaTime = 1.0f / 60.0f;   // this frame's time step
  float fixedDeltaTime = 0.02f;     // one physics step
  double time = 0.0;                // game seconds at the start of this frame
  double fixedTime = 0.0;           // game seconds of the physics step being run
  long long frameCount = 0;         // frames run so far, this one included
  int maxPhysicsStepsPerFrame = 5;  // extra steps are dropped when a frame runs long
  int targetFrameRate = -1;         // asked for by the game; the window paces itself by it
};

}  // namespace ink
