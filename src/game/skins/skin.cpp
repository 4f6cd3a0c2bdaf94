/*
 * Keeps a skin's entry lists in line with the tag registry, answers lookups by tag and blends two
 * skins into a third. Initialize or UpdateSkin gives the lists the registry's shape; this has to
 * happen before a blend, because LerpInto pairs entries by position and does not compare their
 * tags. Clearing IsSet hides an entry from lookups without shifting the ones after it. The
 * pointers that lookups return lead into the lists, so rebuilding a list leaves them dangling.
 */
#include "game/skins/skin.h"

#include <algorithm>
#include <array>

#include "game/skins/skins_tag_manager.h"
#include "platform/render/texture.h"

namespace sj {

namespace {

// Linear search that gives the first set entry of the tag; an unset entry counts as absent.
template <class Entry>
Entry* FindEntry(std::vector<Entry>& entries, const SkinTag& tag) {
  for (Entry& e : entries)
    if (e.IsSet && e.Tag == tag) return &e;
  return nullptr;
}

template <class Entry>
const Entry* FindEntry(const std::vector<Entry>& entries, const SkinTag& tag) {
  // The cast only reuses the search above, which writes nothing, and the result is const again.
  return FindEntry(const_cast<std::vector<Entry>&>(entries), tag);
}

// Registry tags of one container without its not-set slot.
template <class Make>
void Rebuild(const SkinsTagsContainer& container, Make make) {
  const std::vector<SkinTag>& tags = container.SkinTags();
  // Starting at 1 skips the not-set slot and also makes an empty container a plain no-op.
  for (std::size_t i = 1; i < tags.size(); ++i) make(tags[i]);
}

// The entry list of `entries` in registry order (no allocation when `out` has room).
template <class Entry, class Fresh>
void Align(std::vector<Entry>& entries, const SkinsTagsContainer& container, Fresh fresh) {
  std::vector<Entry> aligned;
  Rebuild(container, [&](const SkinTag& tag) {
    // Unlike FindEntry this matches unset entries too, so an entry keeps its IsSet state through
    // an update. If a tag occurs twice, the first entry is the one carried over.
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const Entry& e) { return e.Tag == tag; });
    aligned.push_back(found != entries.end() ? *found : fresh(tag));
  });
  // Replaced only after the walk, since the search above still reads the old list.
  entries = std::move(aligned);
}

const std::shared_ptr<Sprite>& NoSprite() {
  // GetSprite returns a reference, so its "no image" answer needs an object that outlives the
  // call.
  static const std::shared_ptr<Sprite> none;
  return none;
}

}  // namespace

const Gradient& Skin::DefaultGradient() {
  static const Gradient gradient;
  return gradient;
}

const glm::vec4* Skin::FindColor(const SkinTag& tag) const {
  const SkinColor* e = FindEntry(Colors, tag);
  return e ? &e->Color : nullptr;
}

const Gradient* Skin::FindGradient(const SkinTag& tag) const {
  const SkinGradient* e = FindEntry(Gradients, tag);
  return e ? &e->Gradient : nullptr;
}

const SkinSprite* Skin::FindSprite(const SkinTag& tag) const { return FindEntry(Sprites, tag); }

glm::vec4 Skin::GetColor(const SkinTag& tag) const {
  const glm::vec4* color = FindColor(tag);
  return color ? *color : glm::vec4(0.f);
}

void Skin::SetColor(const SkinTag& tag, const glm::vec4& color) {
  // An unset entry is not found here, so setting a colour does not switch it on.
  if (SkinColor* e = FindEntry(Colors, tag)) {
    e->Tag = tag;
    e->Color = color;
  }
}

const Gradient& Skin::GetGradient(const SkinTag& tag) const {
  const Gradient* gradient = FindGradient(tag);
  return gradient ? *gradient : DefaultGradient();
}

void Skin::SetGradient(const SkinTag& tag, const Gradient& gradient) {
  if (SkinGradient* e = FindEntry(Gradients, tag)) {
    e->Tag = tag;
    e->Gradient = gradient;
  }
}

