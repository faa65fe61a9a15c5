// The confirmation of a plan's certification issues, its slate line and the notes shown with it.
#include "ostrakel/cert/cert_confirmations.hpp"

#include "ostrakel/cert/cert_text.hpp"
#include "ostrakel/deco/typical_equipment.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/cert_extra_text.hpp"
#include "ostrakel/text/clause.hpp"
#include "ostrakel/text/i18n.hpp"

#include <algorithm>
#include <set>

namespace ostrakel::CertCheck {

namespace {

// Handles what happens to certification issues once the check has found them. Issues are matched
// with the plan's stored confirmations by key, and confirming returns a new plan whose stored keys
// then silence those issues in the next filtering. The same joined item list feeds both the
// question put to the diver and the slate line. Two further notes describe the cards themselves
// and divide the expired-card text between them.
std::string items(const std::vector<CertIssue>& issues) {
    std::string out;
    for (const CertIssue& issue : issues) {
        if (!out.empty()) {
            out += "; ";
        }
        out += asClause(issue.item);
    }
    return out;
}

std::string expiredText(const CertificationCapabilities& caps) {
    std::string titles;
    // A card without a title is listed by its agency label, so no entry is blank when a label
    // exists.
    for (const DiverCertification& card : caps.expired) {
        std::string title = card.title();
        if (title.empty()) {
            title = card.agencyLabel();
        }
        if (!titles.empty()) {
            titles += ", ";
        }
        titles += title;
    }
    return CertExtraText::text("EXPIRED_NOTE", titles);
}

} // namespace

std::vector<CertIssue> unconfirmed(const PlanInput& input, const std::vector<CertIssue>& issues) {
    std::vector<CertIssue> out;
    for (const CertIssue& issue : issues) {
        // Only the key is compared, so confirming "helium" covers every issue with that key,
        // whatever gas its text names. A plan without stored confirmations leaves all issues open.
        const bool confirmed =
            input.certAck && std::find(input.certAck->begin(), input.certAck->end(), issue.key) !=
                                 input.certAck->end();
        if (!confirmed) {
            out.push_back(issue);
        }
    }
    return out;
}

PlanInput confirm(const PlanInput& input, const std::vector<CertIssue>& issues) {
    // The set sorts the keys and drops repeats: a stored "helium" joined with the issues "helium"
    // and "depth" gives "depth", "helium". Earlier confirmations stay even when their issue is no
    // longer among those passed in.
    std::set<std::string> keys;
    if (input.certAck) {
        keys.insert(input.certAck->begin(), input.certAck->end());
    }
    for (const CertIssue& issue : issues) {
        keys.insert(issue.key);
    }
    PlanInput out = input;
    out.certAck = std::vector<std::string>(keys.begin(), keys.end());
    return out;
}

std::string confirmText(const std::vector<CertIssue>& issues) {
    return I18n::text(CertText::confirm, items(issues));
}

std::optional<std::string> slateLine(const std::vector<CertIssue>& issues) {
    if (issues.empty()) {
        return std::nullopt;
    }
    return I18n::text(CertText::slate, items(issues));
}

std::vector<std::string> planNotes(const PlanInput& input, const std::vector<CertIssue>& issues) {
    std::vector<std::string> notes;
    if (const auto slate = slateLine(issues)) {
        std::string line = "\u26a0 ";
        line += *slate;
        notes.push_back(std::move(line));
    }
    if (input.equipmentChoice == PlanInput::equipmentTypical) {
        notes.push_back(TypicalEquipment::line(input));
    }
    return notes;
}

std::optional<std::string> note(const CertificationCapabilities& caps) {
    // With no counting card, expired cards are the more telling reason, so they replace the
    // general message about having none.
    if (caps.cardCount <= 0) {
        return caps.expired.empty() ? I18n::text(CertText::noCardsChecked) : expiredText(caps);
    }
    if (caps.active()) {
        return std::nullopt;
    }
    return I18n::text(CertText::noneRecognized);
}

std::optional<std::string> expiredNote(const CertificationCapabilities& caps) {
    // Requires a counting card because note already returns the expired text when there is none.
    if (caps.expired.empty() || caps.cardCount <= 0) {
        return std::nullopt;
    }
    return expiredText(caps);
}

} // namespace ostrakel::CertCheck
