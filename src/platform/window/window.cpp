/*
 * Opens an SDL window with OpenGL and ImGui on it, and turns SDL's events into the scene's own
 * pointer, key, resize and focus events. Open builds everything step by step into one Impl, whose
 * destructor undoes whatever was reached. After that PumpEvents feeds each queued event to ImGui
 * and then to Impl::Handle, and refreshes the scene's screen size and density. Mouse and touch
 * share one pointer stream, told apart by number, and the pressed state kept in Impl decides which
 * moves and releases are passed on.
 */
#include "platform/window/window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/render/image.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/input/window_events.h"

namespace sj {

namespace {

// The range cases rely on both enumerations running in the same unbroken order: SDLK_c is two past
// SDLK_a, so it becomes two past KeyCode::A. Inserting a value inside such a run of KeyCode would
// shift the keys after it. Handle drops a key that comes back Unknown.
KeyCode TranslateKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_RETURN: return KeyCode::Enter;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    case SDLK_BACKQUOTE: return KeyCode::Backquote;
    default: return KeyCode::Unknown;
  }
}

// A finger that lands while all slots are taken gets none, and its later moves and lift are
// ignored too, since only a touch-down claims a slot.
constexpr int kMaxFingers = 10;

}  // namespace

// The flags record how far Open got, so an Impl abandoned halfway can be destroyed like a complete
// one.
struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool videoStarted = false;
  bool imguiContext = false;
  bool imguiSdl = false;
  bool imguiGl = false;
  bool vsync = false;
  bool mouseDown = false;
  // An id here means something only while the matching fingerUsed entry is true; lifting a finger
  // clears the flag and leaves the old id behind.
  SDL_FingerID fingers[kMaxFingers] = {};
  bool fingerUsed[kMaxFingers] = {};
  float dpi = 96.f;

  // Teardown runs in reverse order of creation: the ImGui backends need the ImGui context, and the
  // OpenGL one also needs the GL context to delete its objects.
  ~Impl() {
    if (imguiGl) ImGui_ImplOpenGL3_Shutdown();
    if (imguiSdl) ImGui_ImplSDL2_Shutdown();
    if (imguiContext) ImGui::DestroyContext();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void Drawable(int& w, int& h) const { SDL_GL_GetDrawableSize(window, &w, &h); }

  // Window points (top-left origin) to drawable pixels (bottom-left origin).
  glm::vec2 ToPixels(float x, float y) const {
    // With a 540x960 window on a 1080x1920 drawable, the point (100, 60) becomes (200, 1800): both
    // axes double, then y is flipped. The max calls keep a zero-sized window from dividing by
    // zero.
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    Drawable(dw, dh);
    float sx = static_cast<float>(dw) / static_cast<float>(std::max(ww, 1));
    float sy = static_cast<float>(dh) / static_cast<float>(std::max(wh, 1));
    return {x * sx, static_cast<float>(dh) - y * sy};
  }

  // Looks for the id before taking a free slot, so a second touch-down with the same id keeps its
  // slot. Returns -1 for an unknown finger when create is false, or when no slot is free.
  int FingerSlot(SDL_FingerID id, bool create) {
    for (int i = 0; i < kMaxFingers; ++i)
      if (fingerUsed[i] && fingers[i] == id) return i;
    if (!create) return -1;
    for (int i = 0; i < kMaxFingers; ++i)
      if (!fingerUsed[i]) {
        fingerUsed[i] = true;
        fingers[i] = id;
        return i;
      }
    return -1;
  }

  void Pointer(Scene& scene, int finger, glm::vec2 position, PointerPhase phase) {
    GetWindowEvents(scene).OnPointer.Raise(PointerEvent{finger, position, phase});
  }

  void HandleTouch(Scene& scene, const SDL_TouchFingerEvent& e) {
    int dw = 1, dh = 1;
    Drawable(dw, dh);
    // SDL gives touch positions as fractions of the window from the top left, so they scale
    // straight to drawable pixels: y = 0.25 on a height of 1920 becomes 1440 from the bottom.
    const glm::vec2 position(e.x * static_cast<float>(dw), (1.f - e.y) * static_cast<float>(dh));
    const bool down = e.type == SDL_FINGERDOWN;
    const int slot = FingerSlot(e.fingerId, down);
    if (slot < 0) return;
    PointerPhase phase = down ? PointerPhase::Down
                              : e.type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Move;
    // The slot is free again before the event goes out; the local index still carries the right
    // number for this last event.
    if (phase == PointerPhase::Up) fingerUsed[slot] = false;
    // Pointer 0 is the mouse, so fingers count from 1.
    Pointer(scene, slot + 1, position, phase);
  }

  // Ends every pressed pointer with a Cancel whose position is a mere filler. Clearing the state
  // first means a release arriving later finds nothing pressed and is not reported a second time.
  void CancelPointers(Scene& scene) {
    if (mouseDown) {
      mouseDown = false;
      Pointer(scene, 0, {0.f, 0.f}, PointerPhase::Cancel);
    }
    for (int i = 0; i < kMaxFingers; ++i) {
      if (!fingerUsed[i]) continue;
      fingerUsed[i] = false;
      Pointer(scene, i + 1, {0.f, 0.f}, PointerPhase::Cancel);
    }
  }

  // False when the event asks the window to close.
  bool Handle(Scene& scene, const SDL_Event& e) {
    WindowEvents& events = GetWindowEvents(scene);
    switch (e.type) {
      case SDL_QUIT:
        events.OnCloseRequested.Raise();
        return false;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          events.OnCloseRequested.Raise();
          return false;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // Pointers end before the focus event, so its listeners run with no press still open.
          CancelPointers(scene);
          events.OnFocusLost.Raise();
        }
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          int w = 0, h = 0;
          // Asks for the drawable size because the event itself carries window points, which
          // differ on a high-DPI display.
          Drawable(w, h);
          events.OnResize.Raise(w, h);
        }
        return true;
      case SDL_MOUSEBUTTONDOWN:
        // Touches also arrive as mouse events; they are handled as fingers instead.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
        mouseDown = true;
        Pointer(scene, 0, ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                PointerPhase::Down);
        return true;
      case SDL_MOUSEMOTION:
        // Only drags are reported; hovering without the left button held raises nothing.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) return true;
        Pointer(scene, 0, ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                PointerPhase::Move);
        return true;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown)
          return true;
        mouseDown = false;
        Pointer(scene, 0, ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                PointerPhase::Up);
        return true;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        HandleTouch(scene, e.tfinger);
        return true;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        KeyCode key = TranslateKey(e.key.keysym.sym);
        if (key == KeyCode::Unknown) return true;
        events.OnKey.Raise(KeyEvent{key, e.type == SDL_KEYDOWN ? KeyPhase::Down : KeyPhase::Up,
                                    e.key.repeat != 0});
        return true;
      }
      default:
        return true;
    }
  }
};

