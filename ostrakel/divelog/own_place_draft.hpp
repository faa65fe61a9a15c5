// The new own site or cave being recorded: its name and the position chosen among the
// candidates the diver's own evidence offers.
#pragma once

#include "ostrakel/places/place_capture.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct DiveLogEntry;

/// Used on the main thread. Every change of the typed text or the picked point keeps the
/// chosen position while it is still offered, else takes the computer's, the typed or the
/// picked one; logged positions are chosen only by the user.
class OwnPlaceDraft {
public:
    struct Differing {
        PlaceFix fix;
        double metres = 0;
    };

    OwnPlaceDraft(PlaceCapture::Kind kind, const std::string& name,
                  const std::vector<DiveLogEntry>& log, std::int64_t now);

    /// Runs after every change of the draft's own values.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    PlaceCapture::Kind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& typedText() const { return typedText_; }
    /// Takes the note on the computer's location away, as a point picked on the map does.
    void setTypedText(std::string text);
    const std::optional<PlaceCapture::Candidate>& phone() const { return phone_; }
    const std::optional<std::string>& phoneNote() const { return phoneNote_; }
    void setPhoneNote(std::optional<std::string> note);
    const std::optional<PlaceFix>& picked() const { return picked_; }
    const std::optional<PlaceFix>& chosen() const { return chosen_; }
    void setChosen(std::optional<PlaceFix> fix);
    const std::vector<PlaceCapture::Candidate>& records() const { return records_; }

    std::optional<PlaceFix> typedFix() const;
    bool typedInvalid() const;
    std::vector<PlaceCapture::Candidate> candidates() const;
    std::vector<PlaceCapture::Candidate> recorded() const;
    bool hasGarmin() const;
    std::optional<PlaceCapture::Candidate> chosenCandidate() const;
    /// The candidate farthest from the chosen one among those that lie too far from it.
    std::optional<Differing> differing() const;
    bool canSave() const;

    /// One reading of the computer's location, or the report that none came.
    void phoneResult(std::optional<double> latitude, std::optional<double> longitude,
                     std::optional<std::int64_t> time, std::optional<double> accuracyM,
                     bool permitted, std::int64_t now);
    void pick(double latitude, double longitude);
    std::optional<DiveSite> site(Date now) const;

private:
    void autoChoose();
    void changed() const;

    PlaceCapture::Kind kind_;
    std::string name_;
    std::string typedText_;
    std::optional<PlaceCapture::Candidate> phone_;
    std::optional<std::string> phoneNote_;
    std::optional<PlaceFix> picked_;
    std::optional<PlaceFix> chosen_;
    std::vector<PlaceCapture::Candidate> records_;
    std::function<void()> onChange_;
};

} // namespace ostrakel
