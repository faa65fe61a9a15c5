// The share text of a plan: "TRVAN1." and its record, compressed, in base64url.
#include "ostrakel/docs/plan_share.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/any_json.hpp"
#include "ostrakel/util/base64url.hpp"
#include "ostrakel/util/deflate.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/sync_coding.hpp"

#include <nlohmann/json.hpp>

#include <utility>

namespace ostrakel::PlanShare {

namespace {

bool isAsciiLetterOrDigit(char c) noexcept {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool isHostCharacter(char c) noexcept {
    return isAsciiLetterOrDigit(c) || c == '.' || c == '-';
}

constexpr std::string_view httpsScheme = "https://";
constexpr std::string_view ownScheme = "trevanor:/";
constexpr std::string_view sharePath = "/p/";
constexpr std::size_t minIdChars = 6;
constexpr std::size_t maxIdChars = 16;

// The id of a link whose path "/p/" starts at `at`, or nothing.
std::optional<std::string> idAfterPath(std::string_view text, std::size_t at) {
    if (text.substr(at, sharePath.size()) != sharePath) {
        return std::nullopt;
    }
    const std::size_t start = at + sharePath.size();
    std::size_t end = start;
    while (end < text.size() && end - start <= maxIdChars && isAsciiLetterOrDigit(text[end])) {
        ++end;
    }
    const std::size_t length = end - start;
    if (length < minIdChars || length > maxIdChars) {
        return std::nullopt;
    }
    if (end < text.size() && (text[end] == '_' || text[end] == '-')) {
        return std::nullopt;
    }
    return std::string(text.substr(start, length));
}

// The id of a link that starts at `at`, or nothing.
std::optional<std::string> linkAt(std::string_view text, std::size_t at) {
    const std::string_view rest = text.substr(at);
    if (rest.starts_with(httpsScheme)) {
        std::size_t end = at + httpsScheme.size();
        while (end < text.size() && isHostCharacter(text[end])) {
            ++end;
        }
        // A host of at least one character; none of its characters can start the path.
        if (end > at + httpsScheme.size()) {
            return idAfterPath(text, end);
        }
        return std::nullopt;
    }
    if (rest.starts_with(ownScheme)) {
        return idAfterPath(text, at + ownScheme.size());
    }
    return std::nullopt;
}

} // namespace

AnyJSON record(const PlanInput& plan) {
    PlanInput copy = plan;
    copy.previous.reset();
    copy.equipmentSnapshots = PlanInput::EquipmentSnapshots{};
    copy.savedAt = Date::fromSecondsSince1970(0);
    if (copy.androidRecord && copy.androidRecord->asObject() != nullptr) {
        // The kept record's snapshots would otherwise be merged back in: the sharer's own
        // equipment, which a share never carries.
        if (copy.androidRecord->find("equipmentSnapshots") != nullptr) {
            copy.androidRecord.mutate().asObject()->erase("equipmentSnapshots");
        }
        return PlanRecordStyle::syncJson(copy);
    }
    copy.androidRecord.reset();
    AnyJSON own = PlanRecordStyle::syncJson(copy);
    AnyJSON::Object* settingsObject = nullptr;
    if (auto* object = own.asObject()) {
        if (const auto it = object->find("settings"); it != object->end()) {
            settingsObject = it->second.asObject();
        }
    }
    if (settingsObject == nullptr) {
        throw EncodingError("the plan's record has no settings object");
    }
    settingsObject->insert_or_assign("model", copy.settings.model.androidJSON());
    copy.androidRecord = std::move(own);
    return PlanRecordStyle::syncJson(copy);
}

std::string encode(const PlanInput& plan) {
    const std::string text = SyncCoding::encode(record(plan));
    const auto compressed = deflate(text);
    if (!compressed) {
        throw EncodingError("the plan's record could not be compressed");
    }
    std::string out(prefix);
    out += base64url(*compressed);
    return out;
}

std::optional<std::string> deflate(std::string_view bytes) {
    return Deflate::compress(bytes);
}

std::optional<std::string> inflate(std::string_view stream) {
    return Deflate::decompress(stream, maxRecordBytes);
}

std::string base64url(std::string_view bytes) {
    return Base64Url::encode(bytes);
}

std::optional<std::string_view> findPayload(std::string_view text) {
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(prefix, from);
        if (at == std::string_view::npos) {
            return std::nullopt;
        }
        const std::size_t start = at + prefix.size();
        std::size_t end = start;
        while (end < text.size() && end - start < maxPayloadChars &&
               Base64Url::isAlphabet(text[end])) {
            ++end;
        }
        if (end - start >= minPayloadChars) {
            return text.substr(start, end - start);
        }
        // A later prefix may start inside this short run ("TRVAN1.TRVAN1.…").
        from = at + 1;
    }
}

std::optional<PlanInput> decode(std::string_view text, const DraftCheck& isEditableDraft) {
    const auto payload = findPayload(text);
    if (!payload) {
        return std::nullopt;
    }
    const auto compressed = Base64Url::decode(*payload);
    if (!compressed) {
        return std::nullopt;
    }
    const auto json = inflate(*compressed);
    if (!json) {
        return std::nullopt;
    }
    try {
        PlanInput plan = planInputFromText(*json, DateCoding::sync, maxRecordBytes);
        if (!isEditableDraft || !isEditableDraft(plan)) {
            return std::nullopt;
        }
        return plan;
    } catch (const Error&) {
    } catch (const nlohmann::json::exception&) {
    }
    return std::nullopt;
}

std::optional<PlanInput> decode(std::string_view text) {
    return decode(text, [](const PlanInput& plan) { return isEditableDraft(plan); });
}

PlanInput asNewPlan(PlanInput plan, Date now) {
    plan.id = Uuid::random();
    plan.savedAt = now;
    plan.previous.reset();
    plan.certAck.reset();
    return plan;
}

std::optional<std::string> linkId(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != 'h' && text[at] != 't') {
            continue;
        }
        if (auto id = linkAt(text, at)) {
            return id;
        }
    }
    return std::nullopt;
}

bool containsPlan(std::string_view text) {
    return findPayload(text).has_value() || linkId(text).has_value();
}

std::string message(std::string_view name, std::string_view payload) {
    std::string out = I18n::text(ShareText::message, std::string(name));
    out += '\n';
    out += payload;
    return out;
}

} // namespace ostrakel::PlanShare
