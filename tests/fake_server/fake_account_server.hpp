// A stand-in account server on 127.0.0.1 for tests and for trying sync by hand.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel::tests {

/// Serves the account server's requests from memory: sign-in by password, registration,
/// identity token and device code; refresh with rotating tokens (a used refresh token is
/// refused); record pull and push in batches; terms; account deletion and export; share links;
/// problem reports; photos with a storage quota and a size limit; certificate files; community
/// caves; cave cards and proposals; atlas submissions; the atlas contribution service (one
/// contribution per client id: a repeated create returns the first); the photo reading
/// service. Every request is recorded, and scripted replies stand in for the normal answer of
/// chosen requests. Binds to 127.0.0.1 only. Thread-safe.
class FakeAccountServer {
public:
    struct Options {
        /// Serve https with a freshly made self-signed certificate (which no client should
        /// accept).
        bool tls = false;
        /// 0 picks a free port.
        int port = 0;
    };

    /// One part of a "multipart/form-data" body as the server parsed it.
    struct FormPart {
        std::string name;
        std::string fileName;
        std::string contentType;
        std::string content;
    };

    /// One request as it arrived.
    struct Request {
        std::string method;
        std::string path;   ///< without the query, decoded
        std::string target; ///< the request line's target as sent: path and query
        std::multimap<std::string, std::string> headers; ///< names in lower case
        std::string body; ///< empty for a multipart body, which arrives as `parts`
        std::vector<FormPart> parts;

        std::optional<std::string> header(const std::string& name) const;
        /// The body parsed as JSON; null when it is not JSON.
        nlohmann::json json() const;
    };

    /// A reply given instead of the normal handling.
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        std::vector<std::pair<std::string, std::string>> headers{};
        /// Waited before answering, for a slow server tried by hand; a test holds the request
        /// (`hold`) instead, so that it waits on what it checks rather than on time.
        std::chrono::milliseconds delay{0};
    };

    static constexpr std::size_t maxPushBatch = 500;

    FakeAccountServer();
    explicit FakeAccountServer(Options options);
    /// Stops serving and waits for the server's threads.
    ~FakeAccountServer();
    FakeAccountServer(const FakeAccountServer&) = delete;
    FakeAccountServer& operator=(const FakeAccountServer&) = delete;

    int port() const;
    /// "http://127.0.0.1:<port>" ("https" with `tls`).
    std::string baseUrl() const;

    void addUser(const std::string& email, const std::string& password, const std::string& name,
                 std::optional<std::string> termsVersion = std::nullopt);
    bool hasUser(const std::string& email) const;
    std::optional<std::string> termsVersionOf(const std::string& email) const;
    /// Lifetime in seconds of the access tokens issued from now on (3600 at start).
    void setAccessLifetime(std::int64_t seconds);
    /// Makes every access token issued so far invalid; refresh tokens stay valid.
    void revokeAccessTokens();
    /// Makes every refresh token issued so far invalid.
    void revokeRefreshTokens();

    /// Confirms a device sign-in for `email` (the first user when empty).
    void approveDevice(const std::string& userCode, const std::string& email = {});
    void expireDevice(const std::string& userCode);

    /// After `after` further requests with this method and path (no query) got their normal
    /// answer, the next `times` get `reply` instead.
    void script(const std::string& method, const std::string& path, Reply reply, int times = 1,
                int after = 0);

    /// Requests with this method and path get their normal answer after waiting `wait`: for
    /// trying a slow server by hand; a test holds a request (`hold`) instead.
    void delay(const std::string& method, const std::string& path, std::chrono::milliseconds wait);

    /// Requests with this method and path wait before their normal answer until `release()`,
    /// the server's end, or `bound` passes: a server that keeps silent for as long as a test
    /// needs, however slow the machine.
    void hold(const std::string& method, const std::string& path, std::chrono::milliseconds bound);
    /// Lets every held request go on; none is held from then on.
    void release();
    /// How many requests wait in a hold now.
    std::size_t held() const;

    /// The records of `email`'s account, as pushed.
    std::vector<nlohmann::json> records(const std::string& email) const;
    /// Stores a record on `email`'s account as if another device had pushed it.
    void putRecord(const std::string& email, const nlohmann::json& item);

    /// Photo storage allowed to each account (100 MiB at start) and the largest photo taken
    /// (10 MiB at start); beyond either an upload is answered 413.
    void setPhotoLimits(std::int64_t quotaBytes, std::int64_t maxPhotoBytes);
    /// A photo on `email`'s account as if another device had uploaded it.
    void putPhoto(const std::string& email, const std::string& id, const std::string& bytes,
                  const std::string& fileType);
    /// The stored bytes of a photo or a certificate file; nothing when there is none.
    std::optional<std::string> photo(const std::string& email, const std::string& id) const;
    std::optional<std::string> certificateFile(const std::string& email,
                                               const std::string& certId) const;
    /// A certificate file as if another device had uploaded it, served with `contentType`.
    /// Listed with `createdAt` (milliseconds since 1970) when given, else with the server's
    /// next change counter.
    void putCertificateFile(const std::string& email, const std::string& certId,
                            const std::string& bytes, const std::string& contentType,
                            const std::string& originalName,
                            std::optional<std::int64_t> createdAt = std::nullopt);

    /// A public cave card (a card object with its "id").
    void putCard(const nlohmann::json& card);
    /// A community cave shared by `email`, with its profile and list fields; returns its id.
    std::string putSharedCave(const std::string& email, const nlohmann::json& profile,
                              const std::string& licence);
    /// The status reply of the photo reading service, and the reply it gives a reading.
    void setPhotoReading(nlohmann::json status, std::string readReply);

    /// The next `times` requests with this method and path are handled as usual, but their
    /// replies break off after the headers, as a lost connection would.
    void loseReplies(const std::string& method, const std::string& path, int times = 1);

    /// A reply as served in process, without a socket.
    struct Served {
        int status = 0;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        /// The reply broke off after its headers (see `loseReplies`).
        bool lost = false;
    };
    /// Handles one request as a connection to `baseUrl()` would, recorded, scripted and lost as
    /// usual, for tests that exercise the server's answers but not the wire. `target` is the
    /// path and query as sent.
    Served serve(const std::string& method, const std::string& target,
                 const std::vector<std::pair<std::string, std::string>>& headers,
                 const std::string& body);

    /// The atlas service's status reply ("public", two reviewers at start).
    void setAtlasStatus(nlohmann::json status);
    /// A media file served at "/v1/atlas/media/<id>".
    void putAtlasMedia(const std::string& id, const std::string& bytes,
                       const std::string& contentType);
    /// The alerts `email` is given.
    void setAtlasAlerts(const std::string& email, nlohmann::json alerts);
    /// `email`'s atlas contributions as stored, in the order they were made: "id",
    /// "clientId", "state", "vizuId", "contribution" (the last body), "attachments" (the
    /// uploaded ids) and "reason" when reviewed.
    std::vector<nlohmann::json> atlasContributions(const std::string& email) const;
    /// A reviewer's decision on a contribution ("accepted", "rejected", "needs_evidence"...).
    void reviewAtlasContribution(const std::string& id, const std::string& state,
                                 const std::string& reason);
    /// The pins `email` stored last.
    nlohmann::json atlasPins(const std::string& email) const;

    std::vector<Request> requests() const;
    std::vector<Request> requests(const std::string& method, const std::string& path) const;
    std::size_t count(const std::string& method, const std::string& path) const;
    void clearRequests();

    struct State;

private:
    std::unique_ptr<State> state_;
};

} // namespace ostrakel::tests
