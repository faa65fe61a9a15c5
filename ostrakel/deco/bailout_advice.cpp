// What the bailout advisor returns: the sized gases, the cylinders to add and the scenarios.
#include "ostrakel/deco/bailout_advice.hpp"

#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>

namespace ostrakel {

// Gives advised gases and proposed cylinders their text ids, turns a proposal into a cylinder and
// hashes the advice types. A gas item is known by its gas name alone, while a proposal's id also
// takes in role, volume and index. The hash of the whole advice is built from those of its items,
// proposals and scenarios. Values that compare equal must hash equal, so a hash may take in only
// fields that equality compares too.
std::string BailoutAdvice::Item::id() const {
    return gas.name();
}

// A whole volume gets ".0" so that it always reads as a decimal: "12" becomes "12.0", while "11.1"
// already has a point and stays. The index at the end keeps otherwise equal proposals apart.
std::string BailoutAdvice::Proposal::id() const {
    std::string volume = shortestText(volumeL);
    if (std::all_of(volume.begin(), volume.end(),
                    [](char c) { return (c >= '0' && c <= '9') || c == '-'; })) {
        volume += ".0";
    }
    return std::string(toString(role)) + "-" + gas.name() + "-" + volume + "-" +
           std::to_string(index);
}

// Each call draws a new random id, so two cylinders made from one proposal are different
// cylinders. Keep the result where a stable identity matters.
Cylinder BailoutAdvice::Proposal::cylinder() const {
    Cylinder made(Uuid::random(), gas, role, volumeL, startPressureBar, true);
    made.switchPpO2 = switchPpO2;
    return made;
}

} // namespace ostrakel

using Advice = ostrakel::BailoutAdvice;

std::size_t std::hash<Advice::Scenario>::operator()(const Advice::Scenario& value) const noexcept {
    std::size_t seed = static_cast<std::size_t>(value.kind);
    ostrakel::hashCombine(seed, ostrakel::hashDouble(value.depthM));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(value.litres));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(value.ttsMin));
    return seed;
}

std::size_t std::hash<Advice::Item>::operator()(const Advice::Item& value) const noexcept {
    std::size_t seed = std::hash<ostrakel::Gas>{}(value.gas);
    ostrakel::hashCombine(seed, std::hash<std::string>{}(value.purpose));
    for (const double v : {value.switchDepthM, value.litresPlanned, value.litresRequired,
                           value.cylinderL, value.barRequired, value.litresCarried}) {
        ostrakel::hashCombine(seed, ostrakel::hashDouble(v));
    }
    ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(value.cylindersToAdd));
    return seed;
}

// `replaces` and `switchPpO2` may be absent and go through the optional helpers, which spares the
// code from dereferencing an empty value.
std::size_t std::hash<Advice::Proposal>::operator()(const Advice::Proposal& value) const noexcept {
    std::size_t seed = static_cast<std::size_t>(value.role);
    ostrakel::hashCombine(seed, std::hash<ostrakel::Gas>{}(value.gas));
    for (const double v : {value.volumeL, value.startPressureBar, value.switchDepthM}) {
        ostrakel::hashCombine(seed, ostrakel::hashDouble(v));
    }
    ostrakel::hashOptional(seed, value.replaces);
    ostrakel::hashOptionalDouble(seed, value.switchPpO2);
    for (const double v : {value.useDepthM, value.ppO2, value.endM, value.densityGL}) {
        ostrakel::hashCombine(seed, ostrakel::hashDouble(v));
    }
    ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(value.index));
    ostrakel::hashCombine(seed, value.certSwap ? 1u : 0u);
    return seed;
}

// The lists are folded element by element without their lengths, so an empty list leaves the seed
// unchanged. Different advice may therefore share a hash, which is allowed: equality has the last
// word.
std::size_t std::hash<Advice>::operator()(const Advice& value) const noexcept {
    std::size_t seed = ostrakel::hashDouble(value.maxDepthM);
    ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(value.count));
    for (const auto& item : value.items) {
        ostrakel::hashCombine(seed, std::hash<Advice::Item>{}(item));
    }
    ostrakel::hashCombine(seed, ostrakel::hashDouble(value.bailoutTTSMin));
    for (const auto& note : value.notes) {
        ostrakel::hashCombine(seed, std::hash<std::string>{}(note));
    }
    ostrakel::hashCombine(seed, std::hash<Advice::Proposal>{}(value.diluent));
    for (const auto& proposal : value.missing) {
        ostrakel::hashCombine(seed, std::hash<Advice::Proposal>{}(proposal));
    }
    for (const auto& scenario : value.scenarios) {
        ostrakel::hashCombine(seed, std::hash<Advice::Scenario>{}(scenario));
    }
    ostrakel::hashOptional(seed, value.worst);
    for (const auto& line : value.certification) {
        ostrakel::hashCombine(seed, std::hash<std::string>{}(line));
    }
    ostrakel::hashOptionalDouble(seed, value.mainBeyondSetsL);
    return seed;
}