std::vector<const Gradient*> Skin::GetGradients(const SkinTag& tag) const {
  std::vector<const Gradient*> out;
  // Collects every set match where GetGradient stops at the first; the result is empty when there
  // is none.
  for (const SkinGradient& e : Gradients)
    if (e.IsSet && e.Tag == tag) out.push_back(&e.Gradient);
  return out;
}

const std::shared_ptr<Sprite>& Skin::GetSprite(const SkinTag& tag) const {
  const SkinSprite* e = FindSprite(tag);
  return e ? e->Sprite : NoSprite();
}

void Skin::SetSprite(const SkinTag& tag, std::shared_ptr<Sprite> sprite) {
  if (SkinSprite* e = FindEntry(Sprites, tag)) {
    e->Tag = tag;
    e->Sprite = std::move(sprite);
  }
}

std::vector<std::shared_ptr<Sprite>> Skin::GetSprites(const SkinTag& tag) const {
  std::vector<std::shared_ptr<Sprite>> out;
  for (const SkinSprite& e : Sprites)
    if (e.IsSet && e.Tag == tag) out.push_back(e.Sprite);
  return out;
}

void Skin::Initialize(const SkinsTagManager& tags) {
  Colors.clear();
  Gradients.clear();
  Sprites.clear();
  // IsSet keeps its default of true, so a freshly initialised skin answers for every registry tag.
  Rebuild(tags.ColorSkinTagsContainer(), [&](const SkinTag& t) { Colors.push_back({t, glm::vec4(1.f)}); });
  Rebuild(tags.GradientSkinTagsContainer(),
          [&](const SkinTag& t) { Gradients.push_back({t, DefaultGradient()}); });
  Rebuild(tags.SpriteSkinTagsContainer(), [&](const SkinTag& t) { Sprites.push_back({t, nullptr}); });
}

// With registry tags a, c, b and entries a, b, d, the list becomes a, fresh c, b, and d is gone.
// Each kind is aligned with its own container.
void Skin::UpdateSkin(const SkinsTagManager& tags, bool newEntriesSet) {
  Align(Colors, tags.ColorSkinTagsContainer(),
        [&](const SkinTag& t) { return SkinColor{t, glm::vec4(1.f), newEntriesSet}; });
  Align(Gradients, tags.GradientSkinTagsContainer(),
        [&](const SkinTag& t) { return SkinGradient{t, DefaultGradient(), newEntriesSet}; });
  Align(Sprites, tags.SpriteSkinTagsContainer(),
        [&](const SkinTag& t) { return SkinSprite{t, nullptr, newEntriesSet}; });
}

std::unique_ptr<Skin> Skin::Lerp(const Skin& left, const Skin& right, float t,
                                 const SkinsTagManager& tags) {
  // Allocates a skin on every call; a blend that runs step by step can keep one skin and use
  // LerpInto.
  auto skin = std::make_unique<Skin>();
  LerpInto(*skin, left, right, t, tags);
  return skin;
}

