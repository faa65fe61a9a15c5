// Fuzz target: account server replies and the account file read by the client's readers.
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/sync/community_replies.hpp"
#include "ostrakel/sync/photo_upload_error.hpp"
#include "ostrakel/sync/sync_account.hpp"
#include "ostrakel/sync/sync_replies.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/sync_coding.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace ostrakel;

/// Runs one reader: it either returns or throws one of the readers' errors.
template <class F> void reading(F&& read) {
    try {
        read();
    } catch (const JsonReadError&) {
    } catch (const DecodingError&) {
    } catch (const EncodingError&) {
    }
}

/// Records that read write a form that reads back to the same records.
template <class T> void roundTrips(const std::vector<T>& records) {
    for (const T& record : records) {
        const nlohmann::json again = nlohmann::json(toJson(record));
        if (!(fromJson(again, std::type_identity<T>{}) == record)) {
            std::abort();
        }
    }
}

bool isVisibleAscii(const std::string& text) {
    for (const char c : text) {
        if (c < '!' || c > '~') {
            return false;
        }
    }
    return !text.empty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);

    const std::string detail = SyncReplies::detail(body);
    if (detail.size() > 200 && detail.size() > size) {
        std::abort();
    }
    reading([&] {
        const TokenResponse reply = SyncReplies::tokenResponse(body);
        // Tokens go into a request header: never with a blank or a line break.
        if (!isVisibleAscii(reply.accessToken) || !isVisibleAscii(reply.refreshToken)) {
            std::abort();
        }
    });
    reading([&] { (void)SyncReplies::deviceStart(body); });
    reading([&] { (void)SyncReplies::capabilities(body); });
    reading([&] { (void)SyncReplies::termsVersion(body); });
    reading([&] { (void)SyncReplies::shareLink(body); });
    reading([&] { (void)SyncReplies::push(body); });
    reading([&] {
        // Items that read write back and read again to the same items.
        for (const SyncItem& item : SyncReplies::pull(body).items) {
            if (!(syncItemFromJson(SyncCoding::decode(SyncCoding::encode(toJson(item)))) == item)) {
                std::abort();
            }
        }
    });
    try {
        const SharedPlan shared = SyncReplies::sharedPlan(body);
        (void)isEditableDraft(shared.plan);
    } catch (const Error&) {
    } catch (const nlohmann::json::exception&) {
    }
    reading([&] {
        const PhotoList list = SyncReplies::photoList(body);
        if (list.usage.count != static_cast<std::int64_t>(list.items.size())) {
            std::abort();
        }
        for (const ServerPhoto& photo : list.items) {
            if (!(serverPhotoFromJson(toJson(photo)) == photo)) {
                std::abort();
            }
        }
    });
    reading([&] { (void)SyncReplies::photoUsage(body); });
    reading([&] { (void)SyncReplies::fileList(body); });
    reading([&] { (void)SyncReplies::createdId(body); });
    reading([&] { roundTrips(CommunityReplies::sharedCaves(body)); });
    reading([&] {
        if (!CommunityReplies::sharedProfile(body).is_object()) {
            std::abort();
        }
    });
    reading([&] { roundTrips(CommunityReplies::cardSummaries(body)); });
    reading([&] { roundTrips(std::vector<VizuCard>{CommunityReplies::card(body)}); });
    reading([&] { roundTrips(CommunityReplies::proposals(body)); });
    reading([&] { roundTrips(CommunityReplies::submissions(body)); });
    if (const auto recipient = CommunityReplies::photoRecipient(body)) {
        if (recipient->empty() || !graphemesAtMost(*recipient, 253)) {
            std::abort();
        }
    }
    (void)PhotoUploadError::from413(body);
    reading([&] {
        // An account file that reads writes a file that reads to the same account, no tokens.
        SyncAccount account = syncAccountFromJson(parseJson(body));
        account.refreshToken.reset();
        account.accessToken.reset();
        const SyncAccount again = syncAccountFromJson(parseJson(accountFileJson(account).dump()));
        if (!(again == account)) {
            std::abort();
        }
    });
    return 0;
}
