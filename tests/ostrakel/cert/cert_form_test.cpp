// The certification editor's checks before saving, its agency label and expiry texts.
#include "ostrakel/cert/cert_form.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/profile_web_text.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::cert_form_test_cpp {

using namespace ostrakel;
using CertForm::Field;

namespace {

// The date rules are tested to the second, so the clock has to be a constant.
const Date now = Date::fromSecondsSince1970(1'800'000'000);

// This card passes the checks as it stands. Each case below changes it a little, so a reported
// field can be traced to that change.
DiverCertification card() {
    DiverCertification c;
    c.agency = CertificationAgency::tdi;
    c.level = "Trimix";
    return c;
}

// Reduces a problem to its field, with nullopt for a card that passes. The cases can then name a
// field without repeating the message text.
std::optional<Field> fieldOf(bool chosen, const DiverCertification& c) {
    const auto p = CertForm::problem(chosen, c, now);
    return p ? std::optional<Field>(p->field) : std::nullopt;
}

} // namespace

TEST(CertForm, FirstFailingRuleWins) {
    tests::ScopedLanguage en("en");
    DiverCertification bad;
    bad.agency = CertificationAgency::other;
    // The card breaks several rules at once: no agency was chosen, "other" has no name, nothing
    // identifies the level, and the issue date is ten days ahead. The agency must still be the
    // problem reported, so the order of the checks matters.
    bad.issueDate = Date{now.secondsSince2001 + 10 * 86400};
    EXPECT_EQ(CertForm::problem(false, bad, now),
              (CertForm::Problem{Field::agency, ProfileWebText::text("cpAgencyPick")}));

    // The issue date has one day of tolerance, and the limit itself passes: 86400 seconds ahead is
    // accepted and 86401 is refused.
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*change)(DiverCertification&);
        std::optional<Field> field;
    } cases[] = {
        {"complete", [](DiverCertification&) {}, std::nullopt},
        {"other without a name",
         [](DiverCertification& c) {
             c.agency = CertificationAgency::other;
             // The no-break space U+00A0 counts as blank along with the space and the tab. A trim
             // that knows just ASCII would take this for a name.
             c.agencyName = " \t\u00a0";
         },
         Field::agencyName},
        {"other with a name",
         [](DiverCertification& c) {
             c.agency = CertificationAgency::other;
             c.agencyName = "GUE";
         },
         std::nullopt},
        {"nothing to identify the level",
         [](DiverCertification& c) {
             // A level of spaces counts as empty. The field is reported because the number is
             // empty and no override is set; either of those would be enough, as the next two
             // cases show.
             c.level = "  ";
             c.number = "";
         },
         Field::level},
        {"a number is enough",
         [](DiverCertification& c) {
             c.level = "";
             c.number = "123";
         },
         std::nullopt},
        {"a level override is enough",
         [](DiverCertification& c) {
             c.level = "";
             c.levelOverride = "tdi.trimix";
         },
         std::nullopt},
        {"issued exactly a day ahead",
         [](DiverCertification& c) { c.issueDate = Date{now.secondsSince2001 + 86400}; },
         std::nullopt},
        {"issued a day and a second ahead",
         [](DiverCertification& c) { c.issueDate = Date{now.secondsSince2001 + 86401}; },
         Field::issueDate},
        {"expires on the issue date",
         [](DiverCertification& c) {
             c.issueDate = Date{now.secondsSince2001 - 1000};
             // Equal dates pass, so the expiry is refused when it lies strictly before the issue.
             c.expirationDate = c.issueDate;
         },
         std::nullopt},
        {"expires before the issue",
         [](DiverCertification& c) {
             c.issueDate = Date{now.secondsSince2001 - 1000};
             // The expiry lies 1000 seconds before the issue, and that order is the fault. An
             // expiry in the past is accepted by itself, as the last case shows, so a card that
             // has already expired can be saved.
             c.expirationDate = Date{now.secondsSince2001 - 2000};
         },
         Field::expirationDate},
        {"expiry without an issue date",
         [](DiverCertification& c) { c.expirationDate = Date{now.secondsSince2001 - 2000}; },
         std::nullopt},
    };
    for (const auto& c : cases) {
        // Each case starts from a new card, so changes do not carry over to the next one.
        DiverCertification cert = card();
        c.change(cert);
        EXPECT_EQ(fieldOf(true, cert), c.field) << c.name;
    }
}

TEST(CertForm, LabelsAndAcceptance) {
    tests::ScopedLanguage en("en");
    DiverCertification c = card();
    EXPECT_EQ(CertForm::agencyLabel(c), "TDI");
    // The free name counts for the agency "other" alone, so a leftover name cannot replace "TDI".
    c.agencyName = "ignored for a named agency";
    EXPECT_EQ(CertForm::agencyLabel(c), "TDI");
    c.agency = CertificationAgency::other;
    c.agencyName = "  ";
    // A blank name falls back to the "unknown" text instead of showing an empty label.
    EXPECT_EQ(CertForm::agencyLabel(c), ProfileWebText::text("cpAgencyUnknown"));
    c.agencyName = "Local club";
    EXPECT_EQ(CertForm::agencyLabel(c), "Local club");
    c.agencyName = "";
    // This is the card's own method, not the form's function of the same name. For an "other"
    // agency without a name it takes its text from a different table, so the two are not
    // interchangeable.
    EXPECT_EQ(c.agencyLabel(), I18n::text(618));
    EXPECT_EQ(CertForm::noExpiry(), ProfileWebText::text("tc3NoExpiry"));
    EXPECT_EQ(CertForm::acceptedLine(), ProfileWebText::text("cpExpiredAccepted"));

    // The change is made on a returned card and stamped with the time passed in. The card here has
    // no expiry date, and acceptance is recorded all the same.
    const DiverCertification accepted = CertForm::setAccepted(c, true, now);
    EXPECT_EQ(accepted.expiredAccepted, true);
    EXPECT_EQ(accepted.updatedAt, now);
    // On an optional this asks whether a value is present, so a stored false would fail the check.
    // Withdrawing acceptance must leave the field empty.
    EXPECT_FALSE(CertForm::setAccepted(accepted, false, now).expiredAccepted)
        << "cleared, not stored as false";
}

} // namespace ostrakel_tests::cert_form_test_cpp
