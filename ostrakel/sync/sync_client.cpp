// The account server client: the account file and its secret entry, and the framing of every
// request.
#include "ostrakel/sync/sync_client.hpp"

#include "ostrakel/sync/build_info.hpp"
#include "ostrakel/sync/sync_client_internal.hpp"
#include "ostrakel/sync/sync_engine.hpp"
#include "ostrakel/sync/sync_error.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/http_url.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/multipart_form.hpp"
#include "ostrakel/util/secret_store.hpp"
#include "ostrakel/util/sync_coding.hpp"
#include "ostrakel/util/test_build_policy.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cassert>
#include <system_error>
#include <thread>

namespace ostrakel {

namespace {

namespace fs = std::filesystem;

/// Blanks trimmed from capability entries: space, tab and the Unicode space separators, but
/// not line breaks.
constexpr std::string_view blanks[] = {
    " ",      "\t",     "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004",
    "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A", "\u202F", "\u205F", "\u3000",
};
/// What `setServer` also trims: the line breaks.
constexpr std::string_view lineBreaks[] = {"\n", "\r", "\v", "\f", "\u0085", "\u2028", "\u2029"};

// Strips whole UTF-8 sequences from the front, then from the back, and returns a view into the
// caller's text, so that text must outlive the result. After each removal the search restarts at
// the first piece, which lets mixed runs go in any order; it ends when a full pass matches nothing
// or the text is empty.
template <std::size_t N>
std::string_view trimmed(std::string_view text, const std::string_view (&set)[N],
                         bool alsoLineBreaks) {
    const auto strip = [&](auto matches) {
        bool changed = true;
        while (changed && !text.empty()) {
            changed = false;
            for (const auto piece : set) {
                if (matches(piece)) {
                    changed = true;
                    break;
                }
            }
            // The matches call itself removes the piece, so line breaks are tried only when no
            // blank was removed in this pass.
            if (!changed && alsoLineBreaks) {
                for (const auto piece : lineBreaks) {
                    if (matches(piece)) {
                        changed = true;
                        break;
                    }
                }
            }
        }
    };
    strip([&](std::string_view piece) {
        if (text.starts_with(piece)) {
            text.remove_prefix(piece.size());
            return true;
        }
        return false;
    });
    strip([&](std::string_view piece) {
        if (text.ends_with(piece)) {
            text.remove_suffix(piece.size());
            return true;
        }
        return false;
    });
    return text;
}

/// Writes the body of a reply into a pending file as it arrives.
class FileSink final : public HttpBodySink {
public:
    // Keeps only a reference: the pending file must outlive the sink, as it does in exchangeInto.
    explicit FileSink(PendingFile& file) : file_(file) {}
    void write(std::string_view bytes) override { file_.append(bytes); }

private:
    PendingFile& file_;
};

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

/// The unreserved and sub-delimiter characters, ":", "@", "/" and "?": what a path and a query
/// carry as they are. "%" is checked apart.
bool isPlainUrlByte(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
        return true;
    }
    return std::string_view("-._~!$&'()*+,;=:@/?").find(c) != std::string_view::npos;
}

/// "." or "..", either dot possibly written "%2E" or "%2e", as servers read them alike.
bool isDotSegment(std::string_view segment) {
    // Counts dots and gives up at the first other character. "%2e." counts 2 and is a dot segment;
    // "..." counts 3 and an empty segment 0, so neither is.
    std::size_t dots = 0;
    while (!segment.empty()) {
        if (segment.starts_with('.')) {
            segment.remove_prefix(1);
        } else if (segment.size() >= 3 && segment[0] == '%' && segment[1] == '2' &&
                   (segment[2] == 'e' || segment[2] == 'E')) {
            segment.remove_prefix(3);
        } else {
            return false;
        }
        ++dots;
    }
    return dots == 1 || dots == 2;
}

[[noreturn]] void badServer() {
    throw SyncError(SyncError::Kind::badServer);
}

// Holds only the tokens that are present. The JSON object keeps its keys sorted, so the same
// tokens give the same text, which writeAccount relies on when it compares with lastSecret_.
std::string secretText(const SyncAccount& account) {
    nlohmann::json json = nlohmann::json::object();
    if (account.accessToken) {
        json["accessToken"] = *account.accessToken;
    }
    if (account.refreshToken) {
        json["refreshToken"] = *account.refreshToken;
    }
    // dump throws for a string that is not valid UTF-8; the error is replaced by one that does not
    // carry the token's text.
    try {
        return json.dump();
    } catch (const nlohmann::json::exception&) {
        throw EncodingError("a token is not valid UTF-8");
    }
}

} // namespace

