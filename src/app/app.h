// The app: turns flags into a scene and a frame driver (headless or windowed) and runs it.
// main() calls RunApp; tests call the pieces.
#pragma once

namespace sj {

int RunApp(int argc, char** argv);

}  // namespace sj
