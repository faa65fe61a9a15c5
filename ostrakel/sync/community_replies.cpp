// The replies of the account server's community calls: caves, cave cards, atlas submissions
// and the photo reading service.
#include "ostrakel/sync/community_replies.hpp"

#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/json_record_internal.hpp"
#include "ostrakel/util/sync_coding.hpp"

namespace ostrakel::CommunityReplies {

namespace {

// Turns reply bodies into typed values. Each reader decodes the text through SyncCoding; the list
// readers then share one path that takes the required "items" member, while the others read the
// object itself. Errors pass to the caller, except in the photo service reader, which answers with
// nothing instead.
constexpr std::size_t maxRecipientChars = 253;

// The reply name is handed to the record reader along with the decoded body; T selects the element
// type that is read.
template <class T> std::vector<T> itemsOf(std::string_view body, std::string_view reply) {
    const nlohmann::json json = SyncCoding::decode(body);
    const detail::RecordReader r(json, reply);
    return detail::requiredRecordList<T>(r, "items");
}

} // namespace

std::vector<SharedVizu> sharedCaves(std::string_view body) {
    return itemsOf<SharedVizu>(body, "SharedCaves");
}

nlohmann::json sharedProfile(std::string_view body) {
    nlohmann::json json = SyncCoding::decode(body);
    const detail::RecordReader r(json, "SharedProfile");
    if (!r.required("profile").is_object()) {
        r.fail("profile", "not an object");
    }
    // The checks above make sure the member exists, so operator[] finds it instead of inserting a
    // null. Moving spares a deep copy.
    return std::move(json["profile"]);
}

std::vector<VizuCardSummary> cardSummaries(std::string_view body) {
    return itemsOf<VizuCardSummary>(body, "CardList");
}

VizuCard card(std::string_view body) {
    return fromJson(SyncCoding::decode(body), std::type_identity<VizuCard>{});
}

std::vector<VizuCardProposal> proposals(std::string_view body) {
    return itemsOf<VizuCardProposal>(body, "Proposals");
}

std::vector<VizuAtlasSubmit::Submission> submissions(std::string_view body) {
    return itemsOf<VizuAtlasSubmit::Submission>(body, "Submissions");
}

std::optional<std::string> photoRecipient(std::string_view body) {
    try {
        const nlohmann::json json = SyncCoding::decode(body);
        if (!json.is_object()) {
            return std::nullopt;
        }
        const auto available = json.find("available");
        const auto recipient = json.find("recipient");
        // Types are tested before the values are taken, since get on another type would throw
        // nlohmann's own type_error.
        if (available == json.end() || !available->is_boolean() || !available->get<bool>() ||
            recipient == json.end() || !recipient->is_string()) {
            return std::nullopt;
        }
        const auto& name = recipient->get_ref<const std::string&>();
        // The limit counts graphemes, so a letter with a combining accent uses one of the 253, not
        // two.
        if (name.empty() || !graphemesAtMost(name, maxRecipientChars)) {
            return std::nullopt;
        }
        return name;
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
}

} // namespace ostrakel::CommunityReplies