namespace detail {

// White space goes before the slashes, since a blank after the last slash would hide it: "host// "
// becomes "host".
std::string trimServerAddress(std::string_view address) {
    std::string_view text = trimmed(address, blanks, true);
    while (text.ends_with('/')) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// Joins server and path as plain text, then parses both the server alone and the joined address.
// The origins must agree, so no path can turn the request towards another origin than the
// account's server.
std::string checkedUrl(const std::string& server, std::string_view path) {
    if (server.empty()) {
        badServer();
    }
    std::string url = server + std::string(path);
    // The comparison is exact, so a scheme written in capitals is refused.
    if (!url.starts_with("http://") && !url.starts_with("https://")) {
        badServer();
    }
    const auto base = HttpUrl::parse(server);
    const auto full = HttpUrl::parse(url);
    if (!base || !full || base->hasUserInfo || base->hasQuery || base->hasFragment ||
        full->origin != base->origin) {
        badServer();
    }
    // Tokens and passwords travel in these requests: in the clear only to this machine.
    if (full->origin.scheme == "http" && !HttpUrl::isLoopbackHost(full->origin.host)) {
        badServer();
    }
    return url;
}

std::string pathSegment(std::string_view text) {
    if (auto segment = HttpUrl::pathSegment(text)) {
        return std::move(*segment);
    }
    throw SyncError::http(400, "bad_request");
}

// Accepts only listed bytes, then looks at the segments. The two digits after a "%" are checked
// with it and pass again as plain bytes when the loop reaches them.
bool isPlainRequestPath(std::string_view path) {
    if (!path.starts_with("/v1/")) {
        return false;
    }
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%') {
            // Both digits must lie inside the path: "%4" at the very end is refused.
            if (i + 2 >= path.size() || !isHexDigit(path[i + 1]) || !isHexDigit(path[i + 2])) {
                return false;
            }
        } else if (!isPlainUrlByte(path[i])) {
            return false;
        }
    }
    // A dot segment would make the server's path another than the one checked.
    std::string_view rest = path.substr(0, path.find('?'));
    // At the top of each round rest begins with "/", guaranteed first by the "/v1/" check and
    // later by cutting at the next "/". For "/v1/a/%2E%2e" the segments are "v1", "a" and
    // "%2E%2e", and the last is refused. Dots after "?" are not examined.
    while (!rest.empty()) {
        rest.remove_prefix(1);
        const std::string_view segment = rest.substr(0, rest.find('/'));
        if (isDotSegment(segment)) {
            return false;
        }
        rest.remove_prefix(segment.size());
    }
    return true;
}

} // namespace detail

// Loads the file first, then the secret entry. No lock is taken for the fields, as no other thread
// can know the object yet.
SyncClient::SyncClient(fs::path store, std::shared_ptr<HttpClient> http,
                       std::shared_ptr<SecretStore> secrets, Options options)
    : store_(std::move(store)), http_(std::move(http)), secrets_(std::move(secrets)),
      options_(std::move(options)), background_(std::make_unique<Background>()) {
    assert(http_ && secrets_);
    try {
        if (const auto bytes = AtomicFile::read(store_, maxAccountFileBytes)) {
            account_ = syncAccountFromJson(parseJson(*bytes));
        }
    } catch (const Error&) {
        account_ = SyncAccount{};
    }
    // Tokens in the file win and the secret entry is not read. lastSecret_ is still unset, so
    // writeAccount writes the entry and then rewrites the file without the tokens. If the entry
    // cannot be written, the file is left alone and still holds them.
    if (account_.refreshToken || account_.accessToken) {
        // An earlier build kept the tokens in the file: into the secret store with them now.
        persist();
        return;
    }
    try {
        const auto secret = secrets_->read(secretKey());
        if (!secret) {
            return;
        }
        // Remembered before parsing, so that even a damaged entry counts as existing: a later save
        // overwrites it when tokens are held and removes it when none are.
        lastSecret_ = *secret;
        const nlohmann::json json = parseJson(*secret, JsonLimits{2, 64 * 1024});
        const auto text = [&](const char* key) -> std::optional<std::string> {
            const auto it = json.find(key);
            // A token of another JSON type counts as absent and does not fail the load.
            if (it == json.end() || !it->is_string()) {
                return std::nullopt;
            }
            return it->get<std::string>();
        };
        if (json.is_object()) {
            account_.accessToken = text("accessToken");
            account_.refreshToken = text("refreshToken");
        }
    } catch (const SecretStoreError&) {
        // The tokens stay absent, but the entry may still hold them. With this flag false,
        // writeAccount leaves the entry in place until new tokens are written or clearingTokens
        // runs.
        secretsKnown_ = false;
    } catch (const JsonReadError&) {
        // A damaged entry holds no usable token; the next save replaces it.
    }
}

