// The address policy of map downloads, the redirect rule, sniffing and the bounded download.
#include "ostrakel/atlas/vizu_atlas_map_fetch.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace ostrakel_tests::vizu_atlas_map_fetch_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::VizuAtlasMap;

// Follows a map download from the address check through redirects to the bytes received. Addresses
// and redirect targets are vetted before any request goes out, then the reply's status, declared
// length and leading bytes decide between a file and a failure reason. A scripted client stands in
// for the network: it hands out queued replies, records the addresses asked for and notes whether
// a body was read, so the tests can also prove what was not done.
TEST(VizuAtlasMapPolicy, AddressesAllowedAndRefused) {
    struct Case {
        const char* url;
        bool ok;
    };
    // A scheme in capitals, an explicit port 443 and a trailing dot on the host change nothing
    // about where the address leads, so they pass. Refused are other ports, user names, numeric
    // IPv4 and IPv6 hosts, single-label names and local suffixes such as .lan, along with
    // malformed text like %zz.
    const std::vector<Case> cases = {
        {"https://maps.example.org/a.pdf", true},
        {"HTTPS://maps.example.org/a.pdf", true},
        {"https://maps.example.org:443/a.pdf", true},
        {"https://maps.example.org./a.pdf", true},
        {"https://maps.example.org:8443/a.pdf", false},
        {"https://user@maps.example.org/a.pdf", false},
        {"https://user:pw@maps.example.org/a.pdf", false},
        {"https://93.184.216.34/a.pdf", false},
        {"https://[2001:db8::1]/a.pdf", false},
        {"https://intranet/a.pdf", false},
        {"https://nas.local/a.pdf", false},
        {"https://box.lan/a.pdf", false},
        {"https://db.internal/a.pdf", false},
        {"https://localhost/a.pdf", false},
        {"https://a.localhost/a.pdf", false},
        {"https://.../a.pdf", false},
        {"http://maps.example.org/a.pdf", false},
        {"ftp://maps.example.org/a.pdf", false},
        {"//maps.example.org/a.pdf", false},
        {"https:///a.pdf", false},
        {"https://maps.example.org/a b.pdf", false},
        {"https://maps.example.org/%zz.pdf", false},
        {"not an address", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // urlProblem returns something only when the address is refused, hence the negation.
        EXPECT_EQ(!urlProblem(c.url), c.ok) << c.url;
    }
}

TEST(VizuAtlasMapPolicy, RedirectsStayInTheRegistrableDomain) {
    // The name is lower-cased, trailing dots are dropped and the last two labels are kept.
    EXPECT_EQ(registrable("A.B.Maps.Example.ORG.."), "example.org");
    EXPECT_EQ(registrable("single"), "single");
    EXPECT_TRUE(redirectOk("https://maps.example.org/a", "https://cdn.example.org/b.pdf"));
    EXPECT_FALSE(redirectOk("https://maps.example.org/a", "https://example.net/b.pdf"));
    // The domain matches here, but leaving https is enough to refuse the redirect.
    EXPECT_FALSE(redirectOk("https://maps.example.org/a", "http://cdn.example.org/b.pdf"));
    EXPECT_EQ(resolve("https://maps.example.org/x/y/a.pdf", "/b.pdf"),
              "https://maps.example.org/b.pdf");
    // The base's directory is /x/y/, and .. takes off y, leaving /x/ before c.pdf. The query
    // stays.
    EXPECT_EQ(resolve("https://maps.example.org/x/y/a.pdf", "../c.pdf?v=1"),
              "https://maps.example.org/x/c.pdf?v=1");
    EXPECT_EQ(resolve("https://maps.example.org/x/", "//cdn.example.org/d.pdf"),
              "https://cdn.example.org/d.pdf");
    // An absolute target needs no usable base, while the relative one below fails without it.
    EXPECT_EQ(resolve("not a base", "https://cdn.example.org/e.pdf"),
              "https://cdn.example.org/e.pdf");
    EXPECT_FALSE(resolve("not a base", "/e.pdf"));
    EXPECT_FALSE(resolve("https://maps.example.org/", "bad location"));
}

TEST(VizuAtlasMapPolicy, FileAddressAndPageOfAnAnchor) {
    // The html page is passed over for the file. The extension is matched without regard to case,
    // yet the address comes back as written.
    EXPECT_EQ(fileUrl(std::string("https://x.example.org/cave.html"),
                      std::string("https://x.example.org/CAVE.PDF")),
              "https://x.example.org/CAVE.PDF");
    // The dot belongs to a folder, and only the last path segment can supply an extension.
    EXPECT_FALSE(extOf("https://x.example.org/v1.2/plan"));
    EXPECT_FALSE(extOf("https://x.example.org/plan."));
    // Query and fragment are cut off before the extension is taken, so neither pdf nor png wins.
    EXPECT_EQ(extOf("https://x.example.org/p.JPEG?x=1.pdf#y.png"), "jpeg");
    EXPECT_FALSE(fileUrl(std::nullopt, std::nullopt));

    struct Case {
        std::optional<std::string> anchor;
        // The page must follow the separate word PDF, so page 12 alone and xPDF both give 1.
        // Numbers are held within 1 to 200, which turns 250 into 200 and 0 into 1.
        int page;
    };
    const std::vector<Case> cases = {
        {"PDF p. 12", 12}, {"pdf page 250", 200}, {"PDF page 0", 1},
        {"page 12", 1},    {"xPDF p. 3", 1},      {"see PDF p7", 7},
        {std::nullopt, 1}, {"PDF p. \u0663", 1}, // an Arabic-Indic digit matches the pattern but
                                                 // does not read
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pageFromAnchor(c.anchor), c.page) << c.anchor.value_or("(none)");
    }
}

