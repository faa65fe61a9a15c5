// The server's sign-in options: reading the configuration reply, fetching it, and the button
// states that follow.
#include "ostrakel/sync/sign_in_options.hpp"

#include "ostrakel/sync/build_info.hpp"
#include "ostrakel/util/http_client.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace ostrakel_tests::sign_in_options_test_cpp {

using namespace ostrakel;

namespace {

// Replaces the network with one canned reply. Each send stores the request first and only then
// throws or answers, so a test can tell a request that was tried and failed from one that was
// never made.
class ScriptedHttp final : public HttpClient {
public:
    // The default is a reply that decodes, so a test changes just the part it wants to break.
    HttpReply reply{200, R"({"apple_native":true})", "application/json"};
    bool fail = false;
    std::vector<HttpRequest> sent;

    HttpReply send(const HttpRequest& request) override {
        sent.push_back(request);
        if (fail) {
            throw std::runtime_error("no route");
        }
        return reply;
    }
};

} // namespace

// Two kinds of nothing are told apart here. An empty outer optional means the whole reply is
// unusable, which happens when the body is no JSON object or apple_native is missing or not a
// boolean. A value whose first member is empty means the reply is good but offers no Google
// sign-in, so a bad Google part never costs the Apple flag.
TEST(SignInOptions, Decode) {
    // One character over the accepted length. The last two cases use it from both sides: 201
    // characters drop the identifier, while substr(1) leaves 200, which are kept.
    const std::string longId(201, 'a');
    struct Case {
        const char* name;
        std::string body;
        std::optional<SignInOptions> expected;
    };
    const std::vector<Case> cases = {
        {"not JSON", "{", std::nullopt},
        {"not an object", "[true]", std::nullopt},
        {"apple_native missing", R"({"google_android":true})", std::nullopt},
        {"apple_native a number", R"({"apple_native":1})", std::nullopt},
        {"apple only", R"({"apple_native":true})", SignInOptions{std::nullopt, true}},
        {"google trimmed of spaces and tabs",
         R"({"apple_native":false,"google_android":true,"google_client_id":" \tid-1 "})",
         SignInOptions{"id-1", false}},
        {"line breaks are not trimmed",
         R"({"apple_native":false,"google_android":true,"google_client_id":"id\n"})",
         SignInOptions{"id\n", false}},
        {"google switched off",
         R"({"apple_native":true,"google_android":false,"google_client_id":"id"})",
         SignInOptions{std::nullopt, true}},
        {"google flag missing", R"({"apple_native":true,"google_client_id":"id"})",
         SignInOptions{std::nullopt, true}},
        {"identifier of blanks",
         R"({"apple_native":true,"google_android":true,"google_client_id":"  "})",
         SignInOptions{std::nullopt, true}},
        {"identifier of 201 characters",
         R"({"apple_native":false,"google_android":true,"google_client_id":")" + longId + "\"}",
         SignInOptions{std::nullopt, false}},
        {"identifier of 200 characters",
         R"({"apple_native":false,"google_android":true,"google_client_id":")" + longId.substr(1) +
             "\"}",
         SignInOptions{longId.substr(1), false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SignInOptions::decode(c.body), c.expected) << c.name;
    }
}

// The first half looks at the request that goes out, the second at the calls that must end without
// options.
TEST(SignInOptions, Fetch) {
    ScriptedHttp http;
    // Plain http is accepted here because the address is the local machine; the table below has
    // the same scheme refused for another host.
    EXPECT_EQ(SignInOptions::fetch(http, "http://127.0.0.1:8080", false),
              (SignInOptions{std::nullopt, true}));
    ASSERT_EQ(http.sent.size(), 1u);
    EXPECT_EQ(http.sent[0].url, "http://127.0.0.1:8080/v1/app/config");
    EXPECT_EQ(http.sent[0].method, "GET");
    EXPECT_EQ(http.sent[0].timeout, std::chrono::seconds(15));

    // With no server named, the request goes to the server built into the program, on the same
    // path.
    SignInOptions::fetch(http, "", false);
    EXPECT_EQ(http.sent.back().url, std::string(BuildInfo::defaultServer()) + "/v1/app/config");

    struct Case {
        const char* name;
        std::string server;
        bool isolated;
        int status;
        bool fail;
        bool sends;
    };
    // All five end in nullopt, so the result alone cannot show why. The last column can: the first
    // three are turned down before anything is sent, while the 404 and the transport failure come
    // after a request went out.
    const Case cases[] = {
        {"isolated build", "https://a.example", true, 200, false, false},
        {"plain http to another machine", "http://a.example", false, 200, false, false},
        {"not an address", "a example", false, 200, false, false},
        {"status other than 200", "https://a.example", false, 404, false, true},
        {"transport failure", "https://a.example", false, 200, true, true},
    };
    for (const auto& c : cases) {
        // A new client for each case, so that its list of sent requests starts empty.
        ScriptedHttp refusing;
        refusing.reply.status = c.status;
        refusing.fail = c.fail;
        EXPECT_EQ(SignInOptions::fetch(refusing, c.server, c.isolated), std::nullopt) << c.name;
        EXPECT_EQ(!refusing.sent.empty(), c.sends) << c.name;
    }
}

// A state is loading by default, known once it holds options, or unavailable. The transitions
// return a new state and the buttons are worked out from it afterwards.
TEST(SignInButtons, States) {
    using State = SignInButtons::State;
    const SignInOptions apple{std::nullopt, true};
    const State loading{};
    const State known{apple};
    const State unavailable{SignInButtons::Unavailable{}};

    // Starting a fetch turns unavailable back into loading but leaves known options alone, so
    // buttons already on offer stay during a refetch.
    EXPECT_EQ(loading.fetching(), loading);
    EXPECT_EQ(unavailable.fetching(), loading);
    EXPECT_EQ(known.fetching(), known);
    EXPECT_EQ(loading.fetched(apple), known);
    EXPECT_EQ(unavailable.fetched(apple), known);
    // A successful refetch replaces the known options even when the new ones offer nothing; only a
    // failed one keeps the old.
    EXPECT_EQ(known.fetched(SignInOptions{}), State{SignInOptions{}});
    EXPECT_EQ(known.fetched(std::nullopt), known) << "a failed refetch keeps the known options";
    // Without options to fall back on, a failed fetch ends in unavailable, from loading as well as
    // from an earlier failure.
    EXPECT_EQ(loading.fetched(std::nullopt), unavailable);
    EXPECT_EQ(unavailable.fetched(std::nullopt), unavailable);

    // For known options the second argument clears just the second flag. The third flag is set
    // while loading and the fourth when unavailable, and in both of those states the first two
    // stay off.
    EXPECT_EQ(SignInButtons::of(known, false), (SignInButtons{true, true, false, false}));
    EXPECT_EQ(SignInButtons::of(known, true), (SignInButtons{true, false, false, false}));
    EXPECT_EQ(SignInButtons::of(loading, false), (SignInButtons{false, false, true, false}));
    EXPECT_EQ(SignInButtons::of(unavailable, false), (SignInButtons{false, false, false, true}));
}

} // namespace ostrakel_tests::sign_in_options_test_cpp
