// The new own site or cave being recorded.
#include "ostrakel/divelog/own_place_draft.hpp"

#include "ostrakel/divelog/place_capture_log.hpp"
#include "ostrakel/places/place_text.hpp"
#include "ostrakel/places/place_text_util.hpp"
#include "ostrakel/places/place_ui_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"

namespace ostrakel {

OwnPlaceDraft::OwnPlaceDraft(PlaceCapture::Kind kind, const std::string& name,
                             const std::vector<DiveLogEntry>& log, std::int64_t now)
    : kind_(kind), name_(firstGraphemes(name, 120)), records_(PlaceCapture::fromLog(log, now)) {}

void OwnPlaceDraft::changed() const {
    if (onChange_) {
        onChange_();
    }
}

void OwnPlaceDraft::setName(std::string name) {
    name_ = std::move(name);
    changed();
}

void OwnPlaceDraft::setTypedText(std::string text) {
    typedText_ = std::move(text);
    // A position given by hand answers what the note on the computer's location asked for.
    phoneNote_.reset();
    autoChoose();
    changed();
}

void OwnPlaceDraft::setPhoneNote(std::optional<std::string> note) {
    phoneNote_ = std::move(note);
    changed();
}

void OwnPlaceDraft::setChosen(std::optional<PlaceFix> fix) {
    chosen_ = std::move(fix);
    changed();
}

std::optional<PlaceFix> OwnPlaceDraft::typedFix() const {
    return PlaceCapture::typed(typedText_);
}

bool OwnPlaceDraft::typedInvalid() const {
    return !detail::trimmedWhite(typedText_).empty() && !typedFix();
}

std::vector<PlaceCapture::Candidate> OwnPlaceDraft::candidates() const {
    std::vector<PlaceCapture::Candidate> out;
    if (phone_) {
        out.push_back(*phone_);
    }
    out.insert(out.end(), records_.begin(), records_.end());
    if (auto typed = typedFix()) {
        out.push_back({.fix = std::move(*typed)});
    }
    if (picked_) {
        out.push_back({.fix = *picked_});
    }
    return out;
}

std::vector<PlaceCapture::Candidate> OwnPlaceDraft::recorded() const {
    std::vector<PlaceCapture::Candidate> out;
    for (auto& candidate : candidates()) {
        const auto& source = candidate.fix.source;
        if (source == "garmin" || source == "log" || source == "mark") {
            out.push_back(std::move(candidate));
        }
    }
    return out;
}

bool OwnPlaceDraft::hasGarmin() const {
    for (const auto& candidate : recorded()) {
        if (candidate.fix.source == "garmin") {
            return true;
        }
    }
    return false;
}

std::optional<PlaceCapture::Candidate> OwnPlaceDraft::chosenCandidate() const {
    if (!chosen_) {
        return std::nullopt;
    }
    for (auto& candidate : candidates()) {
        if (candidate.fix == *chosen_) {
            return std::move(candidate);
        }
    }
    return std::nullopt;
}

std::optional<OwnPlaceDraft::Differing> OwnPlaceDraft::differing() const {
    if (!chosen_) {
        return std::nullopt;
    }
    std::optional<Differing> farthest;
    for (const auto& candidate : candidates()) {
        if (candidate.fix == *chosen_ || !PlaceCapture::differ(*chosen_, candidate.fix)) {
            continue;
        }
        const double metres = PlaceCapture::distanceM(*chosen_, candidate.fix);
        if (!farthest || metres > farthest->metres) {
            farthest = Differing{candidate.fix, metres};
        }
    }
    return farthest;
}

bool OwnPlaceDraft::canSave() const {
    return chosen_ && chosen_->isValid();
}

void OwnPlaceDraft::phoneResult(std::optional<double> latitude, std::optional<double> longitude,
                                std::optional<std::int64_t> time, std::optional<double> accuracyM,
                                bool permitted, std::int64_t now) {
    auto result = PlaceCapture::phone(latitude, longitude, time, accuracyM, now, permitted);
    if (const auto* missing = std::get_if<PlaceCapture::Missing>(&result)) {
        phoneNote_ = PlaceUIText::missingText(*missing);
        changed();
        return;
    }
    phone_ = std::get<PlaceCapture::Candidate>(std::move(result));
    phoneNote_.reset();
    chosen_ = phone_->fix;
    changed();
}

void OwnPlaceDraft::pick(double latitude, double longitude) {
    auto fix = PlaceCapture::picked(latitude, longitude);
    if (!fix) {
        phoneNote_ = I18n::text(PlaceText::invalidPoint);
        changed();
        return;
    }
    picked_ = std::move(fix);
    phoneNote_.reset();
    autoChoose();
    chosen_ = picked_;
    changed();
}

std::optional<DiveSite> OwnPlaceDraft::site(Date now) const {
    if (!chosen_) {
        return std::nullopt;
    }
    std::vector<PlaceFix> others;
    for (const auto& candidate : candidates()) {
        others.push_back(candidate.fix);
    }
    return PlaceCapture::site(kind_, name_, *chosen_, others, I18n::text(PlaceText::neutralSite),
                              "", now);
}

void OwnPlaceDraft::autoChoose() {
    const auto offered = candidates();
    if (chosen_) {
        for (const auto& candidate : offered) {
            if (candidate.fix == *chosen_) {
                return;
            }
        }
    }
    if (phone_) {
        chosen_ = phone_->fix;
    } else if (auto typed = typedFix()) {
        chosen_ = std::move(typed);
    } else {
        chosen_ = picked_;
    }
}

} // namespace ostrakel
