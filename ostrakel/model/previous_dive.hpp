// The dive before a repetitive dive: its end tissues, oxygen totals and the surface interval.
#pragma once

#include "ostrakel/physics/tissue_state.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <utility>

namespace ostrakel {

struct PreviousDive {
    TissueState tissues; ///< at surfacing from the previous dive
    double cns;          ///< percent of the CNS limit at the end of the previous dive
    double otu;          ///< accumulated by the previous dive
    double surfaceIntervalMin;

    PreviousDive(TissueState tissues_, double cns_, double otu_, double surfaceIntervalMin_)
        : tissues(std::move(tissues_)), cns(cns_), otu(otu_),
          surfaceIntervalMin(surfaceIntervalMin_) {}

    friend bool operator==(const PreviousDive&, const PreviousDive&) = default;
};

/// The four fields under their own names, the tissues in their own form. Throws
/// `EncodingError` for a non-finite number.
nlohmann::json toJson(const PreviousDive& previous);
/// Strict: all four members required with their kinds. Throws `DecodingError` naming the
/// member.
PreviousDive previousDiveFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::PreviousDive> {
    std::size_t operator()(const ostrakel::PreviousDive& previous) const noexcept;
};
