// A stand-in account server on 127.0.0.1 for tests and for trying sync by hand.
#include "tests/fake_server/fake_account_server.hpp"
#include "tests/fake_server/fake_account_server_state.hpp"
#include "tests/support/http_serving.hpp"

namespace ostrakel::tests {

// Plays an account service from in-memory state and lets a test steer and inspect it. Requests
// from the socket or from serve() go through State::handle, which waits or holds, logs, then takes
// a scripted reply, one from fileAnswer or one from answer(). answer() tries its routes from top
// to bottom: those open without a token first, then authorised() gates the rest. handle keeps
// State::mutex locked around answer(), so answer() must not lock it, while the public methods that
// touch changing state lock it themselves. Users are keyed by lowered email throughout.
std::pair<int, Json> FakeAccountServer::State::answer(const httplib::Request& req) {
    const std::string& m = req.method;
    const std::string& p = req.path;
    const Json in = body(req);

    if (m == "POST" && p == "/v1/auth/login") {
        const auto email = text(in, "email");
        const auto password = text(in, "password");
        if (!email || !password || !text(in, "client")) {
            return {400, detail("bad_request")};
        }
        const auto it = users.find(lower(*email));
        // An unknown email and a wrong password get the same reply.
        if (it == users.end() || it->second.password != *password) {
            return {401, detail("invalid_credentials")};
        }
        return {200, tokenReply(it->second)};
    }
    if (m == "POST" && p == "/v1/auth/register") {
        const auto email = text(in, "email");
        const auto password = text(in, "password");
        const auto name = text(in, "name");
        if (!email || !password || !name || !text(in, "client")) {
            return {400, detail("bad_request")};
        }
        if (users.contains(lower(*email))) {
            return {409, detail("email_taken")};
        }
        User& user = users[lower(*email)];
        // No terms are accepted yet and there are no records; the terms version is filled in by
        // POST /v1/me/terms.
        user = User{*email, *password, *name, std::nullopt, {}};
        return {200, tokenReply(user)};
    }
    if (m == "POST" && p == "/v1/auth/apple") {
        const auto token = text(in, "token");
        if (!token || !token->starts_with("apple:") || !text(in, "client")) {
            return {401, detail("invalid_identity_token")};
        }
        // The token carries the email after its six-character prefix: "apple:Ann" gives the email
        // "Ann" and the key "ann".
        const std::string email = token->substr(6);
        User& user = users[lower(email)];
        // An empty email marks an entry that the lookup above has just inserted. A user who
        // already exists keeps name, password and records.
        if (user.email.empty()) {
            user = User{email, {}, text(in, "name").value_or(""), std::nullopt, {}};
        }
        return {200, tokenReply(user)};
    }
    if (m == "POST" && p == "/v1/auth/device/start") {
        if (!text(in, "client")) {
            return {400, detail("bad_request")};
        }
        Device device;
        device.deviceCode = nextToken("dc");
        // The counter also numbers shares and caves, so codes are distinct but need not be
        // consecutive.
        device.userCode = "CODE-" + std::to_string(++counter);
        devices[device.deviceCode] = device;
        return {200, Json{{"device_code", device.deviceCode},
                          {"user_code", device.userCode},
                          {"verification_url", base() + "/device"},
                          {"expires_in", 600}}};
    }
    if (m == "POST" && p == "/v1/auth/device/token") {
        const auto code = text(in, "device_code");
        // A missing code takes the same path as an unknown one.
        const auto it = code ? devices.find(*code) : devices.end();
        if (it == devices.end()) {
            return {400, detail("invalid_grant")};
        }
        // Expiry is tested before approval, so an expired code fails even if it was approved. The
        // pending reply below leaves the device in place for the client to poll again.
        if (it->second.expired) {
            return {400, detail("expired_token")};
        }
        if (!it->second.approvedFor) {
            return {428, detail("authorization_pending")};
        }
        // The user is looked up before the erase, which destroys the approvedFor it reads. From
        // here the code is spent, even if that user does not exist.
        const auto user = users.find(*it->second.approvedFor);
        devices.erase(it);
        if (user == users.end()) {
            return {400, detail("invalid_grant")};
        }
        return {200, tokenReply(user->second)};
    }
    if (m == "POST" && p == "/v1/auth/refresh") {
        const auto token = text(in, "refresh_token");
        const auto it = token ? refreshTokens.find(*token) : refreshTokens.end();
        if (it == refreshTokens.end()) {
            return {401, detail("invalid_refresh_token")};
        }
        // Copied, since the erase below destroys the entry that holds it.
        const std::string email = it->second;
        refreshTokens.erase(it); // rotation: a refresh token works once
        const auto user = users.find(email);
        if (user == users.end()) {
            return {401, detail("invalid_refresh_token")};
        }
        return {200, tokenReply(user->second)};
    }
    if (m == "POST" && p == "/v1/auth/logout") {
        // Logging out succeeds with an unknown or missing token too, and this route leaves access
        // tokens alone.
        if (const auto token = text(in, "refresh_token")) {
            refreshTokens.erase(*token);
        }
        return {200, Json::object()};
    }
    if (m == "GET" && p.starts_with("/v1/share/")) {
        // Ten is the length of "/v1/share/", so "/v1/share/Sh100001" looks up "Sh100001".
        const auto it = shares.find(p.substr(10));
        if (it == shares.end()) {
            return {404, detail("not_found")};
        }
        Json reply{{"plan", it->second.plan}};
        if (it->second.name) {
            reply["name"] = *it->second.name;
        }
        return {200, reply};
    }
    if (m == "POST" && p == "/v1/report") {
        if (!text(in, "text") || !text(in, "platform")) {
            return {400, detail("bad_request")};
        }
        // The report itself is not stored; a test finds it in the request log.
        return {200, Json{{"ok", true}}};
    }
    if (m == "GET" && p == "/device") {
        const std::string code = req.get_param_value("user_code");
        for (auto& [key, device] : devices) {
            // The test for users protects begin() below, which supplies the account when no email
            // is given. A given email is not looked up here: one without a user shows later as
            // invalid_grant when the client polls for its token.
            if (device.userCode == code && !users.empty()) {
                const std::string email = req.has_param("email")
                                              ? lower(req.get_param_value("email"))
                                              : users.begin()->first;
                device.approvedFor = email;
                return {200, Json{{"approved", code}}};
            }
        }
        return {404, detail("not_found")};
    }

    if (m == "GET" && p == "/v1/vizu-photo/status") {
        return {200, photoStatus};
    }
    if (m == "GET" && p == "/v1/cavecards") {
        Json items = Json::array();
        for (const auto& [id, card] : cards) {
            Json row = summaryOf(card);
            // A card without a site gets an empty object, so its siteId reads as "" and its
            // coordinates as 0.
            const Json site = card.value("site", Json::object());
            // One filter applies per request: a site parameter wins over a search text, and the
            // position test runs only when both are absent.
            if (req.has_param("site")) {
                if (site.value("siteId", "") != req.get_param_value("site")) {
                    continue;
                }
            } else if (req.has_param("q")) {
                if (lower(card.value("name", "")).find(lower(req.get_param_value("q"))) ==
                    std::string::npos) {
                    continue;
                }
            } else if (!near(req, row, site.value("latitude", 0.0), site.value("longitude", 0.0))) {
                continue;
            }
            items.push_back(row);
        }
        return {200, Json{{"items", items}}};
    }
    // The excluded path, and paths with more after the card id, fall through to the routes below.
    if (m == "GET" && p != "/v1/cavecards/proposals/mine") {
        if (const auto card = splitAfter(p, "/v1/cavecards/"); card && card->second.empty()) {
            const auto it = cards.find(card->first);
            if (it == cards.end()) {
                return {404, detail("not_found")};
            }
            return {200, it->second};
        }
    }

    // This runs ahead of the token gate, so the user passed in may be null. When it gives no
    // answer, the request goes on to the gate.
    if (p.starts_with("/v1/atlas/")) {
        if (auto r = atlasAnswer(req, authorised(req), in)) {
            return *r;
        }
    }
    // Tested before the token, so a path outside the API gets 404 and not 401.
    if (!p.starts_with("/v1/")) {
        return {404, detail("not_found")};
    }
    // Points into `users` and is valid for the routes below until that entry is erased.
    User* user = authorised(req);
    if (user == nullptr) {
        return {401, detail("invalid_token")};
    }
    if (m == "POST" && p == "/v1/me/terms") {
        const auto version = text(in, "version");
        if (!version) {
            return {400, detail("bad_request")};
        }
        user->termsVersion = *version;
        return {200, Json{{"terms_version", *version}}};
    }
    if (m == "DELETE" && p == "/v1/me") {
        if (!in.is_object()) {
            return {400, detail("bad_request")};
        }
        // The password is compared only when one is sent, so an account made through
        // /v1/auth/apple, which has none, can be deleted as well.
        if (const auto password = text(in, "password"); password && *password != user->password) {
            return {403, detail("wrong_password")};
        }
        // A copy is needed because erasing the user destroys the object `user` points to, while
        // both calls below need the key.
        const std::string email = lower(user->email);
        removeTokensOf(email);
        users.erase(email);
        return {200, Json::object()};
    }
    if (m == "GET" && p == "/v1/me/export") {
        Json records = Json::array();
        for (const auto& [key, record] : user->records) {
            records.push_back(record);
        }
        return {200, Json{{"email", user->email}, {"records", records}}};
    }
    if (m == "GET" && p == "/v1/sync/capabilities") {
        return {200, Json{{"capabilities", {"cylinder-body-v1", "photos", "trips"}}}};
    }
    if (m == "GET" && p == "/v1/sync") {
        std::int64_t since = 0;
        try {
            // stoll throws on an empty, non-numeric or overflowing value, so a missing parameter
            // also ends in 400.
            since = std::stoll(req.get_param_value("since"));
        } catch (const std::exception&) {
            return {400, detail("bad_request")};
        }
        Json items = Json::array();
        for (const auto& [key, record] : user->records) {
            // A stamp is the server time of the record's last write, not its updatedAt. The
            // comparison is strict, so a client that sends back the server_time it was given gets
            // later writes only: after 7, a record stamped 7 is left out and one stamped 8 is
            // sent.
            if (stamps[lower(user->email) + "|" + key] > since) {
                items.push_back(record);
            }
        }
        return {200, Json{{"items", items}, {"server_time", serverTime}}};
    }
    if (m == "PUT" && p == "/v1/sync") {
        if (!in.is_object() || !in.contains("items") || !in["items"].is_array()) {
            return {400, detail("bad_request")};
        }
        // Checked before the loop, so an oversized batch stores nothing.
        if (in["items"].size() > maxPushBatch) {
            return {413, detail("batch_too_large")};
        }
        std::int64_t accepted = 0;
        Json newer = Json::array();
        for (const auto& item : in["items"]) {
            const auto collection = text(item, "collection");
            const auto id = text(item, "id");
            if (!collection || !id || !item.contains("updatedAt")) {
                return {400, detail("bad_request")};
            }
            // Only the id is lowered, so ids that differ in case name one record, while
            // collections stay case-sensitive.
            const std::string key = *collection + "/" + lower(*id);
            const auto existing = user->records.find(key);
            // The stored record wins only when it is strictly newer, and is then sent back. With
            // 50 stored, an item at 40 is turned down and one at 50 replaces it.
            if (existing != user->records.end() &&
                existing->second.value("updatedAt", std::int64_t{0}) >
                    item.value("updatedAt", std::int64_t{0})) {
                newer.push_back(existing->second);
                continue;
            }
            user->records[key] = item;
            // Each stored item gets a stamp of its own, which is what makes GET /v1/sync offer it
            // to other clients.
            stamps[lower(user->email) + "|" + key] = ++serverTime;
            ++accepted;
        }
        return {200, Json{{"accepted", accepted}, {"newer", newer}, {"server_time", serverTime}}};
    }
    // Both helpers return nothing for a request that is not theirs, which passes it on to the next
    // route.
    if (const auto r = photosAnswer(req, *user, in)) {
        return *r;
    }
    if (const auto r = communityAnswer(req, *user, in)) {
        return *r;
    }
    if (m == "POST" && p == "/v1/share") {
        if (!in.is_object() || !in.contains("plan") || !text(in, "lang")) {
            return {400, detail("bad_request")};
        }
        // The first number drawn from the counter gives "Sh100001".
        const std::string id = "Sh" + std::to_string(100000 + ++counter);
        // A plan without a name is accepted, and the reply then has no "name" field.
        Share share{text(in["plan"], "name"), in["plan"]};
        shares[id] = share;
        Json reply{{"id", id}, {"url", base() + "/p/" + id}, {"createdAt", "2025-01-01T00:00:00Z"}};
        if (share.name) {
            reply["name"] = *share.name;
        }
        return {201, reply};
    }
    return {404, detail("not_found")};
}

// Runs one request from arrival to response. The mutex is taken in separate blocks, and the sleeps
// happen between or after them, so a slow request does not stop others or the test's own calls.
void FakeAccountServer::State::handle(const httplib::Request& req, httplib::Response& res) {
    Request seen{req.method, req.path, req.target, {}, req.body, {}};
    for (const auto& [name, value] : req.headers) {
        // Names are stored lowered because Request::header lowers the name it looks for.
        seen.headers.emplace(lower(name), value);
    }
    for (const auto& [name, part] : req.files) {
        seen.parts.push_back({part.name, part.filename, part.content_type, part.content});
    }
    std::optional<Reply> scripted;
    std::pair<int, Json> normal;
    bool lose = false;
    std::chrono::milliseconds wait{0};
    {
        const std::lock_guard guard(mutex);
        if (const auto it = delays.find({req.method, req.path}); it != delays.end()) {
            // Copied under the lock so that the sleep can run without it.
            wait = it->second;
        }
    }
    if (wait.count() > 0) {
        std::this_thread::sleep_for(wait);
    }
    {
        // wait_for needs a unique_lock, as it gives up the mutex while waiting; otherwise
        // release() could not get in to end the hold.
        std::unique_lock lock(mutex);
        if (const auto it = holds.find({req.method, req.path}); it != holds.end()) {
            // Copied because release() clears the map and with it the entry `it` points to, while
            // the predicate still needs the key.
            const auto key = it->first;
            ++heldNow;
            // Ends when release() has removed the key or when the hold's time bound has passed,
            // whichever comes first.
            holdEnded.wait_for(lock, it->second, [&] { return !holds.contains(key); });
            --heldNow;
        }
    }
    {
        const std::lock_guard guard(mutex);
        // Logged only after the delay and the hold, so a held request shows in held() but not yet
        // in requests(). Logging and answering share one lock, so a test that sees the request in
        // the log also sees its effect on the state.
        log.push_back(std::move(seen));
        for (auto it = scripts.begin(); it != scripts.end(); ++it) {
            if (it->method == req.method && it->path == req.path) {
                // A request that uses up a skip gets the normal answer, and the break keeps later
                // scripts for the route from taking it. With skip 1 and remaining 2, the first
                // request is answered normally, the second and third by script, the fourth
                // normally again.
                if (it->skip > 0) {
                    --it->skip;
                    break;
                }
                scripted = it->reply;
                // The count drops after the reply is taken, so a script starting at 0 still serves
                // once. The erase invalidates `it`, which the break below makes harmless.
                if (--it->remaining <= 0) {
                    scripts.erase(it);
                }
                break;
            }
        }
        if (!scripted) {
            // Cleared first so that a reply left from an earlier request cannot be sent for this
            // one.
            raw.reset();
            scripted = fileAnswer(req);
        }
        if (!scripted) {
            normal = answer(req);
            // A raw reply set while answering takes the place of the JSON pair, and the exchange
            // leaves the slot empty.
            scripted = std::exchange(raw, std::nullopt);
        }
        // Looked up after the answer is made, so the state has already changed when the reply is
        // lost. The count says how many more replies to lose.
        if (const auto it = lostReplies.find({req.method, req.path}); it != lostReplies.end()) {
            lose = true;
            if (--it->second <= 0) {
                lostReplies.erase(it);
            }
        }
    }
    if (lose) {
        // Headers promise a body that never comes: the client sees a broken reply after the
        // server has done the work.
        res.status = scripted ? scripted->status : normal.first;
        res.set_content_provider(
            64, "application/json",
            [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return;
    }
    if (scripted) {
        // This wait comes after the request is logged and its reply chosen, unlike the one from
        // delay(), which comes before both.
        if (scripted->delay.count() > 0) {
            std::this_thread::sleep_for(scripted->delay);
        }
        res.status = scripted->status;
        for (const auto& [name, value] : scripted->headers) {
            res.set_header(name, value);
        }
        res.set_content(scripted->body, scripted->contentType.c_str());
        return;
    }
    res.status = normal.first;
    // Status 204 allows no body.
    if (normal.first != 204) {
        res.set_content(normal.second.dump(), "application/json");
    }
}

std::optional<std::string> FakeAccountServer::Request::header(const std::string& name) const {
    const auto it = headers.find(lower(name));
    if (it == headers.end()) {
        return std::nullopt;
    }
    return it->second;
}

// Parsing with exceptions off marks a malformed body as discarded, and the caller gets a null
// value for it.
nlohmann::json FakeAccountServer::Request::json() const {
    Json parsed = Json::parse(body, nullptr, false);
    return parsed.is_discarded() ? Json() : parsed;
}

FakeAccountServer::FakeAccountServer() : FakeAccountServer(Options{}) {}

FakeAccountServer::FakeAccountServer(Options options) : state_(std::make_unique<State>()) {
    // The handler keeps this reference. It stays valid because the State lives on the heap and the
    // destructor joins the thread before freeing it.
    State& s = *state_;
    s.options = options;
    if (options.tls) {
        s.certificate = std::make_unique<Certificate>();
        s.server = std::make_unique<httplib::SSLServer>(s.certificate->cert, s.certificate->key);
    } else {
        s.server = std::make_unique<httplib::Server>();
    }
    const auto handler = [&s](const httplib::Request& req, httplib::Response& res) {
        s.handle(req, res);
    };
    // One handler takes every path of these four methods; routing is left to State::answer.
    s.server->Get(".*", handler);
    s.server->Post(".*", handler);
    s.server->Put(".*", handler);
    s.server->Delete(".*", handler);
    // Each connection carries one request, so a client has to connect again for the next.
    s.server->set_keep_alive_max_count(1);
    // Port 0 lets the system pick a free port. A fixed port that cannot be bound becomes -1, so
    // the check below covers both cases.
    s.port = options.port == 0
                 ? s.server->bind_to_any_port("127.0.0.1")
                 : (s.server->bind_to_port("127.0.0.1", options.port) ? options.port : -1);
    if (s.port <= 0) {
        throw std::runtime_error("the fake account server cannot bind to 127.0.0.1");
    }
    // Started last, when the handlers are in place and the port is bound.
    s.thread = ostrakel::tests::serveBound(*s.server, s.port, options.tls);
}

// The order matters: handlers still waiting in a hold are let go first, since the server thread
// could otherwise not finish before their time bounds. Only then is the server stopped and its
// thread joined.
FakeAccountServer::~FakeAccountServer() {
    release();
    state_->server->stop();
    if (state_->thread.joinable()) {
        state_->thread.join();
    }
}

// Needs no lock, as the port is set in the constructor and does not change afterwards.
int FakeAccountServer::port() const {
    return state_->port;
}

std::string FakeAccountServer::baseUrl() const {
    return state_->base();
}

void FakeAccountServer::addUser(const std::string& email, const std::string& password,
                                const std::string& name, std::optional<std::string> termsVersion) {
    const std::lock_guard guard(state_->mutex);
    // An existing user with the same lowered email is replaced, and its records are dropped.
    state_->users[lower(email)] = User{email, password, name, std::move(termsVersion), {}};
}

bool FakeAccountServer::hasUser(const std::string& email) const {
    const std::lock_guard guard(state_->mutex);
    return state_->users.contains(lower(email));
}

std::optional<std::string> FakeAccountServer::termsVersionOf(const std::string& email) const {
    const std::lock_guard guard(state_->mutex);
    const auto it = state_->users.find(lower(email));
    return it == state_->users.end() ? std::nullopt : it->second.termsVersion;
}

void FakeAccountServer::setAccessLifetime(std::int64_t seconds) {
    const std::lock_guard guard(state_->mutex);
    state_->accessLifetime = seconds;
}

// Covers every user at once. Refresh tokens stay, so a client can still get a new pair through
// /v1/auth/refresh.
void FakeAccountServer::revokeAccessTokens() {
    const std::lock_guard guard(state_->mutex);
    state_->accessTokens.clear();
}

// Access tokens stay usable, but the next refresh gets 401.
void FakeAccountServer::revokeRefreshTokens() {
    const std::lock_guard guard(state_->mutex);
    state_->refreshTokens.clear();
}

void FakeAccountServer::approveDevice(const std::string& userCode, const std::string& email) {
    const std::lock_guard guard(state_->mutex);
    for (auto& [code, device] : state_->devices) {
        if (device.userCode == userCode) {
            // An empty email stands for the first user. If there are no users, the device is
            // approved for an empty key, and polling then gives invalid_grant. An unknown user
            // code changes nothing.
            device.approvedFor = email.empty() && !state_->users.empty()
                                     ? state_->users.begin()->first
                                     : lower(email);
        }
    }
}

void FakeAccountServer::expireDevice(const std::string& userCode) {
    const std::lock_guard guard(state_->mutex);
    for (auto& [code, device] : state_->devices) {
        if (device.userCode == userCode) {
            device.expired = true;
        }
    }
}

// Scripts are kept in the order they were added, and the first one that matches a request decides.
// `times` is how many replies to give, `after` how many matching requests to let through before.
void FakeAccountServer::script(const std::string& method, const std::string& path, Reply reply,
                               int times, int after) {
    const std::lock_guard guard(state_->mutex);
    state_->scripts.push_back(Script{method, path, std::move(reply), times, after});
}

void FakeAccountServer::delay(const std::string& method, const std::string& path,
                              std::chrono::milliseconds wait) {
    const std::lock_guard guard(state_->mutex);
    // Holds for every later request to this route; a second call for it replaces the wait.
    state_->delays[{method, path}] = wait;
}

// Stops every matching request until release() is called, each for at most `bound`. A test can
// wait for held() to rise and then act while the request is in flight.
void FakeAccountServer::hold(const std::string& method, const std::string& path,
                             std::chrono::milliseconds bound) {
    const std::lock_guard guard(state_->mutex);
    state_->holds[{method, path}] = bound;
}

// Ends all holds, not one route's. The waiters are notified after the lock is dropped, so they can
// take it at once.
void FakeAccountServer::release() {
    {
        const std::lock_guard guard(state_->mutex);
        state_->holds.clear();
    }
    state_->holdEnded.notify_all();
}

std::size_t FakeAccountServer::held() const {
    const std::lock_guard guard(state_->mutex);
    return state_->heldNow;
}

// Returns copies, and an empty list for an unknown email, where putRecord would throw.
std::vector<nlohmann::json> FakeAccountServer::records(const std::string& email) const {
    const std::lock_guard guard(state_->mutex);
    std::vector<Json> out;
    const auto it = state_->users.find(lower(email));
    if (it != state_->users.end()) {
        for (const auto& [key, record] : it->second.records) {
            out.push_back(record);
        }
    }
    return out;
}

// Stores the item whatever its updatedAt, unlike PUT /v1/sync, and stamps it so that the next sync
// delivers it. The user must exist and the item must have string "collection" and "id" fields, or
// at() and get() throw.
void FakeAccountServer::putRecord(const std::string& email, const nlohmann::json& item) {
    const std::lock_guard guard(state_->mutex);
    auto& user = state_->users.at(lower(email));
    const std::string key =
        item.at("collection").get<std::string>() + "/" + lower(item.at("id").get<std::string>());
    user.records[key] = item;
    state_->stamps[lower(email) + "|" + key] = ++state_->serverTime;
}

void FakeAccountServer::setPhotoLimits(std::int64_t quotaBytes, std::int64_t maxPhotoBytes) {
    const std::lock_guard guard(state_->mutex);
    state_->photoQuota = quotaBytes;
    state_->maxPhotoBytes = maxPhotoBytes;
}

// The file name is built from the id and type: "p1" and "jpg" give "p1.jpg". The user must exist,
// or at() throws.
void FakeAccountServer::putPhoto(const std::string& email, const std::string& id,
                                 const std::string& bytes, const std::string& fileType) {
    const std::lock_guard guard(state_->mutex);
    state_->users.at(lower(email)).photos[id] =
        StoredFile{bytes, fileType, id + "." + fileType, ++state_->serverTime};
}

// None means the user has no such photo; an unknown user throws instead.
std::optional<std::string> FakeAccountServer::photo(const std::string& email,
                                                    const std::string& id) const {
    const std::lock_guard guard(state_->mutex);
    const auto& photos = state_->users.at(lower(email)).photos;
    const auto it = photos.find(id);
    return it == photos.end() ? std::nullopt : std::optional(it->second.bytes);
}

std::optional<std::string> FakeAccountServer::certificateFile(const std::string& email,
                                                              const std::string& certId) const {
    const std::lock_guard guard(state_->mutex);
    const auto& files = state_->users.at(lower(email)).files;
    const auto it = files.find(certId);
    return it == files.end() ? std::nullopt : std::optional(it->second.bytes);
}

void FakeAccountServer::putCertificateFile(const std::string& email, const std::string& certId,
                                           const std::string& bytes, const std::string& contentType,
                                           const std::string& originalName,
                                           std::optional<std::int64_t> createdAt) {
    const std::lock_guard guard(state_->mutex);
    // The server time moves on even when the caller gives its own creation time.
    const std::int64_t stamp = ++state_->serverTime;
    state_->users.at(lower(email)).files[certId] =
        StoredFile{bytes, contentType, originalName, createdAt.value_or(stamp)};
}

void FakeAccountServer::putCard(const nlohmann::json& card) {
    const std::lock_guard guard(state_->mutex);
    // A card with the same id is replaced. It has to carry a string "id", as at() throws without
    // one.
    state_->cards[card.at("id").get<std::string>()] = card;
}

std::string FakeAccountServer::putSharedCave(const std::string& email,
                                             const nlohmann::json& profile,
                                             const std::string& licence) {
    const std::lock_guard guard(state_->mutex);
    // A counter at 4 gives "cave1005".
    const std::string id = "cave" + std::to_string(1000 + ++state_->counter);
    state_->caves[id] = SharedCave{lower(email), profile, licence, ++state_->serverTime};
    return id;
}

void FakeAccountServer::setPhotoReading(nlohmann::json status, std::string readReply) {
    const std::lock_guard guard(state_->mutex);
    state_->photoStatus = std::move(status);
    state_->photoReadReply = std::move(readReply);
}

// Runs a request through State::handle without a socket, on the caller's thread. Scripts, delays,
// holds and the log work as they do over HTTP, so a hold blocks the caller until another thread
// releases it or its bound passes.
FakeAccountServer::Served
FakeAccountServer::serve(const std::string& method, const std::string& target,
                         const std::vector<std::pair<std::string, std::string>>& headers,
                         const std::string& body) {
    httplib::Request req;
    req.method = method;
    req.target = target;
    const auto query = target.find('?');
    // Without a '?' substr takes the whole target. The false argument keeps a '+' in the path as
    // it is.
    req.path = httplib::detail::decode_url(target.substr(0, query), false);
    if (query != std::string::npos) {
        httplib::detail::parse_query_text(target.substr(query + 1), req.params);
    }
    for (const auto& [name, value] : headers) {
        req.headers.emplace(name, value);
    }
    req.body = body;
    httplib::Response res;
    state_->handle(req, res);
    // A lost reply has a content provider and no body, which the last field reports.
    Served served{res.status, res.body, {}, res.content_provider_ != nullptr};
    for (const auto& [name, value] : res.headers) {
        served.headers.emplace_back(name, value);
    }
    return served;
}

// Returns a copy, so the result does not change as more requests arrive.
std::vector<FakeAccountServer::Request> FakeAccountServer::requests() const {
    const std::lock_guard guard(state_->mutex);
    return state_->log;
}

std::vector<FakeAccountServer::Request> FakeAccountServer::requests(const std::string& method,
                                                                    const std::string& path) const {
    const std::lock_guard guard(state_->mutex);
    std::vector<Request> out;
    for (const auto& r : state_->log) {
        if (r.method == method && r.path == path) {
            out.push_back(r);
        }
    }
    return out;
}

std::size_t FakeAccountServer::count(const std::string& method, const std::string& path) const {
    // Counted in place: a test polling the count must not copy every body logged so far.
    const std::lock_guard guard(state_->mutex);
    return static_cast<std::size_t>(
        std::count_if(state_->log.begin(), state_->log.end(),
                      [&](const Request& r) { return r.method == method && r.path == path; }));
}

// Empties only the log; scripts, delays and holds stay in force.
void FakeAccountServer::clearRequests() {
    const std::lock_guard guard(state_->mutex);
    state_->log.clear();
}

} // namespace ostrakel::tests
