// The stand-in's community atlas contribution service.
#include "tests/fake_server/fake_account_server.hpp"
#include "tests/fake_server/fake_account_server_state.hpp"

namespace ostrakel::tests {

namespace {

/// The service's view of one stored contribution, as its replies carry it.
Json atlasRow(const Json& stored) {
    // Reads through a const reference, where operator[] needs the key to exist, so a stored
    // contribution must always have these five members; the create request writes them all in one
    // go. The attachment list is not part of the reply.
    Json row{{"id", stored["id"]},
             {"clientId", stored["clientId"]},
             {"state", stored["state"]},
             {"vizuId", stored["vizuId"]},
             {"contribution", stored["contribution"]},
             {"checks", Json::array()}};
    // A reason exists only once reviewAtlasContribution has set one. A later decision overwrites
    // it, so there is at most one review.
    if (stored.contains("reason")) {
        row["reviews"] = Json::array({Json{{"reason", stored["reason"]}}});
    }
    return row;
}

bool atlasEditable(const Json& stored) {
    const std::string state = stored.value("state", "");
    return state == "draft" || state == "needs_evidence";
}

/// A pin as the service takes it: exactly its four members of the right kinds.
bool atlasPinValid(const Json& pin) {
    // Four members in total and four named ones present means no others: a fifth such as "note" is
    // refused. Each contains() comes before the const operator[] that relies on it.
    if (!pin.is_object() || pin.size() != 4 || !pin.contains("schema") ||
        !pin["schema"].is_string() || !pin.contains("vizuId") || !pin["vizuId"].is_string() ||
        !pin.contains("seq") || !pin["seq"].is_number_integer() || !pin.contains("keys") ||
        !pin["keys"].is_object()) {
        return false;
    }
    // Iterating a JSON object yields its values, so it is the values that must be integers: 3
    // passes, 1.5 does not. An empty object passes too.
    return std::all_of(pin["keys"].begin(), pin["keys"].end(),
                       [](const Json& v) { return v.is_number_integer(); });
}

} // namespace

// Returns nothing for a path it does not serve and an Answer, errors included, for one it does.
// `user` may be null, so the branches that need no account come first.
std::optional<FakeAccountServer::State::Answer>
FakeAccountServer::State::atlasAnswer(const httplib::Request& req, User* user, const Json& in) {
    const std::string& m = req.method;
    const std::string& p = req.path;

    if (m == "GET" && p == "/v1/atlas/status") {
        return Answer{200, atlasStatus};
    }
    if (const auto cave = splitAfter(p, "/v1/atlas/caves/");
        cave && m == "GET" && cave->second == "/contributions") {
        Json items = Json::array();
        for (const auto& [email, owner] : users) {
            for (const auto& [id, stored] : owner.contributions) {
                // Contributions of all accounts are looked through, but only accepted ones show;
                // drafts and those under review stay out of the cave's list.
                if (stored["vizuId"] == cave->first && stored["state"] == "accepted") {
                    items.push_back(atlasRow(stored));
                }
            }
        }
        return Answer{200, Json{{"items", items}}};
    }
    if (const auto media = splitAfter(p, "/v1/atlas/media/");
        media && m == "GET" && media->second.empty()) {
        const auto it = atlasMedia.find(media->first);
        if (it == atlasMedia.end()) {
            return Answer{404, detail("not_found")};
        }
        // The bytes go out through `raw` with their own content type, because the Answer can carry
        // only JSON; its null body is just a filler.
        raw = FakeAccountServer::Reply{200, it->second.bytes, it->second.type};
        return Answer{200, Json()};
    }

    // The slash in the prefix keeps a longer name that merely starts with "contributions" from
    // matching.
    const bool contributions =
        p == "/v1/atlas/contributions" || p.starts_with("/v1/atlas/contributions/");
    // Must come before the sign-in check, or a signed-out request for a path served elsewhere
    // would be answered 401 here.
    if (!contributions && p != "/v1/atlas/pins" && p != "/v1/atlas/alerts") {
        return std::nullopt; // the feed, the snapshot and submissions are served elsewhere
    }
    // Everything below dereferences `user` without checking it again.
    if (user == nullptr) {
        return Answer{401, detail("not_signed_in")};
    }
    if (m == "PUT" && p == "/v1/atlas/pins") {
        // One bad pin refuses the whole list and leaves the stored pins as they were. A valid list
        // replaces them rather than adding to them, so an empty array clears them.
        if (!in.is_object() || !in.contains("pins") || !in["pins"].is_array() ||
            !std::all_of(in["pins"].begin(), in["pins"].end(), atlasPinValid)) {
            return Answer{400, detail("bad_request")};
        }
        user->pins = in["pins"];
        return Answer{204, Json()};
    }
    if (m == "GET" && p == "/v1/atlas/alerts") {
        return Answer{200, Json{{"alerts", user->alerts}}};
    }
    // Has to be tested before the split further down, which would take "mine" for a contribution's
    // id and answer 404.
    if (m == "GET" && p == "/v1/atlas/contributions/mine") {
        Json items = Json::array();
        for (const auto& [id, stored] : user->contributions) {
            items.push_back(atlasRow(stored));
        }
        return Answer{200, Json{{"items", items}}};
    }
    if (m == "POST" && p == "/v1/atlas/contributions") {
        const auto clientId = text(in, "clientId");
        const auto vizuId = text(in, "vizuId");
        if (!clientId || clientId->empty() || !vizuId) {
            return Answer{400, detail("bad_request")};
        }
        // The client's id makes a create safe to repeat after a lost reply.
        for (const auto& [id, stored] : user->contributions) {
            // A repeat gets 200 instead of 201 and the contribution as it now stands; the new body
            // is ignored, even if it differs. Only this user's contributions are compared, so two
            // accounts may use the same client id.
            if (stored["clientId"] == *clientId) {
                return Answer{200, atlasRow(stored)};
            }
        }
        // The counter is shared with the other ids made by the server, so ids are unique across
        // accounts but may skip numbers. With the counter at 6 the next id is "ctb100007".
        const std::string id = "ctb" + std::to_string(100000 + ++counter);
        Json& stored = user->contributions[id];
        stored = Json{{"id", id},          {"clientId", *clientId}, {"state", "draft"},
                      {"vizuId", *vizuId}, {"contribution", in},    {"attachments", Json::array()}};
        return Answer{201, atlasRow(stored)};
    }
    // Pins and alerts requested with another method also get this far, and end as 404 because they
    // do not have the prefix.
    const auto one = splitAfter(p, "/v1/atlas/contributions/");
    if (!one) {
        return Answer{404, detail("not_found")};
    }
    // Handled before the lookup below, which finds only the user's own contributions, while a
    // complaint may concern anyone's. The reason is limited in bytes: 2000 pass, 2001 do not.
    // Nothing is stored.
    if (m == "POST" && one->second == "/complaints") {
        const auto reason = text(in, "reason");
        if (!reason || reason->empty() || reason->size() > 4 * 500) {
            return Answer{400, detail("bad_request")};
        }
        for (const auto& [email, owner] : users) {
            if (owner.contributions.contains(one->first)) {
                return Answer{202, Json::object()};
            }
        }
        return Answer{404, detail("not_found")};
    }
    // From here on only the user's own contributions are reachable; another account's id gets the
    // same 404 as an unknown one.
    const auto it = user->contributions.find(one->first);
    if (it == user->contributions.end()) {
        return Answer{404, detail("not_found")};
    }
    Json& stored = it->second;
    if (m == "PUT" && one->second.empty()) {
        if (!atlasEditable(stored)) {
            return Answer{409, detail("not_editable")};
        }
        // A missing client id compares unequal as well, so it also ends in 409.
        if (text(in, "clientId") != stored["clientId"].get<std::string>()) {
            return Answer{409, detail("client_id_mismatch")};
        }
        // Collects every unknown attachment instead of stopping at the first. With "att3"
        // uploaded, a list of "att3", "att9" and 5 gives two checks, for "att9" and 5. Any check
        // leaves the stored contribution unchanged.
        Json checks = Json::array();
        if (in.contains("attachments") && in["attachments"].is_array()) {
            for (const auto& a : in["attachments"]) {
                const auto& known = stored["attachments"];
                if (!a.is_string() || std::find(known.begin(), known.end(), a) == known.end()) {
                    checks.push_back(
                        Json{{"code", "attachment_unknown"}, {"severity", "error"}, {"ref", a}});
                }
            }
        }
        if (!checks.empty()) {
            return Answer{422, Json{{"detail", "invalid"}, {"checks", checks}}};
        }
        stored["contribution"] = in;
        return Answer{200, atlasRow(stored)};
    }
    if (m == "POST" && one->second == "/attachments") {
        const auto* file = filePart(req);
        const auto kind = req.files.find("kind");
        if (file == nullptr || kind == req.files.end() || kind->second.content.empty()) {
            return Answer{400, detail("bad_request")};
        }
        if (!atlasEditable(stored)) {
            return Answer{409, detail("not_editable")};
        }
        const std::string id = "att" + std::to_string(++counter);
        // Listing the id here is what lets a later PUT name it in its attachments. The bytes go to
        // the shared media map, where the media request finds them under the same id.
        stored["attachments"].push_back(id);
        atlasMedia[id] = StoredFile{file->content, file->content_type, file->filename, 0};
        Json fields = Json::object();
        for (const auto& [name, part] : req.files) {
            if (name != "file") {
                fields[name] = part.content;
            }
        }
        return Answer{201, Json{{"id", id},
                                {"kind", kind->second.content},
                                {"fileName", file->filename},
                                {"size", file->content.size()},
                                {"fields", fields}}};
    }
    if (m == "POST" && one->second == "/submit") {
        const std::string state = stored.value("state", "");
        // Tested before the editable check, which would refuse this state with 409. A client whose
        // first reply was lost can thus submit again and gets 200 instead of 202.
        if (state == "pending_review") {
            return Answer{200, atlasRow(stored)}; // a repeated submit changes nothing
        }
        if (!atlasEditable(stored)) {
            return Answer{409, detail("not_submittable")};
        }
        stored["state"] = "pending_review";
        return Answer{202, atlasRow(stored)};
    }
    if (m == "POST" && one->second == "/withdraw") {
        const std::string state = stored.value("state", "");
        if (state == "withdrawn") {
            return Answer{200, atlasRow(stored)};
        }
        // An accepted or rejected contribution can no longer be withdrawn. Once withdrawn, no
        // request leads out of that state, since it is not editable either.
        if (state != "draft" && state != "pending_review" && state != "needs_evidence") {
            return Answer{409, detail("not_withdrawable")};
        }
        stored["state"] = "withdrawn";
        return Answer{200, atlasRow(stored)};
    }
    return Answer{404, detail("not_found")};
}

// Sets the count rather than adding to it: two calls with 2 leave 2, not 4.
void FakeAccountServer::loseReplies(const std::string& method, const std::string& path, int times) {
    const std::lock_guard guard(state_->mutex);
    state_->lostReplies[{method, path}] = times;
}

void FakeAccountServer::setAtlasStatus(nlohmann::json status) {
    const std::lock_guard guard(state_->mutex);
    state_->atlasStatus = std::move(status);
}

void FakeAccountServer::putAtlasMedia(const std::string& id, const std::string& bytes,
                                      const std::string& contentType) {
    const std::lock_guard guard(state_->mutex);
    state_->atlasMedia[id] = StoredFile{bytes, contentType, {}, 0};
}

void FakeAccountServer::setAtlasAlerts(const std::string& email, nlohmann::json alerts) {
    const std::lock_guard guard(state_->mutex);
    // Accounts are keyed by the address in lower case. at() throws for an unknown account, so the
    // user must have been added first.
    state_->users.at(lower(email)).alerts = std::move(alerts);
}

// Returns copies, which stay valid after the lock is gone. An unknown account gives an empty list,
// whereas atlasPins throws.
std::vector<nlohmann::json> FakeAccountServer::atlasContributions(const std::string& email) const {
    const std::lock_guard guard(state_->mutex);
    std::vector<nlohmann::json> out;
    const auto it = state_->users.find(lower(email));
    if (it != state_->users.end()) {
        for (const auto& [id, stored] : it->second.contributions) {
            out.push_back(stored);
        }
    }
    return out;
}

// Needs no account, as ids are unique across them. The state is set whatever it was before, and an
// unknown id changes nothing.
void FakeAccountServer::reviewAtlasContribution(const std::string& id, const std::string& state,
                                                const std::string& reason) {
    const std::lock_guard guard(state_->mutex);
    for (auto& [email, user] : state_->users) {
        if (const auto it = user.contributions.find(id); it != user.contributions.end()) {
            it->second["state"] = state;
            it->second["reason"] = reason;
        }
    }
}

nlohmann::json FakeAccountServer::atlasPins(const std::string& email) const {
    const std::lock_guard guard(state_->mutex);
    return state_->users.at(lower(email)).pins;
}

} // namespace ostrakel::tests
