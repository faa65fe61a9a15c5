// Recorded answer changes and their code texts.
#include "ostrakel/guided/prov_change.hpp"

#include "ostrakel/guided/tree_answers.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/numeric.hpp"

#include <cmath>
#include <initializer_list>

namespace ostrakel {

namespace {

// A set number goes through fmt and an unset one becomes "-", so a turn share changed from 0.7 to
// nothing reads "TurnShareChanged(0.7,-)".
std::string arg(const std::optional<double>& value) {
    return value ? ProvChange::fmt(*value) : std::string("-");
}

std::string arg(const std::optional<std::string>& text) {
    return text ? *text : std::string("-");
}

// A plain double matches this overload exactly and skips the optional one. A 64-bit integer would
// be ambiguous between double and bool, so code() writes the SacRule value with std::to_string
// instead.
std::string arg(double value) {
    return ProvChange::fmt(value);
}

std::string arg(const std::string& text) {
    return text;
}

// A string literal would land here and not in the std::string overload, because the language ranks
// pointer-to-bool above a user-defined conversion; pass texts as std::string.
std::string arg(bool flag) {
    return flag ? "true" : "false";
}

std::string arg(ProvCircuit circuit) {
    return std::string(rawValue(circuit));
}

std::string arg(TurnRule rule) {
    return std::string(rawValue(rule));
}

// Builds "name(a,b)" by folding over the arguments, with the arg overload picked by type. Those
// overloads have to stay above this template: for double, bool and the std types, lookup at
// instantiation does not search this namespace, so one declared further down would not be found.
template <class... A> std::string code(std::string_view name, const A&... args) {
    std::string out(name);
    out += '(';
    // The comma goes in front of an argument unless it is the first, so nothing has to be trimmed
    // at the end.
    bool first = true;
    ((out += (first ? "" : ","), out += arg(args), first = false), ...);
    out += ')';
    return out;
}

// Merges the lambdas into one callable, and overload resolution picks the one for the variant's
// alternative. A new alternative in ProvChange::Value stops code() from compiling until it gets a
// lambda.
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

} // namespace

// Filled by position, so the order must be that of the members of SacAnswers. All seven are
// optional numbers, and two swapped entries would still compile.
SacAnswers SacAnswers::of(const TreeAnswers& a) {
    return {a.sacBottom,     a.sacDeco,     a.sacBottomFactor, a.sacDecoFactor,
            a.sacBottomCalc, a.sacDecoCalc, a.bailoutSac};
}

// 40.0 equals its floor and gives "40"; 0.7 does not and goes to shortestText. Negative zero
// passes the test and loses its sign in the integer. The bound of 9.2e18 sits a little under 2^63,
// which is about 9.223e18.
std::string ProvChange::fmt(double number) {
    // Beyond ±2^63 a whole double has no 64-bit integer, and a cast would be undefined.
    if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 9.2e18) {
        if (const auto whole = truncatedInt64(number)) {
            return std::to_string(*whole);
        }
    }
    return shortestText(number);
}

// The lambdas need the qualified ostrakel::code, since the bare name would find this member
// function and not the template. A circuit changed from oc to ccr gives "CircuitChanged(oc,ccr)".
std::string ProvChange::code() const {
    using C = ProvChange;
    return std::visit(
        Overloaded{
            [](const C::Depth& c) { return ostrakel::code("DepthChanged", c.from, c.to); },
            [](const C::Time& c) { return ostrakel::code("TimeChanged", c.from, c.to); },
            [](const C::Date& c) { return ostrakel::code("DateChanged", c.from, c.to); },
            [](const C::Repetitive& c) { return ostrakel::code("RepetitiveChanged", c.to); },
            [](const C::Circuit& c) { return ostrakel::code("CircuitChanged", c.from, c.to); },
            [](const C::Diluent& c) { return ostrakel::code("DiluentChanged", c.from, c.to); },
            [](const C::Setpoints& c) {
                return ostrakel::code("SetpointsChanged", c.fromLo, c.fromHi, c.toLo, c.toHi);
            },
            [](const C::SpDepths& c) {
                return ostrakel::code("SpDepthsChanged", c.fromDown, c.fromUp, c.toDown, c.toUp);
            },
            [](const C::CcrCylinders& c) {
                return ostrakel::code("CcrCylindersChanged", c.fromDil, c.fromO2, c.fromO2Bar,
                                      c.toDil, c.toO2, c.toO2Bar);
            },
            [](const C::RecGas& c) { return ostrakel::code("RecGasChanged", c.from, c.to); },
            [](const C::RecCylinder& c) {
                return ostrakel::code("RecCylinderChanged", c.from, c.to);
            },
            [](const C::Gases& c) { return ostrakel::code("GasesChanged", c.from, c.to); },
            [](const C::Route& c) {
                return ostrakel::code("RouteChanged", c.fromEntry, c.fromPen, c.toEntry, c.toPen);
            },
            [](const C::Rule& c) { return ostrakel::code("RuleChanged", c.from, c.to); },
            [](const C::TurnShare& c) { return ostrakel::code("TurnShareChanged", c.from, c.to); },
            [](const C::Team& c) { return ostrakel::code("TeamChanged", c.to); },
            [](const C::Algorithm& c) { return ostrakel::code("AlgorithmChanged", c.from, c.to); },
            [](const C::LastStop& c) { return ostrakel::code("LastStopChanged", c.from, c.to); },
            [](const C::Site& c) { return ostrakel::code("SiteChanged", c.from, c.to); },
            [](const C::Sac& c) {
                // Writes fourteen values, the seven of "from" and then the seven of "to", in
                // list() order. With just the bottom rate changed from 20 to 18 and the rest
                // unset, the text is "SacChanged(20,-,-,-,-,-,-,18,-,-,-,-,-,-)". The flag lives
                // outside both loops so that a comma also separates the two sides.
                std::string out = "SacChanged(";
                bool first = true;
                for (const auto& side : {c.from.list(), c.to.list()}) {
                    for (const auto& number : side) {
                        out += first ? "" : ",";
                        out += arg(number);
                        first = false;
                    }
                }
                return out + ")";
            },
            [](const C::SacRule& c) { return "SacRuleChanged(" + std::to_string(c.to) + ")"; },
            [](const C::Reserve& c) { return ostrakel::code("ReserveChanged", c.from, c.to); },
            [](const C::Water& c) {
                return ostrakel::code("WaterChanged", c.fromWater, c.fromAltitude, c.toWater,
                                      c.toAltitude);
            },
            [](const C::PpO2Limits& c) {
                return ostrakel::code("PpO2LimitsChanged", c.fromBottom, c.fromDeco, c.toBottom,
                                      c.toDeco);
            },
            [](const C::DiluentAnalysis& c) {
                return ostrakel::code("DiluentAnalysisChanged", c.fromO2, c.fromHe, c.toO2, c.toHe);
            },
        },
        value);
}

} // namespace ostrakel

