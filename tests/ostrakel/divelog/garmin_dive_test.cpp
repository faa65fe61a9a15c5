// Reading activity-list entries, the token record and the Garmin error texts.
#include "ostrakel/divelog/garmin_dive.hpp"
#include "ostrakel/divelog/garmin_error.hpp"
#include "ostrakel/divelog/garmin_tokens.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/network_error_text.hpp"
#include "ostrakel/util/base64url.hpp"
#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace ostrakel_tests::garmin_dive_test_cpp {

using namespace ostrakel;
using nlohmann::json;

namespace {

// Checks how an activity-list entry becomes a dive, how tokens are read, written and searched for
// their expiry, and which text an error gives. Parser tests start from this complete entry and
// change parts of it; GarminParser::dive returns an empty optional when the result is unusable.
// The two start times differ widely, a date in 2024 against 1000 ms, so a start of 1.0 s shows
// that the second was used. The error tests switch the shared I18n language and set it to "ru" at
// the end.
json entry() {
    return json::parse(R"({"activityId": 17, "activityName": "Reef",
        "activityType": {"typeKey": "single_gas_diving"}, "startTimeGMT": "2024-05-01 10:00:00",
        "beginTimestamp": 1000, "duration": 2700, "maxDepth": 3050, "diveNumber": 12.9})");
}

} // namespace

TEST(GarminParser, ReadsEntryFields) {
    const auto d = GarminParser::dive(entry());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->activityId, 17);
    EXPECT_EQ(d->name, "Reef");
    EXPECT_DOUBLE_EQ(d->start.secondsSince1970(), 1714557600.0);
    // The list gives depths in centimetres: 3050 becomes 30.5 m. The missing average depth stays
    // empty and does not become 0.
    EXPECT_DOUBLE_EQ(d->maxDepthM, 30.5);
    EXPECT_FALSE(d->avgDepthM);
    // The fraction is cut off, not rounded: 12.9 gives 12.
    EXPECT_EQ(d->diveNumber, 12);
    EXPECT_FALSE(d->isCCR());
}

TEST(GarminParser, DropsOrFallsBackPerField) {
    struct Case {
        const char* name;
        std::function<void(json&)> edit;
        bool kept;
        double startS;
    };
    // Without a numeric id, a diving type or any start the entry is dropped. A date that cannot be
    // read, be it for the T or for 29 February in a year that is no leap year, falls back to
    // beginTimestamp. The id 1e300 is beyond any 64-bit integer and has to be refused before it is
    // converted.
    const Case cases[] = {
        {"no id", [](json& j) { j.erase("activityId"); }, false, 0},
        {"id as text", [](json& j) { j["activityId"] = "17"; }, false, 0},
        {"not diving", [](json& j) { j["activityType"]["typeKey"] = "running"; }, false, 0},
        {"no type", [](json& j) { j.erase("activityType"); }, false, 0},
        {"T in date", [](json& j) { j["startTimeGMT"] = "2024-05-01T10:00:00"; }, true, 1.0},
        {"bad day", [](json& j) { j["startTimeGMT"] = "2023-02-29 10:00:00"; }, true, 1.0},
        {"no start",
         [](json& j) {
             j.erase("startTimeGMT");
             j.erase("beginTimestamp");
         },
         false, 0},
        {"huge id", [](json& j) { j["activityId"] = 1e300; }, false, 0},
    };
    for (const auto& c : cases) {
        auto j = entry();
        c.edit(j);
        const auto d = GarminParser::dive(j);
        EXPECT_EQ(d.has_value(), c.kept) << c.name;
        if (d && c.kept) {
            EXPECT_DOUBLE_EQ(d->start.secondsSince1970(), c.startS) << c.name;
        }
    }
}

TEST(GarminParser, GasesAreDistinctInOrderAndCcrIsSeen) {
    auto j = entry();
    j["activityType"]["typeKey"] = "ccr_diving";
    // Missing helium counts as 0, so the second gas equals the first and is dropped. Missing
    // oxygen counts as 21 %, which makes the last one air. Four entries thus give three gases, in
    // the order they first appear.
    j["summarizedDiveInfo"]["summarizedDiveGases"] =
        json::parse(R"([{"oxygenContent":32,"heliumContent":0},{"oxygenContent":32},
                        {"oxygenContent":21,"heliumContent":35},{"heliumContent":0}])");
    const auto d = GarminParser::dive(j);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isCCR());
    ASSERT_EQ(d->gases.size(), 3u);
    EXPECT_EQ(d->gases[1], Gas(0.21, 0.35));
    EXPECT_EQ(d->gases[2], Gas(0.21, 0.0));
}

TEST(GarminParser, ListMustBeAnArrayOfObjects) {
    // Equal entries both stay, as dives does not look for duplicates.
    EXPECT_EQ(GarminParser::dives(json::array({entry(), entry()})).size(), 2u);
    EXPECT_TRUE(GarminParser::dives(json::object({{"a", entry()}})).empty());
    // One element that is no object empties the whole list, although the entry before it is good.
    EXPECT_TRUE(GarminParser::dives(json::array({entry(), 3})).empty());
    EXPECT_TRUE(GarminParser::dives(json()).empty());
}

