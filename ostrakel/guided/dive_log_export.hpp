// The dive log as a comma-separated table for spreadsheets and as numbered text lines.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct DiveLogEntry;

/// Oldest dive first (equal dates in input order); dates in the given IANA zone (an unknown
/// zone is UTC), numbers with a point whatever the interface language.
namespace DiveLogExport {

inline constexpr std::array<std::string_view, 10> columns{
    "date",  "site",    "max_depth_m", "duration_min", "mode",
    "gases", "sac_lpm", "plan",        "source",       "notes"};

/// Header and one line per dive, each ended by CR LF. A text cell that a spreadsheet would take
/// for a formula (it starts with "=", "+", "-", "@", a tab or a carriage return) is written
/// with a leading apostrophe, so opening the export never runs what a dive's notes hold.
std::string csv(const std::vector<DiveLogEntry>& log, std::string_view zone);
/// "#1  2025-07-01 09:30  30.0 m  45.0 min  Site  EAN32 · O2  [label]", lines joined by LF.
std::string text(const std::vector<DiveLogEntry>& log, std::string_view planLabel,
                 std::string_view zone);

} // namespace DiveLogExport

} // namespace ostrakel
