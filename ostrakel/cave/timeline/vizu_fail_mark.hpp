// The fail mark's decision read from a cave calculation: its error, track and shown verdict.
#pragma once

#include "ostrakel/cave/timeline/print_fail_mark.hpp"

#include <string>
#include <string_view>

namespace ostrakel {

namespace Vizu {
struct VizuResult;
} // namespace Vizu

namespace PrintFailMark {

/// What the mark's decision reads of a cave result. The shown verdict is graded only when
/// the track's gas does not decide, and from a track the outcome keeps.
Outcome outcomeOf(const Vizu::VizuResult& result);
/// Whether everything that leaves the program from this result carries the mark.
bool fails(const Vizu::VizuResult& result);
/// `shareText` of `text` for this result.
std::string shareText(std::string_view text, const Vizu::VizuResult& result);

} // namespace PrintFailMark

} // namespace ostrakel
