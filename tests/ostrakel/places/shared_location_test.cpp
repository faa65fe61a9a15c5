// Places from shared text: map links of the common services, "geo:" addresses, coordinates in
// the text, names from the text's own lines, short links.
#include "ostrakel/places/shared_location.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel::tests::shared_location_test_cpp {
namespace {

using SharedLocation::Point;
using SharedLocation::Result;

// Feeds shared text to SharedLocation::parse and compares the complete result: a point with an
// optional name, a short link with an optional name, or nothing. The helper here builds the
// expected point results for the table. The second test calls the smaller steps directly: taking
// the host from a link, recognising short links and reading a point from one address.
Result found(double latitude, double longitude, std::optional<std::string> name = {}) {
    return Result::found(Point{latitude, longitude, std::move(name)});
}

// A name in the link's path beats one from the text, and a pair of numbers in that path is no
// name. How strictly plain coordinates are read depends on where they stand: 28.5, 34.5 alone on a
// line is enough, while inside a sentence 28.572, 34.537 is accepted and 28.57, 34.53 is not.
TEST(SharedLocation, ReadsSharedTexts) {
    // The text is a std::string because one row is built at run time: 20000 letters and a space
    // push its link past the part that is read.
    struct Case {
        const char* what;
        std::string text;
        Result result;
    };
    // The same query key can mean different orders: ll=37.62,55.75 gives latitude 55.75 on Yandex
    // but 37.62 on Apple. In the twice escaped row %252C turns into %2C and then into a comma.
    // With geo:0,0 the point comes from the query, since 0, 0 itself counts as no place.
    const Case cases[] = {
        {"at-sign path of an unlisted host, named by the first line",
         "Blue Hole\nhttps://maps.example.com/maps/@55.7539,37.6208,15z",
         found(55.7539, 37.6208, "Blue Hole")},
        {"a place name in the path wins over the text's name",
         "Blue Hole\nhttps://www.google.com/maps/place/Blue+Hole+Dahab/@28.572,34.537,15z",
         found(28.572, 34.537, "Blue Hole Dahab")},
        {"a place segment that is a pair names nothing",
         "Blue Hole\nhttps://www.google.com/maps/place/28.572,34.537/@28.572,34.537,15z",
         found(28.572, 34.537, "Blue Hole")},
        {"only the first query key present counts; the data markers still give the point",
         "https://maps.example.com/?q=Blue+Hole&ll=28.5,34.5", Result::none()},
        {"data markers", "https://maps.example.com/?q=Blue+Hole&ll=28.5,34.5!3d28.572!4d34.537",
         found(28.572, 34.537)},
        {"Yandex reads the longitude first", "https://yandex.ru/maps/?ll=37.62,55.75&z=12",
         found(55.75, 37.62)},
        {"Apple reads the latitude first", "https://maps.apple.com/?ll=37.62,55.75",
         found(37.62, 55.75)},
        {"OpenStreetMap marker", "https://www.openstreetmap.org/?mlat=28.5&mlon=34.5#map=15/1/2",
         found(28.5, 34.5)},
        {"OpenStreetMap fragment", "https://www.openstreetmap.org/#map=15/28.5721/34.5372",
         found(28.5721, 34.5372)},
        {"geo: 0,0 with a query and a label", "geo:0,0?q=28.5,34.5(Blue Hole)",
         found(28.5, 34.5, "Blue Hole")},
        {"geo: with an uncertainty", "geo:28.5,34.5;u=35", found(28.5, 34.5)},
        {"escaped twice", "https://maps.example.com/?q=28.5%252C34.5", found(28.5, 34.5)},
        {"a link in brackets and a full stop", "(see https://maps.example.com/maps/@28.5,34.5).",
         found(28.5, 34.5, "(see")},
        {"a link with both brackets keeps its closing one",
         "https://maps.example.com/maps/@28.5,34.5/(x)", found(28.5, 34.5)},
        {"a short link with the text's name", "Canyon — https://maps.app.goo.gl/AbC123",
         Result::shortLink("https://maps.app.goo.gl/AbC123", "Canyon")},
        {"a Yandex short link", "https://yandex.ru/maps/-/CCUkE2",
         Result::shortLink("https://yandex.ru/maps/-/CCUkE2", std::nullopt)},
        {"a 2GIS short link", "https://go.2gis.com/abc",
         Result::shortLink("https://go.2gis.com/abc", std::nullopt)},
        {"a long link without coordinates", "https://yandex.ru/maps/213/moscow/", Result::none()},
        {"degrees on a line of their own", "Canyon\n28°34′20″N 34°32′14″E",
         found(28 + 34 / 60.0 + 20 / 3600.0, 34 + 32 / 60.0 + 14 / 3600.0, "Canyon")},
        {"a decimal pair with hemisphere letters", "N28.5721 E34.5372", found(28.5721, 34.5372)},
        {"inline pair with three decimals", "We met at 28.572, 34.537 yesterday",
         found(28.572, 34.537, "We met at 28.572, 34.537 yesterday")},
        {"inline pair with two decimals", "We met at 28.57, 34.53 yesterday", Result::none()},
        {"name lines of one character, only coordinates or only dashes are skipped",
         "x\n28.5, 34.5\n— — —\n: Lighthouse reef |\n", found(28.5, 34.5, "Lighthouse reef")},
        {"coordinates beside a link that gives none",
         "Canyon https://yandex.ru/maps/213/moscow/\n28.5, 34.5", found(28.5, 34.5, "Canyon")},
        {"a link beyond the first 20000 characters",
         std::string(20000, 'a') + " https://maps.example.com/@28.5,34.5", Result::none()},
        {"0, 0 is no place", "0.000, 0.000", Result::none()},
        {"empty", "", Result::none()},
    };
    for (const auto& c : cases) {
        // The name is compared along with the point, so a right position under a wrong name still
        // fails.
        EXPECT_EQ(SharedLocation::parse(c.text), c.result) << c.what;
    }
}

TEST(SharedLocation, LinksAndHosts) {
    // The host is lower-cased and loses its port, and the scheme may be in capitals.
    EXPECT_EQ(SharedLocation::hostOf("HTTPS://Maps.Example.COM:8080/x"), "maps.example.com");
    // An ftp address yields no host.
    EXPECT_FALSE(SharedLocation::hostOf("ftp://example.com"));
    EXPECT_TRUE(SharedLocation::isShortLink("https://goo.gl/maps/xyz"));
    // On goo.gl the host alone does not decide: /maps/xyz is a short link, /other is not.
    EXPECT_FALSE(SharedLocation::isShortLink("https://goo.gl/other"));
    EXPECT_TRUE(SharedLocation::isShortLink("https://g.co/kgs/xyz"));
    EXPECT_FALSE(SharedLocation::isShortLink("not a link"));
    // A broken escape leaves the link as it is.
    EXPECT_EQ(SharedLocation::fromURL("https://maps.example.com/?q=28.5,34.5&x=%zz"),
              (Point{28.5, 34.5, std::nullopt}));
    // Latitude 95 lies outside the range of -90 to 90, so the link gives no point.
    EXPECT_FALSE(SharedLocation::fromURL("https://maps.example.com/?q=95,34.5"));
    const auto named = SharedLocation::fromURL("https://www.google.com/maps/place/" +
                                               std::string(100, 'n') + "/@28.5,34.5");
    // Must stop the test on failure, as the next line reads through the optional.
    ASSERT_TRUE(named);
    // The 100-letter name from the path is cut to 80 characters.
    EXPECT_EQ(named->name, std::string(80, 'n'));
}

} // namespace
} // namespace ostrakel::tests::shared_location_test_cpp
