// Making the citation of a used map sheet, the crop from two corners and the page rules of a
// shown sheet file.
#include "ostrakel/atlas/vizu_atlas_map_crop.hpp"

#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuAtlasMap {

// Cites a used sheet, turns two corners into a crop and a crop into pixels, and limits page
// numbers and bitmap sizes. A crop holds fractions of the image: cropOf divides by the width and
// height and cropPixels multiplies by them, so the same size must go to both to get the same
// rectangle back, up to rounding.
SourceRef sourceRef(const Sheet& sheet, Purpose purpose, std::int64_t page,
                    std::optional<std::string> sha256, std::optional<std::int64_t> fetchedAt,
                    std::optional<Crop> crop) {
    SourceRef ref;
    ref.planId = sheet.planId;
    ref.title = sheet.title;
    ref.author = sheet.author;
    ref.year = sheet.year;
    ref.publisher = sheet.publisher;
    ref.kind = sheet.kind;
    ref.purpose = std::string(rawValue(purpose));
    ref.url = sheet.fetchUrl;
    ref.landingUrl = sheet.landingUrl;
    ref.page = page;
    ref.sha256 = std::move(sha256);
    ref.fetchedAt = fetchedAt;
    ref.rightsMode = sheet.rightsMode;
    ref.crop = crop;
    ref.bundledFile = sheet.bundledFile;
    ref.version = 1;
    return ref;
}

// The presence of a citation decides; its contents are not looked at.
bool neverSend(const std::optional<SourceRef>& source) {
    return source.has_value();
}

std::optional<Crop> cropOf(double ax, double ay, double bx, double by, std::int64_t width,
                           std::int64_t height) {
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    const auto w = static_cast<double>(width);
    const auto h = static_cast<double>(height);
    // The corners may come in any order: (300, 50) and (100, 250) in a 400 × 500 image give 0.25,
    // 0.1, 0.75, 0.5.
    const Crop crop{std::min(ax, bx) / w, std::min(ay, by) / h, std::max(ax, bx) / w,
                    std::max(ay, by) / h};
    return crop.valid() ? std::optional<Crop>(crop) : std::nullopt;
}

std::array<std::int64_t, 4> cropPixels(const Crop& crop, std::int64_t width, std::int64_t height) {
    // Guarded even though callers pass a valid crop: a bad one gives 0, never a wild cast.
    const auto px = [](double fraction, std::int64_t side) {
        return roundedInt64(fraction * static_cast<double>(side)).value_or(0);
    };
    // A very narrow crop can round to equal edges, so a caller that needs a pixel must widen it,
    // as the model's selection does.
    return {px(crop.l, width), px(crop.t, height), std::min(width, px(crop.r, width)),
            std::min(height, px(crop.b, height))};
}

std::pair<int, int> renderSize(double width, double height) {
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0) {
        return {renderSide, renderSide};
    }
    // A page of 1000 × 500 gets the scale 2.048 and becomes 2048 × 1024; the shorter side of a
    // very thin page is kept at 1 or more.
    const double scale = renderSide / std::max(width, height);
    const auto side = [&](double v) {
        return std::max(1, clampedInt(roundHalfAway(v * scale), 1, renderSide, 1));
    };
    return {side(width), side(height)};
}

std::int64_t pageIn(std::int64_t page, std::int64_t count) {
    // A count below 1 is taken as 1, so the result is at least 1; page 9 of 5 gives 5.
    return std::min(std::max<std::int64_t>(page, 1), std::max<std::int64_t>(count, 1));
}

bool pageCountOk(std::int64_t count) {
    return count >= 1 && count <= maxPages;
}

} // namespace ostrakel::VizuAtlasMap
