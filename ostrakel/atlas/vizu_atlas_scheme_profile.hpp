// Which plan of an atlas place to show as its scheme and which as its profile, and whether
// each opens inside the program or only as a link.
#pragma once

#include "ostrakel/atlas/vizu_atlas_plans.hpp"
#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::VizuAtlasSchemeProfile {

struct Sheet {
    std::string planId{};
    std::string title{};
    std::string by{};
    std::optional<std::string> file{};
    std::optional<std::string> catalogMapId{};
    std::optional<std::string> url{}; ///< the direct address, else the landing address

    bool inApp() const { return file.has_value() || catalogMapId.has_value(); }
    bool operator==(const Sheet&) const = default;
};

struct SchemeProfile {
    std::string recordId{};
    std::string placeName{};
    std::optional<Sheet> scheme{};
    std::optional<Sheet> profile{};
    std::int64_t loadedSchematics = 0;

    bool noInfo() const { return !scheme && !profile && loadedSchematics == 0; }
    /// One line when there is nothing to show, else the scheme line and the profile line, in
    /// the current interface language.
    std::vector<std::string> lines() const;
    bool operator==(const SchemeProfile&) const = default;
};

const std::set<std::string, std::less<>>& schemeKinds();
const std::set<std::string, std::less<>>& profileKinds();

/// In-app sheets come first; a link-only plan without an address is left out.
SchemeProfile of(std::string_view recordId, std::string_view placeName, const VizuAtlasPlans* plans,
                 std::int64_t loadedSchematics);
SchemeProfile of(const VizuAtlasRecord& record, const VizuAtlasPlans* plans,
                 std::int64_t loadedSchematics);

} // namespace ostrakel::VizuAtlasSchemeProfile

template <> struct std::hash<ostrakel::VizuAtlasSchemeProfile::Sheet> {
    std::size_t operator()(const ostrakel::VizuAtlasSchemeProfile::Sheet& sheet) const noexcept;
};
template <> struct std::hash<ostrakel::VizuAtlasSchemeProfile::SchemeProfile> {
    std::size_t
    operator()(const ostrakel::VizuAtlasSchemeProfile::SchemeProfile& value) const noexcept;
};
