#include "app/app_options.h"

#include <charconv>

namespace sj {

namespace {
bool ParseNumber(const std::string& text, long long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

std::string AppUsage() {
  return "Usage: springjab [flags]\n"
         "  --help             show this list\n"
         "  --headless         run without window, GL or audio device (fixed 1/60 s frames)\n"
         "  --frames N         stop after N frames\n"
         "  --autoplay         let the built-in bot play\n"
         "  --seed S           seed the shared random generator\n"
         "  --data-dir DIR     keep the preference store in DIR\n"
         "  --assets DIR       read the game's data from DIR instead of the installed assets/\n"
         "  --screenshot FILE  save the last frame as PNG (windowed)\n"
         "  --scene NAME       scene to run: sandbox (default: the playable arena), showcase, game\n"
         "  --input FILE       play scripted touches from FILE (JSON)\n"
         "  --size WxH         window size (default 540x960)\n";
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
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return result;
    } else if (a == "--assets") {
      if (!value(o.assets)) return result;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return result;
    } else if (a == "--scene") {
      if (!value(o.scene)) return result;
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
    } else {
      result.error = "unknown flag '" + a + "' (see --help)";
      return result;
    }
  }
  return result;
}

}  // namespace sj
