// Contribution findings.
#include "ostrakel/community/atlas_check.hpp"

#include "ostrakel/community/atlas_text.hpp"

#include <algorithm>

namespace ostrakel {

// Converts contribution findings to JSON and to user text, reads them back from a JSON array, and
// decides from their severities whether submitting is allowed. toJSON writes the same three
// members that read looks for.
AnyJSON AtlasCheck::toJSON() const {
    return AnyJSON::Object{{"code", code}, {"severity", severity}, {"ref", ref}};
}

std::string AtlasCheck::message() const {
    std::string line = AtlasText::check(code);
    if (!ref.empty() && !ref.starts_with("local:")) {
        line += " (" + ref + ")";
    }
    return line;
}

} // namespace ostrakel

namespace ostrakel::AtlasChecks {

bool canSubmit(const std::vector<AtlasCheck>& checks) {
    // Only the exact text "block" stops a submission; "conflict", "hold", an unfamiliar severity
    // and an empty list all pass.
    return std::none_of(checks.begin(), checks.end(),
                        [](const AtlasCheck& c) { return c.severity == "block"; });
}

std::vector<AtlasCheck> read(const AnyJSON* checks) {
    std::vector<AtlasCheck> out;
    const auto* list = checks ? checks->asArray() : nullptr;
    if (!list) {
        return out;
    }
    // The result is a copy, so the findings do not depend on the JSON they were read from.
    auto textOr = [](const AnyJSON& o, std::string_view key, std::string_view fallback) {
        const auto* value = o.find(key);
        const auto* text = value ? value->asString() : nullptr;
        return text ? *text : std::string(fallback);
    };
    for (const auto& element : *list) {
        if (element.asObject()) {
            out.push_back(AtlasCheck{textOr(element, "code", ""),
                                     textOr(element, "severity", "info"),
                                     textOr(element, "ref", "")});
        }
    }
    return out;
}

} // namespace ostrakel::AtlasChecks
