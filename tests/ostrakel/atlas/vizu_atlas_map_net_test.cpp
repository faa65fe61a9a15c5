// The map web client: public addresses only, the checked addresses pinned, no redirect
// followed, the reply's headers and a bounded body, against a loopback stand-in server.
#include "ostrakel/atlas/vizu_atlas_map_net.hpp"

#include "map_stand_in_server.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_atlas_map_net_test_cpp {

namespace {

using namespace ostrakel;
using trevanor_test::LoopbackTransport;
using trevanor_test::MapStandInServer;
using VizuAtlasMap::NetError;
using VizuAtlasMap::Reason;

// Checks a client that resolves the host, refuses it unless the addresses are public, and hands
// the checked addresses to its transport. A canned resolver stands in for name lookup, and the
// loopback transport leads requests to a local server that records them, so the tests can see both
// what was sent and that nothing was sent. The client makes one request per call and reports a
// redirect as a plain reply; following it is left to VizuAtlasMap::fetch, which the last test runs
// on top of the client.
TEST(VizuAtlasMapNet, PublicAddresses) {
    struct Case {
        const char* address;
        bool isPublic;
    };
    const std::vector<Case> cases = {
        {"100.63.255.255", true},
        {"100.128.0.0", true},
        {"100.64.0.1", false},
        {"172.15.0.1", true},
        {"172.32.0.1", true},
        {"172.16.0.1", false},
        {"172.31.255.255", false},
        {"169.254.1.1", false},
        {"169.253.1.1", true},
        {"223.255.255.255", true},
        {"224.0.0.1", false},
        {"255.255.255.255", false},
        {"0.1.2.3", false},
        {"10.1.2.3", false},
        {"127.0.0.1", false},
        {"192.168.1.1", false},
        {"192.0.2.1", true},
        {"8.8.8.8", true},
        {"::", false},
        {"::1", false},
        {"::2", true},
        {"::ffff:10.1.2.3", false},
        {"::ffff:8.8.8.8", true},
        {"fd12::1", false},
        {"fc00::1", false},
        {"fe80::1", false},
        {"febf::1", false},
        {"fec0::1", true},
        {"ff02::1", false},
        {"2001:db8::1", true},
        {"64:ff9b::1", true},
        {"maps.example.org", false},
        {"", false},
        {"1.2.3", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VizuAtlasMapNet::isPublic(c.address), c.isPublic) << c.address;
    }
}

// Gives the same addresses for whatever host is asked, from a copy held in the lambda.
VizuAtlasMapNet::Resolve resolvesTo(std::vector<std::string> addresses) {
    return [addresses](const std::string&) { return addresses; };
}

// Turns the thrown error into a value that can be compared. Without an error it records a failure
// and returns a reason that no caller here expects, so the caller's own check fails as well.
Reason reasonOf(VizuAtlasMapNet& net, const std::string& url) {
    try {
        (void)net.get(url, {});
    } catch (const NetError& error) {
        return error.reason();
    }
    ADD_FAILURE() << "no error for " << url;
    return Reason::noFileLink;
}

TEST(VizuAtlasMapNet, RefusesBeforeAnyRequest) {
    MapStandInServer server([](const httplib::Request&, httplib::Response& r) {
        r.set_content("%PDF-1.4", "application/pdf");
    });
    auto transport = std::make_shared<LoopbackTransport>(server.port());
    // One address that is not public spoils the whole answer, whether it comes first or last,
    // since the transport may connect to any address on the list.
    for (const auto& addresses : std::vector<std::vector<std::string>>{
             {"203.0.113.5", "10.0.0.1"}, {"192.168.0.2", "203.0.113.5"}, {"::1"}}) {
        VizuAtlasMapNet net(resolvesTo(addresses), 5, transport);
        EXPECT_EQ(reasonOf(net, "https://maps.example.org/a.pdf"), Reason::badUrl);
    }
    // A name without addresses counts as offline, not as a bad address, because the URL itself may
    // be fine.
    VizuAtlasMapNet nowhere(resolvesTo({}), 5, transport);
    EXPECT_EQ(reasonOf(nowhere, "https://maps.example.org/a.pdf"), Reason::offline);
    VizuAtlasMapNet fine(resolvesTo({"203.0.113.5"}), 5, transport);
    // The resolver now gives a public address, so these refusals come from the URL alone: plain
    // http, then a literal loopback address as the host.
    EXPECT_EQ(reasonOf(fine, "http://maps.example.org/a.pdf"), Reason::badUrl);
    EXPECT_EQ(reasonOf(fine, "https://127.0.0.1/a.pdf"), Reason::badUrl);
    // Allowed by the policy's text rules, but not a plain host name the transport reads alike.
    EXPECT_EQ(reasonOf(fine, "https://ma$ps.example.org/a.pdf"), Reason::badUrl);
    // The right reason could also come after a request had gone out. The transport's count and the
    // server's list show that none did.
    EXPECT_EQ(transport->calls, 0);
    EXPECT_TRUE(server.requests().empty());
}

TEST(VizuAtlasMapNet, OneRequestToThePinnedAddressWithFixedHeaders) {
    MapStandInServer server([](const httplib::Request& q, httplib::Response& r) {
        if (q.path == "/moved.pdf") {
            r.status = 301;
            r.set_header("Location", "/elsewhere.pdf");
            r.set_content("moved", "text/plain");
        } else if (q.path == "/stream") {
            // A chunked reply has no length announced in advance, and the content type is left
            // empty, so the client has to cope without either header.
            r.set_chunked_content_provider("", [](std::size_t, httplib::DataSink& sink) {
                sink.write("0123456789", 10);
                sink.done();
                return true;
            });
        } else {
            r.set_content("%PDF-1.4 x", "application/pdf");
        }
    });
    auto transport = std::make_shared<LoopbackTransport>(server.port());
    VizuAtlasMapNet net(resolvesTo({"203.0.113.5", "2001:db8::7"}), 5, transport);

    const auto moved = net.get("https://maps.example.org/moved.pdf", {});
    EXPECT_EQ(moved.status, 301);
    EXPECT_EQ(moved.location, "/elsewhere.pdf");
    // Both resolved addresses are passed on in order. Pinning them keeps the connection to what
    // was checked, with no second lookup that could answer differently.
    EXPECT_EQ(transport->lastRequest.pinnedAddresses,
              (std::vector<std::string>{"203.0.113.5", "2001:db8::7"}));
    EXPECT_FALSE(transport->lastRequest.followRedirects);
    ASSERT_EQ(server.requests().size(), 1u); // the redirect was not followed
    const auto requests = server.requests();
    const auto& sent = requests.front();
    EXPECT_EQ(sent.get_header_value("User-Agent"), "Trevanor");
    EXPECT_EQ(sent.get_header_value("Accept"), "application/pdf,image/*");
    // Only the start is compared, since a port may follow the host name.
    EXPECT_TRUE(sent.get_header_value("Host").starts_with("maps.example.org"));
    EXPECT_FALSE(sent.has_header("Cookie"));

    const auto pdf = net.get("https://maps.example.org/a.pdf", {});
    EXPECT_EQ(pdf.status, 200);
    EXPECT_EQ(pdf.contentType, "application/pdf");
    EXPECT_EQ(pdf.contentLength, 10);
    ASSERT_TRUE(pdf.body);
    // The body is exactly 10 bytes long. A limit of 10 returns it whole, while a limit of 9 gives
    // nothing at all, not the first 9 bytes.
    EXPECT_EQ(pdf.body(10), "%PDF-1.4 x");
    EXPECT_FALSE(pdf.body(9));

    // A trailing dot marks a fully qualified host name and is accepted.
    const auto rooted = net.get("https://maps.example.org./a.pdf", {});
    EXPECT_EQ(rooted.status, 200);

    const auto stream = net.get("https://maps.example.org/stream", {});
    // A length of -1 means that the server announced none.
    EXPECT_EQ(stream.contentLength, -1);
    EXPECT_FALSE(stream.contentType);
    EXPECT_EQ(stream.body(100), "0123456789");
}

TEST(VizuAtlasMapNet, OversizedReplyIsRefused) {
    MapStandInServer server([](const httplib::Request&, httplib::Response& r) {
        // One byte above the limit is enough. The refusal is thrown by get itself, before the
        // caller could ask for the body.
        r.set_content(std::string(static_cast<std::size_t>(VizuAtlasMap::maxBytes) + 1, 'x'),
                      "application/pdf");
    });
    VizuAtlasMapNet net(resolvesTo({"203.0.113.5"}), 5,
                        std::make_shared<LoopbackTransport>(server.port()));
    EXPECT_EQ(reasonOf(net, "https://maps.example.org/big.pdf"), Reason::tooLarge);
}

TEST(VizuAtlasMapNet, DownloadThroughTheClient) {
    MapStandInServer server([](const httplib::Request& q, httplib::Response& r) {
        if (q.path == "/a.pdf") {
            r.status = 302;
            r.set_header("Location", "https://cdn.example.org/b.pdf");
        } else {
            r.set_content("%PDF-1.4 y", "application/octet-stream");
        }
    });
    VizuAtlasMapNet net(resolvesTo({"203.0.113.5"}), 5,
                        std::make_shared<LoopbackTransport>(server.port()));
    // The first reply redirects to another host, so fetch calls the client a second time: two
    // requests in all, and the final address is that of the second. The generic content type does
    // not stop a body that begins like a PDF.
    const auto got =
        VizuAtlasMap::fetch("https://maps.example.org/a.pdf", net, [] { return std::int64_t{5}; });
    ASSERT_TRUE(std::holds_alternative<VizuAtlasMap::FetchedOk>(got));
    EXPECT_EQ(std::get<VizuAtlasMap::FetchedOk>(got).finalUrl, "https://cdn.example.org/b.pdf");
    EXPECT_EQ(server.requests().size(), 2u);
}

} // namespace

} // namespace ostrakel_tests::vizu_atlas_map_net_test_cpp
