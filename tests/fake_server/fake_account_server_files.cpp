// The stand-in account server's photo, certificate-file and community answers.
#include "tests/fake_server/fake_account_server_state.hpp"

namespace ostrakel::tests {

// Needs a signed-in user. The parsed JSON body is left unnamed because uploads arrive as multipart
// parts, read from the request itself.
std::optional<FakeAccountServer::State::Answer>
FakeAccountServer::State::photosAnswer(const httplib::Request& req, User& user, const Json&) {
    const std::string& m = req.method;
    const std::string& p = req.path;
    if (m == "GET" && p == "/v1/photos") {
        Json items = Json::array();
        for (const auto& [id, photo] : user.photos) {
            // Size and hash are computed from the stored bytes at each listing, so they stay right
            // after a photo is replaced.
            items.push_back(Json{{"id", id},
                                 {"file_type", photo.type},
                                 {"size", photo.bytes.size()},
                                 {"sha256", sha256Hex(photo.bytes)},
                                 {"created_at", photo.createdAt}});
        }
        return Answer{200, Json{{"items", items},
                                {"usedBytes", usedPhotoBytes(user)},
                                {"quotaBytes", photoQuota},
                                {"maxBytes", maxPhotoBytes}}};
    }
    // The same totals as in the list above, plus the number of photos, without hashing a single
    // one.
    if (m == "GET" && p == "/v1/photos/usage") {
        return Answer{200, Json{{"usedBytes", usedPhotoBytes(user)},
                                {"quotaBytes", photoQuota},
                                {"maxBytes", maxPhotoBytes},
                                {"count", user.photos.size()}}};
    }
    if (const auto photo = splitAfter(p, "/v1/photos/"); photo && photo->second.empty()) {
        const std::string& id = photo->first;
        if (m == "DELETE") {
            // erase() returns how many entries it removed, so deleting the same photo a second
            // time answers 404.
            return user.photos.erase(id) > 0 ? Answer{204, Json()}
                                             : Answer{404, detail("not_found")};
        }
        if (m == "PUT") {
            const auto* file = filePart(req);
            // The file must be the only part; a form with any further field is refused.
            if (file == nullptr || req.files.size() != 1) {
                return Answer{400, detail("bad_request")};
            }
            const auto size = static_cast<std::int64_t>(file->content.size());
            // Checked before the quota, so a photo that breaks both limits gets the HTML reply.
            // Both refusals are 413, and a client can tell them apart only by the body. A photo of
            // exactly the largest size passes.
            if (size > maxPhotoBytes) {
                // As a proxy in front of the server answers: not JSON.
                raw = FakeAccountServer::Reply{
                    413, "<html><body>413 Request Entity Too Large</body></html>", "text/html"};
                return Answer{413, Json()};
            }
            // A photo already stored under this id is about to be replaced, so its bytes do not
            // count. With a quota of 100, 90 used and an old photo of 30, a new one of 35 fits: 90
            // - 30 + 35 = 95. The refusal below reports the reduced figure, here 60, as used.
            const auto old = user.photos.find(id);
            const std::int64_t used =
                usedPhotoBytes(user) - (old == user.photos.end()
                                            ? 0
                                            : static_cast<std::int64_t>(old->second.bytes.size()));
            if (used + size > photoQuota) {
                return Answer{413, Json{{"detail", "photo_quota_exceeded"},
                                        {"usedBytes", used},
                                        {"quotaBytes", photoQuota}}};
            }
            // The type is whatever follows the last dot, with its case kept: "a.b.PNG" gives
            // "PNG". A name without a dot counts as "jpg".
            const auto dot = file->filename.rfind('.');
            const std::string type =
                dot == std::string::npos ? "jpg" : file->filename.substr(dot + 1);
            // The creation time is a counter that rises with each stored change, not a clock. A
            // replaced photo therefore gets a later value than before.
            user.photos[id] = StoredFile{file->content, type, file->filename, ++serverTime};
            return Answer{200, Json{{"id", id}}};
        }
    }
    if (m == "GET" && p == "/v1/certifications/files") {
        Json items = Json::array();
        for (const auto& [key, file] : user.files) {
            // Certificate files are stored with their full content type, unlike photos, which keep
            // a file extension. The list shortens it: "image/png" becomes "png", and whatever is
            // neither png nor pdf is listed as "jpg".
            const std::string type = file.type.find("png") != std::string::npos   ? "png"
                                     : file.type.find("pdf") != std::string::npos ? "pdf"
                                                                                  : "jpg";
            items.push_back(Json{{"cert_id", key},
                                 {"file_type", type},
                                 {"size", file.bytes.size()},
                                 {"original_name", file.originalName},
                                 {"created_at", file.createdAt}});
        }
        return Answer{200, Json{{"items", items}}};
    }
    if (const auto cert = splitAfter(p, "/v1/certifications/"); cert && cert->second == "/file") {
        const std::string& key = cert->first;
        if (m == "DELETE") {
            // Answers 200 with a body, where deleting a photo answers 204 without one.
            return user.files.erase(key) > 0 ? Answer{200, Json{{"ok", true}}}
                                             : Answer{404, detail("not_found")};
        }
        if (m == "PUT") {
            const auto* file = filePart(req);
            if (file == nullptr || req.files.size() != 1) {
                return Answer{400, detail("bad_request")};
            }
            // The photo size limit and quota are not applied to certificate files. An upload for
            // the same certificate replaces the earlier file.
            user.files[key] =
                StoredFile{file->content, file->content_type, file->filename, ++serverTime};
            return Answer{200, Json{{"cert_id", key}}};
        }
    }
    return std::nullopt;
}

std::optional<FakeAccountServer::State::Answer>
FakeAccountServer::State::communityAnswer(const httplib::Request& req, User& user, const Json& in) {
    const std::string& m = req.method;
    const std::string& p = req.path;
    // Lower case, so that the owner check on deletion does not depend on how the address was
    // typed.
    const std::string owner = lower(user.email);
    if (m == "GET" && p == "/v1/caves") {
        Json items = Json::array();
        for (const auto& [id, cave] : caves) {
            Json row = caveRow(id, cave, &user);
            // A "site" parameter replaces the search by position: only caves whose profile names
            // that site are listed, wherever they lie. Without it `near` decides, and a profile
            // lacking a coordinate counts as 0.0 there.
            if (req.has_param("site")) {
                if (cave.profile.value("siteId", "") != req.get_param_value("site")) {
                    continue;
                }
            } else if (!near(req, row, cave.profile.value("latitude", 0.0),
                             cave.profile.value("longitude", 0.0))) {
                continue;
            }
            items.push_back(row);
        }
        return Answer{200, Json{{"items", items}}};
    }
    if (m == "POST" && p == "/v1/caves") {
        // A missing "confirm" reads as false, so sharing needs an explicit true.
        if (!in.is_object() || !in.contains("profile") || !in["profile"].is_object() ||
            !text(in, "licence") || in.value("confirm", false) != true) {
            return Answer{400, detail("bad_request")};
        }
        const std::string id = "cave" + std::to_string(1000 + ++counter);
        caves[id] = SharedCave{owner, in["profile"], *text(in, "licence"), ++serverTime};
        return Answer{201, Json{{"id", id}}};
    }
    if (const auto cave = splitAfter(p, "/v1/caves/")) {
        // Looked up once for all the branches below, so each of them has to test for end() before
        // using it.
        const auto it = caves.find(cave->first);
        if (m == "GET" && cave->second.empty()) {
            return it == caves.end() ? Answer{404, detail("not_found")}
                                     : Answer{200, Json{{"profile", it->second.profile}}};
        }
        if (m == "DELETE" && cave->second.empty()) {
            if (it == caves.end()) {
                return Answer{404, detail("not_found")};
            }
            // Tested after existence: an unknown cave gives 404, someone else's gives 403. Reading
            // above has no such check, so any signed-in user can fetch the profile.
            if (it->second.owner != owner) {
                return Answer{403, detail("not_owner")};
            }
            caves.erase(it);
            return Answer{204, Json()};
        }
        if (m == "POST" && cave->second == "/report") {
            // The reason is checked first, so a report without one gets 400 even for an unknown
            // cave. The report itself is not kept.
            if (!text(in, "reason")) {
                return Answer{400, detail("bad_request")};
            }
            return it == caves.end() ? Answer{404, detail("not_found")}
                                     : Answer{200, Json{{"ok", true}}};
        }
    }
    if (m == "POST" && p == "/v1/cavecards") {
        // "anonymous" may be true or false but has to be stated. Whatever is missing, the answer
        // is the same "consent_required".
        if (!in.is_object() || !in.contains("card") || !in["card"].is_object() ||
            in.value("consent", false) != true || !in.contains("anonymous") ||
            !in["anonymous"].is_boolean() || !text(in, "comment")) {
            return Answer{400, detail("consent_required")};
        }
        // The proposal list shows the bare number while the reply carries it with a prefix: 7
        // there is "prop7" here. The card is not added to `cards`, so it cannot be edited or
        // confirmed by way of this request.
        const std::int64_t id = ++counter;
        user.proposals.push_back(Json{{"id", id},
                                      {"cardId", ""},
                                      {"kind", "new"},
                                      {"state", "pending"},
                                      {"reason", ""},
                                      {"createdAt", ++serverTime},
                                      {"name", in["card"].value("name", "")},
                                      {"fields", Json::array()}});
        return Answer{201, Json{{"id", "prop" + std::to_string(id)}}};
    }
    if (m == "GET" && p == "/v1/cavecards/proposals/mine") {
        return Answer{200, Json{{"items", user.proposals}}};
    }
    if (const auto card = splitAfter(p, "/v1/cavecards/"); card && m == "POST") {
        // The card is looked up before the body is examined, so an unknown card gives 404 whatever
        // was sent.
        const auto it = cards.find(card->first);
        if (it == cards.end()) {
            return Answer{404, detail("not_found")};
        }
        if (card->second == "/edits") {
            if (!in.is_object() || in.value("consent", false) != true ||
                !in.contains("baseVersion") || !in["baseVersion"].is_number_integer() ||
                !in.contains("changes") || !in["changes"].is_object()) {
                return Answer{400, detail("bad_request")};
            }
            // Well-formed but empty changes get their own 422, apart from the 400 for a malformed
            // body.
            if (in["changes"].empty()) {
                return Answer{422, detail("no_changes")};
            }
            // An edit must build on the card's current version: one based on 2 for a card at 3 is
            // refused with 409. A card without a version counts as 0. Proposing does not raise the
            // version, so several edits can wait on the same one.
            if (in["baseVersion"] != it->second.value("version", 0)) {
                return Answer{409, detail("version_conflict")};
            }
            // Only the names of the changed fields are kept in the proposal; the new values are
            // dropped and the card stays as it is.
            Json fields = Json::array();
            for (const auto& [key, value] : in["changes"].items()) {
                fields.push_back(key);
            }
            user.proposals.push_back(Json{{"id", ++counter},
                                          {"cardId", card->first},
                                          {"kind", "edit"},
                                          {"state", "pending"},
                                          {"reason", ""},
                                          {"createdAt", ++serverTime},
                                          {"name", it->second.value("name", "")},
                                          {"fields", fields}});
            return Answer{201, Json::object()};
        }
        if (card->second == "/confirm") {
            const auto date = text(in, "date");
            // Only the length of the date is tested, not its content.
            if (!date || date->size() != 10) {
                return Answer{400, detail("invalid_date")};
            }
            it->second["lastConfirmed"] = *date;
            // Changes the shared card at once, unlike an edit, which stays a proposal. Counting
            // starts at 0 for a card without the member, and each request adds one, also from the
            // same user.
            it->second["confirmations"] = it->second.value("confirmations", 0) + 1;
            return Answer{200, Json{{"ok", true}}};
        }
        if (card->second == "/report") {
            return text(in, "reason") ? Answer{200, Json{{"ok", true}}}
                                      : Answer{400, detail("bad_request")};
        }
    }
    if (m == "POST" && p == "/v1/atlas/submissions") {
        if (!in.is_object() || !in.contains("profile") || !in["profile"].is_object() ||
            !text(in, "licence") || !in.contains("consent") || !in["consent"].is_object()) {
            return Answer{400, detail("rights_not_confirmed")};
        }
        const Json& profile = in["profile"];
        const std::string id = "sub" + std::to_string(100000 + ++counter);
        // Taken once so that both times are equal; advancing the counter for each would make a new
        // submission look updated.
        const std::int64_t now = ++serverTime;
        user.submissions[id] =
            Json{{"id", id},
                 {"state", "pending"},
                 {"name", profile.value("name", "")},
                 {"siteName", profile.value("siteName", "")},
                 {"licence", *text(in, "licence")},
                 {"stations", profile.contains("stations") && profile["stations"].is_array()
                                  ? profile["stations"].size()
                                  : std::size_t{0}},
                 {"hasPhoto", in.contains("photo")},
                 {"reason", ""},
                 {"createdAt", now},
                 {"updatedAt", now}};
        return Answer{201, Json{{"id", id}}};
    }
    if (m == "GET" && p == "/v1/atlas/submissions/mine") {
        Json items = Json::array();
        for (const auto& [id, submission] : user.submissions) {
            items.push_back(submission);
        }
        return Answer{200, Json{{"items", items}}};
    }
    if (const auto submission = splitAfter(p, "/v1/atlas/submissions/");
        submission && m == "DELETE" && submission->second.empty()) {
        return user.submissions.erase(submission->first) > 0 ? Answer{204, Json()}
                                                             : Answer{404, detail("not_found")};
    }
    if (m == "POST" && p == "/v1/vizu-photo/read") {
        // value() throws on anything but an object, so a body of another kind becomes null here
        // and is refused with 400 below.
        const Json consent = in.is_object() ? in.value("consent", Json()) : Json();
        const Json photo = in.is_object() ? in.value("photo", Json()) : Json();
        if (!consent.is_object() || !text(consent, "version") ||
            consent.value("sendPhoto", false) != true || !text(photo, "dataBase64")) {
            return Answer{400, detail("consent_required")};
        }
        // The reply set by the test is sent as it stands, without being parsed, so it may also be
        // text that is not valid JSON. The photo's data only has to be present; it has no effect
        // on the reading.
        raw = FakeAccountServer::Reply{200, photoReadReply, "application/json"};
        return Answer{200, Json()};
    }
    return std::nullopt;
}

} // namespace ostrakel::tests
