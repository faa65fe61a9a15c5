// How community atlas requests reach the account server, and the raw replies they get.
#pragma once

#include "ostrakel/util/any_json.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

class SyncClient;

/// A reply as received: every status, success or not, is a value.
struct AtlasHttp {
    int status = 0; ///< 0 when the reply carried none
    std::string body{};

    AtlasHttp() = default;
    AtlasHttp(int status_, std::string body_) : status(status_), body(std::move(body_)) {}
    /// A reply whose body is `value` written compactly with sorted keys.
    AtlasHttp(int status_, const AnyJSON& value);

    /// The body when it is one JSON object within the atlas reader's bounds; else empty.
    AnyJSON::Object json() const;
    /// The error code of the reply: its "detail" text, else its "error" text, else the "error"
    /// text of a "detail" object, else "http_" and the status.
    std::string code() const;

    bool operator==(const AtlasHttp&) const = default;
};

/// Blocks for the length of the exchange; callers keep it off the main thread. Throws only
/// for failures before a reply exists (token refresh, request building, the network).
class AtlasTransport {
public:
    virtual ~AtlasTransport() = default;
    virtual AtlasHttp call(std::string_view method, std::string_view path,
                           const std::optional<AnyJSON>& body, bool auth) = 0;
    virtual AtlasHttp upload(std::string_view path, std::string_view data,
                             std::string_view fileName, std::string_view mime,
                             const std::map<std::string, std::string>& fields) = 0;
};

/// The account server client's address, tokens, headers and connection, shared as they are.
class SyncAtlasTransport final : public AtlasTransport {
public:
    explicit SyncAtlasTransport(SyncClient& client) : client_(client) {}

    AtlasHttp call(std::string_view method, std::string_view path,
                   const std::optional<AnyJSON>& body, bool auth) override;
    /// Always made as the signed-in user.
    AtlasHttp upload(std::string_view path, std::string_view data, std::string_view fileName,
                     std::string_view mime,
                     const std::map<std::string, std::string>& fields) override;

private:
    SyncClient& client_;
};

} // namespace ostrakel