TEST(VizuAtlasMapSniff, KindsByLeadingBytes) {
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        std::optional<std::string> kind;
    };
    // The s suffix keeps embedded zero bytes; without it the RIFF rows would end after four
    // characters. In a WebP file those four bytes hold a size and are skipped, so WEBP must follow
    // them in full.
    const std::vector<Case> cases = {
        {"%PDF-1.7", "pdf"},
        {"%PDF", std::nullopt},
        {"\x89PNG\r\n\x1a\n"s, "png"},
        {"\x89PNG\r\n\x1a"s, std::nullopt},
        {"\xFF\xD8\xFF"s, "jpeg"},
        {"GIF89a", "gif"},
        {"GIF8", std::nullopt},
        {"RIFF\0\0\0\0WEBP"s, "webp"},
        {"RIFF\0\0\0\0WEB"s, std::nullopt},
        {"<!DOCTYPE html>", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sniff(c.bytes), c.kind) << c.bytes;
    }
    EXPECT_EQ(VizuAtlasMap::sha256("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

/// Replies in order, recording what was asked.
class ScriptedHttp final : public Http {
public:
    // Functions instead of finished replies, so that an entry can also throw.
    std::deque<std::function<Reply()>> replies;
    std::vector<std::string> asked;
    bool bodyRead = false;

    Reply get(const std::string& url, const CancellationToken&) override {
        // Recorded before anything can throw, so failed requests are counted too.
        asked.push_back(url);
        if (replies.empty()) {
            // An unplanned extra request shows up as an offline failure.
            throw NetError(Reason::offline);
        }
        // Moved out first, because pop_front destroys the queued function.
        auto next = std::move(replies.front());
        replies.pop_front();
        return next();
    }

    std::function<Reply()> reply(int status, std::string body = "%PDF-1.4 x",
                                 std::optional<std::string> location = std::nullopt,
                                 std::int64_t length = -1) {
        // Keeps a pointer to this client, which must therefore outlive its replies and stay in
        // place.
        return [this, status, body, location, length] {
            Reply r;
            r.status = status;
            r.location = location;
            r.contentLength = length;
            // Copies the text, because the enclosing function is a local of get and is gone by the
            // time the body is read.
            r.body = [this, body](std::int64_t limit) -> std::optional<std::string> {
                bodyRead = true;
                // A body of exactly the limit is still delivered.
                if (static_cast<std::int64_t>(body.size()) > limit) {
                    return std::nullopt;
                }
                return body;
            };
            return r;
        };
    }
};

// A fixed time, so that whole results can be compared.
std::int64_t clock42() {
    return 42;
}

TEST(VizuAtlasMapFetch, ReplyStatusesAndBodies) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::int64_t length;
        Fetched expected;
        // Whether the download should get as far as reading the body. The row that declares
        // maxBytes + 1 has a short body and must fail on the declared length alone, and replies
        // with a status other than 200 are refused unread.
        bool bodyRead;
    };
    const std::vector<Case> cases = {
        {"pdf", 200, "%PDF-1.4 x", -1,
         FetchedOk{"%PDF-1.4 x", "pdf", VizuAtlasMap::sha256("%PDF-1.4 x"),
                   "https://maps.example.org/a.pdf", 42},
         true},
        {"declared too long", 200, "%PDF-1.4", maxBytes + 1, FetchedFail{Reason::tooLarge, 200},
         false},
        {"html", 200, "<html>", -1, FetchedFail{Reason::wrongType, 200}, true},
        {"304", 304, "", -1, FetchedFail{Reason::notFound, 304}, false},
        {"429", 429, "", -1, FetchedFail{Reason::notFound, 429}, false},
        {"451", 451, "", -1, FetchedFail{Reason::forbidden, 451}, false},
        {"401", 401, "", -1, FetchedFail{Reason::forbidden, 401}, false},
        {"410", 410, "", -1, FetchedFail{Reason::notFound, 410}, false},
        {"503", 503, "", -1, FetchedFail{Reason::server, 503}, false},
        {"302 without location", 302, "", -1, FetchedFail{Reason::redirect, 302}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new client per case, so bodyRead starts out false each time.
        ScriptedHttp http;
        http.replies.push_back(http.reply(c.status, c.body, std::nullopt, c.length));
        EXPECT_EQ(fetch("https://maps.example.org/a.pdf", http, clock42), c.expected);
        EXPECT_EQ(http.bodyRead, c.bodyRead);
    }
}

TEST(VizuAtlasMapFetch, RedirectChain) {
    {
        ScriptedHttp http;
        // The relative target is resolved against the address just asked for, and the final
        // address is the one reported in the result.
        http.replies.push_back(http.reply(301, "", "/b.pdf"));
        http.replies.push_back(http.reply(307, "", "https://cdn.example.org/c.pdf"));
        http.replies.push_back(http.reply(200));
        const auto got = fetch("https://maps.example.org/a.pdf", http, clock42);
        ASSERT_TRUE(std::holds_alternative<FetchedOk>(got));
        EXPECT_EQ(std::get<FetchedOk>(got).finalUrl, "https://cdn.example.org/c.pdf");
        EXPECT_EQ(http.asked, (std::vector<std::string>{"https://maps.example.org/a.pdf",
                                                        "https://maps.example.org/b.pdf",
                                                        "https://cdn.example.org/c.pdf"}));
    }
    {
        ScriptedHttp http;
        // All hops stay on one allowed host, so only their number can end the chain: the first
        // request and three redirects make four requests.
        for (int i = 0; i < 4; ++i) {
            http.replies.push_back(http.reply(302, "", "/hop" + std::to_string(i) + ".pdf"));
        }
        EXPECT_EQ(fetch("https://maps.example.org/a.pdf", http, clock42),
                  Fetched(FetchedFail{Reason::redirect, 302}));
        EXPECT_EQ(http.asked.size(), 4u); // the fourth redirect is not followed
    }
    for (const char* target : {"https://example.net/x.pdf", "http://maps.example.org/x.pdf",
                               "https://10.0.0.1/x.pdf", "::bad::"}) {
        SCOPED_TRACE(target);
        ScriptedHttp http;
        http.replies.push_back(http.reply(308, "", std::string(target)));
        EXPECT_EQ(fetch("https://maps.example.org/a.pdf", http, clock42),
                  Fetched(FetchedFail{Reason::redirect, 308}));
        // One request means the target was turned down before being contacted.
        EXPECT_EQ(http.asked.size(), 1u);
    }
}

TEST(VizuAtlasMapFetch, FailuresOfTheClient) {
    ScriptedHttp never;
    EXPECT_EQ(fetch("http://maps.example.org/a.pdf", never, clock42),
              Fetched(FetchedFail{Reason::badUrl, std::nullopt}));
    // A bad address is refused before the client is used, which is why the failure carries no
    // status.
    EXPECT_TRUE(never.asked.empty());

    ScriptedHttp tls;
    tls.replies.push_back([]() -> Reply { throw NetError(Reason::tls); });
    EXPECT_EQ(fetch("https://maps.example.org/a.pdf", tls, clock42),
              Fetched(FetchedFail{Reason::tls, std::nullopt}));

    ScriptedHttp other;
    // An exception that is not a NetError gives no reason of its own and is reported as offline.
    other.replies.push_back([]() -> Reply { throw std::runtime_error("boom"); });
    EXPECT_EQ(fetch("https://maps.example.org/a.pdf", other, clock42),
              Fetched(FetchedFail{Reason::offline, std::nullopt}));

    ScriptedHttp brokenBody;
    brokenBody.replies.push_back([] {
        Reply r;
        r.status = 200;
        // Fails only once the body is read, after status 200 has arrived; the result still carries
        // no status.
        r.body = [](std::int64_t) -> std::optional<std::string> { throw std::runtime_error("x"); };
        return r;
    });
    EXPECT_EQ(fetch("https://maps.example.org/a.pdf", brokenBody, clock42),
              Fetched(FetchedFail{Reason::offline, std::nullopt}));

    ScriptedHttp noBody;
    // A 200 reply without a body function counts as a server failure and keeps its status, unlike
    // a body that throws.
    noBody.replies.push_back([] { return Reply{.status = 200}; });
    EXPECT_EQ(fetch("https://maps.example.org/a.pdf", noBody, clock42),
              Fetched(FetchedFail{Reason::server, 200}));

    ScriptedHttp cancelled;
    cancelled.replies.push_back([]() -> Reply { throw CancellationError(); });
    // Cancellation passes through as an exception instead of becoming a failed result, so callers
    // can tell it from a network error.
    EXPECT_THROW(fetch("https://maps.example.org/a.pdf", cancelled, clock42), CancellationError);
}

} // namespace

} // namespace ostrakel_tests::vizu_atlas_map_fetch_test_cpp
