/*
 * Reads whole data files and checks paths that come from data. Failures come back as an empty
 * optional plus a phrase without the file's name, which the caller puts in front. ResolveDataPath
 * first refuses names by their text alone, then compares the real locations on disk.
 */
#include "platform/core/data_files.h"

#include "platform/core/assets_directory.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace sj {

namespace fs = std::filesystem;

namespace {

// True when `inner` is `outer` or lies below it (both already canonical).
bool IsInside(const fs::path& outer, const fs::path& inner) {
  // Compared piece by piece, not as strings, so /game/assets2 does not count as inside
  // /game/assets.
  auto o = outer.begin();
  auto i = inner.begin();
  for (; o != outer.end(); ++o, ++i) {
    // A trailing separator shows up as an empty last component of `outer`.
    if (o->empty() && std::next(o) == outer.end()) return true;
    if (i == inner.end() || *o != *i) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> ReadDataFile(const fs::path& file, std::string& problem) {
  std::error_code error;
  const bool regular = fs::is_regular_file(file, error);
  if (!regular) {
    problem = error                     ? "cannot be read (" + error.message() + ")"
              : fs::exists(file, error) ? "is not a file"
                                        : "cannot be read (no such file)";
    return std::nullopt;
  }
  const auto size = fs::file_size(file, error);
  // Tested before opening, so an oversized file costs no memory.
  if (!error && size > MAX_DATA_FILE_BYTES) {
    problem = "is larger than " + std::to_string(MAX_DATA_FILE_BYTES) + " bytes";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    problem = std::string("cannot be read (") + std::strerror(errno) + ")";
    return std::nullopt;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    problem = "cannot be read (read error)";
    return std::nullopt;
  }
  return bytes;
}

std::string DataFileName(const fs::path& file) {
  const fs::path relative =
      file.lexically_normal().lexically_relative(AssetsDirectory().lexically_normal());
  // The relative path is empty when none can be formed, and starts with ".." when the file lies
  // outside the assets folder.
  if (relative.empty() || *relative.begin() == "..") return file.string();
  return relative.generic_string();
}

std::optional<fs::path> ResolveDataPath(const fs::path& folder, std::string_view name,
                                        std::string& problem) {
  if (name.empty()) {
    problem = "is empty";
    return std::nullopt;
  }
  // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and count as
  // control characters.
  if (std::any_of(name.begin(), name.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
    problem = "holds control characters";
    return std::nullopt;
  }
  const fs::path relative(name);
  if (relative.is_absolute() || relative.has_root_path()) {
    problem = "is an absolute path; data paths are relative to their folder";
    return std::nullopt;
  }
  // Whole pieces are compared, so "a..b.json" passes, while "x/../y" is refused although it would
  // stay inside.
  for (const fs::path& part : relative) {
    if (part != "..") continue;
    problem = "leaves its folder (\"..\")";
    return std::nullopt;
  }
  const fs::path full = folder / relative;
  // Links are followed as far as the path exists, so a link out of the folder is seen.
  std::error_code error;
  // The folder is resolved as well; otherwise a folder that is itself reached through a link would
  // never match its own files.
  const fs::path realFolder = fs::weakly_canonical(folder, error);
  const fs::path realFile = error ? fs::path() : fs::weakly_canonical(full, error);
  if (error) {
    problem = "cannot be resolved (" + error.message() + ")";
    return std::nullopt;
  }
  if (!IsInside(realFolder, realFile)) {
    problem = "leads out of its folder through a link";
    return std::nullopt;
  }
  // The path as joined is returned, not the resolved one, so DataFileName can still shorten it
  // against the assets folder.
  return full;
}

}  // namespace sj
