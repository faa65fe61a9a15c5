// The partner card calls of the account server: fetching the cards of a language and
// reporting that a card was shown or opened. No credentials travel with them.
#pragma once

#include "ostrakel/sync/promo_card.hpp"

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

class HttpClient;

namespace PromoClient {

inline constexpr std::chrono::milliseconds timeout{10'000};
inline constexpr std::string_view userAgent = "Trevanor/1.2";
/// Longer replies are no card list worth reading.
inline constexpr std::size_t maxReplyBytes = 1024u * 1024u;

/// The server, "/v1/promo?lang=", the language and "&limit=" with the limit. Nothing for an
/// empty server, one that is not an absolute address without user information, query or
/// fragment, or one that uses plain http to a host other than this machine. The language is
/// percent-encoded, so it can only ever be the value of its own parameter.
std::optional<std::string> requestURL(std::string_view server, std::string_view language,
                                      std::int64_t limit);

/// The cards of the reply to a GET of `requestURL`; empty without a request address, on any
/// transport failure, a status other than 200, or a body that is not an object with an
/// "items" list. Never throws.
std::vector<PromoCard> fetch(HttpClient& http, std::string_view server, std::string_view language,
                             std::int64_t limit);

/// One card per element of "items" that reads, in order. An element is skipped when it is no
/// object, has no non-empty text "id", or its title ("title_i18n" when present, else "title",
/// in `lang`) is absent or only spaces and tabs; outside "ru", also when its title or text holds
/// a Cyrillic letter. Links that are not https addresses are left empty.
std::vector<PromoCard> cards(const nlohmann::json& items, std::string_view lang);

/// Posts {"kind", "platform"} to "/v1/promo/<id>/event", the id percent-encoded; does nothing
/// for an empty server, an address that would not be accepted, or an empty id. Every failure
/// is ignored. Never throws.
void event(HttpClient& http, std::string_view server, std::string_view id, std::string_view kind,
           std::string_view platform);

} // namespace PromoClient

} // namespace ostrakel