SyncClient::~SyncClient() = default;

SyncAccount SyncClient::account() const {
    const std::lock_guard guard(lock_);
    return account_;
}

bool SyncClient::signedIn() const {
    const std::lock_guard guard(lock_);
    return account_.isSignedIn();
}

// The change runs under lock_, which is not recursive, so it must not call back into account() or
// other methods that take it. The lock is released before persist, which copies the account
// through account(). Each save takes its copy after getting saveMutex_, so concurrent updates
// cannot leave an older state in the file last.
void SyncClient::update(const std::function<void(SyncAccount&)>& change) {
    {
        const std::lock_guard guard(lock_);
        change(account_);
    }
    persist();
}

// Both locks stay held through the write, so no other change can slip in between copy and
// assignment, and readers wait meanwhile. The change must not call methods of this client that
// take either lock.
void SyncClient::updatePersisted(const std::function<void(SyncAccount&)>& change) {
    const std::lock_guard save(saveMutex_);
    const std::lock_guard guard(lock_);
    SyncAccount copy = account_;
    change(copy);
    writeAccount(copy);
    account_ = std::move(copy);
    saveFailed_ = false;
}

void SyncClient::setServer(std::string_view address) {
    const std::string server = detail::trimServerAddress(address);
    {
        const std::lock_guard guard(lock_);
        // The same address changes nothing, so entering it again does not sign the user out.
        if (server == account_.server) {
            return;
        }
    }
    clearingTokens([&](SyncAccount& account) {
        // Starting from a default account also resets the hashes, lastServerTime and highestStamp,
        // which describe the records as synced with the former server.
        SyncAccount fresh;
        fresh.server = server;
        // Prefers the current e-mail and falls back to the one remembered earlier, so changing
        // servers twice without signing in keeps it. The switch question opens exactly when either
        // exists.
        fresh.previousEmail = account.email ? account.email : account.previousEmail;
        fresh.syncOnLaunch = account.syncOnLaunch;
        fresh.pendingSwitchDecision = fresh.previousEmail.has_value();
        account = std::move(fresh);
    });
}

bool SyncClient::saveFailed() const {
    return saveFailed_.load();
}

// Unlike persist, lets the error through to the caller and does not call onSaveFailure;
// saveFailed_ is cleared only after a complete write.
void SyncClient::retrySave() {
    const std::lock_guard save(saveMutex_);
    writeAccount(account());
    saveFailed_ = false;
}

// The inner block must end before persist, which takes saveMutex_ again.
void SyncClient::clearingTokens(const std::function<void(SyncAccount&)>& change) {
    {
        const std::lock_guard save(saveMutex_);
        // The entry is removed even when it could not be read at start-up.
        if (!secretsKnown_) {
            // writeAccount removes the entry only when it is known and lastSecret_ has a value, so
            // both conditions are met here.
            secretsKnown_ = true;
            lastSecret_ = std::string();
        }
        const std::lock_guard guard(lock_);
        change(account_);
    }
    persist();
}

// The absolute, normalized path gives one key for different spellings of the same location, such
// as "a/../b" and "b". Symbolic links are not resolved. If no absolute path can be formed, the
// path is used as given.
std::string SyncClient::secretKey() const {
    std::error_code ec;
    const fs::path absolute = fs::absolute(store_, ec);
    return (ec ? store_ : absolute).lexically_normal().string();
}

