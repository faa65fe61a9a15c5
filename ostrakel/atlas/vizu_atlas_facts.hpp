// The pieces of an atlas place's card: text keys of its facts, citation lines of its sources,
// the places of its system and the span of the catalogue's check dates.
#pragma once

#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"

#include <optional>
#include <string>
#include <vector>

namespace ostrakel::VizuAtlas {

/// The first and last check date of the catalogue.
struct CheckDates {
    std::string from{};
    std::string to{};

    /// One date when both are the same, else "from – to".
    std::string text() const { return from == to ? from : from + " \u2013 " + to; }
    bool operator==(const CheckDates&) const = default;
};

/// "MEMBERSHIP_TEXT", "MEMBERSHIP_MAP", "MEMBERSHIP_REGION", else "MEMBERSHIP_UNVERIFIED".
std::string membershipKey(const std::optional<VizuAtlasMembership>& membership);
/// "ALIAS_OPERATOR", "ALIAS_SPELLING" and the relationship's key, as they apply.
std::vector<std::string> aliasKeys(const VizuAtlasAlias& alias);
/// The aliases whose name differs from the place's own.
std::vector<VizuAtlasAlias> otherNames(const VizuAtlasRecord& record);
/// The places of a system, in catalogue order.
std::vector<const VizuAtlasRecord*> members(const VizuAtlasCatalog& catalog,
                                            std::string_view systemId);
CheckDates checkDates(const VizuAtlasCatalog& catalog);
/// Who, container and year joined by " · ".
std::string sourceLine(const VizuAtlasSource& source);
/// The first author ("et al." for several), else author, publisher or title; then the year.
std::string sourceShort(const VizuAtlasSource& source);
std::string rightsKey(const VizuAtlasSource& source);
/// Rows of a key and its arguments, each only when its text is there.
std::vector<std::vector<std::string>> sourceDetails(const VizuAtlasSource& source);
/// An absolute http or https address without user information, else none.
std::optional<std::string> safeURL(const std::optional<std::string>& text);
/// "CHANGES_NONE", or "CHANGES_CROP" with the kept panel and the removed panels.
std::vector<std::string> changesArgs(const VizuAtlasScheme& map);

} // namespace ostrakel::VizuAtlas
