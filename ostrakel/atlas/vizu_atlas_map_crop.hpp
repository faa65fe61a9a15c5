// Making the citation of a used map sheet, the crop from two corners and the page rules of a
// shown sheet file.
#pragma once

#include "ostrakel/atlas/vizu_atlas_map_sheets.hpp"
#include "ostrakel/caveplan/vizu_atlas_map_source.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace ostrakel::VizuAtlasMap {

SourceRef sourceRef(const Sheet& sheet, Purpose purpose, std::int64_t page,
                    std::optional<std::string> sha256, std::optional<std::int64_t> fetchedAt,
                    std::optional<Crop> crop);

/// A plan traced from a map sheet is never sent to the server.
bool neverSend(const std::optional<SourceRef>& source);

/// The crop between two corners in image pixels; nothing for an empty image or a rectangle
/// that is not valid.
std::optional<Crop> cropOf(double ax, double ay, double bx, double by, std::int64_t width,
                           std::int64_t height);

/// [x0, y0, x1, y1] of a valid crop.
std::array<std::int64_t, 4> cropPixels(const Crop& crop, std::int64_t width, std::int64_t height);

/// The bitmap size of a page: its longer side becomes `renderSide`; 2048 × 2048 for a page
/// with a side that is not finite or not above 0.
std::pair<int, int> renderSize(double width, double height);

std::int64_t pageIn(std::int64_t page, std::int64_t count);
bool pageCountOk(std::int64_t count);

} // namespace ostrakel::VizuAtlasMap
