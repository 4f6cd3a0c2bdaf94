// The scene's clocks: scaled and real frame time, the time scale, the physics step length and
// the frame counter. The frame driver advances it; everything in the game reads it.
#pragma once

namespace sj {

class Time {
 public:
  // Scaled seconds of the current frame; inside a physics step, the step length.
  float DeltaTime() const { return inPhysicsStep ? fixedDeltaTime : deltaTime; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime; }
  // Scaled seconds since the scene started; inside a physics step, the step's own time (each
  // step is one FixedDeltaTime later than the one before).
  double Now() const { return inPhysicsStep ? physicsNow : now; }
  // Real seconds since the scene started, unaffected by the time scale.
  double RealNow() const { return realNow; }

  float TimeScale() const { return timeScale; }
  // Negative or non-finite scales are refused; 0 freezes scaled time.
  void SetTimeScale(float scale);

  // Scaled seconds simulated by one physics step (default 0.02 s).
  float FixedDeltaTime() const { return fixedDeltaTime; }
  void SetFixedDeltaTime(float seconds);

  // The longest scaled frame the physics catches up on, so a stall never spirals.
  float MaximumDeltaTime() const { return maximumDeltaTime; }
  void SetMaximumDeltaTime(float seconds) { maximumDeltaTime = seconds > 0 ? seconds : 0.3333f; }

  // -1 means "as fast as the display allows".
  int TargetFrameRate() const { return targetFrameRate; }
  void SetTargetFrameRate(int fps) { targetFrameRate = fps; }

  long long FrameCount() const { return frameCount; }
  long long PhysicsStepCount() const { return physicsStepCount; }
  bool InPhysicsStep() const { return inPhysicsStep; }

  // Frame driver side.
  void BeginFrame(float realSeconds);
  void BeginPhysicsStep() {
    inPhysicsStep = true;
    physicsNow += fixedDeltaTime;
  }
  void EndPhysicsStep() {
    inPhysicsStep = false;
    ++physicsStepCount;
  }
  void EndFrame() { ++frameCount; }

 private:
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double now = 0;
  double physicsNow = 0;
  double realNow = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 0.3333f;
  int targetFrameRate = -1;
  long long frameCount = 0;
  long long physicsStepCount = 0;
  bool inPhysicsStep = false;
};

}  // namespace sj