namespace {

// `out` in the registry's shape, every entry as Initialize makes it, storage reused.
void ResetToInitial(Skin& out, const SkinsTagManager& tags) {
  const auto& colorTags = tags.ColorSkinTagsContainer().SkinTags();
  const auto& gradientTags = tags.GradientSkinTagsContainer().SkinTags();
  const auto& spriteTags = tags.SpriteSkinTagsContainer().SkinTags();
  // Leaves out the not-set slot. The empty test matters because the size is unsigned and 0 - 1
  // would wrap to a huge count.
  const auto count = [](const std::vector<SkinTag>& v) { return v.empty() ? 0 : v.size() - 1; };
  // Only the counts are compared; tags that differ at equal counts are overwritten by the loops
  // below.
  if (out.Colors.size() != count(colorTags) || out.Gradients.size() != count(gradientTags) ||
      out.Sprites.size() != count(spriteTags)) {
    out.Initialize(tags);
    return;
  }
  // Field by field: a temporary entry would copy the tag's name, which may allocate.
  for (std::size_t i = 0; i < out.Colors.size(); ++i) {
    // Entry i belongs to registry tag i + 1, because slot 0 of the container has no entry.
    out.Colors[i].Tag = colorTags[i + 1];
    out.Colors[i].Color = glm::vec4(1.f);
    out.Colors[i].IsSet = true;
  }
  for (std::size_t i = 0; i < out.Gradients.size(); ++i) {
    out.Gradients[i].Tag = gradientTags[i + 1];
    out.Gradients[i].Gradient = Skin::DefaultGradient();
    out.Gradients[i].IsSet = true;
  }
  for (std::size_t i = 0; i < out.Sprites.size(); ++i) {
    out.Sprites[i].Tag = spriteTags[i + 1];
    out.Sprites[i].Sprite = nullptr;
    out.Sprites[i].IsSet = true;
  }
}

void BlendGradient(Gradient& out, const Gradient& left, const Gradient& right, float t) {
  // A fixed array on the stack keeps the sampling free of heap allocation.
  std::array<GradientColorKey, 6> colors;
  for (std::size_t k = 0; k < colors.size(); ++k) {
    const float time = Skin::BLEND_KEY_TIMES[k];
    const glm::vec4 a = left.Evaluate(time);
    // A channel of 0.2 on the left and 0.6 on the right at t 0.25 gives 0.2 + 0.4 x 0.25 = 0.3.
    colors[k] = {a + (right.Evaluate(time) - a) * t, time};
  }
  // Alpha is 1 at both ends, so transparency in the source gradients does not reach the blend.
  const std::array<GradientAlphaKey, 2> alphas{{{1.f, 0.f}, {1.f, 1.f}}};
  out.Mode = GradientMode::Blend;
  out.AssignKeys(colors, alphas);
}

}  // namespace

// `out` must be a different object from `left` and `right`: it is reset before they are read.
void Skin::LerpInto(Skin& out, const Skin& left, const Skin& right, float t,
                    const SkinsTagManager& tags) {
  t = std::clamp(t, 0.f, 1.f);
  ResetToInitial(out, tags);
  // The shortest list sets the limit, which keeps the indexing in range; positions of `out` beyond
  // it stay white and set.
  const std::size_t colors = std::min({left.Colors.size(), right.Colors.size(), out.Colors.size()});
  for (std::size_t i = 0; i < colors; ++i) {
    const SkinColor& a = left.Colors[i];
    const SkinColor& b = right.Colors[i];
    SkinColor& o = out.Colors[i];
    o.Tag = a.Tag;
    o.IsSet = a.IsSet || b.IsSet;
    // When only one side is set, its colour is taken whole and t has no effect, so it does not
    // fade in from the other side's placeholder.
    if (a.IsSet && b.IsSet)
      o.Color = a.Color + (b.Color - a.Color) * t;
    else if (o.IsSet)
      o.Color = a.IsSet ? a.Color : b.Color;
  }
  const std::size_t gradients =
      std::min({left.Gradients.size(), right.Gradients.size(), out.Gradients.size()});
  for (std::size_t i = 0; i < gradients; ++i) {
    const SkinGradient& a = left.Gradients[i];
    const SkinGradient& b = right.Gradients[i];
    SkinGradient& o = out.Gradients[i];
    o.Tag = a.Tag;
    o.IsSet = a.IsSet || b.IsSet;
    // Each side falls back to the other, so with one side set both arguments are the same gradient
    // and the difference is zero at every key. With neither set the result is still computed, but
    // lookups skip the entry.
    BlendGradient(o.Gradient, a.IsSet ? a.Gradient : b.Gradient, b.IsSet ? b.Gradient : a.Gradient, t);
  }
  // `left` takes no part, so its size does not limit the images. Whole entries are copied,
  // including the tag and the unset state.
  const std::size_t sprites = std::min(right.Sprites.size(), out.Sprites.size());
  for (std::size_t i = 0; i < sprites; ++i) out.Sprites[i] = right.Sprites[i];
}

}  // namespace sj
