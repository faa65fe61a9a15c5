// The client of the community atlas contribution service: one request per operation, the
// reply checked against the statuses that operation accepts.
#pragma once

#include "ostrakel/caveplan/atlas_pin.hpp"
#include "ostrakel/community/atlas_check.hpp"
#include "ostrakel/community/atlas_contribution.hpp"
#include "ostrakel/community/atlas_remote.hpp"
#include "ostrakel/community/atlas_transport.hpp"
#include "ostrakel/util/error.hpp"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

/// A refused reply, or a request the client refused to make.
class AtlasApiError : public Error {
public:
    AtlasApiError(std::string code, int status, std::vector<AtlasCheck> checks = {},
                  std::vector<std::string> reasons = {});

    const std::string& code() const { return code_; }
    int status() const { return status_; }
    const std::vector<AtlasCheck>& checks() const { return checks_; }
    const std::vector<std::string>& reasons() const { return reasons_; }

    /// The service is not open to this user: not launched, internal only, or unavailable.
    bool notLaunched() const;
    bool authNeeded() const;

    friend bool operator==(const AtlasApiError& a, const AtlasApiError& b) {
        return a.code_ == b.code_ && a.status_ == b.status_ && a.checks_ == b.checks_ &&
               a.reasons_ == b.reasons_;
    }

private:
    std::string code_;
    int status_;
    std::vector<AtlasCheck> checks_;
    std::vector<std::string> reasons_;
};

/// Blocking; callers keep it off the main thread. Throws `AtlasApiError` for a refused reply,
/// for an identifier that may not stand in a path ("bad_id", before any request) and for a
/// reply too large to read ("reply_too_large"); the transport's own errors pass through.
class AtlasApi {
public:
    static constexpr std::size_t maxJsonReplyBytes = 5u * 1024u * 1024u;
    static constexpr std::size_t maxMediaReplyBytes = 30u * 1024u * 1024u;
    static constexpr std::size_t maxComplaintChars = 500;

    explicit AtlasApi(AtlasTransport& transport) : t_(transport) {}

    AtlasStatus status();
    AtlasRemote create(const AtlasContribution& contribution);
    AtlasRemote update(std::string_view id, const AtlasContribution& contribution);
    /// Sends the file without its metadata; refuses ("attachment_type", 415) a file of no
    /// known type and ("attachment_metadata", 415) one whose metadata cannot be removed, both
    /// before any request. The attachment's id.
    std::string upload(std::string_view id, std::string_view bytes, std::string_view fileName,
                       std::string_view kind);
    AtlasRemote submit(std::string_view id);
    AtlasRemote withdraw(std::string_view id);
    std::vector<AtlasRemote> mine();
    void complaint(std::string_view id, std::string_view reason);
    void putPins(const std::vector<AtlasPin>& pins);
    std::vector<AnyJSON::Object> alerts();
    std::vector<AnyJSON::Object> vizuContributions(std::string_view vizuId);
    std::string media(std::string_view id, bool auth);

    /// Whether a text from a reply or the feed may stand in a request path as it is.
    static bool pathSafe(std::string_view id);
    /// The reply's object when its status is accepted (an empty one for a body that is not an
    /// object); else the error the reply carries.
    static AnyJSON::Object ok(const AtlasHttp& reply, std::initializer_list<int> accepted);

private:
    AtlasHttp send(std::string_view method, const std::string& path,
                   const std::optional<AnyJSON>& body, bool auth,
                   std::size_t limit = maxJsonReplyBytes);
    AtlasTransport& t_;
};

} // namespace ostrakel
