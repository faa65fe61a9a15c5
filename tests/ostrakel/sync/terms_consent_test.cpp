// Terms consent: the version, acceptance by account or by this computer, and the texts.
#include "ostrakel/sync/terms_consent.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/resource_bundle.hpp"
#include "ostrakel/util/settings.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace ostrakel_tests::terms_consent_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::TermsConsent;

// Checks how the terms are read from JSON and when they count as accepted. One sample resource
// feeds the version, short text and page lookups, with entries that are malformed, repeated or
// lack a translation to exercise the fallbacks. Acceptance is written to a settings object by
// recordDeviceAccept and read back by accepted, which weighs it together with the account's
// version. The last test runs the same lookups on the shipped resource.
const std::string resource = R"({
  "version": "5",
  "languages": ["en", "de", "ru"],
  "title": {"en": "Terms", "de": "Bedingungen", "es": "Condiciones"},
  "notice": {"ru": "Уведомление", "es": "Aviso"},
  "short": {"en": "Short EN", "ru": "Short RU", "es": "Short ES"},
  "sections": [
    {"id": "a", "title": {"en": "A", "de": "A-de"}, "text": {"en": "Alpha"}},
    {"id": 7, "title": {"en": "Numbered"}},
    "not an object",
    {"title": {"en": "No id"}},
    {"id": "b", "text": "plain string", "title": {"de": "B-de", "de": "second"}},
    {"id": "c", "id": "ignored", "text": {"ru": "Только русский"}}
  ]
})";

// Only a string counts as a version: missing text, broken JSON and the number 5 all give "0".
TEST(TermsConsent, VersionFallsBackToZero) {
    EXPECT_EQ(versionOf(resource), "5");
    EXPECT_EQ(versionOf(std::nullopt), "0");
    EXPECT_EQ(versionOf(std::string("{broken")), "0");
    EXPECT_EQ(versionOf(std::string(R"({"version":5})")), "0");
    // The shipped terms have a version of their own.
    EXPECT_NE(currentVersion(), "0");
    EXPECT_TRUE(accepted(std::optional<std::string>(currentVersion())));
    EXPECT_FALSE(accepted(std::optional<std::string>()));
}

