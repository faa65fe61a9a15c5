// The atlas's visit information for its places: names, entrance, operator, rules and the
// numbered sources each statement cites. Reference material, never a route.
#pragma once

#include "ostrakel/atlas/vizu_atlas_error.hpp"
#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

/// A fact about visiting a place; `key` is a text key of the atlas table.
struct VizuAtlasVisitFact {
    std::string key{};
    std::string text{};
    std::optional<std::string> role{};  ///< the operator's role key
    std::int64_t source = 0;            ///< number of the cited source within the view
    std::optional<std::string> quote{}; ///< the address as the source writes it

    bool operator==(const VizuAtlasVisitFact&) const = default;
};

/// A requirement or restriction with the date it was stated.
struct VizuAtlasVisitDated {
    std::string asOf{};
    bool undated = false;
    std::string text{};
    std::int64_t source = 0;

    bool operator==(const VizuAtlasVisitDated&) const = default;
};

struct VizuAtlasVisitLink {
    std::string key{};
    std::string label{};
    std::string url{};
    std::int64_t source = 0;

    bool operator==(const VizuAtlasVisitLink&) const = default;
};

struct VizuAtlasVisitSource {
    std::int64_t n = 0; ///< from 1, in the order of first citation within the view
    std::string id{};
    std::string title{};
    std::optional<std::string> publisher{};
    std::string url{};
    std::optional<std::string> pageDate{};
    std::string retrieval{};

    bool operator==(const VizuAtlasVisitSource&) const = default;
};

/// What is known about visiting one place.
struct VizuAtlasVisitView {
    std::string recordId{};
    std::string checkedDate{};
    std::vector<VizuAtlasVisitDated> current{};
    std::vector<VizuAtlasVisitFact> facts{};
    std::vector<VizuAtlasVisitDated> restrictions{};
    std::vector<VizuAtlasVisitDated> requirements{};
    std::vector<VizuAtlasVisitLink> links{};
    std::vector<std::string> missing{}; ///< text keys of what route planning still lacks
    std::vector<std::string> unknowns{};
    std::vector<VizuAtlasVisitSource> sources{};

    bool operator==(const VizuAtlasVisitView&) const = default;
};

/// The loaded visit layer.
struct VizuAtlasVisit {
    std::string catalogVersion{};
    std::string checkedDate{};
    std::vector<std::string> recordIds{};
    std::map<std::string, VizuAtlasVisitView, std::less<>> views{};

    std::size_t count() const { return recordIds.size(); }
    const VizuAtlasVisitView* view(std::string_view recordId) const;
    bool operator==(const VizuAtlasVisit&) const = default;
};

namespace VizuAtlas {
/// Reads the layer text (one leading U+FEFF ignored) against its catalogue; text that is not
/// JSON throws "invalid-json". Every fault throws the first `VizuAtlasError` met.
VizuAtlasVisit parseVisit(std::string_view text, const VizuAtlasCatalog& catalog);
VizuAtlasVisit readVisit(const nlohmann::json* value, const VizuAtlasCatalog& catalog);
/// prefix + the value in upper case with "-" as "_".
std::string derivedKey(std::string_view prefix, std::string_view value);
} // namespace VizuAtlas

} // namespace ostrakel
