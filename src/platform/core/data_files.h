// Data files on disk, for the loaders: reading a file's bytes, the short name log lines give it,
// and the rule that a path taken from data stays inside its assets folder ("..", absolute paths
// and links that lead out are refused). The parsing itself is the DataReader's (data_reader.h).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sj {

// No data file of the game comes near this; a larger one is refused rather than read.
inline constexpr std::size_t MAX_DATA_FILE_BYTES = 16u << 20;

// The file's bytes, or nothing with `problem` saying why ("cannot be read (No such file or
// directory)", "is larger than 16777216 bytes").
std::optional<std::string> ReadDataFile(const std::filesystem::path& file, std::string& problem);

// How log lines name a file: relative to the assets folder when it lies inside it
// ("gloves/ice_gloves.json"), otherwise as given.
std::string DataFileName(const std::filesystem::path& file);

// `folder / name` when `name` is a relative path that stays inside `folder`, links followed;
// otherwise nothing, with `problem` saying why. The file need not exist.
std::optional<std::filesystem::path> ResolveDataPath(const std::filesystem::path& folder,
                                                     std::string_view name, std::string& problem);

}  // namespace sj
