// Server share links and the failures of sharing through the account server.
#include "ostrakel/docs/plan_share_link.hpp"

#include "ostrakel/docs/plan_share.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "tests/support/scoped_globals.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_share_link_test_cpp {

using namespace ostrakel;
using Kind = PlanShareError::Kind;

// Checks the link that the sharing server returns and how its refusals become a PlanShareError.
// Reading a link needs an id and a url, while the name and the creation time may be missing. For a
// refusal, the HTTP status and a detail text select the kind, and localizedDescription() turns
// that into a message in the current language.
TEST(PlanShareLink, ReadsAndWritesTheServersLink) {
    const auto full = nlohmann::json::parse(
        R"({"id": "abc123", "url": "https://x.example/p/abc123", "name": "Reef",
            "createdAt": "2024-05-01T10:00:00Z", "extra": 1})");
    const PlanShareLink link = planShareLinkFromJson(full);
    EXPECT_EQ(link, (PlanShareLink{"abc123", "https://x.example/p/abc123", "Reef",
                                   "2024-05-01T10:00:00Z"}));
    // Writing and reading again gives the same link; the unknown key "extra" was ignored on the
    // first read.
    EXPECT_EQ(planShareLinkFromJson(toJson(link)), link);

    // A null name counts as missing, and missing fields are not written back: two keys remain.
    const auto bare = nlohmann::json::parse(R"({"id": "abc123", "url": "u", "name": null})");
    EXPECT_EQ(planShareLinkFromJson(bare), (PlanShareLink{"abc123", "u"}));
    EXPECT_EQ(toJson(PlanShareLink{"abc123", "u"}).size(), 2u);
    // An optional field may be absent or null, but a value of the wrong type, such as the name 3,
    // still throws.
    for (const char* bad : {R"({"url": "u"})", R"({"id": "a"})", R"({"id": 5, "url": "u"})",
                            R"({"id": "a", "url": "u", "name": 3})", "[]"}) {
        EXPECT_THROW(planShareLinkFromJson(nlohmann::json::parse(bad)), DecodingError) << bad;
    }
}

TEST(PlanShareError, MapsServerReplies) {
    struct Case {
        int status;
        const char* detail;
        PlanShareError expected;
    };
    // For a 404 the detail decides: "not_found" means that the link does not exist, and anything
    // else that the server does not offer sharing. Statuses without a kind of their own become
    // failed, with the detail added after a colon if there is one.
    const Case cases[] = {
        {401, "", PlanShareError(Kind::notSignedIn)},
        {404, "not_found", PlanShareError(Kind::notFound)},
        {404, "", PlanShareError(Kind::unsupported)},
        {404, "gone", PlanShareError(Kind::unsupported)},
        {405, "", PlanShareError(Kind::unsupported)},
        {501, "x", PlanShareError(Kind::unsupported)},
        {409, "", PlanShareError(Kind::tooMany)},
        {429, "", PlanShareError(Kind::tooMany)},
        {422, "", PlanShareError(Kind::notCalculable)},
        {500, "", PlanShareError(Kind::failed, "HTTP 500")},
        {418, "teapot", PlanShareError(Kind::failed, "HTTP 418: teapot")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlanShareError::from(c.status, c.detail), c.expected) << c.status;
    }
    // The detail counts in a comparison of failed errors, but is ignored for invalid.
    EXPECT_FALSE(PlanShareError(Kind::failed, "a") == PlanShareError(Kind::failed, "b"));
    EXPECT_EQ(PlanShareError(Kind::invalid, "ignored"), PlanShareError(Kind::invalid));
}

TEST(PlanShareError, DescribesItselfInTheCurrentLanguage) {
    // Made before a language is set, yet described in each one in turn, so the text is looked up
    // on the call and not stored.
    const PlanShareError failed(Kind::failed, "HTTP 500");
    for (const char* language : {"en", "de"}) {
        const tests::ScopedLanguage scoped(language);
        EXPECT_EQ(failed.localizedDescription(), I18n::text(ShareText::failed, "HTTP 500"));
        EXPECT_NE(failed.localizedDescription().find("HTTP 500"), std::string::npos);
        for (const auto kind : {Kind::notSignedIn, Kind::unsupported, Kind::notCalculable,
                                Kind::tooMany, Kind::notFound, Kind::invalid}) {
            EXPECT_FALSE(PlanShareError(kind).localizedDescription().empty());
        }
    }
    const tests::ScopedLanguage english("en");
    EXPECT_EQ(PlanShareError(Kind::notFound).localizedDescription(),
              I18n::text(ShareText::notFound));
}

} // namespace ostrakel_tests::plan_share_link_test_cpp
