/*
 * Copies scene log messages into a fixed ring of lines and draws them in a coloured, scrolling
 * window. The log sink registered on creation feeds Append whether or not the console is visible,
 * and DrawOverlay later reads the ring from oldest to newest. The sink captures this object, so it
 * has to be removed on destruction. The free functions create a console and switch the visibility
 * of the scene's consoles together.
 */
#include "platform/debug/debug_console.h"

#include <vector>

#include <imgui.h>

#include "platform/core/scene.h"

namespace sj {

void DebugConsole::OnCreated() {
  sinkId = GetLog().AddSink([this](LogLevel level, std::string_view text) { Append(level, text); });
}

void DebugConsole::OnDestroyed() {
  if (sinkId) GetLog().RemoveSink(sinkId);
  sinkId = 0;
}

void DebugConsole::Append(LogLevel level, std::string_view text) {
  ++total;
  std::size_t slot;
  if (count < CAPACITY) {
    // The ring is not full yet: with first 0 and count 3 the line goes to slot 3.
    slot = (first + count) % CAPACITY;
    ++count;
  } else {
    // Full ring: the oldest line's slot is overwritten and first moves on, wrapping from 511 to 0.
    slot = first;
    first = (first + 1) % CAPACITY;
  }
  Line& line = lines[slot];
  line.Level = level;
  line.Text.assign(text);  // reuses the slot's storage once it has grown
  line.RealTime = GetTime().RealNow();
}

void DebugConsole::Clear() {
  // Only the indices are reset; total keeps its value and the slots keep their text storage.
  first = 0;
  count = 0;
}

void DebugConsole::DrawOverlay() {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos({8.f, display.y * 0.55f}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({display.x - 16.f, display.y * 0.42f}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.85f);
  if (!ImGui::Begin(Title.c_str())) {
    // ImGui needs End after every Begin, even when Begin returns false.
    ImGui::End();
    return;
  }
  if (ImGui::SmallButton("Clear")) Clear();
  ImGui::SameLine();
  ImGui::Checkbox("Auto-scroll", &AutoScroll);
  ImGui::Separator();
  ImGui::BeginChild("lines", {0, 0}, false, ImGuiWindowFlags_HorizontalScrollbar);
  for (std::size_t i = 0; i < count; ++i) {
    const Line& line = GetLine(i);
    const ImVec4 color = line.Level == LogLevel::Error     ? ImVec4(1.f, 0.45f, 0.4f, 1.f)
                         : line.Level == LogLevel::Warning ? ImVec4(1.f, 0.8f, 0.35f, 1.f)
                         : line.Level == LogLevel::Debug   ? ImVec4(0.6f, 0.65f, 0.7f, 1.f)
                                                           : ImVec4(0.92f, 0.93f, 0.95f, 1.f);
    ImGui::PushStyleColor(ImGuiCol_Text, color);
    ImGui::TextUnformatted(line.Text.data(), line.Text.data() + line.Text.size());
    ImGui::PopStyleColor();
  }
  // Follows new lines only while the view is within 4 pixels of the bottom, so a user who has
  // scrolled up stays there.
  if (AutoScroll && ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 4.f) ImGui::SetScrollHereY(1.f);
  ImGui::EndChild();
  ImGui::End();
}

DebugConsole& InstallDebugConsole(Scene& scene) {
  SceneObject& object = scene.CreateObject("Debug Console");
  DebugConsole& console = object.AddComponent<DebugConsole>();
  // Created active so it starts listening, then hidden until asked for.
  object.SetActive(false);
  return console;
}

void ToggleDebugOverlays(Scene& scene) {
  if (!scene.IsDevelopmentBuild()) return;
  std::vector<DebugConsole*> consoles = scene.FindComponents<DebugConsole>(true);
  if (consoles.empty()) consoles.push_back(&InstallDebugConsole(scene));
  // One switch for all: show them when the first is hidden, hide them otherwise.
  const bool show = !consoles.front()->Object().ActiveInHierarchy();
  for (DebugConsole* console : consoles) console->Object().SetActive(show);
  DebugOverlays(scene).ShowDemoWindow = show;
}

}  // namespace sj
