// One of the signed-in user's submissions of a surveyed cave to the community atlas.
#include "ostrakel/caveplan/vizu_atlas_submission.hpp"

#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/json_record_internal.hpp"
#include "ostrakel/util/text_trim.hpp"

namespace ostrakel::VizuAtlasSubmit {

// The text "unknown" and any unrecognised text end in the same state.
State stateOf(std::string_view text) {
    return fromRawValue<State>(text).value_or(State::unknown);
}

// The detail is prepared for every state, but only a refusal and a takedown show it.
std::string statusText(const Submission& submission) {
    // A takedown for disputed rights arrives as a code, shown as the reason it stands for.
    std::string detail = submission.reason == "rights_report"
                             ? I18n::text(VizuGasText::atlasReasonRights)
                             : submission.reason;
    // A dash fills the gap, so the sentence does not end in an empty reason.
    if (trimmedSpace(detail).empty()) {
        detail = "\u2014";
    }
    switch (submission.status()) {
    case State::pending:
        return I18n::text(VizuGasText::atlasStPending);
    case State::approved:
        return I18n::text(VizuGasText::atlasStApproved);
    case State::rejected:
        return I18n::text(VizuGasText::atlasStRejected, detail);
    case State::takedown:
        return I18n::text(VizuGasText::atlasStTakedown, detail);
    case State::unknown:
        // Showing the raw text works because `state` keeps what was sent rather than the parsed
        // value.
        return submission.state;
    }
    // Reached only by a value outside the enumerators; the switch has no default.
    return submission.state;
}

// Writes the raw `state`, not `status()`, so a state unknown here survives being saved and read
// again.
nlohmann::ordered_json toJson(const Submission& s) {
    detail::RecordWriter w("Submission");
    w.text("id", s.id);
    w.text("state", s.state);
    w.text("name", s.name);
    w.text("siteName", s.siteName);
    w.text("licence", s.licence);
    w.integer("stations", s.stations);
    w.flag("hasPhoto", s.hasPhoto);
    w.text("vizuId", s.vizuId);
    w.text("reason", s.reason);
    w.integer("createdAt", s.createdAt);
    w.integer("updatedAt", s.updatedAt);
    return std::move(w).take();
}

Submission fromJson(const nlohmann::json& json, std::type_identity<Submission>) {
    const detail::RecordReader r(json, "Submission");
    // The id is read first and has no default, so a record without one fails before any other
    // field is read.
    Submission s{r.requiredText("id")};
    // A missing state reads as pending, while an unrecognised one is kept and gives `unknown`.
    s.state = r.text("state").value_or("pending");
    s.name = r.text("name").value_or("");
    s.siteName = r.text("siteName").value_or("");
    s.licence = r.text("licence").value_or("");
    s.stations = r.integer("stations").value_or(0);
    s.hasPhoto = r.flag("hasPhoto").value_or(false);
    s.vizuId = r.text("vizuId");
    s.reason = r.text("reason").value_or("");
    s.createdAt = r.integer("createdAt").value_or(0);
    s.updatedAt = r.integer("updatedAt").value_or(0);
    return s;
}

} // namespace ostrakel::VizuAtlasSubmit
