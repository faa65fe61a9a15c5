// Recognises the bailout scenario comparison note among a plan's warnings.
#pragma once

#include <string_view>

namespace ostrakel::MacIssues {

/// True when `text` holds the fixed fragments of `templ` (its placeholders "{n}" taken out) in
/// order, anything between them; false when the template has no fixed text.
bool matchesTemplate(std::string_view text, std::string_view templ);
/// `matchesTemplate` against the note's template in the current interface language, so a note
/// written in another language is not recognised.
bool isScenarioComparison(std::string_view text);

} // namespace ostrakel::MacIssues
