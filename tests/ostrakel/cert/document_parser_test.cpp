// Recognised card and policy texts read into drafts: dates, telephone numbers, fields.
#include "ostrakel/cert/document_parser.hpp"

#include "ostrakel/profile/insurance_policy.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::document_parser_test_cpp {

using namespace ostrakel;
using namespace ostrakel::DocumentParser;

namespace {

// Runs short recognised texts through the DocumentParser functions and compares the dates,
// telephone numbers and drafts that come back with expected ones, then merges drafts into stored
// records with fill. Drafts are compared whole, so a field that is set by mistake fails a case
// just as a missing one does. Table tests pass the row's text or name to the assertion, which
// tells a maintainer which row broke. The date cases also settle how the field cases read
// 01.02.2020 and the like. The helper below dereferences the result of makeDate directly, so give
// it only dates that makeDate accepts.
Date day(int y, int m, int d) {
    return *makeDate(y, m, d);
}

} // namespace

TEST(DocumentDates, ReadsEachWrittenForm) {
    struct Case {
        const char* text;
        // Empty means that the text must yield no date at all, not merely a different one.
        std::optional<Date> date;
    };
    // With slashes the first number is the month where it can be, so 03/04/2024 is 4 March, while
    // 15/03/2024 can only be day first. With dots the day leads, so 03.04.2024 is 3 April, and
    // 03.15.2024 falls back to month first. A day past the month's end rolls over: 30.02.2023 is
    // two days past 28 February and becomes 2 March. A zero day, a month 13, a two-digit year and
    // years outside the range, such as 1949 and 2101, give nothing.
    const Case cases[] = {
        {"2024-03-15", day(2024, 3, 15)},
        {"2024/13/01", std::nullopt},
        {"15.03.2024", day(2024, 3, 15)},
        {"15/03/2024", day(2024, 3, 15)},
        {"03/04/2024", day(2024, 3, 4)},
        {"03.04.2024", day(2024, 4, 3)},
        {"03.15.2024", day(2024, 3, 15)},
        {"01.02.25", std::nullopt},
        {"31/12/99", std::nullopt},
        {"1949-01-01", std::nullopt},
        {"2101-01-01", std::nullopt},
        {"2100-12-31", day(2100, 12, 31)},
        {"00.12.2024", std::nullopt},
        {"31.04.2024", day(2024, 5, 1)},
        {"30.02.2023", day(2023, 3, 2)},
        {"12 March 2024", day(2024, 3, 12)},
        {"12 марта 2024", day(2024, 3, 12)},
        {"12 МАРТА 2024", day(2024, 3, 12)},
        {"March 12, 2024", day(2024, 3, 12)},
        {"12 Mar, 2024", day(2024, 3, 12)},
        {"5 Sept. 2024", day(2024, 9, 5)},
        {"15-Jun-2021", day(2021, 6, 15)},
        {"15 JUN 2021", day(2021, 6, 15)},
        {"Sept. 5 2024", day(2024, 9, 5)},
        {"May 2024", std::nullopt},
        // Arabic-Indic digits are read by their values.
        {"\xD9\xA1\xD9\xA5.03.2024", day(2024, 3, 15)},
    };
    for (const auto& c : cases) {
        const auto found = dates(c.text);
        if (c.date) {
            // Must be the fatal form: front() on an empty vector is undefined, so the test has to
            // stop here when nothing was found.
            ASSERT_EQ(found.size(), 1u) << c.text;
            EXPECT_EQ(found.front(), *c.date) << c.text;
        } else {
            EXPECT_TRUE(found.empty()) << c.text;
        }
    }
    // 15 March 2024 is day 19,797 after the epoch: 19,797 × 86,400 = 1,710,460,800, and half a day
    // more, 43,200, gives the value.
    EXPECT_EQ(day(2024, 3, 15).secondsSince1970(), 1710504000.0); // noon UTC
}