TEST(GarminTokens, ExpiryFromTokenPayload) {
    // The expiry is read from the middle of three parts joined by dots, which is JSON in
    // Base64Url; the "h" and "s" around it are not looked at. Fractions of a second are kept.
    const auto payload = Base64Url::encode(R"({"exp":1700000000.5})");
    EXPECT_EQ((GarminTokens{.accessToken = "h." + payload + ".s", .clientId = "c"}.expiresAt()),
              1700000000.5);
    // In order: no parts, a middle that is not Base64Url, JSON without exp, and JSON that is no
    // object. Each gives an empty expiry and no exception.
    const std::vector<std::string> bad{"nodots", "h.!!!.s",
                                       "h." + Base64Url::encode(R"({"x":1})") + ".s",
                                       "h." + Base64Url::encode("[1]") + ".s"};
    for (const auto& token : bad) {
        EXPECT_FALSE((GarminTokens{.accessToken = token, .clientId = "c"}.expiresAt())) << token;
    }
}

TEST(GarminTokens, JsonRoundTripAndStrictRead) {
    const GarminTokens t{
        .accessToken = "a", .refreshToken = "r", .clientId = "c", .displayName = "Ann"};
    EXPECT_EQ(garminTokensFromJson(toJson(t)), t);
    // An absent refresh token leaves its key out of the JSON altogether.
    EXPECT_FALSE(
        toJson(GarminTokens{.accessToken = "a", .clientId = "c"}).contains("refreshToken"));
    // Reading is strict: a missing client id or one of the wrong type throws, with no empty value
    // in its place.
    EXPECT_THROW(garminTokensFromJson(json{{"accessToken", "a"}}), DecodingError);
    EXPECT_THROW(garminTokensFromJson(json{{"accessToken", "a"}, {"clientId", 3}}), DecodingError);
}

TEST(GarminTokens, TokenStoreFileIsReadBounded) {
    const auto dir = std::filesystem::temp_directory_path() / "garmin-store-test";
    std::filesystem::create_directories(dir);
    auto write = [&](const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is returned to the reader.
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    };
    // The refresh token is optional in this file, the client id is not. Unlike
    // garminTokensFromJson, unusable input gives an empty result here, whether the file is broken,
    // missing, too large or a folder.
    const auto noRefresh = GarminTokens::fromGarminconnectStore(
        write("a.json", R"({"di_token":"t","di_client_id":"c"})"));
    ASSERT_TRUE(noRefresh);
    EXPECT_FALSE(noRefresh->refreshToken);
    EXPECT_FALSE(GarminTokens::fromGarminconnectStore(write("b.json", R"({"di_token":"t"})")));
    EXPECT_FALSE(GarminTokens::fromGarminconnectStore(write("c.json", "[")));
    EXPECT_FALSE(GarminTokens::fromGarminconnectStore(dir / "missing.json"));
    EXPECT_FALSE(GarminTokens::fromGarminconnectStore(dir)); // a folder
    EXPECT_FALSE(GarminTokens::fromGarminconnectStore(
        write("d.json", std::string(GarminTokens::maxStoreFileBytes + 1, ' '))));
    std::filesystem::remove_all(dir);
}

TEST(GarminError, DescriptionsInEveryLanguage) {
    for (const auto* lang : {"ru", "en", "de", "es", "zh", "zh-Hant"}) {
        I18n::setLanguage(lang);
        // A 429 gives the same text whichever way the error was made.
        EXPECT_EQ(GarminError::http(429).errorDescription(),
                  GarminError::rateLimited().errorDescription());
        EXPECT_EQ(GarminError::http(401).errorDescription(), I18n::text(12639));
        EXPECT_EQ(GarminError::http(503).errorDescription(), I18n::text(12637));
        // A status without a text of its own has its number put into the general one.
        EXPECT_EQ(GarminError::http(418).errorDescription(), I18n::text(12638, 418));
        EXPECT_EQ(GarminError::parse().errorDescription(), I18n::text(12635));
        for (const int status : {400, 401, 404, 429, 500}) {
            EXPECT_EQ(GarminError::http(status).errorDescription().find("HTTP"), std::string::npos);
        }
        EXPECT_FALSE(GarminError::rateLimited().errorDescription().empty());
        EXPECT_NE(GarminError::mfaRequired("email").errorDescription().find("email"),
                  std::string::npos);
    }
    I18n::setLanguage("ru");
}

TEST(GarminError, NetworkFailuresNameGarminConnectNotTheAccountServer) {
    using Code = NetworkError::Code;
    const Code codes[] = {Code::notConnectedToInternet, Code::cannotFindHost,
                          Code::cannotConnectToHost,    Code::timedOut,
                          Code::secureConnectionFailed, Code::replyTooLarge,
                          Code::networkConnectionLost};
    for (const auto* lang : {"ru", "en", "de", "es", "zh", "zh-Hant"}) {
        I18n::setLanguage(lang);
        for (const Code code : codes) {
            // "raw" marks the message of the error itself, so the search below can show that it
            // does not reach the user.
            const NetworkError error(code, "raw");
            const std::string text = GarminError::networkDescription(error);
            // Adds the language and the text to any failure further down in this pass of the loop.
            SCOPED_TRACE(std::string(lang) + ": " + text);
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(text.find("raw"), std::string::npos);
            // These two codes have texts that name no server, so the general wording is used as it
            // is. The other codes need their own text with Garmin Connect in it.
            const bool namesNoServer =
                code == Code::notConnectedToInternet || code == Code::replyTooLarge;
            if (namesNoServer) {
                EXPECT_EQ(text, networkErrorText(error));
            } else {
                EXPECT_NE(text, networkErrorText(error));
                EXPECT_NE(text.find("Garmin Connect"), std::string::npos);
            }
        }
    }
    // The language is shared state and would otherwise stay at the last one of the loop for the
    // tests that run after this.
    I18n::setLanguage("ru");
}

} // namespace ostrakel_tests::garmin_dive_test_cpp
