// The one client of the account server: the account file, the framing of every request,
// sign-in and tokens, record transport, account deletion and export, photos and certificate
// files, share links, reports, community caves and cave cards, atlas submissions and calls,
// and the photo reading service.
#pragma once

#include "ostrakel/docs/plan_share_link.hpp"
#include "ostrakel/profile/certificate_file_type.hpp"
#include "ostrakel/sync/sync_account.hpp"
#include "ostrakel/sync/sync_replies.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/http_client.hpp"

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

class SecretStore;
struct SharedVizu;
struct VizuCard;
struct VizuCardProposal;
struct VizuCardSummary;
namespace VizuAtlasSubmit {
struct Submission;
}

struct SyncClientOptions {
    /// The isolated test build: every request fails with `NetworkError`
    /// `notConnectedToInternet` before anything is built, and sign-out sends nothing.
    bool isolated = false;
    /// The clock that token lifetimes are measured with.
    std::function<Date()> now = [] { return Date::now(); };
    /// Told, outside the client's locks, each time the account file or its secret entry
    /// could not be written; the argument describes the failure for a log line.
    std::function<void(const std::string&)> onSaveFailure{};
    /// Once stopped, every request of the client (in flight or later) ends with
    /// `CancellationError`: an owner that goes away never waits for a server that does not
    /// answer.
    std::stop_token stop{};
};

/// Every operation may be called from any thread, several at once; they block for the length
/// of their exchange. Operations fail with `SyncError`; transport failures pass through as
/// `NetworkError`, replies with status 200 that do not read as expected as `JsonReadError` or
/// `DecodingError`, and nothing is retried.
///
/// Identifiers, keys and card identifiers that go into a path travel as one percent-encoded
/// segment (`HttpUrl::pathSegment`); one that cannot (empty, "." or "..") fails with
/// `SyncError::http(400, "bad_request")` before anything is sent, as the server would answer.
///
/// The tokens never reach the account file: they live in the secret store under the account
/// file's path. A write of the account file or its secret entry that fails is reported through
/// `Options::onSaveFailure` and `saveFailed()` and tried again before every later request.
class SyncClient {
public:
    using DeviceStart = ostrakel::DeviceStart;
    using PushResult = ostrakel::PushResult;
    using FileInfo = SyncFileInfo;

    /// A certificate scan fetched into a new file, not yet in its place.
    struct FileDownload {
        PendingFile file;
        /// From the reply's "Content-Type", ignoring letter case: "png" gives png, else "pdf"
        /// pdf, else jpg (no header included).
        CertificateFileType type = CertificateFileType::jpg;
    };

    using Options = SyncClientOptions;

    /// The file beside the account file that keeps the tokens on desktops without a secret
    /// service (`SecretStores::forDesktop`).
    static constexpr std::string_view secretFileName = "account.secret";

    static constexpr std::size_t pushBatchSize = 500;
    /// Safety margin taken off every access token's lifetime.
    static constexpr double tokenMarginSeconds = 30;
    /// Largest reply read; an export may be larger than any other reply.
    static constexpr std::size_t maxReplyBytes = 64u * 1024u * 1024u;
    static constexpr std::size_t maxExportBytes = 512u * 1024u * 1024u;
    /// Largest account file read; it holds one hash per synced record.
    static constexpr std::uintmax_t maxAccountFileBytes = 64u * 1024u * 1024u;

    /// Loads the account from `store` and the tokens from `secrets`: a missing, unreadable or
    /// undecodable file gives a signed-out account, and an unreadable secret entry leaves the
    /// tokens absent. Tokens found in a file of an earlier build are moved into the secret
    /// store at once. Never throws but for lack of memory.
    SyncClient(std::filesystem::path store, std::shared_ptr<HttpClient> http,
               std::shared_ptr<SecretStore> secrets, Options options = {});
    /// Cancels a sign-out's logout call still under way and waits for it.
    ~SyncClient();
    SyncClient(const SyncClient&) = delete;
    SyncClient& operator=(const SyncClient&) = delete;

    // --- Account record and file ---

    /// A consistent copy of the account.
    SyncAccount account() const;
    /// Applies `change` and writes the file. A failed write is reported, not thrown.
    void update(const std::function<void(SyncAccount&)>& change);
    /// Applies `change` to a copy and writes it while holding the lock; the account takes the
    /// new value only when it was written. Throws the write's error (`FileError`,
    /// `SecretStoreError`, `EncodingError`) with the account unchanged.
    void updatePersisted(const std::function<void(SyncAccount&)>& change);
    /// Trims the address (white space, line breaks, trailing "/"); when it differs from the
    /// stored one, starts a fresh signed-out account on it that keeps `syncOnLaunch`, moves the
    /// e-mail to `previousEmail` and opens the switch question when there was one.
    void setServer(std::string_view address);
    /// True while the last write of the account file or its secret entry failed.
    bool saveFailed() const;
    /// Writes the account file now. Throws the write's error.
    void retrySave();

