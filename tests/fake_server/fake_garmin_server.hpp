// A stand-in for Garmin's sign-on, token and Connect services on 127.0.0.1, for tests.
#pragma once

#include <nlohmann/json.hpp>

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ostrakel::tests {

/// One server answers for all four services. Sign-in by password with an optional
/// verification code tied to the password step by a cookie; ticket exchange accepting one
/// OAuth client; renewal; display name; activity list pages; FIT downloads. Every request is
/// recorded; scripted replies for a path stand in for its normal answer, first in first out.
class FakeGarminServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::map<std::string, std::string> query;
        std::multimap<std::string, std::string> headers; ///< names in lower case
        std::string body;

        std::optional<std::string> header(const std::string& name) const;
        /// The body as a form ("a=b&c=d", decoded).
        std::map<std::string, std::string> form() const;
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
    };

    FakeGarminServer();
    ~FakeGarminServer();
    FakeGarminServer(const FakeGarminServer&) = delete;
    FakeGarminServer& operator=(const FakeGarminServer&) = delete;

    std::string baseUrl() const;

    void setAccount(std::string email, std::string password, std::optional<std::string> mfaCode,
                    std::string fullName);
    /// The one client identifier the exchange accepts.
    void setAcceptedClient(std::string id);
    /// Seconds since 1970 written as "exp" into issued access tokens.
    void setTokenExpiry(double exp);
    /// Entries of the activity list, served by "start" and "limit".
    void setActivities(nlohmann::json list);
    void setFile(std::string activityId, std::string bytes);
    void script(const std::string& path, Reply reply);

    std::vector<Request> requests() const;
    std::vector<Request> requests(const std::string& path) const;
    void clearRequests();
    /// The access token most recently issued.
    std::string lastAccessToken() const;

    /// A JWT-shaped token whose payload holds `exp`.
    static std::string tokenWith(double exp, const std::string& tag);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace ostrakel::tests