TEST(DocumentDates, NumericFirstThenNamedAndContextPerLine) {
    // The numeric date is returned first although it stands second in the text, so a caller can't
    // take the order of the result for the order on the page.
    EXPECT_EQ(dates("5 May 2024 and 12.03.2024"),
              (std::vector<Date>{day(2024, 3, 12), day(2024, 5, 5)}));
    // The context of a date is the text between it and the date before it on the same line, spaces
    // included, so "Expires" belongs to the second date only. A line that holds nothing but a date
    // borrows the line above, joined with one space, which is how "Valid until" reaches
    // 31.12.2026.
    const auto dated =
        datesWithContext({"Issued 01.02.2020 Expires 01.02.2025", "Valid until", "31.12.2026"});
    EXPECT_EQ(dated, (std::vector<DatedLine>{{day(2020, 2, 1), "Issued "},
                                             {day(2025, 2, 1), " Expires "},
                                             {day(2026, 12, 31), "Valid until "}}));
}

TEST(DocumentPhone, FindsNumbersButNotDates) {
    struct Case {
        const char* text;
        std::optional<std::string> number;
    };
    // Runs of spaces inside a number shrink to one, and the words around it are left out. Six
    // digits are too few and sixteen too many. A dotted date is not a number, but the same digits
    // parted by spaces, "12 03 2024", are accepted, so the separators decide.
    const Case cases[] = {
        {"+7 (495) 123-45-67", "+7 (495) 123-45-67"},
        {"+44 20  7946 0000", "+44 20 7946 0000"},
        {"Call 8 800 555-35-35 now", "8 800 555-35-35"},
        {"Tel 12.03.2024", std::nullopt},
        {"123-456", std::nullopt},
        {"1234567890123456", std::nullopt},
        {"12 03 2024", "12 03 2024"},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(phone(c.text), c.number) << c.text;
    }
}