    // --- Framing ---

    /// A request for `method` and `path` ("/v1/...", a query written verbatim): the account's
    /// server followed by the path, 30 s time-out, "User-Agent", the version and capabilities
    /// headers, and "Authorization" when `auth` and an access token is held. Throws
    /// `NetworkError` in the isolated build and `SyncError` `badServer` when no server is set,
    /// the address does not read as an absolute http or https address without user
    /// information, query or fragment, or it uses plain http to a host other than this machine.
    HttpRequest request(std::string_view method, std::string_view path, bool auth) const;
    /// Merges this client's capability tokens into the request's capabilities header: the
    /// present entries trimmed of blanks, empty ones dropped, missing tokens appended, joined
    /// with ", ".
    static void markTrevanorClient(HttpRequest& request);

    /// Authenticated GET; the reply with status 200 parsed as JSON.
    nlohmann::json get(std::string_view path);
    /// Authenticated request carrying `body` written by the shared sync writer.
    nlohmann::json send(std::string_view method, std::string_view path, const nlohmann::json& body);
    /// POST of a flat map of texts, authenticated or not.
    nlohmann::json post(std::string_view path, const std::map<std::string, std::string>& fields,
                        bool auth);
    /// The error text of a reply body (see `SyncReplies::detail`).
    static std::string detail(std::string_view body);

    // --- Sign-in and tokens ---

    void login(const std::string& email, const std::string& password, const std::string& client);
    void registerAccount(const std::string& email, const std::string& password,
                         const std::string& name, const std::string& client);
    /// Signs in with an identity token from the platform vendor's sign-in service.
    void loginWithApple(const std::string& identityToken, const std::string& name,
                        const std::string& client);
    DeviceStart deviceStart(const std::string& client);
    /// True once the user confirmed and the tokens are adopted; throws `SyncError` `pending`
    /// (428), `expired` (400 "expired_token") or `http`. Never returns false.
    bool devicePoll(const std::string& deviceCode);
    /// Makes sure a valid access token is held, renewing it with the refresh token when it is
    /// due (missing, or within 30 s of the lifetime the server granted). Calls that find the
    /// token due at once share one renewal. A refusal (401) of the token this account still
    /// holds signs the account out and throws `http(401, …)`; a refusal of a token that was
    /// replaced meanwhile changes nothing. Throws `notSignedIn` without a refresh token.
    void refreshIfNeeded();
    /// The access token to use after a refresh check, or nothing when signed out or the check
    /// failed. Never throws but for lack of memory.
    std::optional<std::string> bearer();
    /// Signs out locally at once and tells the server in the background (best effort).
    void signOut();
    /// Records the accepted terms version on the server; returns the version now recorded.
    std::string acceptTerms(const std::string& version);
    /// A different account signed in than the one before, or that question is still open.
    bool switchedAccount() const;
    void setPendingSwitchDecision(bool pending);

    // --- Record sync transport ---

    std::set<std::string> serverCapabilities();
    PullResult pull(std::int64_t since);
    /// Sends the items in batches of `pushBatchSize`, one at a time; the first failing batch
    /// ends the push with its error.
    PushResult push(const std::vector<SyncItem>& items);

    // --- Account deletion and export ---

    /// Deletes the account on the server; empty texts are left out of the body. Signs out,
    /// keeping only the server and the e-mail as `previousEmail`.
    void deleteAccount(const std::string& password, const std::string& confirm,
                       const std::string& email);
    /// The server's export of the account, as raw bytes.
    std::string exportAccount();

    // --- Plan share links ---

    /// Stores a plan's share record on the server. Throws `PlanShareError` (`notSignedIn`
    /// before anything is sent; `failed("decoding")` for an unreadable link; the mapping of a
    /// refusing status), and passes other errors of the refresh and the exchange through.
    PlanShareLink createShare(const AnyJSON& record, const std::string& lang);
    /// Fetches a shared plan without credentials. Throws `PlanShareError` `notFound` for an
    /// identifier that is not 6 to 16 ASCII letters or digits (nothing is sent), `invalid` for
    /// a reply that does not read or a plan that is not an editable draft.
    SharedPlan fetchShare(const std::string& id);

    // --- Problem reports ---

    /// Sends a problem report without credentials and without a token refresh; only status 200
    /// counts as success.
    void reportProblem(const std::string& text, const std::string& expected, const std::string& got,
                       const std::string& platform, const std::string& appVersion,
                       const std::string& engineVersion, const std::optional<AnyJSON>& payload);

