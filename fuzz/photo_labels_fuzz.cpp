// Fuzz target: depth and scale labels read from recognised text.
#include "ostrakel/cave/photo/vizu_photo_labels.hpp"
#include "ostrakel/cave/photo/vizu_photo_scale_bar.hpp"
#include "ostrakel/cave/photo/vizu_photo_sheet_view.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace ostrakel;
using namespace ostrakel::VizuPhotoPlan;

void photoLabelsCheck(bool ok) {
    if (!ok) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto& reading : readings(text, 300)) {
        photoLabelsCheck(std::isfinite(reading.value) && reading.value >= 0 &&
                         reading.value <= 300.05);
        photoLabelsCheck(!reading.unit || *reading.unit == "m" || *reading.unit == "ft");
        photoLabelsCheck(reading.text.size() <= text.size());
    }
    if (const auto ruler = rulerFrom(text)) {
        photoLabelsCheck(*ruler > 0 && *ruler <= 400.05);
    }
    // Lines become items on a grid, so the nearest-label choice sees several candidates.
    std::vector<TextItem> items;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size() && items.size() < 64; ++i) {
        if (i == text.size() || text[i] == '\n') {
            const double n = static_cast<double>(items.size());
            items.push_back({text.substr(start, i - start), {std::fmod(n * 17, 90), n * 3}});
            start = i + 1;
        }
    }
    (void)nearestReading(items, {40, 40}, 60, 300);
    (void)rulerFromItems(items);
    // The items' places also make a traced line, so labels fall on, beside and off its legs.
    std::vector<Px> line;
    for (std::size_t i = 0; i < items.size(); i += 2) {
        line.push_back({items[i].at.y, items[i].at.x});
    }
    const auto match = matchLabels(items, line, 12, 300);
    photoLabelsCheck(match.points.size() == line.size());
    photoLabelsCheck(match.unmatched.size() <= items.size());
    for (const auto& point : match.points) {
        photoLabelsCheck(
            !point || (std::isfinite(point->value) && point->value >= 0 && point->value <= 300.05));
    }
    // The input's bytes as a small grey image: bars, ticks and ink from the fuzzer.
    const int side = text.size() >= 64 ? 64 : 24;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(side) * side, 255);
    for (std::size_t i = 0; i < px.size() && i < text.size(); ++i) {
        px[i] = static_cast<std::uint8_t>(text[i]);
    }
    const Gray image{side, side, std::move(px)};
    const auto bar = scaleBar(items, image);
    photoLabelsCheck(bar.lengthM.has_value() != bar.miss.has_value());
    photoLabelsCheck(!bar.lengthM || (*bar.lengthM > 0 && *bar.lengthM <= 400.05));
    photoLabelsCheck(!bar.item || *bar.item < items.size());
    photoLabelsCheck(bar.barFrom.has_value() == bar.item.has_value() &&
                     bar.barTo.has_value() == bar.item.has_value());
    if (bar.barFrom && bar.barTo) {
        photoLabelsCheck(std::hypot(bar.barTo->x - bar.barFrom->x, bar.barTo->y - bar.barFrom->y) >=
                         minRulerPx);
    }
    // The same image as a photo: a sheet found on it is redrawn within the size asked, and a
    // bar found there comes back as finite pixels of the photo.
    if (const auto sheet = squareSheet(image, side)) {
        photoLabelsCheck(sheet->image.wellFormed() && sheet->image.w <= side &&
                         sheet->image.h <= side);
    }
    const auto onSheet = scaleBarOnSheet(items, image);
    photoLabelsCheck(onSheet.lengthM.has_value() != onSheet.miss.has_value());
    photoLabelsCheck(!onSheet.item || *onSheet.item < items.size());
    photoLabelsCheck(onSheet.barFrom.has_value() == onSheet.item.has_value() &&
                     onSheet.barTo.has_value() == onSheet.item.has_value());
    for (const auto& end : {onSheet.barFrom, onSheet.barTo}) {
        photoLabelsCheck(!end || (std::isfinite(end->x) && std::isfinite(end->y)));
    }
    return 0;
}