TEST(DocumentParser, InsuranceProviderAndName) {
    struct Case {
        const char* text;
        std::optional<InsuranceProvider> provider;
        std::optional<std::string> name;
    };
    // DAN wins over DiveAssure when both are named, and it has to stand as a word of its own,
    // since "Dante" gives no provider. The known providers leave the name empty. For any other
    // insurer the name is a line of the text: "12" and "Полис 2024" are passed over, and the line
    // after them is taken, so "Travel insurance" is chosen before "Acme".
    const Case cases[] = {
        {"Divers Alert Network\nDiveAssure partner", InsuranceProvider::dan, std::nullopt},
        {"DAN Europe", InsuranceProvider::dan, std::nullopt},
        {"Dante", std::nullopt, std::nullopt},
        {"Dive Assure card", InsuranceProvider::diveassure, std::nullopt},
        {"12\nTravel insurance\nAcme", InsuranceProvider::other, "Travel insurance"},
        {"Полис 2024\nСтраховой дом", InsuranceProvider::other, "Страховой дом"},
        {"", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto draft = insurance(c.text);
        EXPECT_EQ(draft.provider, c.provider) << c.text;
        EXPECT_EQ(draft.providerName, c.name) << c.text;
    }
    // An empty text must leave both kinds of draft without a single field, so that nothing is
    // offered for filling.
    EXPECT_EQ(insurance("").fieldCount(), 0);
    EXPECT_EQ(certification("").fieldCount(), 0);
}

TEST(DocumentParser, InsuranceFields) {
    struct Case {
        const char* name;
        const char* text;
        InsuranceDraft expect;
    };
    // Each expected draft sets just the fields its text should yield. Two of them serve two rows
    // each: the hotline and the range, which must come out the same from either layout.
    InsuranceDraft number;
    number.policyNumber = "2024-55817";
    InsuranceDraft membership;
    membership.policyNumber = "1234567";
    InsuranceDraft holder;
    // After a label the name needs no capitals. The inner spaces are reduced to one and the
    // closing full stop is dropped.
    holder.holderName = "john smith";
    InsuranceDraft plan;
    plan.plan = "Gold Plus";
    InsuranceDraft tier;
    // Without a "Plan:" label, a line with a tier word is taken whole, not just the word itself.
    tier.plan = "Preferred member since 2019";
    InsuranceDraft hotline;
    hotline.emergencyPhone = "+1 555 0100 200";
    InsuranceDraft range;
    range.validFrom = day(2024, 1, 1);
    range.validTo = day(2024, 12, 31);
    InsuranceDraft single;
    // A lone date without any wording is taken as the end of the cover. On a card the same
    // situation gives the issue date instead.
    single.validTo = day(2025, 6, 1);
    // The wording calls 1 January 2024 the end and 1 January 2025 the start. The result is put in
    // calendar order, so validFrom never ends up after validTo here.
    InsuranceDraft swapped;
    swapped.validFrom = day(2024, 1, 1);
    swapped.validTo = day(2025, 1, 1);
    // A value without a digit does not count as a policy number, so "AB-XY" is skipped and the
    // search goes on to the next label, which gives 2024-55817. A hash between the label and its
    // colon, as in "Member #:", yields no number at all.
    const Case cases[] = {
        {"number needs a digit", "Policy No.: AB-XY\nCertificate number: 2024-55817", number},
        {"membership", "Membership No: 1234567", membership},
        {"hash before colon", "Member #: 1234567", {}},
        {"holder tidied", "Insured: john   smith.", holder},
        {"labelled plan", "Plan: Gold Plus", plan},
        {"tier word", "Preferred member since 2019", tier},
        {"phone next line", "Emergency hotline\n+1 555 0100 200", hotline},
        {"phone same line", "Emergency: +1 555 0100 200", hotline},
        {"range on one line", "Valid from 01.01.2024 to 31.12.2024", range},
        {"unnamed pair any order", "31.12.2024\n01.01.2024", range},
        {"one bare date", "01.06.2025", single},
        {"contexts swapped", "Ends 01.01.2024\nStarts 01.01.2025", swapped},
    };
    for (const auto& c : cases) {
        // The provider words ("policy", "insured") are the provider table's concern.
        auto draft = insurance(c.text);
        draft.provider.reset();
        draft.providerName.reset();
        EXPECT_EQ(draft, c.expect) << c.name;
    }
}

TEST(DocumentParser, CardFields) {
    struct Case {
        const char* name;
        const char* text;
        CertificationDraft expect;
    };
    CertificationDraft both;
    // PADI is expected although SSI comes first in the text: the choice follows a fixed order of
    // agencies, not their position on the card.
    both.agency = CertificationAgency::padi;
    CertificationDraft lower = both;
    CertificationDraft aow;
    aow.level = "Advanced Open Water Diver";
    CertificationDraft shortLine;
    // The first line also contains "nitrox", but at 71 characters it is a sentence rather than a
    // level, so the short line below it is used.
    shortLine.level = "Nitrox Diver";
    CertificationDraft nextLine;
    // A level label with nothing after it takes its value from the next line.
    nextLine.level = "Open Water Diver";
    CertificationDraft named;
    // An unlabelled holder is accepted from the first line when it is written as capitalised
    // words. The same name all in capitals gives no holder, since headings on cards look like
    // that.
    named.holderName = "Anna Petrova";
    CertificationDraft hash;
    hash.number = "AB1234";
    CertificationDraft diverNo;
    diverNo.number = "12345678";
    CertificationDraft cave;
    cave.level = "Full Cave Diver"; // a level name on the first line is no holder
    CertificationDraft people;
    people.instructor = "Ivan Sidorov";
    people.diveCenter = "Blue Hole Divers";
    CertificationDraft dated;
    dated.issueDate = day(2020, 2, 1);
    dated.expirationDate = day(2025, 2, 1);
    CertificationDraft oneDate;
    // A single date without wording is the issue date of a card.
    oneDate.issueDate = day(2023, 5, 5);
    const Case cases[] = {
        {"agency order", "SSI and PADI", both},
        {"agency lower case", "padi", lower},
        {"level line", "Advanced Open Water Diver", aow},
        {"long line passed over",
         "This plastic card shows that its holder has completed a nitrox training\nNitrox Diver",
         shortLine},
        {"label above level", "Level:\nOpen Water Diver", nextLine},
        {"holder first line", "Anna Petrova", named},
        {"holder in capitals", "ANNA PETROVA", {}},
        {"hash number", "Card #AB1234", hash},
        {"diver number", "Diver No. 12345678", diverNo},
        {"cave card", "Full Cave Diver", cave},
        {"instructor and centre", "Instructor: Ivan Sidorov.\nDive Center: Blue Hole Divers",
         people},
        {"issue and expiry", "Issued 01.02.2020 Expires 01.02.2025", dated},
        {"one unnamed date", "05.05.2023", oneDate},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(certification(c.text), c.expect) << c.name;
    }
}

TEST(DocumentParser, WholeCard) {
    // Mixes line endings and leaves spaces after the agency, so that neither may stick to a value.
    // The holder has no label, the level follows "Certification:" and lacks the word "Diver", and
    // "Facility:" serves as the label of the dive centre.
    const auto draft = certification("Anna Petrova\r\nTDI  \r\nCertification: Advanced Trimix\n"
                                     "Diver No: 778812\nInstructor: Oleg Ivanov\n"
                                     "Facility: Cave Base\nCert date: 12 March 2024\n"
                                     "Valid until 12.03.2027\n");
    EXPECT_EQ(draft.agency, CertificationAgency::tdi);
    EXPECT_EQ(draft.level, "Advanced Trimix");
    EXPECT_EQ(draft.number, "778812");
    EXPECT_EQ(draft.holderName, "Anna Petrova");
    EXPECT_EQ(draft.instructor, "Oleg Ivanov");
    EXPECT_EQ(draft.diveCenter, "Cave Base");
    EXPECT_EQ(draft.issueDate, day(2024, 3, 12));
    EXPECT_EQ(draft.expirationDate, day(2027, 3, 12));
    // Eight is the full set checked above: agency, level, number, holder, instructor, centre and
    // the two dates.
    EXPECT_EQ(draft.fieldCount(), 8);
}

// Cards as recognition reads them: several agencies' layouts, English and Russian, the
// instructor's number beside the card's, a level label before another field's word, dates in
// several forms, and a card that names no agency.
TEST(DocumentParser, RealCardLayouts) {
    struct Case {
        const char* name;
        const char* text;
        // Members left out of a designated initialiser stay empty, and that is part of the check.
        // On the first card "Anna Petrova" stands on the third line without a label, so no holder
        // may be reported.
        CertificationDraft expect;
        // Marks the values that were found without a label. "Certification: Open Water Diver" is
        // not a guess, a bare "Open Water Diver" is, and "Maria Lopez" above a bare date marks
        // both the holder and the issue date.
        CertificationGuesses guessed;
    };
    // An instructor's number must never become the card's, even when it comes first or is the only
    // one: the Cave Diver card keeps an empty number beside "Instructor # 5512". Standing alone it
    // is stored as "#245871"; on a line below the name it is joined to it, giving "Oleg Ivanov
    // #11223"; on the same line the text is kept as written. Cyrillic letters in a card number
    // turn into their Latin look-alikes, so 5512ВМ34 typed in Cyrillic is expected in Latin
    // letters.
    const Case cases[] = {
        {"PADI, instructor number first",
         "PADI\nAdvanced Open Water Diver\nAnna Petrova\nInstructor No. 245871\n"
         "Cert. No. 2105AB1234\nCert. Date: 15-Jun-2021",
         {.agency = CertificationAgency::padi,
          .level = "Advanced Open Water Diver",
          .number = "2105AB1234",
          .issueDate = day(2021, 6, 15),
          .instructor = "#245871"},
         {.level = true}},
        {"PADI, the instructor's number above the level",
         "PADI\nCert No. 2105ZX4471\nInstructor No. 76543\nOpen Water Diver\n"
         "Cert date: 12.03.2024",
         {.agency = CertificationAgency::padi,
          .level = "Open Water Diver",
          .number = "2105ZX4471",
          .issueDate = day(2024, 3, 12),
          .instructor = "#76543"},
         {.level = true}},
        {"PADI, a Cyrillic look-alike inside the number",
         "PADI\nOpen Water Diver\nCert No. 2105ZХ4471\nInstructor #: 8841",
         {.agency = CertificationAgency::padi,
          .level = "Open Water Diver",
          .number = "2105ZX4471",
          .instructor = "#8841"},
         {.level = true}},
        {"SSI, date label before the level",
         "SSI\nScuba Schools International\nCertification Date: 03/04/2022\n"
         "Certification: Open Water Diver\nCertification Number: 1234567890\n"
         "Instructor: Marco Rossi #76543\nDive Center: Blue Lagoon Divers",
         {.agency = CertificationAgency::ssi,
          .level = "Open Water Diver",
          .number = "1234567890",
          .issueDate = day(2022, 3, 4),
          .instructor = "Marco Rossi #76543",
          .diveCenter = "Blue Lagoon Divers"},
         {}},
        {"TDI, instructor lines above the diver's",
         "TDI\nTechnical Diving International\nInstructor: Oleg Ivanov\nInstructor No: 11223\n"
         "Advanced Nitrox Diver\nDiver No: 778812\nIssue Date: 2023-09-01",
         {.agency = CertificationAgency::tdi,
          .level = "Advanced Nitrox Diver",
          .number = "778812",
          .issueDate = day(2023, 9, 1),
          .instructor = "Oleg Ivanov #11223"},
         {.level = true}},
        {"CMAS in Russian",
         "CMAS\nУдостоверение водолаза\nФИО: Смирнова Анна Сергеевна\n"
         "Уровень: Дайвер две звезды\nНомер: 0045127\nДата выдачи: 12 марта 2019\n"
         "Инструктор: Кузнецов Павел, № 4471\nДайв-центр: Акватория",
         {.agency = CertificationAgency::cmas,
          .level = "Дайвер две звезды",
          .number = "0045127",
          .holderName = "Смирнова Анна Сергеевна",
          .issueDate = day(2019, 3, 12),
          .instructor = "Кузнецов Павел, № 4471",
          .diveCenter = "Акватория"},
         {}},
        {"Russian, the instructor's number alone",
         "SDI\nNitrox Diver\nНомер: 5512ВМ34\nИнструктор № 9034",
         {.agency = CertificationAgency::sdi,
          .level = "Nitrox Diver",
          .number = "5512BM34",
          .instructor = "#9034"},
         {.level = true}},
        {"NAUI, month first",
         "NAUI Worldwide\nNitrox Diver\nName: John Smith\nCert Date: March 12, 2024\n"
         "Card #NA55012",
         {.agency = CertificationAgency::naui,
          .level = "Nitrox Diver",
          .number = "NA55012",
          .holderName = "John Smith",
          .issueDate = day(2024, 3, 12)},
         {.level = true}},
        {"IANTD with expiry",
         "IANTD\nDiver: Sergey Volkov\nRating: CCR Trimix Diver\nMember No. 00451\n"
         "Issued: 01.02.2020\nValid until: 01.02.2025",
         {.agency = CertificationAgency::iantd,
          .level = "CCR Trimix Diver",
          .number = "00451",
          .issueDate = day(2020, 2, 1),
          .expirationDate = day(2025, 2, 1)},
         {}},
        {"no agency named",
         "Cave Diver\nCourse completed: 05.05.2023\nInstructor: Pedro Alvarez\n"
         "Instructor # 5512",
         {.level = "Cave Diver", .issueDate = day(2023, 5, 5), .instructor = "Pedro Alvarez #5512"},
         {.level = true}},
        {"only a date and a name",
         "Maria Lopez\n2019-11-30",
         {.holderName = "Maria Lopez", .issueDate = day(2019, 11, 30)},
         {.holderName = true, .issueDate = true}},
    };
    for (const auto& c : cases) {
        const auto read = readCertification(c.text);
        EXPECT_EQ(read.draft, c.expect) << c.name;
        EXPECT_EQ(read.guessed, c.guessed) << c.name;
        // The plain call must give the same draft as the one that also reports guesses, so the two
        // can't drift apart.
        EXPECT_EQ(certification(c.text), c.expect) << c.name;
    }
}

TEST(DocumentFill, PolicyTakesOnlyWhatIsEmpty) {
    InsuranceDraft draft;
    draft.provider = InsuranceProvider::other;
    draft.providerName = "Acme";
    draft.plan = "Gold";
    draft.validFrom = day(2024, 1, 1);
    draft.validTo = day(2024, 12, 31);
    InsurancePolicy fresh;
    // Five values go in: provider, its name, the plan and both dates. The second call further down
    // then finds them taken and counts none.
    EXPECT_EQ(fresh.fill(draft), 5);
    EXPECT_EQ(fresh.provider, InsuranceProvider::other);
    EXPECT_EQ(fresh.providerName, "Acme");
    EXPECT_EQ(fresh.plan, "Gold");
    EXPECT_EQ(fresh.fill(draft), 0);

    struct Case {
        const char* name;
        InsurancePolicy policy;
        InsuranceProvider expect;
    };
    InsurancePolicy assure;
    assure.provider = InsuranceProvider::diveassure;
    InsurancePolicy danPlan;
    // The provider is not set here, and the expected value shows that a new policy starts as DAN.
    // That default alone can't be told from a choice, so the plan is what keeps the draft from
    // replacing it.
    danPlan.plan = "Master";
    InsurancePolicy otherNamed;
    otherNamed.provider = InsuranceProvider::other;
    otherNamed.providerName = "Mine";
    const Case cases[] = {
        {"diveassure stays", assure, InsuranceProvider::diveassure},
        {"dan with plan stays", danPlan, InsuranceProvider::dan},
        {"other keeps other", otherNamed, InsuranceProvider::other},
    };
    // Copies each row, because fill changes the policy and the table is const.
    for (auto c : cases) {
        const auto before = c.policy.providerName;
        c.policy.fill(draft);
        EXPECT_EQ(c.policy.provider, c.expect) << c.name;
        // The name must stay as it was in these rows. "Acme" belongs to the draft's own provider,
        // so it may not appear beside DiveAssure or DAN, and "Mine" is not overwritten.
        EXPECT_EQ(c.policy.providerName, before.empty() ? std::string() : before) << c.name;
    }
    InsuranceDraft dan;
    dan.provider = InsuranceProvider::dan;
    InsurancePolicy blank;
    EXPECT_EQ(blank.fill(dan), 1); // the guard fields are still empty: set again, counted again
    EXPECT_EQ(blank.fill(dan), 1);
    EXPECT_EQ(blank.fill(InsuranceDraft{}), 0);
}

TEST(DocumentFill, CardKeepsWhatTheDiverEntered) {
    CertificationDraft draft;
    draft.agency = CertificationAgency::ssi;
    draft.level = "Nitrox";
    draft.number = "12345";
    draft.holderName = "Anna";
    draft.issueDate = day(2020, 1, 1);
    draft.expirationDate = day(2030, 1, 1);

    DiverCertification fresh;
    // Six draft fields are set but five are counted: the holder's name is read from a card yet is
    // not among the values filled in.
    EXPECT_EQ(fresh.fill(draft), 5);
    EXPECT_EQ(fresh.agency, CertificationAgency::ssi);
    EXPECT_EQ(fresh.fill(draft), 0);

    DiverCertification typed;
    typed.agency = CertificationAgency::tdi;
    // A single space counts as something entered, so the level from the draft does not replace it.
    typed.level = " ";
    typed.issueDate = day(2019, 1, 1);
    EXPECT_EQ(typed.fill(draft), 2); // number and expiry
    EXPECT_EQ(typed.agency, CertificationAgency::tdi);
    EXPECT_EQ(typed.level, " ");
    EXPECT_EQ(typed.number, "12345");
    EXPECT_EQ(typed.issueDate, day(2019, 1, 1));

    DiverCertification empty;
    const auto before = empty;
    EXPECT_EQ(empty.fill(CertificationDraft{}), 0);
    // Compares the whole record, so a change that fill failed to count would still show.
    EXPECT_EQ(empty, before);
}

} // namespace ostrakel_tests::document_parser_test_cpp