Window::Window(std::unique_ptr<Impl> value) : impl(std::move(value)) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Window::~Window() = default;

// Every early return drops the local impl, and its destructor releases what was acquired so far.
// That works only if each flag or handle is stored as soon as its step succeeds.
std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
  auto impl = std::make_unique<Impl>();
  // Mouse and touch stay apart: the window turns each into pointer events itself.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display to open a window on (") + SDL_GetError() + ")";
    return nullptr;
  }
  impl->videoStarted = true;
  // SDL falls back to drawing into memory when it finds no display; a game window nobody can
  // see is no window, unless that driver was asked for by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
    const char* display = std::getenv("DISPLAY");
    error = display && *display ? std::string("no display to open a window on (cannot reach X11 display '") + display + "')"
                                : "no display to open a window on (DISPLAY is not set and no Wayland display was found)";
    return nullptr;
  }

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
  if (settings.Resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.HighDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // each attempt. The reset keeps values of an earlier attempt from leaking into the next.
  auto attributes = [](int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
  };
  // A Multisample of 4 tries 4 and then 0; a setting of 0 or 1 stops after the first attempt,
  // whatever its outcome.
  for (int samples : {settings.Multisample, 0}) {
    attributes(samples);
    impl->window = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, settings.Width, settings.Height, flags);
    if (impl->window) impl->context = SDL_GL_CreateContext(impl->window);
    if (impl->context || samples <= 1) break;
    // No multisampled visual: try again without.
    if (impl->window) SDL_DestroyWindow(impl->window);
    // Nulled so that neither the check below nor the destructor sees the destroyed window.
    impl->window = nullptr;
  }
  if (!impl->window) {
    error = std::string("cannot create a window (") + SDL_GetError() + ")";
    return nullptr;
  }
  if (!impl->context) {
    error = std::string("OpenGL 3.3 core is not available on this display (") + SDL_GetError() + ")";
    return nullptr;
  }
  // The epoxy queries below read the current context. They report the version as major times ten
  // plus minor, so 33 is 3.3.
  SDL_GL_MakeCurrent(impl->window, impl->context);
  if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 core is not available on this display (the context offers version " +
            std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) + ")";
    return nullptr;
  }
  // True only when the swap interval was actually accepted, not merely requested.
  impl->vsync = settings.Vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!settings.Vsync) SDL_GL_SetSwapInterval(0);

  float ddpi = 0.f;
  // When the display reports no usable density, the default of 96 stays.
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(impl->window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
    impl->dpi = ddpi;

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  impl->imguiContext = true;
  // No imgui.ini beside wherever the game was started from.
  ImGui::GetIO().IniFilename = nullptr;
  impl->imguiSdl = ImGui_ImplSDL2_InitForOpenGL(impl->window, impl->context);
  // The OpenGL backend starts only after the SDL one, so imguiGl alone tells whether both are up.
  impl->imguiGl = impl->imguiSdl && ImGui_ImplOpenGL3_Init("#version 330 core");
  if (!impl->imguiGl) {
    error = "the ImGui overlay cannot start on this OpenGL context";
    return nullptr;
  }
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

// A close request does not stop the loop: the rest of the queue is still delivered, and false is
// returned at the end. Screen values are read after the events, so the coming frame sees the
// newest size.
bool Window::PumpEvents(Scene& scene) {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    if (!impl->Handle(scene, e)) open = false;
  }
  ScreenInfo& screen = Screen(scene);
  impl->Drawable(screen.Width, screen.Height);
  // At 96 dpi, 1080 pixels across 540 points give a Dpi of 192.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(impl->window, &ww, &wh);
  // The density of drawable pixels: a high-DPI display packs more of them per point.
  screen.Dpi = impl->dpi * static_cast<float>(screen.Width) / static_cast<float>(std::max(ww, 1));
  return open;
}

