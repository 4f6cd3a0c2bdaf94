// The scenes the benchmarks measure: headless (the null renderer, warnings and worse logged),
// and the fighting sandbox in such a scene with its referee's lines kept off the figures.
#pragma once

#include "alloc_counter.h"
#include "content/scenes/sandbox_scene.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/render.h"

namespace sj::bench {

inline void MakeHeadless(Scene& scene, LogLevel quietest = LogLevel::Warning) {
  scene.GetLog().SetMinimumLevel(quietest);
  scene.AddModule<RenderModule>(scene, MakeNullRenderBackend());
}

struct HeadlessSandbox {
  DiscardedLines lines;  // outlives the scene, whose referee writes to it
  Scene scene;
  SandboxScene sandbox;

  HeadlessSandbox() {
    MakeHeadless(scene);
    sandbox = BuildSandboxScene(scene);
    sandbox.Referee->SetOutput(lines);
  }
};

}  // namespace sj::bench
