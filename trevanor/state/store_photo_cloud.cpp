// Sending a map photo to the account server's reading service and reading its suggestion.
#include "trevanor/state/store_photo_plan.hpp"

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_cards.hpp"
#include "trevanor/state/store_sync.hpp"

#include "ostrakel/cave/photo/vizu_photo_cloud.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/sync/sync_error.hpp"
#include "ostrakel/text/i18n.hpp"

#include <memory>

namespace trevanor {

// Runs the two photo requests through the state's background runner and hands each outcome to the
// caller's `done`. The background step writes into a shared holder that the completion step reads,
// so both can outlive the call. A failed recipient lookup is not told apart from an unavailable
// service: the holder stays empty and `done` gets none. A read first passes the sign-in and
// consent gates, which answer at once, and its later errors become answer kinds instead of
// exceptions.
void StorePhotoPlan::vizuPhotoRecipient(std::function<void(std::optional<std::string>)> done) {
    auto* client = &store_.cards().cardClient();
    auto recipient = std::make_shared<std::optional<std::string>>();
    store_.inBackground(
        [client, recipient] { *recipient = client->vizuPhotoRecipient(); },
        [recipient, done = std::move(done)](const std::exception_ptr&) { done(*recipient); });
}

void StorePhotoPlan::vizuPhotoRead(const QByteArray& jpeg, int w, int h, bool consent,
                                   std::function<void(PhotoPlanHost::Cloud)> done) {
    using Kind = PhotoPlanHost::Cloud::Kind;
    // An account without a refresh token, or without a server to send to, ends as `signIn` before
    // any request body is built.
    if (!store_.sync().syncAccount().refreshToken ||
        store_.sync().syncAccount().refreshToken->empty() ||
        store_.sync().syncAccount().server.empty()) {
        done({Kind::signIn, std::nullopt});
        return;
    }
    std::string body;
    try {
        body = ostrakel::VizuPhotoCloud::requestBody(jpeg.toBase64().toStdString(),
                                                     ostrakel::I18n::language(), consent);
    } catch (const std::exception&) {
        // Without consent, or a body that cannot be written: nothing leaves the device.
        done({Kind::offline, std::nullopt});
        return;
    }
    auto* client = store_.sync_.get();
    auto answer = std::make_shared<PhotoPlanHost::Cloud>();
    store_.inBackground(
        [client, answer, body = std::move(body), w, h] {
            // An exception from the request or from parsing the reply leaves `answer` unused and
            // arrives as `error` below.
            const std::string reply = client->readVizuPhoto(body);
            *answer = {Kind::done, ostrakel::VizuPhotoCloud::parse(reply, w, h)};
        },
        [answer, done = std::move(done)](const std::exception_ptr& error) {
            if (!error) {
                done(*answer);
                return;
            }
            try {
                std::rethrow_exception(error);
            } catch (const ostrakel::SyncError& e) {
                // Only an HTTP answer with status 503 counts as the service being switched off; a
                // 500, or a sync error of another kind, is reported as `offline`.
                const bool off = e.kind() == ostrakel::SyncError::Kind::http && e.status() == 503;
                done({off ? Kind::off : Kind::offline, std::nullopt});
            } catch (...) {
                done({Kind::offline, std::nullopt});
            }
        });
}

} // namespace trevanor