void Window::Present() { SDL_GL_SwapWindow(impl->window); }

// An empty drawable returns false before out is touched.
bool Window::ReadFrame(Image& out) const {
  int w = 0, h = 0;
  impl->Drawable(w, h);
  if (w <= 0 || h <= 0) return false;
  out.Resize(w, h);
  // Clears errors left by earlier drawing, so the final check judges this read alone. The bound
  // prevents an endless loop if the context keeps reporting errors.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  // Binds the window's own framebuffer first, as glReadBuffer applies to whichever is bound. The
  // binding and pack alignment stay changed afterwards.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.Pixels.data());
  // The framebuffer's alpha is whatever blending left there; a screenshot is opaque.
  for (std::size_t i = 3; i < out.Pixels.size(); i += 4) out.Pixels[i] = 255;
  return glGetError() == GL_NO_ERROR;
}

int Window::DrawableWidth() const {
  int w = 0, h = 0;
  impl->Drawable(w, h);
  return w;
}

int Window::DrawableHeight() const {
  int w = 0, h = 0;
  impl->Drawable(w, h);
  return h;
}

// The display's base density, without the pixel scaling PumpEvents applies for the scene.
float Window::Dpi() const { return impl->dpi; }
bool Window::VsyncActive() const { return impl->vsync; }

std::string Window::Description() const {
  auto text = [](GLenum name) {
    // glGetString gives null on an error, and a std::string must not be built from that.
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return std::string(s ? s : "?");
  };
  return "OpenGL " + text(GL_VERSION) + ", " + text(GL_RENDERER);
}

}  // namespace sj
