// The check behind `springjab --check-levels`: loads the enemy kinds and every level set under an
// assets folder and prints one line per template ("bridge_corner: 2 parts, 4 enemies") or the
// problems found, so a designer sees at once whether the data is playable.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace sj {

// Returns the number of problems (errors and warnings); prints every line to `out`.
int CheckLevels(const std::filesystem::path& assetsFolder, std::ostream& out);

}  // namespace sj