// One match with the current version is enough, from the account or from the device. The account's
// version counts only while signed in, so "5" is refused when signed out with no device record.
TEST(TermsConsent, AcceptedByTheAccountOrByThisComputer) {
    MemorySettings none;
    MemorySettings current;
    recordDeviceAccept(current, "5", Date::fromSecondsSince1970(1'700'000'000.9));
    MemorySettings older;
    recordDeviceAccept(older, "4", Date::now());
    const struct {
        const char* name;
        std::optional<std::string> account;
        bool signedIn;
        // A reference to the base type, so each row uses one of the settings objects above without
        // copying it; they must outlive the table.
        const Settings& defaults;
        bool expected;
    } cases[] = {
        {"signed in, current account version", "5", true, none, true},
        {"signed in, older account version, device current", "4", true, current, true},
        {"signed in, older versions everywhere", "4", true, older, false},
        {"signed out, current account version ignored", "5", false, none, false},
        {"signed out, device current", std::nullopt, false, current, true},
        {"signed out, device older", std::nullopt, false, older, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(accepted("5", c.account, c.signedIn, c.defaults), c.expected) << c.name;
    }
    // Without the resource the version is "0", which a device record of "0" accepts.
    MemorySettings zero;
    recordDeviceAccept(zero, versionOf(std::nullopt), Date::now());
    EXPECT_TRUE(accepted(versionOf(std::nullopt), std::nullopt, false, zero));
}

TEST(TermsConsent, DeviceRecordIsReadFromBytesOrText) {
    MemorySettings bytes;
    recordDeviceAccept(bytes, "5", Date::fromSecondsSince1970(1'700'000'000.9));
    // The record is written as bytes, so it is read back with bytesValue; the text form is covered
    // further down.
    const auto stored = nlohmann::json::parse(*bytes.bytesValue(deviceTermsKey));
    EXPECT_EQ(stored["version"], "5");
    EXPECT_EQ(stored["at"], 1'700'000'000'900); // milliseconds, fraction cut
    // The JSON library compares integers and floating-point numbers by value, so the equality
    // above would also hold for a stored 1700000000900.0.
    EXPECT_TRUE(stored["at"].is_number_integer());

    MemorySettings text;
    text.setText(deviceTermsKey, R"({"version":"5","at":1})");
    EXPECT_TRUE(accepted("5", std::nullopt, false, text));
    MemorySettings damaged;
    // The version here is the number 5, not the string "5", so it does not match.
    damaged.setText(deviceTermsKey, R"({"version":5})");
    EXPECT_FALSE(accepted("5", std::nullopt, false, damaged));
    // Bytes that do not parse must count as no acceptance rather than throw.
    damaged.setBytes(deviceTermsKey, "not json");
    EXPECT_FALSE(accepted("5", std::nullopt, false, damaged));
}

// The order is the requested language, Russian, then English, the reverse of the page's fallback.
// For "zh" the sample gives "Short RU", and "E" once there is no Russian text. A "short" that is
// not a map gives an empty string.
TEST(TermsConsent, ShortTextFallsBackToRussianThenEnglish) {
    EXPECT_EQ(shortTextOf(resource, "es"), "Short ES"); // not among "languages", still used
    EXPECT_EQ(shortTextOf(resource, "zh"), "Short RU");
    EXPECT_EQ(shortTextOf(std::string(R"({"short":{"en":"E"}})"), "zh"), "E");
    EXPECT_EQ(shortTextOf(std::string(R"({"short":"E"})"), "en"), "");
    EXPECT_EQ(shortTextOf(std::nullopt, "en"), "");
}

// A language missing from "languages" is treated as English, even where a map has its text. The
// notice has no English entry, so "es" ends at the Russian one and not at "Aviso".
TEST(TermsConsent, PageUsesListedLanguagesAndFallsBackToEnglishThenRussian) {
    const Page spanish = pageOf(resource, "es");
    EXPECT_EQ(spanish.title, "Terms"); // "es" is not listed: English, though the map has it
    EXPECT_EQ(spanish.notice, "Уведомление");

    const Page german = pageOf(resource, "de");
    EXPECT_EQ(german.title, "Bedingungen");
    // Of six entries three remain: the numeric id, the plain string and the object without an id
    // are dropped. The size is asserted because the lines below index into the list.
    ASSERT_EQ(german.sections.size(), 3u);
    EXPECT_EQ(german.sections[0], (Section{"a", "A-de", "Alpha"}));
    // The first of two equal keys counts; a text that is not a map is empty.
    EXPECT_EQ(german.sections[1], (Section{"b", "B-de", ""}));
    // Section "c" has no title at all, so that stays empty, while its text falls back past English
    // to Russian. The first "id" wins over "ignored".
    EXPECT_EQ(german.sections[2], (Section{"c", "", "Только русский"}));

    // A root that is not an object gives the same empty page as a missing resource.
    EXPECT_EQ(pageOf(std::string("[]"), "en"), Page{});
    EXPECT_EQ(pageOf(std::nullopt, "en"), Page{});
}

TEST(TermsConsent, ShippedTermsAreCompleteInEveryLanguage) {
    const auto text = resourceText(ResourceBundle::shared());
    ASSERT_TRUE(text);
    for (const auto& language : I18n::languages) {
        const std::string code(language.code);
        EXPECT_FALSE(shortTextOf(text, code).empty()) << code;
        const Page page = pageOf(text, code);
        EXPECT_FALSE(page.title.empty()) << code;
        EXPECT_FALSE(page.notice.empty()) << code;
        // Without this stop an empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(page.sections.empty()) << code;
        for (const auto& section : page.sections) {
            EXPECT_FALSE(section.title.empty()) << code << " " << section.id;
            EXPECT_FALSE(section.text.empty()) << code << " " << section.id;
        }
        // Each language has its own texts, not the English fallback.
        if (code != "en") {
            EXPECT_NE(page.title, pageOf(text, "en").title) << code;
            EXPECT_NE(shortTextOf(text, code), shortTextOf(text, "en")) << code;
        }
    }
}

} // namespace

} // namespace ostrakel_tests::terms_consent_test_cpp
