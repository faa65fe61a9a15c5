// Fuzz target: depth and scale labels read from recognised text.
#include "ostrakel/cave/photo/vizu_photo_labels.hpp"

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
    return 0;
}