    // --- Server photos ---

    PhotoList listPhotos();
    PhotoUsage photoUsage();
    /// Sends one photo file as "<id in lower case>.<fileType>", part type "image/png" for
    /// "png", else "image/jpeg". Throws `PhotoUploadError` for a reply with status 413 and
    /// `SyncError::http` for any other status but 200.
    void uploadPhoto(const std::string& id, std::string_view data, const std::string& fileType);
    /// Fetches one photo into a new file in `folder` (mode 0600) and hands it over unchecked;
    /// the caller checks it and commits it over the photo's file. A reply longer than
    /// `photoMaxBytes` fails with `NetworkError` `replyTooLarge`; on any failure the new file
    /// is gone and nothing else is touched. Throws `FileError` when the file cannot be made or
    /// written.
    PendingFile downloadPhoto(const std::string& id, const std::filesystem::path& folder);
    /// Statuses 200, 204 and 404 count as deleted.
    void deletePhoto(const std::string& id);

    // --- Certificate files ---

    /// The scan files the server holds, in its order.
    std::vector<FileInfo> listFiles();
    /// Stores one scan for `certId` (certification id in lower case, or "ins-" and a policy's
    /// id), recorded under `name` without double quotes and control characters, with `mime`
    /// as the part's type. Only status 200 succeeds.
    void uploadFile(const std::string& certId, std::string_view data, const std::string& name,
                    const std::string& mime);
    /// Statuses 200, 204 and 404 count as deleted.
    void deleteFile(const std::string& certId);
    /// Fetches one scan into a new file in `folder`, as `downloadPhoto` does, cut off beyond
    /// `CertificateFiles::maxBytes`.
    FileDownload downloadFile(const std::string& certId, const std::filesystem::path& folder);

    // --- Atlas transport ---

    /// One request of the community atlas under this client's address, headers and sign-in:
    /// with `auth` the token is renewed when due and sent; `body`, when given, goes as JSON
    /// written by the shared sync writer. Every status comes back as it is. Throws
    /// `SyncError::http(400, "bad_request")` before anything is sent for a method that is not
    /// upper-case ASCII letters, or a path that does not start with "/v1/", holds a "." or
    /// ".." segment, or a byte that an address may not carry as it is (a malformed "%"
    /// escape included); `EncodingError` for a body that cannot be written.
    HttpReply atlasCall(std::string_view method, std::string_view path,
                        const std::optional<AnyJSON>& body, bool auth);
    /// A multipart POST made as the signed-in user: the fields in byte order of their names,
    /// then the file. Paths are checked as for `atlasCall`; every status comes back.
    HttpReply atlasUpload(std::string_view path, std::string_view data, std::string_view fileName,
                          std::string_view mime, const std::map<std::string, std::string>& fields);

    // --- Community caves ---

    /// Caves near a dive site, or near a position (radius clamped to 1 to 200 km); without a
    /// site and a whole, finite position it fails with `http(400, "bad_request")` at once.
    std::vector<SharedVizu> sharedCaves(const std::optional<std::string>& siteId,
                                        std::optional<double> latitude,
                                        std::optional<double> longitude, double km);
    /// A shared cave profile in its stored JSON form, its "source" set to "shared" and its
    /// "sharedId" to `id`. An id that is not 4 to 32 ASCII letters, digits, "_" or "-" fails
    /// with `http(404, "not_found")` at once.
    nlohmann::json sharedVizu(const std::string& id);
    /// Publishes a cave profile (its stored JSON form) under a licence; the server's id of the
    /// shared copy. Statuses 200 and 201 succeed.
    std::string shareVizu(const nlohmann::json& profile, const std::string& licence);
    /// Statuses 200, 204 and 404 count as withdrawn.
    void unshareVizu(const std::string& id);
    /// The reason is cut to 500 characters.
    void reportVizu(const std::string& id, const std::string& reason);

    // --- Cave cards ---

