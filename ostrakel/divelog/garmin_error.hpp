// The failures of the Garmin Connect client, with the texts shown to the user.
#pragma once

#include "ostrakel/util/error.hpp"
#include "ostrakel/util/network_error.hpp"

#include <string>

namespace ostrakel {

class GarminError : public Error {
public:
    enum class Kind { mfaRequired, http, notSignedIn, invalidCredentials, rateLimited, parse };

    static GarminError mfaRequired(std::string method);
    static GarminError http(int status);
    static GarminError notSignedIn();
    static GarminError invalidCredentials();
    static GarminError rateLimited();
    static GarminError parse();

    Kind kind() const { return kind_; }
    /// The status code of `http`, else 0.
    int status() const { return status_; }
    /// The method of `mfaRequired`, else empty.
    const std::string& method() const { return method_; }

    /// The text for the user in the current language: always a catalogue text, never the bare
    /// status code.
    std::string errorDescription() const;
    /// What a network failure on the way to Garmin Connect means, named after Garmin Connect:
    /// the account server's own wording would blame a server that was never asked.
    static std::string networkDescription(const NetworkError& error);

    friend bool operator==(const GarminError& a, const GarminError& b) {
        return a.kind_ == b.kind_ && a.status_ == b.status_ && a.method_ == b.method_;
    }

private:
    GarminError(Kind kind, int status, std::string method);

    Kind kind_;
    int status_ = 0;
    std::string method_;
};

} // namespace ostrakel
