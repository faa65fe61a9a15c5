// Dive sites from Wikidata: the query, reading its rows, completing the sites from the entity
// service, and the retry of the query.
#include "ostrakel/places/wikidata_sites.hpp"

#include "ostrakel/text/i18n.hpp"

#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace ostrakel::tests::wikidata_sites_test_cpp {
namespace {

// Follows dive sites from Wikidata through each stage, with prepared replies in place of the
// network. The query text is checked first, then parseWikidata on replies built by row and rows,
// then applyEntities, which fills in names and notes. The last tests run the calls that use HTTP,
// with WikidataScript handing out replies and noting the URLs asked. The fixture sets the language
// to English for each test, because expected names such as "Other · 27.10000, 34.12346" contain a
// translated word.
class WikidataSites : public ::testing::Test {
    tests::ScopedLanguage english_{"en"};
};

// Builds one result row. The extra text is pasted in as it stands after the coordinate, so it must
// bring its own leading comma.
std::string row(const std::string& qid, const std::string& coord, const std::string& extra = "") {
    return R"({"item":{"value":"http://www.wikidata.org/entity/)" + qid +
           R"("},"coord":{"value":")" + coord + "\"}" + extra + "}";
}

std::string rows(const std::vector<std::string>& r) {
    std::string out = R"({"results":{"bindings":[)";
    for (std::size_t i = 0; i < r.size(); ++i) {
        out += (i ? "," : "") + r[i];
    }
    return out + "]}}";
}

TEST_F(WikidataSites, QueryRadiusPointAndLanguages) {
    const PlaceServices services;
    struct Case {
        double radiusKm;
        const char* radius;
    };
    // The radius is held between 1 and 100 km and cut to whole kilometres: 0.4 gives 1, 25.9 gives
    // 25 and 250 gives 100.
    for (const Case c : {Case{0.4, "\"1\""}, Case{25.9, "\"25\""}, Case{250, "\"100\""}}) {
        const auto q = PublicSites::wikidataSitesQuery(services, 27.9, 34.33, c.radiusKm, "ru");
        EXPECT_NE(q.find("wikibase:radius " + std::string(c.radius)), std::string::npos) << q;
        // Longitude comes first in a point, the reverse of the argument order.
        EXPECT_NE(q.find("\"Point(34.33000 27.90000)\""), std::string::npos);
        EXPECT_NE(q.find("<https://ru.wikipedia.org/>"), std::string::npos);
        EXPECT_NE(q.find("\"ru,en,tr,de,fr,es,it,el,[AUTO_LANGUAGE]\""), std::string::npos);
    }
    const auto zh = PublicSites::wikidataSitesQuery(services, 1, 1, 5, "zh-Hant");
    // The label language keeps its script part in lower case, while the Wikipedia address below
    // uses only zh.
    EXPECT_NE(zh.find("\"zh-hant,en,"), std::string::npos);
    EXPECT_NE(zh.find("<https://zh.wikipedia.org/>"), std::string::npos);
    EXPECT_EQ(std::count(zh.begin(), zh.end(), '\n'), 7);
}

TEST_F(WikidataSites, ReadsRowsOncePerItem) {
    // Only Q1 and Q4 survive. The second Q1 row is a repeat, Q2 has one coordinate, Q3 has three,
    // and the last row names no item.
    const auto sites = PublicSites::parseWikidata(
        rows({row("Q1", "Point(34.3 27.9)",
                  R"(,"wreck":{"value":"true"},"itemLabel":{"value":"SS Thistlegorm"},)"
                  R"("itemDescription":{"value":"dive site in Egypt"},)"
                  R"("article":{"value":"https://de.wikipedia.org/wiki/Blue_Hole%2528x%2529"})"),
              row("Q1", "Point(1 1)"), row("Q2", "Point(34.1)"), row("Q3", "Point(1 2 3)"),
              row("Q4", "Point(34.123456 27.1)", R"(,"itemLabel":{"value":"Q4"})"),
              R"j({"coord":{"value":"Point(1 1)"}})j"}),
        "Sinai");
    ASSERT_EQ(sites.size(), 2u);
    EXPECT_EQ(sites[0].latitude, 27.9);
    EXPECT_EQ(sites[0].longitude, 34.3);
    EXPECT_EQ(sites[0].type, SiteType::wreck);
    EXPECT_EQ(sites[0].name, "SS Thistlegorm");
    // The notes hold one fact per line, with the item number last. The article title is escaped
    // twice in the link: %2528 becomes %28 and then an opening bracket, and underscores become
    // spaces.
    EXPECT_EQ(sites[0].notes, "dive site in Egypt\nwikipedia:de:Blue Hole(x)\nwikidata:Q1");
    EXPECT_EQ(sites[0].id, PublicSites::stableID("wikidata:Q1"));
    EXPECT_EQ(sites[0].source, SiteSource::wikidata);
    EXPECT_EQ(sites[0].region, "Sinai");
    EXPECT_EQ(sites[1].type, SiteType::other);
    // The label service gives the item number when an item has no label, so a label equal to Q4 is
    // no name. Type and position stand in, rounded to five decimals: 34.123456 becomes 34.12346.
    EXPECT_EQ(sites[1].name, "Other · 27.10000, 34.12346");
    EXPECT_EQ(sites[1].notes, "wikidata:Q4");
    // A reply without results is an error, not an empty list, so the caller can tell the two
    // apart.
    EXPECT_THROW(PublicSites::parseWikidata("{}", ""), PlaceParseError);
}

TEST_F(WikidataSites, CompletesSitesFromEntities) {
    DiveSite placeholder;
    placeholder.type = SiteType::other;
    placeholder.name = "Other · 27.10000, 34.10000";
    placeholder.notes = "wikidata:Q4";
    DiveSite named = placeholder;
    named.name = "Canyon";
    named.notes = "Free text\nwikidata:Q4";
    DiveSite english = placeholder;
    english.notes = "wikidata:Q5";
    DiveSite none;
    none.notes = "osm:node:1";
    const auto entities = nlohmann::json::parse(R"j({
      "Q4":{"labels":{"de":{"value":"Blaues Loch"},"en":{"value":"Blue Hole"}},
            "descriptions":{"de":{"value":"Tauchplatz"}},
            "sitelinks":{"commonswiki":{"title":"C"},"dewiki":{"title":"Blue Hole"}}},
      "Q5":{"sitelinks":{"commonswiki":{"title":"C"},"dewiki":{"title":"Blue Hole"},
                         "enwiki":{"title":"Blue Hole (Red Sea)"
}
}
}
})j");
    const auto out =
        PublicSites::applyEntities(entities, {placeholder, named, english, none}, "ru");
    ASSERT_EQ(out.size(), 4u);
    // There is no Russian label, so the English one is taken ahead of the German.
    EXPECT_EQ(out[0].name, "Blue Hole");
    // The German description is the only one and goes before the item line; the article is added
    // at the end.
    EXPECT_EQ(out[0].notes, "Tauchplatz\nwikidata:Q4\nwikipedia:de:Blue Hole");
    EXPECT_EQ(out[1].name, "Canyon");
    // Notes that already hold free text get the article but not the description.
    EXPECT_EQ(out[1].notes, "Free text\nwikidata:Q4\nwikipedia:de:Blue Hole");
    // The Commons page is no Wikipedia article and is passed over, and English again goes before
    // German.
    EXPECT_EQ(out[2].notes, "wikidata:Q5\nwikipedia:en:Blue Hole (Red Sea)");
    EXPECT_EQ(out[3], none);
}

// Stands in for the HTTP client. The function it hands out keeps a pointer to this object, so the
// script must outlive it, and queryReplies needs at least one entry before a query is made.
struct WikidataScript {
    std::vector<PlaceHttpReply> queryReplies;
    PlaceHttpReply entityReply{500, ""};
    std::vector<std::string> asked;

