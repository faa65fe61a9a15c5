// The reviewer's acceptance test.
#include "ostrakel/community/atlas_review.hpp"

#include "ostrakel/community/atlas_checks.hpp"
#include "ostrakel/community/atlas_feed_cache.hpp"
#include "ostrakel/util/canonical_json.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace ostrakel::AtlasChecks {

namespace {

// Collects the reasons that stop a reviewer from accepting a contribution; acceptance is granted
// when none is found. canAccept() goes through the reviewer's role and identity, blocking and held
// checks, conflicts with their resolutions, and finally the numbers, if these are to be accepted.
// The stages do not end the test early, so the result lists the obstacles together. The set they
// share removes duplicates and gives the reasons a fixed order.
const AnyJSON* reviewMember(const AnyJSON::Object& o, std::string_view key) {
    const auto it = o.find(key);
    return it == o.end() ? nullptr : &it->second;
}

bool blankText(std::string_view text) {
    return trimmed(text).empty();
}

// A number is written in canonical form so that it can match the text in a check's ref.
std::string refText(const AnyJSON* ref) {
    if (ref && ref->asNumber()) {
        return SyncCoding::canonicalNumber(*ref->asNumber());
    }
    return pyStr(ref);
}

} // namespace

Acceptance canAccept(const AnyJSON::Object& contribution, const std::vector<AtlasCheck>& checks,
                     const AnyJSON::Object& reviewer,
                     const std::vector<AnyJSON::Object>& resolutions, bool acceptNumeric) {
    std::set<std::string> reasons;
    const auto roles = AtlasJ::strList(reviewMember(reviewer, "roles"));
    auto holds = [&roles](std::string_view role) {
        return std::find(roles.begin(), roles.end(), role) != roles.end();
    };
    if (std::none_of(reviewRoles.begin(), reviewRoles.end(), holds)) {
        reasons.insert("not_reviewer");
    }
    const auto* userId = reviewMember(reviewer, "userId");
    const auto* authorId = reviewMember(contribution, "authorId");
    // An empty user id proves nothing, so it is not matched with an equally empty author id.
    if (userId && userId->asString() && !userId->asString()->empty() && authorId &&
        authorId->asString() && *authorId->asString() == *userId->asString()) {
        reasons.insert("self_review");
    }
    const bool qualified = holds("qualified_reviewer");

    for (const auto& c : checks) {
        if (c.severity == "block") {
            reasons.insert("blocked:" + c.code);
        } else if (c.severity == "hold") {
            reasons.insert("hold:" + c.code);
        }
    }
    std::map<std::string, const AnyJSON::Object*> byKey;
    for (const auto& r : resolutions) {
        // The zero character separates code and ref, so "ab" with "c" and "a" with "bc" remain
        // different keys. Of two resolutions with the same key the later one counts.
        byKey[pyStr(reviewMember(r, "code")) + '\0' + refText(reviewMember(r, "ref"))] = &r;
    }
    for (const auto& c : checks) {
        if (c.severity != "conflict") {
            continue;
        }
        auto it = byKey.find(c.code + '\0' + c.ref);
        if (it == byKey.end()) {
            // With no exact match, a resolution whose ref renders as empty text is taken for the
            // code as a whole.
            it = byKey.find(c.code + '\0');
        }
        if (it == byKey.end() || blankText(pyStr(reviewMember(*it->second, "note")))) {
            reasons.insert("unresolved:" + c.code);
            continue;
        }
        // A note settles an ordinary conflict; one of the material codes also needs a qualified
        // reviewer and evidence in the resolution, and a stale_base among them a truthy "rebased"
        // besides.
        if (std::find(material.begin(), material.end(), c.code) != material.end()) {
            if (!qualified) {
                reasons.insert("material_needs_qualified:" + c.code);
            }
            if (!truthy(reviewMember(*it->second, "evidence"))) {
                reasons.insert("material_needs_evidence:" + c.code);
            }
            if (c.code == "stale_base" && !truthy(reviewMember(*it->second, "rebased"))) {
                reasons.insert("stale_base_not_rebased");
            }
        }
    }
    const auto* numeric = reviewMember(contribution, "numeric");
    const auto* values = numeric ? numeric->asArray() : nullptr;
    if (acceptNumeric && values && !values->empty()) {
        if (!qualified) {
            reasons.insert("numeric_needs_qualified");
        }
        const auto* basis = reviewMember(contribution, "basis");
        const std::string basisText = basis && basis->asString() ? *basis->asString() : "";
        const auto* source = reviewMember(contribution, "source");
        const auto* sourceTitle = source ? source->find("title") : nullptr;
        const bool hasSource = source && source->asObject() && sourceTitle &&
                               sourceTitle->asString() && !blankText(*sourceTitle->asString());
        const bool backed = truthy(reviewMember(contribution, "evidence")) ||
                            truthy(reviewMember(contribution, "attachments"));
        for (const auto& n : *values) {
            const auto* method = n.find("method");
            const std::string methodText =
                method && method->asString() ? *method->asString() : std::string{};
            // A third-party number needs a titled source; an observed one needs the method
            // "survey" plus evidence or attachments. An observation with method "estimate"
            // therefore yields both numeric_not_traceable and numeric_estimate, while a titled
            // third-party estimate yields the latter alone.
            const bool traceable = (basisText == "third-party" && hasSource) ||
                                   (basisText == "observation" && methodText == "survey" && backed);
            if (!traceable) {
                reasons.insert("numeric_not_traceable");
            }
            if (methodText == "estimate") {
                reasons.insert("numeric_estimate");
            }
        }
    }
    // std::set orders by bytes, which for UTF-8 is the order of the scalars.
    Acceptance out;
    out.reasons.assign(reasons.begin(), reasons.end());
    out.ok = out.reasons.empty();
    return out;
}

} // namespace ostrakel::AtlasChecks