namespace {

using ostrakel::hashCombine;
using ostrakel::hashDouble;

// Mixes a value into the seed it refers to. The operators can be const because the member is a
// reference: what changes is the caller's variable, not the Hasher.
struct Hasher {
    std::size_t& seed;
    void operator()(double v) const { hashCombine(seed, hashDouble(v)); }
    void operator()(const std::optional<double>& v) const { ostrakel::hashOptionalDouble(seed, v); }
    void operator()(const std::string& v) const { hashCombine(seed, std::hash<std::string>{}(v)); }
    void operator()(const std::optional<std::string>& v) const { ostrakel::hashOptional(seed, v); }
    void operator()(bool v) const { hashCombine(seed, v ? 1u : 0u); }
    // Needed for SacRule, whose integer would otherwise be ambiguous between the double and bool
    // overloads.
    void operator()(std::int64_t v) const { hashCombine(seed, std::hash<std::int64_t>{}(v)); }
    void operator()(ostrakel::ProvCircuit v) const {
        hashCombine(seed, std::hash<std::string_view>{}(ostrakel::rawValue(v)));
    }
    void operator()(ostrakel::TurnRule v) const {
        hashCombine(seed, std::hash<std::string_view>{}(ostrakel::rawValue(v)));
    }
    void operator()(const ostrakel::SacAnswers& v) const {
        hashCombine(seed, std::hash<ostrakel::SacAnswers>{}(v));
    }
};

} // namespace

// Goes through list(), which holds the same seven fields that equality compares, so equal answers
// get equal hashes.
std::size_t
std::hash<ostrakel::SacAnswers>::operator()(const ostrakel::SacAnswers& s) const noexcept {
    std::size_t seed = 0;
    for (const auto& value : s.list()) {
        ostrakel::hashOptionalDouble(seed, value);
    }
    return seed;
}

std::size_t
std::hash<ostrakel::ProvChange>::operator()(const ostrakel::ProvChange& c) const noexcept {
    using C = ostrakel::ProvChange;
    // Starting from the alternative's index keeps changes with the same payload apart:
    // Repetitive{true} starts at 3 and Team{true} at 15.
    std::size_t seed = c.value.index();
    const Hasher h{seed};
    std::visit(
        [&h](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // These three have no "from". The test must be if constexpr, so that the branches
            // naming fields the type lacks are not instantiated.
            if constexpr (std::is_same_v<T, C::Repetitive> || std::is_same_v<T, C::Team> ||
                          std::is_same_v<T, C::SacRule>) {
                h(v.to);
            } else if constexpr (std::is_same_v<T, C::Setpoints>) {
                h(v.fromLo), h(v.fromHi), h(v.toLo), h(v.toHi);
            } else if constexpr (std::is_same_v<T, C::SpDepths>) {
                h(v.fromDown), h(v.fromUp), h(v.toDown), h(v.toUp);
            } else if constexpr (std::is_same_v<T, C::CcrCylinders>) {
                h(v.fromDil), h(v.fromO2), h(v.fromO2Bar), h(v.toDil), h(v.toO2), h(v.toO2Bar);
            } else if constexpr (std::is_same_v<T, C::Route>) {
                h(v.fromEntry), h(v.fromPen), h(v.toEntry), h(v.toPen);
            } else if constexpr (std::is_same_v<T, C::Water>) {
                h(v.fromWater), h(v.fromAltitude), h(v.toWater), h(v.toAltitude);
            } else if constexpr (std::is_same_v<T, C::PpO2Limits>) {
                h(v.fromBottom), h(v.fromDeco), h(v.toBottom), h(v.toDeco);
            } else if constexpr (std::is_same_v<T, C::DiluentAnalysis>) {
                h(v.fromO2), h(v.fromHe), h(v.toO2), h(v.toHe);
            } else {
                // A new alternative with "from" and "to" is covered here without an edit. One with
                // further fields needs a branch of its own, or those fields would silently stay
                // out of the hash.
                h(v.from), h(v.to);
            }
        },
        c.value);
    return seed;
}

std::size_t
std::hash<ostrakel::SavedPlanGear>::operator()(const ostrakel::SavedPlanGear& g) const noexcept {
    std::size_t seed = std::hash<std::string>{}(g.planId);
    // The set iterates in sorted order, so equal sets feed the same sequence however they were
    // filled.
    for (const auto& id : g.cylinderIds) {
        hashCombine(seed, std::hash<std::string>{}(id));
    }
    return seed;
}