    /// Public: no account, no token. Cards of a site, else of a search text (trimmed of spaces
    /// and tabs, cut to 80 characters), else near a position (radius clamped to 0.1 to 200
    /// km); with none of these it fails with `http(400, "bad_request")` at once.
    std::vector<VizuCardSummary> vizuCards(const std::optional<std::string>& siteId,
                                           const std::optional<std::string>& query,
                                           std::optional<double> latitude,
                                           std::optional<double> longitude, double km);
    /// Public. An id that is not 6 to 16 ASCII letters or digits fails with
    /// `http(404, "not_found")` at once.
    VizuCard vizuCard(const std::string& id);
    /// Proposes a new card (its facts), with consent; the comment is cut to 500 characters.
    /// Returns the proposal's id. A card whose facts cannot be written (a number that is not
    /// finite) fails with `EncodingError` before anything is sent.
    std::string proposeVizuCard(const VizuCard& card, bool anonymous, const std::string& comment);
    /// Proposes changed facts of a card; a later pair of the same name wins. Bodies that
    /// cannot be written fail as for `proposeVizuCard`.
    void proposeVizuCardEdit(const std::string& id, std::int64_t baseVersion,
                             const std::vector<std::pair<std::string, AnyJSON>>& changes,
                             bool anonymous, const std::string& comment);
    /// `date` as the caller gives it ("yyyy-MM-dd").
    void confirmVizuCard(const std::string& id, const std::string& date);
    /// The reason is cut to 500 characters.
    void reportVizuCard(const std::string& id, const std::string& reason);
    std::vector<VizuCardProposal> myVizuCardProposals();

    // --- Atlas submissions ---

    /// Sends a submission body as the shared sync writer writes it; the submission's id. A
    /// body that cannot be written fails with `EncodingError` before anything else.
    std::string submitAtlas(const AnyJSON::Object& submission);
    std::vector<VizuAtlasSubmit::Submission> atlasMine();
    /// An id that is not 6 to 16 ASCII letters or digits fails with `SyncError` `decoding` at
    /// once. Statuses 200, 204 and 404 count as withdrawn.
    void withdrawAtlas(const std::string& id);

    // --- Photo reading service ---

    /// Who receives photos sent for reading, asked without credentials; nothing on any failure.
    std::optional<std::string> vizuPhotoRecipient();
    bool vizuPhotoAvailable();
    /// Sends a reading request (JSON, rewritten by the shared sync writer) and returns the
    /// reply's bytes unread. Bytes that are not JSON fail with `JsonReadError` or
    /// `DecodingError` before the token check and before anything is sent.
    /// A reply over `maxPhotoReadReplyBytes` fails like a lost connection.
    std::string readVizuPhoto(std::string_view requestBody);
    static constexpr std::size_t maxPhotoReadReplyBytes = 1024u * 1024u;

private:
    struct Background;

    /// `account().isSignedIn()` without copying the account.
    bool signedIn() const;
    HttpReply exchange(const HttpRequest& request);
    /// The body of a reply with status 200 streamed into a new file in `folder`.
    HttpReply exchangeInto(const HttpRequest& request, PendingFile& file);
    /// A refreshed, authenticated GET whose reply with status 200 lands in a new file in
    /// `folder`, bounded by `maxBytes`.
    std::pair<PendingFile, HttpReply>
    downloadInto(std::string_view path, const std::filesystem::path& folder, std::size_t maxBytes);
    /// The body of a reply whose status is one of `ok`; else `SyncError::http` with its detail.
    static std::string okBody(HttpReply reply, std::initializer_list<int> ok);
    /// An authenticated request with a JSON body already written by the shared sync writer.
    HttpReply sendJson(std::string_view method, std::string_view path, std::string json);
    HttpReply sendMultipart(std::string_view method, std::string_view path, std::string_view data,
                            std::string_view fileName, std::string_view mime,
                            const std::map<std::string, std::string>& fields);
    /// The body of a reply with status 200; else `SyncError::http` with its detail.
    static std::string okBody(HttpReply reply);
    std::string getBody(std::string_view path);
    std::string sendBody(std::string_view method, std::string_view path,
                         const nlohmann::json& body);
    std::string postBody(std::string_view path, const std::map<std::string, std::string>& fields,
                         bool auth);
    /// Applies a change that removes the tokens, making sure the secret entry goes too.
    void clearingTokens(const std::function<void(SyncAccount&)>& change);
    /// Takes a token reply into the account and writes it. With `replacing`, only while the
    /// account still holds that refresh token; false when it no longer does.
    bool adopt(const TokenResponse& reply, const std::optional<std::string>& replacing = {});
    void persist();
    void retryPendingSave();
    void writeAccount(const SyncAccount& account);
    void reportSaveFailure(const std::string& description);
    std::string secretKey() const;

    const std::filesystem::path store_;
    const std::shared_ptr<HttpClient> http_;
    const std::shared_ptr<SecretStore> secrets_;
    const Options options_;

    mutable std::mutex lock_; ///< guards `account_`; never held across an exchange
    SyncAccount account_;

    std::mutex saveMutex_; ///< orders writes of the file; taken before `lock_`
    std::atomic<bool> saveFailed_{false};
    /// False while the secret entry could not be read: a save must not erase tokens it has
    /// never seen.
    bool secretsKnown_ = true;
    std::optional<std::string> lastSecret_;

    std::mutex refreshMutex_; ///< one token renewal at a time

    std::unique_ptr<Background> background_;
};

} // namespace ostrakel
