// The one-line citation of the atlas map sheet a traced plan was made from.
#include "ostrakel/atlas/vizu_atlas_map_provenance.hpp"

#include "ostrakel/atlas/vizu_atlas_map_text.hpp"

namespace ostrakel::VizuAtlasMap {

std::string provenanceLine(const SourceRef& source) {
    std::string who;
    for (const auto* part : {&source.author, &source.year}) {
        if (*part) {
            who += (who.empty() ? "" : ", ") + **part;
        }
    }
    const std::optional<std::string>& where =
        source.url ? source.url : (source.landingUrl ? source.landingUrl : source.bundledFile);
    return Text::text("PROVENANCE", source.title, who.empty() ? std::string("-") : who, source.page,
                      where.value_or("-"));
}

} // namespace ostrakel::VizuAtlasMap
