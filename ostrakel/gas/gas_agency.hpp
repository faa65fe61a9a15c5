// Training agencies' gas standards: agencies, rule kinds, rules with citations, programmes,
// findings and the result of a check.
#pragma once

#include "ostrakel/gas/gas_set_impossible.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

enum class GasAgency { tdi, iantd, gue, padi };

template <> struct RawEnum<GasAgency> {
    static constexpr std::array cases{
        std::pair{GasAgency::tdi, std::string_view{"tdi"}},
        std::pair{GasAgency::iantd, std::string_view{"iantd"}},
        std::pair{GasAgency::gue, std::string_view{"gue"}},
        std::pair{GasAgency::padi, std::string_view{"padi"}},
    };
    static constexpr bool enumerable = true;
};

/// The raw text, which is also the agency's `id`: "tdi", "iantd", "gue" or "padi".
constexpr std::string_view toString(GasAgency agency) {
    return rawValue(agency);
}
/// Exactly one of the raw texts (case-sensitive: "GUE" is none); nothing for any other text.
constexpr std::optional<GasAgency> gasAgencyFromString(std::string_view text) {
    return fromRawValue<GasAgency>(text);
}
/// The same for a text that may be absent.
std::optional<GasAgency> gasAgencyOf(const std::optional<std::string>& text);
/// "TDI", "IANTD", "GUE" or "PADI TecRec".
std::string_view title(GasAgency agency);

/// What a rule limits; the rule's `value` is in the unit of its kind.
enum class RuleKind {
    maxDepth,    ///< deepest planned depth, m
    bottomPpO2,  ///< bottom gas ppO2 at its working depth, bar
    decoPpO2,    ///< deco gas ppO2 at its switch depth, bar
    end,         ///< equivalent narcotic depth, m
    mixes,       ///< no value: the rule's mixes are the allowed ones
    decoGases,   ///< most deco gases (a count)
    reserve,     ///< largest fraction of the carried gas the plan may use
    minPpO2,     ///< lowest ppO2 where a gas is first breathed, bar
    density,     ///< highest gas density at depth, g/L
    setpoint,    ///< highest rebreather setpoint, bar
    diluentPpO2, ///< diluent ppO2 at the maximum depth, bar
    minFO2,      ///< lowest oxygen fraction
    maxFHe,      ///< highest helium fraction
    maxDecoFO2,  ///< highest oxygen fraction of a deco gas
    program      ///< no value: a programme of the other breathing mode than the plan's
};

template <> struct RawEnum<RuleKind> {
    static constexpr std::array cases{
        std::pair{RuleKind::maxDepth, std::string_view{"maxDepth"}},
        std::pair{RuleKind::bottomPpO2, std::string_view{"bottomPpO2"}},
        std::pair{RuleKind::decoPpO2, std::string_view{"decoPpO2"}},
        std::pair{RuleKind::end, std::string_view{"end"}},
        std::pair{RuleKind::mixes, std::string_view{"mixes"}},
        std::pair{RuleKind::decoGases, std::string_view{"decoGases"}},
        std::pair{RuleKind::reserve, std::string_view{"reserve"}},
        std::pair{RuleKind::minPpO2, std::string_view{"minPpO2"}},
        std::pair{RuleKind::density, std::string_view{"density"}},
        std::pair{RuleKind::setpoint, std::string_view{"setpoint"}},
        std::pair{RuleKind::diluentPpO2, std::string_view{"diluentPpO2"}},
        std::pair{RuleKind::minFO2, std::string_view{"minFO2"}},
        std::pair{RuleKind::maxFHe, std::string_view{"maxFHe"}},
        std::pair{RuleKind::maxDecoFO2, std::string_view{"maxDecoFO2"}},
        std::pair{RuleKind::program, std::string_view{"program"}},
    };
    static constexpr bool enumerable = true;
};

/// The raw text: the case name.
constexpr std::string_view toString(RuleKind kind) {
    return rawValue(kind);
}
/// Exactly one of the case names (case-sensitive); nothing for any other text.
constexpr std::optional<RuleKind> ruleKindFromString(std::string_view text) {
    return fromRawValue<RuleKind>(text);
}