    PlaceHttp http() {
        return PlaceHttp([this](const std::string&, const std::string& url,
                                const std::optional<std::string>&,
                                const std::optional<std::string>&, const CancellationToken&) {
            asked.push_back(url);
            // Requests to the entity service are told apart by their URL and do not use up a query
            // reply.
            if (url.find("wbgetentities") != std::string::npos) {
                return entityReply;
            }
            auto reply = queryReplies.front();
            // The last reply stays in place and answers all further queries, so an extra retry
            // would not run out of replies.
            if (queryReplies.size() > 1) {
                queryReplies.erase(queryReplies.begin());
            }
            return reply;
        });
    }
};

TEST_F(WikidataSites, RetriesTheQueryOnceAndNeverFails) {
    const std::string one = rows({row("Q7", "Point(34.3 27.9)")});
    struct Case {
        const char* what;
        std::vector<PlaceHttpReply> replies;
        std::size_t sites;
        std::vector<std::int64_t> waits;
    };
    // A 503 brings one more try after 1500 ms, and a second 503 ends with no sites. A pause of 12
    // seconds sent with a 429 replaces that wait, giving 12000. A reply of 200 that cannot be read
    // is not asked for again.
    const Case cases[] = {
        {"answered at once", {{200, one}}, 1, {}},
        {"503 then 200", {{503, ""}, {200, one}}, 1, {1500}},
        {"twice 503", {{503, ""}, {503, ""}}, 0, {1500}},
        {"429 with its pause", {{429, "", 12}, {200, one}}, 1, {12000}},
        {"an unreadable reply", {{200, "<html>"}}, 0, {}},
    };
    for (const auto& c : cases) {
        WikidataScript script;
        script.queryReplies = c.replies;
        std::vector<std::int64_t> waits;
        // The last argument takes the place of sleeping: it only notes the milliseconds, so the
        // test does not wait.
        const auto sites = PublicSites::wikidata(
            PlaceServices{}, script.http(), 27.9, 34.3, 25, "en", "", {},
            [&waits](std::int64_t ms, const CancellationToken&) { waits.push_back(ms); });
        EXPECT_EQ(sites.size(), c.sites) << c.what;
        EXPECT_EQ(waits, c.waits) << c.what;
    }
}

TEST_F(WikidataSites, AsksForAtMostFiftyItemsByNumber) {
    std::vector<DiveSite> sites(60);
    for (std::size_t i = 0; i < sites.size(); ++i) {
        sites[i].notes = "wikidata:Q" + std::to_string(i + 1);
    }
    // Not a plain item number. Put into the URL it would add another id and a parameter of its
    // own, so the site must be left out of the request.
    sites[0].notes = "wikidata:Q1|Q2&x=1";
    WikidataScript script;
    script.entityReply = {200, R"({"entities":{"Q60":{"labels":{"en":{"value":"Late"}}}}})"};
    const auto out = PublicSites::enrichFromWikidata(PlaceServices{}, script.http(), sites, "en");
    ASSERT_EQ(script.asked.size(), 1u);
    const auto& url = script.asked[0];
    EXPECT_EQ(url.find("Q1%7CQ2"), std::string::npos);
    // With the first site left out, the fifty asked for run from Q2 to Q51, joined by an escaped
    // bar. The next check finds Q51 right before the props parameter, so nothing follows it.
    EXPECT_NE(url.find("ids=Q2%7CQ3"), std::string::npos);
    EXPECT_NE(url.find("Q51&props"), std::string::npos);
    // The reply speaks only of Q60, which lies beyond the fifty, and the sites come back as they
    // went in.
    EXPECT_EQ(out, sites);
}

} // namespace
} // namespace ostrakel::tests::wikidata_sites_test_cpp