// Callers hold saveMutex_, which guards lastSecret_ and secretsKnown_. The account is turned into
// text first, so an encoding failure touches neither store; the secret entry follows and the file
// comes last.
void SyncClient::writeAccount(const SyncAccount& account) {
    std::string bytes;
    try {
        bytes = accountFileJson(account).dump();
    } catch (const nlohmann::json::exception&) {
        throw EncodingError("the account holds a text that is not valid UTF-8");
    }
    if (account.refreshToken || account.accessToken) {
        std::string secret = secretText(account);
        // An unchanged entry is not written again, so saves that alter only hashes or times leave
        // the secret store alone. An entry that was never read is always written, as nothing is
        // known to compare with.
        if (!secretsKnown_ || lastSecret_ != secret) {
            secrets_->write(secretKey(), secret);
            lastSecret_ = std::move(secret);
            secretsKnown_ = true;
        }
    } else if (secretsKnown_ && lastSecret_) {
        secrets_->remove(secretKey());
        lastSecret_.reset();
    }
    std::error_code ec;
    // A bare file name has no parent path, so there is no folder to create.
    if (!store_.parent_path().empty()) {
        fs::create_directories(store_.parent_path(), ec);
        if (ec) {
            throw FileError(store_.parent_path(), "cannot create the folder", ec.value());
        }
    }
    AtomicFile::write(store_, bytes);
}

// Reports a failed write instead of throwing, so the change stays in memory and retryPendingSave
// can write it later.
void SyncClient::persist() {
    std::string failure;
    {
        const std::lock_guard save(saveMutex_);
        try {
            writeAccount(account());
            saveFailed_ = false;
            return;
        } catch (const Error& e) {
            saveFailed_ = true;
            failure = e.what();
        }
    }
    // Called after saveMutex_ is released, so the callback may itself use the client.
    if (options_.onSaveFailure) {
        options_.onSaveFailure(failure);
    }
}

// The flag is read without saveMutex_. An outdated value costs one extra write or leaves the retry
// to the next exchange; persist writes the account as it is by then.
void SyncClient::retryPendingSave() {
    if (saveFailed_.load()) {
        persist();
    }
}

HttpRequest SyncClient::request(std::string_view method, std::string_view path, bool auth) const {
    assert(path.starts_with("/v1/"));
    TestBuildPolicy::requireNetwork(options_.isolated);
    std::string server;
    std::optional<std::string> token;
    {
        // Server and token are copied under one lock, so a token is never paired with the address
        // of another account state.
        const std::lock_guard guard(lock_);
        server = account_.server;
        if (auth) {
            token = account_.accessToken;
        }
    }
    HttpRequest request;
    request.method = std::string(method);
    // Lookup before "::" ignores functions, so this names the namespace although the class has a
    // member function called detail.
    request.url = detail::checkedUrl(server, path);
    request.timeout = std::chrono::seconds(30);
    request.cancellation = CancellationToken(options_.stop);
    request.maxReplyBytes = maxReplyBytes;
    request.setHeader("User-Agent", "Trevanor/" + std::string(BuildInfo::version));
    request.setHeader(SyncEngine::versionHeader, std::string(SyncEngine::clientFormat));
    markTrevanorClient(request);
    // With auth set but no token held, the request is built without the header and no error is
    // raised; callers that need a valid token run refreshIfNeeded first.
    if (auth && token) {
        request.setHeader("Authorization", "Bearer " + *token);
    }
    return request;
}

