// A few lines about a dive site from Wikipedia: the article linked in its notes, else the
// nearest geotagged article in the interface language, then in English.
#pragma once

#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/places/place_http.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ostrakel::SiteInfo {

struct Article {
    std::string title;
    std::string extract; ///< never empty
    std::string url;
    std::optional<double> distanceM{}; ///< for an article found by position

    bool operator==(const Article&) const = default;
};

/// Wikipedia replies are read up to this size.
inline constexpr std::size_t maxReplyBytes = 4u * 1024u * 1024u;

/// The first notes line starting "wikipedia:" (any case, blanks around): "de:Blue Hole" gives
/// German, "Blue Hole" English. A language before the colon that is no language code (two or
/// three letters, an optional "-variant") makes the link count as absent.
std::optional<std::pair<std::string, std::string>> linkedArticle(std::string_view notes);
/// The Wikipedia edition of an interface language: both Chinese scripts read "zh".
std::string edition(std::string_view language);
/// The edition's address for `language`; nothing when the code is no language code.
std::optional<std::string> editionBase(const PlaceServices& services, std::string_view language);
/// The reply body of a GET answered with status 200 exactly; nothing for anything else.
std::optional<std::string> get(const PlaceHttp& http, const std::string& url,
                               const CancellationToken& cancel = {});
/// The title and distance in metres of the nearest article within the radius (10 to 10000 m).
std::optional<std::pair<std::string, double>>
nearestTitle(const PlaceServices& services, const PlaceHttp& http, std::string_view language,
             double latitude, double longitude, int radiusM, const CancellationToken& cancel = {});
/// The article's summary; nothing when it has no text.
std::optional<Article> summary(const PlaceServices& services, const PlaceHttp& http,
                               std::string_view language, std::string_view title,
                               const CancellationToken& cancel = {});
/// The linked article, else the nearest one in `language` and then in English. A failed
/// request reads as nothing found. Never throws.
std::optional<Article> fetch(const PlaceServices& services, const PlaceHttp& http,
                             const DiveSite& site, std::string_view language, int radiusM,
                             const CancellationToken& cancel = {});

namespace detail {
/// The reader of a geosearch reply.
std::optional<std::pair<std::string, double>> parseGeosearch(std::string_view body);
/// The reader of a summary reply; `pageUrl` when the reply names no page.
std::optional<Article> parseSummary(std::string_view body, std::string_view requestedTitle,
                                    std::string_view pageUrl);
} // namespace detail

} // namespace ostrakel::SiteInfo
