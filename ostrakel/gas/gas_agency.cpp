// Training agencies' gas standards: agencies, rule kinds, rules with citations, programmes,
// findings and the result of a check.
#include "ostrakel/gas/gas_agency.hpp"

#include "ostrakel/util/hash.hpp"

namespace ostrakel {

std::optional<GasAgency> gasAgencyOf(const std::optional<std::string>& text) {
    return text ? gasAgencyFromString(*text) : std::nullopt;
}

std::string_view title(GasAgency agency) {
    switch (agency) {
    case GasAgency::tdi:
        return "TDI";
    case GasAgency::iantd:
        return "IANTD";
    case GasAgency::gue:
        return "GUE";
    case GasAgency::padi:
        return "PADI TecRec";
    }
    return {};
}

} // namespace ostrakel

namespace {

std::size_t textHash(const std::string& text) {
    return std::hash<std::string>{}(text);
}

} // namespace

std::size_t
std::hash<ostrakel::AgencySource>::operator()(const ostrakel::AgencySource& value) const noexcept {
    std::size_t seed = 0;
    for (const auto* part :
         {&value.title, &value.edition, &value.url, &value.section, &value.read}) {
        ostrakel::hashCombine(seed, textHash(*part));
    }
    return seed;
}

std::size_t
std::hash<ostrakel::StandardMix>::operator()(const ostrakel::StandardMix& value) const noexcept {
    std::size_t seed = std::hash<ostrakel::Gas>{}(value.gas);
    ostrakel::hashCombine(seed, value.bottom ? 1u : 0u);
    ostrakel::hashOptionalDouble(seed, value.minDepthM);
    ostrakel::hashOptionalDouble(seed, value.maxDepthM);
    ostrakel::hashOptionalDouble(seed, value.switchDepthM);
    return seed;
}

std::size_t
std::hash<ostrakel::AgencyRule>::operator()(const ostrakel::AgencyRule& value) const noexcept {
    std::size_t seed = static_cast<std::size_t>(value.kind);
    ostrakel::hashCombine(seed, std::hash<ostrakel::AgencySource>{}(value.source));
    ostrakel::hashOptionalDouble(seed, value.value);
    ostrakel::hashOptional(seed, value.o2Narcotic);
    for (const auto& mix : value.mixes) {
        ostrakel::hashCombine(seed, std::hash<ostrakel::StandardMix>{}(mix));
    }
    ostrakel::hashCombine(seed, textHash(value.note));
    ostrakel::hashCombine(seed, textHash(value.scope));
    return seed;
}

std::size_t std::hash<ostrakel::AgencyProgram>::operator()(
    const ostrakel::AgencyProgram& value) const noexcept {
    std::size_t seed = textHash(value.id);
    ostrakel::hashCombine(seed, static_cast<std::size_t>(value.agency));
    ostrakel::hashCombine(seed, textHash(value.name));
    ostrakel::hashCombine(seed, value.ccr ? 1u : 0u);
    for (const auto& rule : value.rules) {
        ostrakel::hashCombine(seed, std::hash<ostrakel::AgencyRule>{}(rule));
    }
    return seed;
}

std::size_t std::hash<ostrakel::StandardFinding>::operator()(
    const ostrakel::StandardFinding& value) const noexcept {
    std::size_t seed = static_cast<std::size_t>(value.kind);
    ostrakel::hashCombine(seed, textHash(value.code));
    ostrakel::hashCombine(seed, textHash(value.text));
    ostrakel::hashCombine(seed, std::hash<ostrakel::AgencySource>{}(value.source));
    return seed;
}