// Splits at commas, keeps the entries in their order and adds only what is missing, so a second
// call adds nothing. "a,, b" yields "a" and "b" before this client's tokens are appended. The
// comparison respects letter case.
void SyncClient::markTrevanorClient(HttpRequest& request) {
    const std::string present = request.header(SyncEngine::capabilitiesHeader).value_or("");
    std::vector<std::string> entries;
    std::string_view rest = present;
    for (;;) {
        const std::size_t comma = rest.find(',');
        // Without a further comma, substr takes the whole remainder; a missing header thus gives
        // one empty piece, which is dropped.
        const std::string_view piece = trimmed(rest.substr(0, comma), blanks, false);
        if (!piece.empty()) {
            entries.emplace_back(piece);
        }
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    for (const auto token : SyncEngine::clientCapabilities) {
        if (std::find(entries.begin(), entries.end(), token) == entries.end()) {
            entries.emplace_back(token);
        }
    }
    std::string joined;
    for (const auto& entry : entries) {
        if (!joined.empty()) {
            joined += ", ";
        }
        joined += entry;
    }
    request.setHeader(SyncEngine::capabilitiesHeader, std::move(joined));
}

// Catches up on a failed save before sending. A save that fails again does not stop the request,
// since persist only reports it.
HttpReply SyncClient::exchange(const HttpRequest& request) {
    retryPendingSave();
    return http_->send(request);
}

HttpReply SyncClient::exchangeInto(const HttpRequest& request, PendingFile& file) {
    retryPendingSave();
    FileSink sink(file);
    return http_->download(request, sink);
}

std::pair<PendingFile, HttpReply>
SyncClient::downloadInto(std::string_view path, const fs::path& folder, std::size_t maxBytes) {
    // Must come before request, which copies the access token as it stands at that moment.
    refreshIfNeeded();
    HttpRequest r = request("GET", path, true);
    // Replaces the general limit set by request with the caller's own.
    r.maxReplyBytes = maxBytes;
    PendingFile file(folder, "download");
    HttpReply reply = exchangeInto(r, file);
    // Throwing here destroys the pending file, so the body of a refusal is never handed over as a
    // download.
    if (reply.status != 200) {
        throw SyncError::http(reply.status, detail(reply.body));
    }
    return {std::move(file), std::move(reply)};
}

std::string SyncClient::okBody(HttpReply reply) {
    return okBody(std::move(reply), {200});
}

// Takes the reply by value so that a large body can be moved out without a copy.
std::string SyncClient::okBody(HttpReply reply, std::initializer_list<int> ok) {
    if (std::find(ok.begin(), ok.end(), reply.status) == ok.end()) {
        throw SyncError::http(reply.status, detail(reply.body));
    }
    return std::move(reply.body);
}

// Returns the reply whatever its status, for callers that judge statuses themselves; sendBody
// accepts only 200.
HttpReply SyncClient::sendJson(std::string_view method, std::string_view path, std::string json) {
    refreshIfNeeded();
    HttpRequest r = request(method, path, true);
    r.setHeader("Content-Type", "application/json");
    r.body = std::move(json);
    return exchange(r);
}

HttpReply SyncClient::sendMultipart(std::string_view method, std::string_view path,
                                    std::string_view data, std::string_view fileName,
                                    std::string_view mime,
                                    const std::map<std::string, std::string>& fields) {
    refreshIfNeeded();
    HttpRequest r = request(method, path, true);
    // Header and body must use the same boundary, or the server cannot split the parts.
    const std::string boundary = MultipartForm::newBoundary();
    r.setHeader("Content-Type", MultipartForm::contentType(boundary));
    r.body = MultipartForm::body(boundary, fields, {fileName, mime, data});
    r.exchange = HttpExchange::transfer;
    return exchange(r);
}

std::string SyncClient::getBody(std::string_view path) {
    refreshIfNeeded();
    return okBody(exchange(request("GET", path, true)));
}

std::string SyncClient::sendBody(std::string_view method, std::string_view path,
                                 const nlohmann::json& body) {
    refreshIfNeeded();
    HttpRequest r = request(method, path, true);
    r.setHeader("Content-Type", "application/json");
    r.body = SyncCoding::encode(body);
    return okBody(exchange(r));
}

// Without auth there is neither a refresh nor an Authorization header. Calls made while signed out
// need this, because refreshIfNeeded throws when no refresh token is held.
std::string SyncClient::postBody(std::string_view path,
                                 const std::map<std::string, std::string>& fields, bool auth) {
    if (auth) {
        refreshIfNeeded();
    }
    HttpRequest r = request("POST", path, auth);
    r.setHeader("Content-Type", "application/json");
    r.body = SyncCoding::encode(nlohmann::json(fields));
    return okBody(exchange(r));
}

// The status is checked in getBody before decoding, so a refusal surfaces as a SyncError and not
// as a parse error.
nlohmann::json SyncClient::get(std::string_view path) {
    return SyncCoding::decode(getBody(path));
}

nlohmann::json SyncClient::send(std::string_view method, std::string_view path,
                                const nlohmann::json& body) {
    return SyncCoding::decode(sendBody(method, path, body));
}

nlohmann::json SyncClient::post(std::string_view path,
                                const std::map<std::string, std::string>& fields, bool auth) {
    return SyncCoding::decode(postBody(path, fields, auth));
}

std::string SyncClient::detail(std::string_view body) {
    return SyncReplies::detail(body);
}

} // namespace ostrakel
