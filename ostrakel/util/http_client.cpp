// The HTTP exchange the network clients of the core library go through.
#include "ostrakel/util/http_client.hpp"

#include <algorithm>

namespace ostrakel {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

} // namespace

std::optional<std::string> HttpRequest::header(std::string_view name) const {
    for (const auto& h : headers) {
        if (sameName(h.name, name)) {
            return h.value;
        }
    }
    return std::nullopt;
}

void HttpRequest::setHeader(std::string_view name, std::string value) {
    auto first = std::find_if(headers.begin(), headers.end(),
                              [&](const HttpHeader& h) { return sameName(h.name, name); });
    if (first == headers.end()) {
        headers.push_back({std::string(name), std::move(value)});
        return;
    }
    first->value = std::move(value);
    headers.erase(std::remove_if(std::next(first), headers.end(),
                                 [&](const HttpHeader& h) { return sameName(h.name, name); }),
                  headers.end());
}

void HttpRequest::removeHeader(std::string_view name) {
    headers.erase(std::remove_if(headers.begin(), headers.end(),
                                 [&](const HttpHeader& h) { return sameName(h.name, name); }),
                  headers.end());
}

std::chrono::milliseconds HttpRequest::totalLimit(HttpExchange as) const {
    const auto limit = as == HttpExchange::transfer ? transferLimit : callLimit;
    if (!totalTimeout) {
        return limit;
    }
    return std::clamp(*totalTimeout, std::chrono::milliseconds(1), limit);
}

HttpReply HttpClient::download(const HttpRequest& request, HttpBodySink& sink) {
    HttpReply reply = send(request);
    if (reply.status == 200) {
        sink.write(reply.body);
        reply.body.clear();
    }
    return reply;
}

} // namespace ostrakel
