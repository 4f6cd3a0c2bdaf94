/*
 * Turns a long press into a tool switch: pointer down starts the Hold routine, which waits and
 * then flips the tool's active state, and pointer up stops it. The derived panels supply the
 * tool's object and name.
 */
#include "game/creator/tool_activation_panels.h"

#include <string>

#include "game/creator/creator_changes.h"
#include "platform/core/scene_object.h"

namespace sj {

void ToolActivationPanel::OnPanelPointerDown(const UiPointerData& data) {
  PanelBase::OnPanelPointerDown(data);
  // Stopping the earlier hold first keeps two from running side by side, where the second would
  // flip the tool back.
  StopRoutine(activationRoutine);
  activationRoutine = StartRoutine(Hold());
}

void ToolActivationPanel::OnPanelPointerUp(const UiPointerData& data) {
  PanelBase::OnPanelPointerUp(data);
  StopRoutine(activationRoutine);
}

Routine ToolActivationPanel::Hold() {
  co_await WaitRealSeconds{activationHoldTimeSeconds};
  // Looked up after the wait, since the tool may go away while the finger is down.
  SceneObject* tool = ToolObject();
  if (!tool) co_return;
  tool->SetActive(!tool->ActiveSelf());
  ReportCreatorChange(GetScene(), std::string(ToolName()) + (tool->ActiveSelf() ? " on" : " off"));
}

SceneObject* DebugConsoleActivationPanel::ToolObject() const {
  DebugConsole* console = debugConsole.Get();
  return console ? &console->Object() : nullptr;
}

SceneObject* FrameRateMonitorActivationPanel::ToolObject() const {
  FrameRateMonitor* monitor = frameRateMonitor.Get();
  return monitor ? &monitor->Object() : nullptr;
}

}  // namespace sj
