// Fuzz target: the schematic document reader, route checks, and the view of every route.
#include "ostrakel/cave/network/vizu_schematic_view.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrakel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto schematic = VizuSchematics::parse(text);
        for (const auto& route : schematic.routes) {
            const bool walkable = VizuSchematics::problems(schematic, route.id).empty();
            const auto applied = VizuSchematics::applyRoute(VizuAtlasRoute{}, schematic, route.id);
            // A route is applied exactly when the first route of its id can be walked.
            if (applied && !VizuSchematics::bound(schematic, route.id, &*applied)) {
                std::abort();
            }
            const auto view = VizuSchematics::view(schematic, route.id,
                                                   applied ? &*applied : nullptr, nullptr, nullptr);
            if (view.lines.size() != schematic.edges.size() ||
                view.marks.size() != schematic.nodes.size() ||
                (walkable && applied && view.unbound)) {
                std::abort();
            }
        }
    } catch (const JsonReadError&) {
    } catch (const DecodingError&) {
    }
    return 0;
}
