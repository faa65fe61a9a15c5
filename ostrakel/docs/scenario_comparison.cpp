// Recognises the bailout scenario comparison note among a plan's warnings.
#include "ostrakel/docs/scenario_comparison.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <string>
#include <vector>

namespace ostrakel::MacIssues {

namespace {

constexpr TextId scenarioComparison{1303};
constexpr TextId scenarioComparisonPerGas{24750};

// Cuts the template at each "{", so "Saves {0} at {1} m" gives "Saves ", " at " and " m". The
// pieces are views into `templ`, whose characters must outlive the returned list.
std::vector<std::string_view> fragments(std::string_view templ) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t brace = templ.find('{', start);
        std::string_view piece = templ.substr(
            start, brace == std::string_view::npos ? std::string_view::npos : brace - start);
        // A piece after a "{" opens with the placeholder's number and its closing brace.
        std::size_t skip = 0;
        while (skip < piece.size() &&
               ((piece[skip] >= '0' && piece[skip] <= '9') || piece[skip] == '}')) {
            ++skip;
        }
        piece.remove_prefix(skip);
        if (!piece.empty()) {
            out.push_back(piece);
        }
        if (brace == std::string_view::npos) {
            return out;
        }
        // A "{" at the very end puts `start` at the template's size, where `substr` still gives an
        // empty piece and the next round returns.
        start = brace + 1;
    }
}

} // namespace

bool matchesTemplate(std::string_view text, std::string_view templ) {
    const auto parts = fragments(templ);
    // A template that is empty or made of placeholders alone leaves no parts, and the loop below
    // would then accept every text.
    if (parts.empty()) {
        return false;
    }
    std::size_t from = 0;
    for (const std::string_view part : parts) {
        const std::size_t at = text.find(part, from);
        if (at == std::string_view::npos) {
            return false;
        }
        // Searching on from the end of the match keeps the parts in order and stops two from
        // sharing characters: parts "ab" and "b" are not both found in "ab".
        from = at + part.size();
    }
    return true;
}

bool isScenarioComparison(std::string_view text) {
    const auto* catalog = &I18n::catalog(I18n::language());
    return matchesTemplate(text, I18n::templateText(catalog, scenarioComparison)) ||
           matchesTemplate(text, I18n::templateText(catalog, scenarioComparisonPerGas));
}

} // namespace ostrakel::MacIssues
