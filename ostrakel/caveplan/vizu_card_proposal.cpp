// One of the signed-in user's proposals of a new cave card or of a change to a card.
#include "ostrakel/caveplan/vizu_card_proposal.hpp"

#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

// Converts a proposal to a JSON object and back. Both directions name the same nine keys, so a
// renamed key must change in both. Reading replaces unusable values with defaults instead of
// failing.
nlohmann::ordered_json toJson(const VizuCardProposal& p) {
    detail::RecordWriter w("VizuCardProposal");
    w.integer("id", p.id);
    w.text("cardId", p.cardId);
    w.text("kind", p.kind);
    w.text("state", p.state);
    w.text("reason", p.reason);
    w.integer("createdAt", p.createdAt);
    w.integer("decidedAt", p.decidedAt);
    w.text("name", p.name);
    w.textList("fields", p.fields);
    return std::move(w).take();
}

VizuCardProposal fromJson(const nlohmann::json& json, std::type_identity<VizuCardProposal>) {
    // Built first because it rejects a value that is not an object; the reads below rely on it.
    const detail::RecordReader r(json, "VizuCardProposal");
    // decidedAt has no fallback: an undecided proposal stays apart from a stamp of 0.
    return VizuCardProposal{
        .id = r.integer("id").value_or(0),
        .cardId = r.text("cardId").value_or(""),
        .kind = r.text("kind").value_or(""),
        .state = r.text("state").value_or(""),
        .reason = r.text("reason").value_or(""),
        .createdAt = r.integer("createdAt").value_or(0),
        .decidedAt = r.integer("decidedAt"),
        .name = r.text("name").value_or(""),
        .fields = detail::tolerantTextList(r, "fields").value_or(std::vector<std::string>{}),
    };
}

} // namespace ostrakel
