// An HTTP client that keeps a copy of every request before sending it on through libcurl, so
// tests can check the exact bytes a client sends.
#pragma once

#include "ostrakel/util/curl_http_client.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace ostrakel::tests {

class RecordingHttp final : public HttpClient {
public:
    HttpReply send(const HttpRequest& request) override {
        record(request);
        return inner_.send(request);
    }
    HttpReply download(const HttpRequest& request, HttpBodySink& sink) override {
        record(request);
        return inner_.download(request, sink);
    }

    std::vector<HttpRequest> sent() const {
        const std::lock_guard guard(mutex_);
        return sent_;
    }
    /// The last request sent; fails the test when there was none.
    HttpRequest last() const {
        const std::lock_guard guard(mutex_);
        if (sent_.empty()) {
            ADD_FAILURE() << "no request was sent";
            return {};
        }
        return sent_.back();
    }

private:
    void record(const HttpRequest& request) {
        const std::lock_guard guard(mutex_);
        sent_.push_back(request);
    }

    CurlHttpClient inner_;
    mutable std::mutex mutex_;
    std::vector<HttpRequest> sent_;
};

} // namespace ostrakel::tests
