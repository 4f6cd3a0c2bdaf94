// Drawing of the canvases and debug overlays through Dear ImGui, for windowed runs: fonts at the
// overlay's start, DrawUi inside every overlay frame; headless runs make no ImGui call at all.
// UiDrawRecorder runs the same drawing in a private ImGui context, for tests and benchmarks.
#pragma once

#include <memory>

#include "platform/ui/ui_rect.h"

namespace sj {

class Scene;

// Fills the current ImGui context's font atlas afresh: DejaVu Sans (regular and bold, at a few
// sizes; ImGui's built-in font, with a log line, when the files are missing), then the universal
// face with the glyphs texts asked for (ui_font.h), if any. The first font added (a small
// regular face) becomes ImGui's default for the debug windows. Not inside an ImGui frame.
void LoadUiFonts(Scene& scene);
// Loads the fonts again when texts asked for new glyphs since the atlas was filled.
void RefreshUiFonts(Scene& scene);

// Draws every root canvas in order (world-space first, then overlays by sort order) on ImGui's
// background draw list, then the open drop-down list and the focused field's caret, then the
// debug overlays (console, frame-rate monitor, colour picker, ImGui's demo window). Needs a
// current ImGui context inside NewFrame/Render; does nothing without a UiSystem.
void DrawUi(Scene& scene);
// The canvases only (no debug windows).
void DrawUiCanvases(Scene& scene);
// The debug overlays only.
void DrawDebugOverlays(Scene& scene);

// Runs DrawUi for a scene in an ImGui context of its own (no window, no GL): builds the font
// atlas, then each Frame() is one NewFrame / draw / Render. It restores the previous context.
class UiDrawRecorder {
 public:
  explicit UiDrawRecorder(Scene& scene);
  ~UiDrawRecorder();
  UiDrawRecorder(const UiDrawRecorder&) = delete;
  UiDrawRecorder& operator=(const UiDrawRecorder&) = delete;

  // Draws one frame of the scene's UI; returns the number of vertices drawn.
  int Frame(bool withOverlays = false);
  // Box around every vertex of the last frame's canvases, in screen pixels (bottom-left origin).
  UiBounds DrawnBounds() const { return bounds; }
  int DrawCommandCount() const { return commands; }

 private:
  struct Context;
  Scene& scene;
  std::unique_ptr<Context> context;
  UiBounds bounds;
  int commands = 0;
};

}  // namespace sj
