// Fuzz target: an atlas selection file the user imports, and the stored saved places. Whatever
// arrives, the import throws only its one error type, a file it accepts writes back to the same
// selection, and cleaning saved places keeps only catalogue ids, each once.
#include "ostrakel/atlas/vizu_atlas_checks.hpp"
#include "ostrakel/atlas/vizu_atlas_saved.hpp"
#include "ostrakel/atlas/vizu_atlas_selection.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

namespace {

using namespace ostrakel;

const VizuAtlasCatalog& catalog() {
    static const VizuAtlasCatalog c = [] {
        VizuAtlasCatalog built({{.id = "a",
                                 .name = "Cave A",
                                 .country = "Mexico",
                                 .region = "QR",
                                 .sourceIds = {"s1"}},
                                {.id = "b", .name = "Café", .country = "France", .region = "Lot"}},
                               {});
        built.setCatalogVersion("2026-12-01.1");
        return built;
    }();
    return c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        const std::string text = VizuAtlas::selectionText(bytes);
        const nlohmann::json parsed = VizuAtlas::parseSelectionText(text);
        const VizuAtlasSaved saved = VizuAtlas::sanitizeSaved(catalog(), &parsed);
        for (const auto* list : {&saved.favorites, &saved.trip}) {
            if (std::set<std::string>(list->begin(), list->end()).size() != list->size() ||
                std::any_of(list->begin(), list->end(),
                            [](const std::string& id) { return !catalog().record(id); })) {
                std::abort();
            }
        }
        if (const auto selection = VizuAtlas::envelope(&parsed)) {
            const auto again = AtlasJSON::parse(selection->jsonText());
            if (!again || VizuAtlas::envelope(&*again) != selection) {
                std::abort(); // the writer must give back what the reader took
            }
        }
        const VizuAtlasSelection checked = VizuAtlas::checkSelection(catalog(), &parsed);
        const VizuAtlasMerge merge = VizuAtlas::mergeTrip({"b", "b"}, checked);
        if (merge.added.size() + merge.alreadyPresent.size() != checked.places.size()) {
            std::abort();
        }
    } catch (const VizuAtlasError&) {
        // the one expected failure
    }
    return 0;
}
