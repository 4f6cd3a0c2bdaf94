// The game's window: SDL2 (portrait 540x960 by default, resizable, high-DPI aware) with an
// OpenGL 3.3 core context and the ImGui context. It pumps OS events into the scene, presents
// frames and reads them back for screenshots. Windowed runs only; headless never touches it.
#pragma once

#include <memory>
#include <string>

namespace sj {

class Scene;
struct Image;

struct WindowSettings {
  std::string Title = "Springjab";
  int Width = 540;  // window size in screen points
  int Height = 960;
  bool Resizable = true;
  bool HighDpi = true;
  bool Vsync = true;
  // Samples per pixel of the window itself (none when the display has none). The game leaves it
  // at 0: the renderer multisamples the 3D scene in its own target (GlRenderSettings).
  int Multisample = 0;
};

class Window {
 public:
  // Null with a reason when there is no display, no OpenGL 3.3 core, or the overlay cannot
  // start; nothing is left half open then.
  static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Pumps the OS events: pointer and key events go to the scene's WindowEvents, the drawable
  // size and density to its ScreenInfo. False once the window was asked to close.
  bool PumpEvents(Scene& scene);
  // Shows the drawn frame (waits for the display's refresh when vsync is on).
  void Present();
  // Reads back the frame drawn so far (call before Present); bottom row first, opaque.
  bool ReadFrame(Image& out) const;

  int DrawableWidth() const;
  int DrawableHeight() const;
  float Dpi() const;
  bool VsyncActive() const;
  // "OpenGL 4.5 (Core Profile) Mesa 22.3.6, llvmpipe..." for the start-up line.
  std::string Description() const;

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl;
};

}  // namespace sj
