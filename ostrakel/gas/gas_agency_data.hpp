// The built-in agency gas standards: agency-wide rules, training programmes and citations.
#pragma once

#include "ostrakel/gas/gas_agency.hpp"

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

/// Tables built once on first use (thread-safe) and read-only afterwards.
namespace ostrakel::GasAgencyData {

/// The day every built-in citation was read.
inline constexpr std::string_view readOn = "2026-10-04";

/// GUE's general training standards; rules set their own section.
const AgencySource& gueStandards();
/// PADI's statement of safe technical diving practices.
const AgencySource& padiPractices();
/// An IANTD programme page: the slug names the page on the IANTD site, `pageName` its title.
AgencySource iantd(std::string_view slug, std::string_view pageName);
/// The rules of a TDI rebreather course: depth limit, setpoint 1.3, open-circuit bailout ppO2
/// 1.6 and diluent ppO2 1.1; with `mixed` also END 30 m and density 6.3 g/L; with `advanced`
/// also a bailout oxygen fraction of at least 5 %.
std::vector<AgencyRule> tdiCcr(std::string_view section, std::int64_t page, double depthM,
                               bool mixed, bool advanced);

/// Rules that hold for every programme of an agency, by agency; TDI and IANTD have none.
const std::map<GasAgency, std::vector<AgencyRule>>& agencyRules();
/// The 30 programmes, TDI, IANTD, GUE then PADI.
const std::vector<AgencyProgram>& programs();

} // namespace ostrakel::GasAgencyData
