// What certification levels allow, how grants join, and the fixed table of levels.
#pragma once

#include "ostrakel/util/raw_enum.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ostrakel {

enum class DecoAllowance { none, limited, full };
enum class HeliumAllowance { none, normoxic, hypoxic };
enum class VizuLevel { none, cavern, intro, apprentice, full, technical };

template <> struct RawEnum<DecoAllowance> {
    static constexpr std::array cases{
        std::pair{DecoAllowance::none, std::string_view{"none"}},
        std::pair{DecoAllowance::limited, std::string_view{"limited"}},
        std::pair{DecoAllowance::full, std::string_view{"full"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<HeliumAllowance> {
    static constexpr std::array cases{
        std::pair{HeliumAllowance::none, std::string_view{"none"}},
        std::pair{HeliumAllowance::normoxic, std::string_view{"normoxic"}},
        std::pair{HeliumAllowance::hypoxic, std::string_view{"hypoxic"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuLevel> {
    static constexpr std::array cases{
        std::pair{VizuLevel::none, std::string_view{"none"}},
        std::pair{VizuLevel::cavern, std::string_view{"cavern"}},
        std::pair{VizuLevel::intro, std::string_view{"intro"}},
        std::pair{VizuLevel::apprentice, std::string_view{"apprentice"}},
        std::pair{VizuLevel::full, std::string_view{"full"}},
        std::pair{VizuLevel::technical, std::string_view{"technical"}},
    };
    static constexpr bool enumerable = true;
};

/// The position in declaration order, which is also the order of the allowance.
template <class E>
requires std::is_enum_v<E>
constexpr int rank(E value) {
    return static_cast<int>(value);
}

/// What one level, or a set of levels joined, allows. The default allows air at 0 m only.
struct CertGrant {
    static constexpr std::int64_t unlimited = 99; ///< of `decoGases` and `vizuStages`

    double depthM = 0;
    std::int64_t o2 = 21; ///< richest oxygen percentage
    DecoAllowance deco = DecoAllowance::none;
    std::optional<double> decoLimitMin{}; ///< meaningful only with `deco` limited
    std::int64_t decoGases = 0;
    HeliumAllowance helium = HeliumAllowance::none;
    double ccrDepthM = 0; ///< 0: no rebreather rating
    HeliumAllowance ccrDiluent = HeliumAllowance::none;
    bool ccrDeco = false;
    double scrDepthM = 0;
    bool sidemount = false;
    bool drysuit = false;
    bool ice = false;
    bool wreck = false;
    bool wreckPenetration = false;
    VizuLevel vizu = VizuLevel::none;
    std::int64_t vizuStages = 0;
    bool vizuDpv = false;
    bool vizuCcr = false;
    bool pro = false;
    double vizuDepthM = 0;    ///< 0: none set
    double vizuCcrDepthM = 0; ///< 0: none set
    bool vizuNoStageDrop = false;
    double vizuCcrMinSac = 0;        ///< L/min; 0: none set
    std::int64_t heliumMaxPct = 0;   ///< 0: none set
    std::int64_t heliumMinO2Pct = 0; ///< 0: none set
    std::int64_t ccrDilMinO2Pct = 0; ///< 0: none set

    /// Field by field the larger, the higher allowance, or either flag; a deco time limit
    /// survives only while the joined allowance is limited, and only from limited sides.
    CertGrant unite(const CertGrant& other) const;

    friend bool operator==(const CertGrant&, const CertGrant&) = default;
};

/// One rebreather rating taken from one card.
struct CcrRating {
    std::optional<std::string> unit; ///< absent: not tied to a unit
    double maxDepthM = 0;
    HeliumAllowance diluent = HeliumAllowance::none;
    bool deco = false;
    std::string cardId;
    std::int64_t minDilO2Pct = 18;

    friend bool operator==(const CcrRating&, const CcrRating&) = default;
};

/// One row of the level table.
struct CertLevelDef {
    std::string key;
    int nameId = 0;
    CertGrant grant;

    /// The level's name, with its deepest depth in the current unit system when it has one.
    std::string name() const;

    friend bool operator==(const CertLevelDef&, const CertLevelDef&) = default;
};

namespace CertificationRules {

/// The 31 levels in their fixed order.
const std::vector<CertLevelDef>& levels();
/// The row of exactly that key; none for an unknown key (also "none").
const CertLevelDef* level(std::string_view key);
/// The name of a cave level; empty for `none`.
std::string vizuName(VizuLevel level);

} // namespace CertificationRules

} // namespace ostrakel
