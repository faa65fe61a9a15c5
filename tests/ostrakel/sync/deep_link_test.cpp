// Links of the application's scheme and of the account server's web address: what opens a
// record, what is refused, and the links built for records.
#include "ostrakel/sync/deep_link.hpp"

#include <gtest/gtest.h>

namespace ostrakel::tests::deep_link_test_cpp {
namespace {

using Kind = DeepLink::Kind;

TEST(DeepLink, Parse) {
    // The longest identifier accepted; the next test refuses one of 65.
    const std::string id64(64, 'a');
    // Web links give the route in the path or after the #. The plural names certs, sites and plans
    // belong to the # form, which refuses the singular site. Empty pieces are skipped, so //s//x
    // still names x, and pieces after the identifier are ignored.
    const struct {
        std::string text;
        // An empty value means refused. Shared plan codes are 6 to 16 letters and digits: Ab12Cd
        // passes with 6, Ab12 fails with 4, and 17 characters or a dash or underscore fail too.
        // Other identifiers are unescaped but not normalised, so an e followed by a combining
        // accent stays two characters.
        std::optional<DeepLink> link;
    } cases[] = {
        {"trevanor://s/abc-1", DeepLink{Kind::site, "abc-1"}},
        {"  trevanor://PLAN/x1 \n", DeepLink{Kind::plan, "x1"}},
        {"TREVANOR://cert/A1", DeepLink{Kind::cert, "A1"}},
        {"\u00a0\u3000trevanor://log/7f3a\u2028", DeepLink{Kind::log, "7f3a"}},
        {"https://trevanor.example/log/7f3a", DeepLink{Kind::log, "7f3a"}},
        {"https://trevanor.example/#/log/7f3a", DeepLink{Kind::log, "7f3a"}},
        {"https://h.example/#/certs/A1", DeepLink{Kind::cert, "A1"}},
        {"https://h.example/#/sites/S1", DeepLink{Kind::site, "S1"}},
        {"https://h.example/#/plans/P1", DeepLink{Kind::plan, "P1"}},
        {"https://h.example/#/log/a/b", DeepLink{Kind::log, "a"}},
        {"https://h.example/s/x/more/pieces?q=1", DeepLink{Kind::site, "x"}},
        {"https://user@h.example:8443//s//x", DeepLink{Kind::site, "x"}},
        {"trevanor://s/abc%2D1", DeepLink{Kind::site, "abc-1"}},
        {"trevanor://s/" + id64, DeepLink{Kind::site, id64}},
        {"trevanor://s/_a.b-", DeepLink{Kind::site, "_a.b-"}},
        {"trevanor://s/%C3%A9t%C3%A9", DeepLink{Kind::site, "\u00e9t\u00e9"}},
        {"trevanor://s/e%CC%81", DeepLink{Kind::site, "e\u0301"}},
        {"trevanor://s/\u0661\u0662", DeepLink{Kind::site, "\u0661\u0662"}},
        {"trevanor://s/\u2167", DeepLink{Kind::site, "\u2167"}},
        // Shared plans.
        {"https://h.example/p/Ab12Cd", DeepLink{Kind::sharedPlan, "Ab12Cd"}},
        {"trevanor://p/Ab12Cd", DeepLink{Kind::sharedPlan, "Ab12Cd"}},
        {"https://h.example/p/Ab12Cd34Ef56Gh78", DeepLink{Kind::sharedPlan, "Ab12Cd34Ef56Gh78"}},
        {"https://h.example/P/Ab12Cd", std::nullopt},
        {"https://h.example/p/Ab12", std::nullopt},
        {"https://h.example/p/Ab12Cd_x", std::nullopt},
        {"https://h.example/p/Ab12Cd-x", std::nullopt},
        {"https://h.example/p/Ab12Cd34Ef56Gh78X", std::nullopt},
        {"http://h.example/p/Ab12Cd", std::nullopt},
        {"https://h.example/#/p/Ab12Cd", std::nullopt},
        // Routes that name nothing.
        {"trevanor://x/abc", std::nullopt},
        {"trevanor://s", std::nullopt},
        {"trevanor://s/", std::nullopt},
        {"trevanor:s/abc", std::nullopt},
        {"trevanor:///s/abc", std::nullopt},
        {"https://h.example/#/Sites/A1", std::nullopt},
        {"https://h.example/#/site/A1", std::nullopt},
        {"https://h.example/#log/A1", std::nullopt},
        {"https://h.example/", std::nullopt},
        {"not a url", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeepLink::parse(c.text), c.link) << c.text;
    }
}

TEST(DeepLink, HostileLinksAreRefused) {
    const std::string id65(65, 'a');
    // These are C strings, which end at the first zero byte; the text with a raw zero byte is
    // therefore built separately below. The escaped rows show that an identifier is judged after
    // unescaping: a%2Fb is refused for the slash it turns into.
    const char* refused[] = {
        // Identifiers that could name a path, a query or another record.
        "trevanor://s/..",
        "trevanor://s/%2E%2E",
        "trevanor://s/.-._",
        "trevanor://s/a%2Fb",
        "trevanor://s/a%5Cb",
        "trevanor://s/..%2F..%2Fetc%2Fpasswd",
        "trevanor://s/a%3Fb",
        "trevanor://s/a%23b",
        "trevanor://s/a!",
        "trevanor://s/a%21",
        "trevanor://s/a%00",
        "trevanor://s/a%0Ab",
        "trevanor://s/a%20b",
        "trevanor://s/%E2%80%AEa",  // right-to-left override
        "trevanor://s/a%E2%80%8Bb", // zero-width space
        "trevanor://s/%CC%81a",     // a mark with nothing to extend
        "trevanor://s/%FF",         // not UTF-8
        "trevanor://s/%C3",         // cut UTF-8
        "trevanor://s/%zz",         // not a percent escape
        "trevanor://s/%4",
        "https://h.example/#/log/%2E%2E",
        // Texts that are not links.
        "trevanor://s/a b",
        "trevanor://s/a\tb",
        "trevanor://s/a\nb",
        "trevanor://s/<a>",
        "trevanor://s/a\"b",
        "trevanor://s/a{b}",
        "trevanor://s/a|b",
        "trevanor://s/a\\b",
        "trevanor://s/a^b",
        "trevanor://s/a`b",
        "trevanor://s/a#b#c",
        "trevanor://h:port/s/a",
        "trevanor://[::1/s/a",
        "javascript:alert(1)//s/a b",
        "\xff\xfetrevanor://s/a",
    };
    for (const char* text : refused) {
        EXPECT_EQ(DeepLink::parse(text), std::nullopt) << text;
    }
    // One character over the longest identifier.
    EXPECT_EQ(DeepLink::parse("trevanor://s/" + id65), std::nullopt);
    const std::string nul("trevanor://s/a\0b", 16);
    EXPECT_EQ(DeepLink::parse(nul), std::nullopt);
    // Many pieces are read up to the two that are used; a text longer than any link a running
    // copy takes is refused before it is read at all.
    std::string wide = "https://h.example";
    // Adds four bytes at a time while they still fit, so the text ends at most three bytes short
    // of the limit. Its first two pieces are both log, which gives the kind log and the identifier
    // log.
    while (wide.size() + 4 <= DeepLink::maxLinkBytes) {
        wide += "/log";
    }
    EXPECT_EQ(DeepLink::parse(wide), (DeepLink{Kind::log, "log"}));
    // One more piece takes the text past the limit. Nothing else about it changed, so the length
    // alone is what refuses it.
    EXPECT_EQ(DeepLink::parse(wide + "/log"), std::nullopt);
    EXPECT_EQ(DeepLink::parse("trevanor://s/" + std::string(100000, 'a')), std::nullopt);
    std::string huge = "trevanor://s/abc";
    // Each round adds 7 bytes, about 7 million in all. The text still begins with a valid link, so
    // without the length limit it could be accepted as abc.
    for (int i = 0; i < 1'000'000; ++i) {
        huge += "/%C3%A9";
    }
    EXPECT_EQ(DeepLink::parse(huge), std::nullopt);
    // Pieces after the identifier are not looked at, so they cannot spoil a link.
    EXPECT_EQ(DeepLink::parse("trevanor://s/abc/%FF"), (DeepLink{Kind::site, "abc"}));
}

// An empty server gives a link in the application's scheme; otherwise the route follows the
// server's address. Building does not validate: the identifiers a/b?c#d and .. are escaped, dots
// included, although parse refuses the results.
TEST(DeepLink, LinksOfRecords) {
    const struct {
        DeepLink link;
        std::string server;
        std::string url;
    } cases[] = {
        {{Kind::cert, "K1"}, "https://h.example", "https://h.example/cert/K1"},
        {{Kind::cert, "K1"}, "", "trevanor://cert/K1"},
        {{Kind::site, "X"}, "https://h.example", "https://h.example/s/X"},
        {{Kind::sharedPlan, "Ab12Cd"}, "https://h.example", "https://h.example/p/Ab12Cd"},
        {{Kind::plan, "\u00e9"}, "", "trevanor://plan/%C3%A9"},
        {{Kind::log, "a/b?c#d"}, "", "trevanor://log/a%2Fb%3Fc%23d"},
        {{Kind::log, ".."}, "", "trevanor://log/%2E%2E"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.link.url(c.server), c.url) << c.link.id;
    }
}

// Checks that building and parsing agree for every kind, in both the web form and the
// application's own form. A change to the routes or the escaping on one side alone shows up here.
TEST(DeepLink, BuiltLinksParseBack) {
    const DeepLink links[] = {
        {Kind::site, "3F2504E0-4F89-11D3-9A0C-0305E82C3301"},
        {Kind::plan, "plan_1.v-2"},
        {Kind::log, "\u00e9t\u00e9-\u0661"},
        {Kind::cert, std::string(64, 'z')},
        {Kind::sharedPlan, "Ab12Cd34"},
    };
    for (const auto& link : links) {
        // Each text becomes a std::string of its own; the empty one selects the application's
        // scheme.
        for (const std::string server : {"https://h.example", ""}) {
            EXPECT_EQ(DeepLink::parse(link.url(server)), link) << link.url(server);
        }
    }
    // What does not parse as an identifier does not come back as one either.
    for (const std::string id : {"a/b", "..", "a b", ""}) {
        // The slash in a/b is written as %2F, which parse unescapes and then refuses, so it cannot
        // turn into two pieces. The empty identifier gives a link with nothing after the route.
        EXPECT_EQ(DeepLink::parse(DeepLink{Kind::log, id}.url("")), std::nullopt) << id;
    }
}

// These texts are the route names in built links, so changing one would break links already handed
// out. The lookup is exact: the plural sites is understood by parse in # links but is not a raw
// value.
TEST(DeepLink, KindRawValues) {
    EXPECT_EQ(rawValue(Kind::site), "s");
    EXPECT_EQ(rawValue(Kind::plan), "plan");
    EXPECT_EQ(rawValue(Kind::log), "log");
    EXPECT_EQ(rawValue(Kind::cert), "cert");
    EXPECT_EQ(rawValue(Kind::sharedPlan), "p");
    EXPECT_EQ(fromRawValue<Kind>("S"), std::nullopt);
    EXPECT_EQ(fromRawValue<Kind>("sites"), std::nullopt);
}

} // namespace
} // namespace ostrakel::tests::deep_link_test_cpp
