// The invisible hold areas of the creator tools: a finger held on one for activationHoldTimeSeconds
// of real time shows or hides its tool (the debug console, the frame-rate monitor); a shorter
// touch does nothing, so players never open them by accident.
#pragma once

#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/debug/debug_console.h"
#include "platform/debug/frame_rate_monitor.h"
#include "platform/ui/panels.h"

namespace sj {

// Rules:
// - A press starts the hold (a second finger restarts it); any lift or cancel stops it.
// - The hold runs on the real clock, so slow motion and pauses do not stretch it.
class ToolActivationPanel : public PanelBase {
 public:
  float activationHoldTimeSeconds = 4.f;
  bool IsHolding() const { return IsRoutineRunning(activationRoutine); }

 protected:
  // The tool's scene object, or null when it is gone.
  virtual SceneObject* ToolObject() const = 0;
  virtual const char* ToolName() const = 0;
  void OnPanelPointerDown(const UiPointerData& data) override;
  void OnPanelPointerUp(const UiPointerData& data) override;

 private:
  Routine Hold();
  RoutineHandle activationRoutine;
};

class DebugConsoleActivationPanel : public ToolActivationPanel {
 public:
  Ref<DebugConsole> debugConsole;

 protected:
  SceneObject* ToolObject() const override;
  const char* ToolName() const override { return "debug console"; }
};

class FrameRateMonitorActivationPanel : public ToolActivationPanel {
 public:
  Ref<FrameRateMonitor> frameRateMonitor;

 protected:
  SceneObject* ToolObject() const override;
  const char* ToolName() const override { return "frame-rate monitor"; }
};

}  // namespace sj
