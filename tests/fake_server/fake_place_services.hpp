// A stand-in for the public place services on 127.0.0.1: scripted replies by path, every
// request recorded.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ostrakel::tests {

class FakePlaceServices {
public:
    struct Request {
        std::string method;
        std::string path;
        std::map<std::string, std::string> params; ///< query and form parameters, decoded
        std::string body;
        std::map<std::string, std::string> headers; ///< names in lower case
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        std::map<std::string, std::string> headers{};
    };
    using Handler = std::function<Reply(const Request&)>;

    FakePlaceServices();
    ~FakePlaceServices();
    FakePlaceServices(const FakePlaceServices&) = delete;
    FakePlaceServices& operator=(const FakePlaceServices&) = delete;

    /// "http://127.0.0.1:<port>".
    std::string base() const;
    /// Replies to every request on `path`; a path without handler answers 404.
    void on(const std::string& path, Handler handler);
    std::vector<Request> requests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace ostrakel::tests
