// The built-in rebreather models and the catalogue texts of the rebreather equipment.
#pragma once

#include "ostrakel/text/text_id.hpp"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace ostrakel {

/// Catalogue texts of the diver's rebreather and the typical-equipment line.
namespace RebreatherText {
inline constexpr TextId modelOther{1546};  ///< label of a model that is not in the list
inline constexpr TextId unitLine{1551};    ///< {0}: the unit's label, {1}: where it comes from
inline constexpr TextId fromKit{1552};     ///< the plan's own rebreather
inline constexpr TextId fromProfile{1553}; ///< the rebreather of the diver's profile
inline constexpr TextId typicalLine{1559}; ///< {0}: the parts below joined with ", "
inline constexpr TextId typGenericCcr{1560};
inline constexpr TextId typO2{1561};       ///< {0}: cylinder size
inline constexpr TextId typDiluent{1562};  ///< {0}: cylinder size
inline constexpr TextId typScrubber{1563}; ///< {0}: whole minutes
inline constexpr TextId typBottom{1564};   ///< {0}: cylinder size
inline constexpr TextId typDeco{1565};     ///< {0}: cylinder sizes
} // namespace RebreatherText

namespace RebreatherModels {

struct Model {
    std::string_view key;
    std::string_view label; ///< the maker's name, not translated
    /// The unit family the certification rules know the model by.
    std::optional<std::string_view> unit;

    friend constexpr bool operator==(const Model&, const Model&) = default;
};

/// The key of a unit that is not in the list.
inline constexpr std::string_view other = "other";

inline constexpr std::array<Model, 15> all = {{
    {"apInspiration", "AP Inspiration", "ap"},
    {"apEvolution", "AP Evolution", "ap"},
    {"apVision", "AP Vision electronics", "ap"},
    {"sentinel", "VMS Sentinel", "sentinel"},
    {"revo", "rEvo", "revo"},
    {"jj", "JJ-CCR", "jj"},
    {"liberty", "Divesoft Liberty", "liberty"},
    {"prism2", "Hollis Prism 2", "prism"},
    {"poseidonMk6", "Poseidon MkVI", "poseidon"},
    {"poseidonSe7en", "Poseidon SE7EN", "poseidon"},
    {"kiss", "KISS", "kiss"},
    {"meg", "Meg", "meg"},
    {"choptima", "Choptima", "optima"},
    {"xccr", "XCCR", "xccr"},
    {other, "", std::nullopt},
}};

/// The model whose key equals `key` exactly; nothing for any other text.
constexpr std::optional<Model> model(std::string_view key) {
    for (const Model& m : all) {
        if (m.key == key) {
            return m;
        }
    }
    return std::nullopt;
}

} // namespace RebreatherModels

} // namespace ostrakel

template <> struct std::hash<ostrakel::RebreatherModels::Model> {
    std::size_t operator()(const ostrakel::RebreatherModels::Model& model) const noexcept;
};
