#include "content/levels/level_template.h"

#include "content/prefabs/colour_field.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/assets_directory.h"
#include "platform/core/data_files.h"
#include "platform/core/data_reader.h"
#include "platform/core/log.h"
#include "platform/render/image.h"

namespace sj {
namespace {

// Sane values (assets/levels/README.md): an arena is a few dozen metres across, so a coordinate
// of 1e6 or a 0.001 m floor is a typing slip, never a design.
constexpr DataRange<float> POSITION_RANGE{-200.f, 200.f};
constexpr DataRange<float> SIZE_RANGE{0.05f, 200.f};
constexpr DataRange<float> TILT_RANGE{-45.f, 45.f};
constexpr DataRange<float> YAW_RANGE{-360.f, 360.f};
constexpr DataRange<float> POST_HEIGHT_RANGE{0.3f, 5.f};
constexpr DataRange<int> ROPE_COUNT_RANGE{1, 5};
constexpr DataRange<float> AREA_RANGE{0.5f, 100.f};
constexpr DataRange<int> CROWD_COUNT_RANGE{1, 50};
constexpr DataRange<int> COIN_COUNT_RANGE{1, 100};
constexpr DataRange<float> COIN_RADIUS_RANGE{0.f, 20.f};
constexpr DataRange<float> WEIGHT_RANGE{0.f, 1000.f};
constexpr DataRange<float> SPACING_RANGE{0.1f, 10.f};
constexpr DataLength NAME_LENGTH{1, 64};
constexpr DataLength TEMPLATE_NAME_LENGTH{1, 128};
constexpr DataLength PARTS_COUNT{1, 8};
constexpr DataLength FLOORS_COUNT{1, 64};
constexpr DataLength EDGES_COUNT{0, 64};
constexpr DataLength ENEMIES_COUNT{0, 32};
constexpr DataLength PLACES_COUNT{0, 64};
constexpr DataLength CHANCES_COUNT{1, 16};
constexpr DataLength IMAGES_COUNT{0, 8};
constexpr DataLength PLACERS_COUNT{0, 16};
constexpr DataLength PLACER_POINTS_COUNT{0, 32};
constexpr DataRange<int> PLACER_COUNT_RANGE{0, 32};
constexpr DataRange<float> PLACER_COUNT_RANGE_F{0.f, 32.f};
constexpr DataLength FIELDS_COUNT{0, 8};
// A field is scenery strewn on a floor: a few hundred pieces at most, and a box may be flat.
constexpr DataRange<int> FIELD_COUNT_RANGE{1, 500};
constexpr DataRange<float> FIELD_SIZE_RANGE{0.f, 200.f};
// A pixel image becomes one object per pixel; a bigger picture would flood the level.
constexpr int MAX_IMAGE_SIDE = 64;

// --- Field readers: each logs its own errors, the reader's Failed() decides the outcome --------

template <int N>
std::optional<glm::vec<N, float>> Vector(const DataField& field, DataRange<float> range) {
  if (!field.List({N, N})) return std::nullopt;
  glm::vec<N, float> value(0.f);
  bool ok = true;
  for (int i = 0; i < N; ++i) {
    const auto n = field[static_cast<std::size_t>(i)].Number(range);
    if (n)
      value[i] = *n;
    else
      ok = false;
  }
  if (!ok) return std::nullopt;
  return value;
}

// An optional vector: missing keeps `out`.
template <int N>
void VectorOr(const DataField& field, glm::vec<N, float>& out, DataRange<float> range) {
  if (!field.Present()) return;
  if (const auto value = Vector<N>(field, range)) out = *value;
}

void FloatOr(const DataField& field, float& out, DataRange<float> range) {
  if (const auto value = field.NumberOr(out, range)) out = *value;
}

void IntOr(const DataField& field, int& out, DataRange<int> range) {
  if (const auto value = field.NumberOr(out, range)) out = *value;
}

// Calls `read` for every item of an optional list (a required one when `required`).
void EachItem(const DataField& field, DataLength count, bool required,
              const std::function<void(const DataField&)>& read) {
  if (!field.Present() && !required) return;
  if (!field.List(count)) return;
  for (const DataField& item : field.Items())
    if (item.Object()) read(item);
}

template <class T>
void ReadList(const DataField& field, DataLength count, std::vector<T>& out,
              const std::function<void(const DataField&, T&)>& read, bool required = false) {
  EachItem(field, count, required, [&](const DataField& item) { read(item, out.emplace_back()); });
}

void ReadSpawn(const DataField& field, SpawnPoint& out) {
  if (const auto at = Vector<3>(field["position"], POSITION_RANGE)) out.Position = *at;
  FloatOr(field["yaw"], out.Yaw, YAW_RANGE);
}

void ReadFloor(const DataField& item, FloorPiece& floor) {
  item.KnownKeys({"position", "size", "rotation", "colour", "note"}, UnknownKeys::Refuse);
  if (const auto at = Vector<3>(item["position"], POSITION_RANGE)) floor.Position = *at;
  if (const auto size = Vector<3>(item["size"], SIZE_RANGE)) floor.Size = *size;
  if (item["rotation"].Present()) {
    // Tilt stays moderate (a ramp a boxer can walk); the yaw is free.
    if (const auto r = Vector<3>(item["rotation"], YAW_RANGE)) {
      if (!TILT_RANGE.Contains(r->x) || !TILT_RANGE.Contains(r->z))
        item["rotation"].Error("tilts (x, z) must stay within -45..45 degrees");
      floor.Rotation = *r;
    }
  }
  ColourOr(item["colour"], floor.Colour);
}

void ReadEdgeEnds(const DataField& item, glm::vec2& from, glm::vec2& to) {
  if (const auto a = Vector<2>(item["from"], POSITION_RANGE)) from = *a;
  if (const auto b = Vector<2>(item["to"], POSITION_RANGE)) to = *b;
  if (item["from"].Present() && item["to"].Present() && from == to)
    item["to"].Error("is the same point as from; an edge needs a length");
}

void ReadRope(const DataField& item, RopeEdge& rope) {
  item.KnownKeys({"from", "to", "base", "height", "ropes", "colour", "note"}, UnknownKeys::Refuse);
  ReadEdgeEnds(item, rope.From, rope.To);
  FloatOr(item["base"], rope.Base, POSITION_RANGE);
  FloatOr(item["height"], rope.Height, POST_HEIGHT_RANGE);
  IntOr(item["ropes"], rope.Ropes, ROPE_COUNT_RANGE);
  ColourOr(item["colour"], rope.Colour);
}

void ReadWall(const DataField& item, WallPiece& wall) {
  item.KnownKeys({"position", "size", "yaw", "colour", "note"}, UnknownKeys::Refuse);
  if (const auto at = Vector<3>(item["position"], POSITION_RANGE)) wall.Position = *at;
  if (const auto size = Vector<3>(item["size"], SIZE_RANGE)) wall.Size = *size;
  FloatOr(item["yaw"], wall.Yaw, YAW_RANGE);
  ColourOr(item["colour"], wall.Colour);
}

void ReadDropOff(const DataField& item, DropOffEdge& edge) {
  item.KnownKeys({"from", "to", "height", "note"}, UnknownKeys::Refuse);
  ReadEdgeEnds(item, edge.From, edge.To);
  FloatOr(item["height"], edge.Height, POSITION_RANGE);
}

void ReadEnemy(const DataField& item, EnemySpawn& enemy, const LevelLoadContext& context) {
  item.KnownKeys({"position", "yaw", "tier", "kind", "note"}, UnknownKeys::Refuse);
  ReadSpawn(item, enemy.At);
  const bool hasTier = item["tier"].Present();
  const bool hasKind = item["kind"].Present();
  if (hasTier == hasKind) {
    item.Error("needs exactly one of tier or kind");
    return;
  }
  if (hasTier) {
    if (const auto tier = item["tier"].Choice(kEnemyTierNames))
      enemy.Tier = static_cast<EnemyTier>(*tier);
    return;
  }
  const auto kind = item["kind"].Text(NAME_LENGTH);
  if (!kind) return;
  enemy.Kind = *kind;
  const auto& kinds = context.EnemyKinds;
  if (kinds.empty() || std::find(kinds.begin(), kinds.end(), *kind) != kinds.end()) return;
  std::vector<std::string_view> names(kinds.begin(), kinds.end());
  std::string problem = Concat("names no enemy kind \"", *kind, "\"");
  if (const std::string_view close = ClosestName(*kind, names); !close.empty())
    problem += Concat(" (did you mean ", close, "?)");
  item["kind"].Error(problem);
}

void ReadCrowd(const DataField& item, CrowdArea& crowd) {
  item.KnownKeys({"position", "size", "count", "note"}, UnknownKeys::Refuse);
  if (const auto at = Vector<3>(item["position"], POSITION_RANGE)) crowd.Position = *at;
  VectorOr<2>(item["size"], crowd.Size, AREA_RANGE);
  IntOr(item["count"], crowd.Count, CROWD_COUNT_RANGE);
}

void ReadCheckpoint(const DataField& item, CheckpointPlace& checkpoint) {
  item.KnownKeys({"position", "size", "note"}, UnknownKeys::Refuse);
  if (const auto at = Vector<3>(item["position"], POSITION_RANGE)) checkpoint.Position = *at;
  VectorOr<3>(item["size"], checkpoint.Size, SIZE_RANGE);
}

void ReadCoins(const DataField& item, CoinSpawnerPlace& coins) {
  item.KnownKeys({"position", "coins", "radius", "note"}, UnknownKeys::Refuse);
  if (const auto at = Vector<3>(item["position"], POSITION_RANGE)) coins.Position = *at;
  IntOr(item["coins"], coins.Coins, COIN_COUNT_RANGE);
  FloatOr(item["radius"], coins.Radius, COIN_RADIUS_RANGE);
}

// Inline weights or a shared table file: exactly one of the two.
void ReadPropChances(const DataField& item, PropChances& props, const LevelLoadContext& context) {
  const bool hasChances = item["chances"].Present();
  const bool hasTable = item["table"].Present();
  if (hasChances == hasTable) {
    item.Error("needs exactly one of chances or table");
    return;
  }
  if (hasTable) {
    const auto file = item["table"].FileIn(context.AssetsFolder);
    if (!file) return;
    props.Table = item["table"].Value()->AsText();
    Log quiet;
    quiet.SetStderr(false);
    Log& log = context.TableLog ? *context.TableLog : quiet;
    props.TableData = std::make_shared<const ChanceTableData>(LoadChanceTable(*file, log));
    return;
  }
  float total = 0.f;
  ReadList<ChanceEntry>(
      item["chances"], CHANCES_COUNT, props.Chances,
      [&total](const DataField& chance, ChanceEntry& entry) {
        chance.KnownKeys({"template", "weight"}, UnknownKeys::Refuse);
        if (const auto name = chance["template"].Text(TEMPLATE_NAME_LENGTH)) entry.Template = *name;
        FloatOr(chance["weight"], entry.Weight, WEIGHT_RANGE);
        total += entry.Weight;
      },
      true);
  if (!props.Chances.empty() && total <= 0.f)
    item["chances"].Error("has no weight above 0; nothing could ever be placed");
}

void ReadPlacePoint(const DataField& item, PlacePoint& point, const LevelLoadContext& context) {
  item.KnownKeys({"position", "yaw", "chances", "table", "note"}, UnknownKeys::Refuse);
  ReadSpawn(item, point.At);
  ReadPropChances(item, point.Props, context);
}

// "count": n, or [min, max] for a count drawn between the two (both included).
void ReadPlacer(const DataField& item, PlacerPlace& placer, const LevelLoadContext& context) {
  item.KnownKeys({"position", "count", "points", "chances", "table", "note"}, UnknownKeys::Refuse);
  if (item["position"].Present())
    if (const auto at = Vector<3>(item["position"], POSITION_RANGE)) placer.Position = *at;
  const DataField count = item["count"];
  if (count.Present() && count.Value()->IsList()) {
    if (const auto range = Vector<2>(count, PLACER_COUNT_RANGE_F)) {
      placer.CountMin = static_cast<int>(range->x);
      placer.CountMax = static_cast<int>(range->y);
      if (range->x != std::floor(range->x) || range->y != std::floor(range->y))
        count.Error("expected whole numbers");
      else if (placer.CountMin > placer.CountMax)
        count.Error("the first count is above the second");
    }
  } else {
    IntOr(count, placer.CountMin, PLACER_COUNT_RANGE);
    placer.CountMax = placer.CountMin;
  }
  ReadList<SpawnPoint>(item["points"], PLACER_POINTS_COUNT, placer.Points,
                       [](const DataField& point, SpawnPoint& at) {
                         point.KnownKeys({"position", "yaw", "note"}, UnknownKeys::Refuse);
                         ReadSpawn(point, at);
                       });
  ReadPropChances(item, placer.Props, context);
}

void ReadField(const DataField& item, FieldPlace& field) {
  item.KnownKeys({"template", "position", "size", "count", "note"}, UnknownKeys::Refuse);
  if (const auto name = item["template"].Text(TEMPLATE_NAME_LENGTH)) field.Template = *name;
  if (const auto at = Vector<3>(item["position"], POSITION_RANGE)) field.Position = *at;
  if (const auto size = Vector<3>(item["size"], FIELD_SIZE_RANGE)) field.Size = *size;
  IntOr(item["count"], field.Count, FIELD_COUNT_RANGE);
}

// A picture that cannot be read is no reason to lose the level: a warning, and it is left out.
// A path out of the assets folder is a fault of the file, and an error.
void ReadImage(const DataField& item, std::vector<PixelImagePlace>& images,
               const LevelLoadContext& context) {
  item.KnownKeys({"path", "position", "spacing", "yaw", "note"}, UnknownKeys::Refuse);
  PixelImagePlace place;
  if (const auto at = Vector<3>(item["position"], POSITION_RANGE)) place.Position = *at;
  FloatOr(item["spacing"], place.Spacing, SPACING_RANGE);
  FloatOr(item["yaw"], place.Yaw, YAW_RANGE);
  const auto file = item["path"].FileIn(context.AssetsFolder);
  if (!file) return;
  place.Path = item["path"].Value()->AsText();
  auto image = std::make_shared<Image>();
  std::string problem;
  if (!ReadPng(file->string(), *image, problem)) {
    item["path"].Warning(Concat(problem, "; image left out"));
    return;
  }
  if (image->Width > MAX_IMAGE_SIDE || image->Height > MAX_IMAGE_SIDE) {
    item["path"].Warning(Concat("is ", image->Width, "x", image->Height, " pixels, more than ",
                                MAX_IMAGE_SIDE, " a side; image left out"));
    return;
  }
  place.Pixels = std::move(image);
  images.push_back(std::move(place));
}

void ReadPlace(const DataField& item, ObjectPlace& place) {
  if (const auto at = Vector<3>(item["position"], POSITION_RANGE)) place.Position = *at;
  VectorOr<3>(item["size"], place.Size, SIZE_RANGE);
  FloatOr(item["yaw"], place.Yaw, YAW_RANGE);
}

void ReadObjects(const DataField& field, std::vector<ObjectPlace>& out) {
  ReadList<ObjectPlace>(field, PLACES_COUNT, out, [](const DataField& item, ObjectPlace& place) {
    item.KnownKeys({"position", "size", "yaw", "note"}, UnknownKeys::Refuse);
    ReadPlace(item, place);
  });
}

// A bridge's guards name the part's enemies by number, each once.
void ReadGuards(const DataField& field, int enemies, std::vector<int>& out) {
  if (!field.Present() || !field.List(ENEMIES_COUNT)) return;
  for (const DataField& item : field.Items()) {
    const auto number = item.Number(DataRange<int>{1, static_cast<int>(ENEMIES_COUNT.Max)});
    if (!number) continue;
    if (*number > enemies)
      item.Error(Concat("names enemy ", *number, " but the part has ", enemies));
    else if (std::find(out.begin(), out.end(), *number) != out.end())
      item.Error(Concat("names enemy ", *number, " twice"));
    else
      out.push_back(*number);
  }
}

void ReadBridges(const DataField& field, int enemies, std::vector<BridgePlace>& out) {
  ReadList<BridgePlace>(field, PLACES_COUNT, out, [enemies](const DataField& item, BridgePlace& bridge) {
    item.KnownKeys({"position", "size", "yaw", "guards", "note"}, UnknownKeys::Refuse);
    ReadPlace(item, bridge.At);
    ReadGuards(item["guards"], enemies, bridge.Guards);
  });
}

void ReadPart(const DataField& part, LevelPartData& out, const LevelLoadContext& context) {
  part.KnownKeys({"floors", "ropes", "walls", "dropOffs", "beginning", "ending", "player",
                  "enemies", "crowds", "checkpoints", "coinSpawners", "placePoints", "placers",
                  "images", "fields",
                  "glassPanes", "bouncyBlocks", "bridges", "pushables", "pinata", "note"},
                 UnknownKeys::Refuse);
  ReadList<FloorPiece>(part["floors"], FLOORS_COUNT, out.Floors, ReadFloor, true);
  ReadList<RopeEdge>(part["ropes"], EDGES_COUNT, out.Ropes, ReadRope);
  ReadList<WallPiece>(part["walls"], EDGES_COUNT, out.Walls, ReadWall);
  ReadList<DropOffEdge>(part["dropOffs"], EDGES_COUNT, out.DropOffs, ReadDropOff);
  if (part["beginning"].Present()) out.Beginning = Vector<3>(part["beginning"], POSITION_RANGE);
  if (part["ending"].Present()) out.Ending = Vector<3>(part["ending"], POSITION_RANGE);
  if (part["player"].Object()) {
    part["player"].KnownKeys({"position", "yaw"}, UnknownKeys::Refuse);
    ReadSpawn(part["player"], out.Player);
  }
  ReadList<EnemySpawn>(part["enemies"], ENEMIES_COUNT, out.Enemies,
                       [&context](const DataField& item, EnemySpawn& enemy) {
                         ReadEnemy(item, enemy, context);
                       });
  ReadList<CrowdArea>(part["crowds"], PLACES_COUNT, out.Crowds, ReadCrowd);
  ReadList<CheckpointPlace>(part["checkpoints"], PLACES_COUNT, out.Checkpoints, ReadCheckpoint);
  ReadList<CoinSpawnerPlace>(part["coinSpawners"], PLACES_COUNT, out.CoinSpawners, ReadCoins);
  ReadList<PlacePoint>(part["placePoints"], PLACES_COUNT, out.PlacePoints,
                       [&context](const DataField& item, PlacePoint& point) {
                         ReadPlacePoint(item, point, context);
                       });
  ReadList<PlacerPlace>(part["placers"], PLACERS_COUNT, out.Placers,
                        [&context](const DataField& item, PlacerPlace& placer) {
                          ReadPlacer(item, placer, context);
                        });
  ReadList<FieldPlace>(part["fields"], FIELDS_COUNT, out.Fields, ReadField);
  EachItem(part["images"], IMAGES_COUNT, false,
           [&](const DataField& item) { ReadImage(item, out.Images, context); });
  ReadObjects(part["glassPanes"], out.GlassPanes);
  ReadObjects(part["bouncyBlocks"], out.BouncyBlocks);
  ReadBridges(part["bridges"], static_cast<int>(out.Enemies.size()), out.Bridges);
  ReadObjects(part["pushables"], out.Pushables);
  if (part["pinata"].Present()) {
    if (part["pinata"].Object()) {
      ObjectPlace place;
      part["pinata"].KnownKeys({"position", "size", "note"}, UnknownKeys::Refuse);
      if (const auto at = Vector<3>(part["pinata"]["position"], POSITION_RANGE))
        place.Position = *at;
      VectorOr<3>(part["pinata"]["size"], place.Size, SIZE_RANGE);
      out.Pinata = place;
    }
  }
}

// The level's chain points: the next level is placed so its beginning meets this one's ending.
void CheckChainPoints(const DataField& parts, const std::vector<LevelPartData>& read) {
  for (std::size_t i = 0; i < read.size(); ++i) {
    const DataField part = parts[i];
    if (i > 0 && part["beginning"].Present())
      part["beginning"].Error("only the first part holds the level's beginning");
    if (i + 1 < read.size() && part["ending"].Present())
      part["ending"].Error("only the last part holds the level's ending");
  }
  if (!parts[0]["beginning"].Present()) parts[0]["beginning"].Error("is missing");
  if (!parts[read.size() - 1]["ending"].Present()) parts[read.size() - 1]["ending"].Error("is missing");
}

}  // namespace

std::string_view EnemyTierName(EnemyTier tier) {
  return kEnemyTierNames[static_cast<std::size_t>(tier)];
}

int LevelTemplateData::EnemyCount() const {
  int count = 0;
  for (const LevelPartData& part : Parts) count += static_cast<int>(part.Enemies.size());
  return count;
}

LevelLoadContext DefaultLevelLoadContext() { return {AssetsDirectory(), {}, nullptr}; }

std::optional<LevelTemplateData> ParseLevelTemplate(std::string_view json, std::string_view source,
                                                    Log& log, const LevelLoadContext& context) {
  DataReader reader(std::string(source), "level template left out");
  std::optional<LevelTemplateData> result;
  if (reader.Parse(json) && reader.Root().Object()) {
    const DataField root = reader.Root();
    root.KnownKeys({"name", "parts", "note"}, UnknownKeys::Refuse);
    LevelTemplateData level;
    level.Source = std::string(source);
    if (const auto name = root["name"].Text(NAME_LENGTH)) level.Name = *name;
    LevelLoadContext resolved = context;
    if (resolved.AssetsFolder.empty()) resolved.AssetsFolder = AssetsDirectory();
    resolved.TableLog = &log;
    ReadList<LevelPartData>(root["parts"], PARTS_COUNT, level.Parts,
                            [&resolved](const DataField& part, LevelPartData& out) {
                              ReadPart(part, out, resolved);
                            },
                            true);
    if (!level.Parts.empty()) CheckChainPoints(root["parts"], level.Parts);
    if (!reader.Failed()) result = std::move(level);
  }
  reader.LogTo(log);
  return result;
}

LevelTemplateData BuiltInLevelTemplate() {
  constexpr float kHalfWidth = 3.6f;
  constexpr float kHalfDepth = 7.f;
  LevelPartData part;
  part.Floors.push_back({.Position = {0.f, 0.f, 0.f}, .Size = {2.f * kHalfWidth, 1.6f, 2.f * kHalfDepth}});
  const glm::vec2 corners[] = {
      {-kHalfWidth, -kHalfDepth}, {kHalfWidth, -kHalfDepth}, {kHalfWidth, kHalfDepth}, {-kHalfWidth, kHalfDepth}};
  for (int i = 0; i < 4; ++i) part.Ropes.push_back({.From = corners[i], .To = corners[(i + 1) % 4]});
  part.Beginning = glm::vec3(0.f, 0.f, -kHalfDepth);
  part.Ending = glm::vec3(0.f, 0.f, kHalfDepth);
  part.Player = {{0.f, 0.f, -3.5f}, 0.f};
  part.Enemies.push_back({{{0.f, 0.f, 1.5f}, 180.f}, EnemyTier::Easy, {}});
  part.Enemies.push_back({{{2.f, 0.f, 2.6f}, 180.f}, EnemyTier::Easy, {}});
  part.Enemies.push_back({{{-1.5f, 0.f, 5.f}, 180.f}, EnemyTier::Medium, {}});
  LevelTemplateData level;
  level.Name = "built_in_arena";
  level.Source = "(built in)";
  level.Parts.push_back(std::move(part));
  return level;
}

LevelSet LoadLevelSet(const std::filesystem::path& folder, Log& log,
                      const LevelLoadContext& context) {
  LevelSet set;
  set.Name = folder.filename().string();
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (error) log.Error(Concat(DataFileName(folder), ": cannot be listed (", error.message(), ")"));
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::string problem;
    const auto text = ReadDataFile(file, problem);
    std::optional<LevelTemplateData> level;
    if (!text)
      log.Error(Concat(DataFileName(file), ": ", problem, "; level template left out"));
    else
      level = ParseLevelTemplate(*text, DataFileName(file), log, context);
    if (level)
      set.Templates.push_back(std::move(*level));
    else
      ++set.Rejected;
  }
  if (set.Templates.empty()) {
    log.Warning(Concat(DataFileName(folder),
                       ": no level template could be used; the built-in arena stands in"));
    set.Templates.push_back(BuiltInLevelTemplate());
    set.UsesBuiltIn = true;
  }
  return set;
}

LevelSet LoadLevelSet(const std::filesystem::path& folder, Log& log) {
  return LoadLevelSet(folder, log, DefaultLevelLoadContext());
}

std::filesystem::path LevelDirectory() { return AssetsDirectory() / "levels"; }

}  // namespace sj
