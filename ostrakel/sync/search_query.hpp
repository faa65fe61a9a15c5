// The query texts of the community cave and cave card searches.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrakel::SearchQuery {

/// The shortest text that reads back as the same double, in the server's form: plain decimals
/// with at least one digit after the point for zero and for magnitudes from 0.0001 to 2^53
/// ("25.0", "0.5", "-0.0"), exponent form with a signed exponent of at least two digits
/// otherwise ("5e-05", "1.5e+16"). Nothing for a value that is not finite.
std::optional<std::string> number(double value);

/// Every byte of the text but the ASCII letters and digits as "%" and two upper-case
/// hexadecimal digits. Letters and digits beyond ASCII are escaped too: as UTF-8 bytes they
/// reach the server as the same text, and no raw byte beyond ASCII enters an address.
std::string escaped(std::string_view text);

/// The query of a community cave search: "site=" and the escaped site identifier when one is
/// given, else "lat=…&lon=…&km=…" with the radius clamped to 1 to 200 km. Nothing when neither
/// a site nor both coordinates are given, or a coordinate or the radius is NaN or a
/// coordinate is infinite.
std::optional<std::string> caves(const std::optional<std::string>& siteId,
                                 std::optional<double> latitude, std::optional<double> longitude,
                                 double km);

/// The query of a cave card search: a site as for caves; else a search text as "q=" and the
/// text trimmed of spaces and tabs, cut to 80 characters and escaped (an empty text searches
/// too); else a position as for caves with the radius clamped to 0.1 to 200 km.
std::optional<std::string> cards(const std::optional<std::string>& siteId,
                                 const std::optional<std::string>& text,
                                 std::optional<double> latitude, std::optional<double> longitude,
                                 double km);

} // namespace ostrakel::SearchQuery
