// Finding atlas places: the word-prefix and transliterating name searches, the list filter,
// its countries and regions in order, and the parts of a place's card.
#pragma once

#include "ostrakel/atlas/vizu_atlas_plans.hpp"
#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::VizuAtlas {

/// The characters of a query the transliterating search considers.
inline constexpr std::size_t queryMax = 120;
/// The plan filter codes offered to the user: all plans, then the three kinds.
inline constexpr std::array<std::string_view, 4> planFilters{"", "passages", "geometry+depths",
                                                             "embedded"};

/// The user's choices over the atlas list; empty fields do not filter.
struct Filter {
    std::string query{};
    std::string country{};
    std::string region{};
    std::string type{};
    std::optional<std::set<std::string>> ids{}; ///< when present, only these (empty: none)
    std::string plan{};

    bool operator==(const Filter&) const = default;
};

/// The parts of a place's card, in display order.
enum class CardPart { noPlans, actions, plans, schemes, reference, saved, more };
/// The parts shown only when the card is unfolded, in display order.
enum class CardFolded { plansSummary, about, visit, members, notes, sources };

std::string_view rawValue(CardPart part);
std::string_view rawValue(CardFolded part);
std::optional<CardPart> cardPartFrom(std::string_view raw);
std::optional<CardFolded> cardFoldedFrom(std::string_view raw);

/// True when the query's search form begins a word of the name or an alias and runs on from
/// there; an empty query matches every record.
bool matches(const VizuAtlasRecord& record, std::string_view query);
/// What a looser, transliterating search found: "name", "alias", "region" or "country"; none
/// for no match or a query of fewer than two letters.
std::optional<std::string> matchedBy(const VizuAtlasRecord& record, std::string_view query);
/// The texts once each, in the collation order of Russian.
std::vector<std::string> ruSorted(const std::vector<std::string>& texts);
/// The texts once each, in the collation order of `language` (an interface language's code).
std::vector<std::string> sortedIn(const std::vector<std::string>& texts, std::string_view language);

/// One entry of the country filter: the name the diver reads, and the catalogue's name it sets.
struct CountryChoice {
    std::string shown;
    std::string country;

    bool operator==(const CountryChoice&) const = default;
};
/// The catalogue's countries as the filter offers them in `language`, in that language's
/// order: one entry per name shown, so the spellings of one country are one entry, and the
/// filter it sets finds the places under each of them.
std::vector<CountryChoice> countryChoices(const VizuAtlasCatalog& catalog,
                                          std::string_view language);
/// The regions of a country's places under any of its names (of all places for the empty
/// text), in Russian order.
std::vector<std::string> regionsFor(const VizuAtlasCatalog& catalog, std::string_view country);
/// The record's plans pass the plan filter `code`; the empty code passes everything.
bool planMatches(const VizuAtlasPlans* plans, std::string_view recordId, std::string_view code);
/// The records that pass the filter, in catalogue order.
std::vector<const VizuAtlasRecord*> filter(const VizuAtlasCatalog& catalog, const Filter& filter,
                                           const VizuAtlasPlans* plans);
/// The text key of a verification ("VER_SOURCE", …); another text gives itself.
std::string verificationKey(std::string_view verification);
/// The card's parts; "noPlans" only when a plans layer is loaded, it gives the record no plan
/// and the record lists no catalogue map.
std::vector<CardPart> cardParts(const VizuAtlasPlans* plans, const VizuAtlasRecord& record);

} // namespace ostrakel::VizuAtlas
