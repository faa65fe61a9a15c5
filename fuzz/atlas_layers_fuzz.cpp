// Fuzz target: the atlas layer files of a resource folder a user can replace. The first byte
// picks the layer; whatever the rest holds, each reader returns a layer or throws its one
// error type, and a catalogue it accepts serves the other two readers.
#include "ostrakel/atlas/vizu_atlas_catalog_reader.hpp"
#include "ostrakel/atlas/vizu_atlas_plans_reader.hpp"
#include "ostrakel/atlas/vizu_atlas_visit.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace ostrakel;

const VizuAtlas::ImagePins pins{{"p.png", std::string(64, 'c')}, {"m1.png", std::string(64, 'a')}};

// A small valid catalogue for the visit and plans readers to read against.
const VizuAtlasCatalog& baseCatalog() {
    static const VizuAtlasCatalog catalog = [] {
        VizuAtlasScheme map;
        map.id = "m1";
        return VizuAtlasCatalog("vizu-atlas-catalog/1.2", "2026-12-01.1", false, "2026-12-01",
                                {{.id = "cave", .type = "vizu"}, {.id = "sys", .type = "system"}},
                                {}, {map});
    }();
    return catalog;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        switch (data[0] % 3) {
        case 0: {
            const VizuAtlasCatalog catalog = VizuAtlas::parseCatalogData(text, pins);
            if (catalog.records().empty()) {
                std::abort(); // an accepted catalogue always holds a place
            }
            for (const auto& record : catalog.records()) {
                if (catalog.record(record.id) == nullptr) {
                    std::abort();
                }
            }
            break;
        }
        case 1:
            (void)VizuAtlas::parseVisit(text, baseCatalog());
            break;
        default: {
            const VizuAtlasPlans plans = VizuAtlas::parsePlans(text, baseCatalog(), pins);
            for (const auto& record : plans.records()) {
                (void)VizuAtlas::plansView(&plans, record.recordId);
            }
            break;
        }
        }
    } catch (const VizuAtlasError&) {
        // the one expected failure
    }
    return 0;
}
