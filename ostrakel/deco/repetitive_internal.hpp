// The no-stop table with a chosen thread count, for benchmarks and tests.
#pragma once

#include "ostrakel/deco/repetitive.hpp"

#include <cstddef>
#include <functional>

namespace ostrakel::Repetitive::detail {

/// Threads the table uses at most, the calling one included. One no-stop limit takes tens of
/// microseconds (ZH-L16C) to milliseconds (VPM-B); a few threads hide the slow shallow cells.
inline constexpr std::size_t maxTableThreads = 4;

/// Called on the computing thread each time a cell's outcome is stored, with how many cells are
/// stored so far: the point where a caller (a test) can cancel the run between two cells.
using CellStored = std::function<void(std::size_t cellsStored)>;

/// `Repetitive::ndlTable` on at most `maxThreads` threads (0 counts as 1).
NdlTable ndlTable(const PlanSettings& settings, const DiveEnvironment& env,
                  const std::optional<PreviousDive>& previous, std::span<const double> depths,
                  std::span<const std::int64_t> gases, std::size_t maxThreads,
                  const CellStored& cellStored = {});

} // namespace ostrakel::Repetitive::detail
