#include "app/app_options.h"

#include <charconv>
#include <string_view>

#include "game/core/progress_checkpoint.h"
#include "platform/devices/device_language.h"
#include "platform/render/render_gl.h"

namespace sj {

namespace {

// "win-committed, award-shower, ...": the names --kill-at takes. With a width, the list is
// broken into lines of at most that many characters, each starting with the indent.
std::string CheckpointList(const std::string& indent = {}, std::size_t width = 0) {
  std::string list;
  std::string line = indent;
  for (std::size_t i = 0; i < PROGRESS_CHECKPOINTS.size(); ++i) {
    std::string word(PROGRESS_CHECKPOINTS[i]);
    if (i + 1 < PROGRESS_CHECKPOINTS.size()) word += ",";
    if (width && line.size() > indent.size() && line.size() + 1 + word.size() > width) {
      list += line + "\n";
      line = indent;
    }
    if (line.size() > indent.size()) line += ' ';
    line += word;
  }
  return list + line + (width ? "\n" : "");
}

bool IsCheckpoint(const std::string& name) {
  for (std::string_view known : PROGRESS_CHECKPOINTS)
    if (name == known) return true;
  return false;
}

// Succeeds when the whole text is one number: std::from_chars stops at the first character it
// can't use, so "12x" leaves end short of the text's end and fails. Empty text, a leading space or
// plus sign, and a number too large for Number fail too.
template <class Number>
bool ParseNumber(const std::string& text, Number& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

std::string AppUsage() {
  return "Usage: springjab [flags]\n"
         "  --help             show this list\n"
         "  --headless         run without window, GL or audio device (fixed 1/60 s frames)\n"
         "  --frames N         stop after N frames (a window then steps fixed 1/60 s frames)\n"
         "  --autoplay         let the built-in bot play\n"
         "  --seed S           seed the shared random generator\n"
         "  --level N          start the game scene at level N (1..100000; stored)\n"
         "  --lang NAME        play in this language (Japanese, French, ... or a code: ja, fr_CA);\n"
         "                     default the system's\n"
         "  --data-dir DIR     keep the preference store in DIR\n"
         "  --assets DIR       read the game's data from DIR instead of the installed assets/\n"
         "  --screenshot FILE  save the last frame as PNG (windowed)\n"
         "  --scene NAME       scene to run: game (default: the screens and the level loop),\n"
         "                     sandbox (one arena to punch in), showcase, settings (the game\n"
         "                     with the settings screen open), coins (the coin and upgrade screens)\n"
         "  --ads MODE         simulated adverts: ready (default: rewarded videos and interstitials\n"
         "                     can show) or none (no advert is ever available)\n"
         "  --input FILE       play scripted touches from FILE (JSON)\n"
         "  --size WxH         window size (default 540x960)\n"
         "  --msaa N           multisampling of the 3D scene: 0, 2, 4 or 8 samples (kept for later\n"
         "                     runs; default none on a software renderer, else 4)\n"
         "  --render-scale F   draw the 3D scene at F (0.25 to 1) of the window's resolution and\n"
         "                     scale it up; the UI stays sharp (kept for later runs; default 1)\n"
"  --cohort NAME      put the player in the experiment cohort NAME (kept for later runs;\n"
         "                     an unknown name switches no feature and says so)\n"
         "  --skins            show the skin selector (drop-down, next, previous, resets) in the\n"
         "                     game scene\n"
         "  --creator          open the creator screen (skin colours, materials, switches, level\n"
         "                     jumps, camera) over the game; development builds have it behind\n"
         "                     the \"Creator\" tab\n"
         "  --skins-sheet FILE render the game's first arena under every skin into one PNG\n"
         "                     (windowed; as on a first start: no stored data is read)\n"
         "  --check-levels     load every level template and enemy kind, print them or their\n"
         "                     problems, exit 1 on any problem\n"
         "Testers' flags (development builds):\n"
         "  --kill-at NAME     stop the process with SIGKILL (nothing saved on the way out) the\n"
         "                     first time the game reaches NAME, one of:\n" +
         CheckpointList("                     ", 90);
}

ParseResult ParseAppOptions(const std::vector<std::string>& args) {
  ParseResult result;
  AppOptions& o = result.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        result.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--check-levels") {
      o.checkLevels = true;
    } else if (a == "--creator") {
      o.creator = true;
    } else if (a == "--skins") {
      o.skinSelector = true;
    } else if (a == "--skins-sheet") {
      if (!value(o.skinsSheet)) return result;
    } else if (a == "--kill-at") {
      if (!value(v)) return result;
#ifndef SPRINGJAB_DEVELOPMENT
      result.error = "--kill-at is a testers' flag of development builds";
      return result;
#endif
      if (!IsCheckpoint(v)) {
        result.error = "--kill-at needs one of " + CheckpointList() + ", got '" + v + "'";
        return result;
      }
      o.killAt = v;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--frames") {
      if (!value(v)) return result;
      if (!ParseNumber(v, n) || n < 0) {
        result.error = "--frames needs a whole number of 0 or more, got '" + v + "'";
        return result;
      }
      o.frames = n;
    } else if (a == "--seed") {
      if (!value(v)) return result;
      if (!ParseNumber(v, n) || n < INT32_MIN || n > INT32_MAX) {
        result.error = "--seed needs a 32-bit whole number, got '" + v + "'";
        return result;
      }
      o.seed = static_cast<int>(n);
    } else if (a == "--level") {
      if (!value(v)) return result;
      if (!ParseNumber(v, n) || n < 1 || n > 100000) {
        result.error = "--level needs a level number from 1 to 100000, got '" + v + "'";
        return result;
      }
      o.level = static_cast<int>(n);
    } else if (a == "--lang") {
      if (!value(v)) return result;
      const std::optional<std::string> language = ParseLanguage(v);
      if (!language) {
        result.error = "--lang needs a language name (English, Japanese, ChineseSimplified, ...) "
                       "or a code (en, ja, zh_CN), got '" + v + "'";
        return result;
      }
      o.lang = *language;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return result;
    } else if (a == "--assets") {
      if (!value(o.assets)) return result;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return result;
    } else if (a == "--cohort") {
      if (!value(v)) return result;
      if (v.empty() || v.size() > 64) {
        result.error = "--cohort needs a cohort name of 1 to 64 characters";
        return result;
      }
      o.cohort = v;
    } else if (a == "--scene") {
      if (!value(o.scene)) return result;
    } else if (a == "--ads") {
      if (!value(v)) return result;
      if (v != "ready" && v != "none") {
        result.error = "--ads needs ready or none, got '" + v + "'";
        return result;
      }
      o.adsReady = v == "ready";
    } else if (a == "--input") {
      if (!value(o.input)) return result;
    } else if (a == "--size") {
      if (!value(v)) return result;
      auto x = v.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
          !ParseNumber(v.substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192) {
        result.error = "--size needs WIDTHxHEIGHT (64..8192), got '" + v + "'";
        return result;
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else if (a == "--msaa") {
      if (!value(v)) return result;
      if (!ParseNumber(v, n) || !GlRenderSettings::IsMsaaChoice(n)) {
        result.error = "--msaa needs 0, 2, 4 or 8 samples, got '" + v + "'";
        return result;
      }
      o.msaa = static_cast<int>(n);
    } else if (a == "--render-scale") {
      if (!value(v)) return result;
      float scale = 0.f;
      if (!ParseNumber(v, scale) || !GlRenderSettings::IsRenderScaleChoice(scale)) {
        result.error = "--render-scale needs a number from 0.25 to 1, got '" + v + "'";
        return result;
      }
      o.renderScale = scale;
    } else {
      result.error = "unknown flag '" + a + "' (see --help)";
      return result;
    }
  }
  return result;
}

}  // namespace sj