enum class StandardOutcome { compliant, violation, noData, impossible };

template <> struct RawEnum<StandardOutcome> {
    static constexpr std::array cases{
        std::pair{StandardOutcome::compliant, std::string_view{"compliant"}},
        std::pair{StandardOutcome::violation, std::string_view{"violation"}},
        std::pair{StandardOutcome::noData, std::string_view{"noData"}},
        std::pair{StandardOutcome::impossible, std::string_view{"impossible"}},
    };
    static constexpr bool enumerable = true;
};

constexpr std::string_view toString(StandardOutcome outcome) {
    return rawValue(outcome);
}

/// The document a rule comes from.
struct AgencySource {
    std::string title;
    std::string edition; ///< as printed, or a note that none is printed
    std::string url;
    std::string section; ///< may be empty
    std::string read;    ///< date consulted, "YYYY-MM-DD"

    friend bool operator==(const AgencySource&, const AgencySource&) = default;
};

/// A mix an agency prescribes: a bottom mix for a depth band, or a deco mix and its switch.
struct StandardMix {
    Gas gas;
    bool bottom;
    std::optional<double> minDepthM = std::nullopt;
    std::optional<double> maxDepthM = std::nullopt;
    std::optional<double> switchDepthM = std::nullopt;

    friend bool operator==(const StandardMix&, const StandardMix&) = default;
};

struct AgencyRule {
    /// Scopes: the whole plan; a reserve rule on deco gases only; a minimum-fO2 rule on bailout
    /// gases only.
    static constexpr std::string_view scopeAll = "all";
    static constexpr std::string_view scopeDeco = "deco";
    static constexpr std::string_view scopeBailout = "bailout";

    RuleKind kind;
    AgencySource source;
    std::optional<double> value = std::nullopt;
    /// For an END rule: oxygen counts as narcotic when true; nitrogen only otherwise.
    std::optional<bool> o2Narcotic = std::nullopt;
    std::vector<StandardMix> mixes = {};
    std::string note = {};
    std::string scope = std::string(scopeAll);

    friend bool operator==(const AgencyRule&, const AgencyRule&) = default;
};

/// A training programme and its own rules.
struct AgencyProgram {
    std::string id; ///< unique, such as "tdi.trimix"
    GasAgency agency;
    std::string name;
    bool ccr; ///< a closed-circuit rebreather programme
    std::vector<AgencyRule> rules;

    friend bool operator==(const AgencyProgram&, const AgencyProgram&) = default;
};

/// One violation found by the check.
struct StandardFinding {
    RuleKind kind;
    std::string code; ///< the kind's raw text
    std::string text; ///< the finished sentence in the language current at the check
    AgencySource source;

    friend bool operator==(const StandardFinding&, const StandardFinding&) = default;
};

/// The result of checking a plan against an agency's standards.
struct StandardCheck {
    StandardOutcome outcome;
    GasAgency agency;
    std::optional<AgencyProgram> program = std::nullopt;
    std::vector<StandardFinding> violations = {};
    std::vector<RuleKind> unconfirmed = {}; ///< aspects no rule of scope "all" covers
    std::vector<RuleKind> confirmed = {};   ///< kinds of the rules applied, first seen first
    std::optional<GasSetImpossible> impossible = std::nullopt;
};

} // namespace ostrakel

template <> struct std::hash<ostrakel::AgencySource> {
    std::size_t operator()(const ostrakel::AgencySource& value) const noexcept;
};
template <> struct std::hash<ostrakel::StandardMix> {
    std::size_t operator()(const ostrakel::StandardMix& value) const noexcept;
};
template <> struct std::hash<ostrakel::AgencyRule> {
    std::size_t operator()(const ostrakel::AgencyRule& value) const noexcept;
};
template <> struct std::hash<ostrakel::AgencyProgram> {
    std::size_t operator()(const ostrakel::AgencyProgram& value) const noexcept;
};
template <> struct std::hash<ostrakel::StandardFinding> {
    std::size_t operator()(const ostrakel::StandardFinding& value) const noexcept;
};
