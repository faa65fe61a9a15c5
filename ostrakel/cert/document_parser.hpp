// Reading recognised text of a scanned card or insurance document into drafts of optional
// values, in English and Russian wording, with the dates and telephone numbers in it.
#pragma once

#include "ostrakel/cert/diver_certification.hpp"
#include "ostrakel/util/date.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

enum class InsuranceProvider;

namespace DocumentParser {

/// What an insurance document gave; every field absent in a new draft.
struct InsuranceDraft {
    std::optional<InsuranceProvider> provider{};
    std::optional<std::string> providerName{}; ///< only found with provider `other`
    std::optional<std::string> plan{};
    std::optional<std::string> policyNumber{};
    std::optional<std::string> holderName{};
    std::optional<std::string> emergencyPhone{};
    std::optional<Date> validFrom{};
    std::optional<Date> validTo{};

    /// The recognised fields but `providerName`, which only accompanies the provider.
    int fieldCount() const;

    friend bool operator==(const InsuranceDraft&, const InsuranceDraft&) = default;
};

/// What a certification card gave; every field absent in a new draft.
struct CertificationDraft {
    std::optional<CertificationAgency> agency{};
    std::optional<std::string> level{};
    std::optional<std::string> number{};
    std::optional<std::string> holderName{};
    std::optional<Date> issueDate{};
    std::optional<Date> expirationDate{};
    std::optional<std::string> instructor{};
    std::optional<std::string> diveCenter{};

    int fieldCount() const;

    friend bool operator==(const CertificationDraft&, const CertificationDraft&) = default;
};

/// The fields of a card draft found without a label naming them: a level name on a line of its
/// own, the first line taken as the holder, the only date taken as the issue date. The diver
/// is shown them as guesses to check; every other filled field was read beside its label.
struct CertificationGuesses {
    bool level = false;
    bool holderName = false;
    bool issueDate = false;

    friend bool operator==(const CertificationGuesses&, const CertificationGuesses&) = default;
};

/// A card draft with how each of its fields was found.
struct CertificationReading {
    CertificationDraft draft;
    CertificationGuesses guessed;
};

/// A date found on a line and the text that stands before it (for the first date of a line
/// also the line above).
struct DatedLine {
    Date date;
    std::string context;

    friend bool operator==(const DatedLine&, const DatedLine&) = default;
};

/// The draft of a policy document; lines are separated by line feeds or carriage returns.
/// Never fails: a text that yields nothing (or defeats a pattern's step limit) leaves fields
/// absent.
InsuranceDraft insurance(std::string_view text);

/// The draft of a certification card; never fails. A value goes only into the field its label
/// names: a level label followed by another field's word ("Certification date") gives no level,
/// a line labelled with another field is never a level, and an instructor's number is never the
/// card's number.
CertificationDraft certification(std::string_view text);

/// `certification` with the fields it guessed.
CertificationReading readCertification(std::string_view text);

/// The first telephone number in a text: 7 to 15 digits with spaces, brackets, dots and
/// hyphens, not shaped like a numeric date; runs of white space become one space.
std::optional<std::string> phone(std::string_view text);

/// Every date in a text: numeric dates first, then day-month-year and month-day-year with a
/// month name, each group in text order. Dates are 12:00 UTC of their day; a day past the end
/// of its month rolls over into the next one; years outside 1950 to 2100 are no dates.
std::vector<Date> dates(std::string_view text);

/// Every date of the lines with its context, line by line in position order.
std::vector<DatedLine> datesWithContext(const std::vector<std::string>& lines);

/// 12:00 UTC of the day, rolling an excess day over into the next month; none outside months
/// 1 to 12, days 1 to 31 and years 1950 to 2100.
std::optional<Date> makeDate(int year, int month, int day);

} // namespace DocumentParser

} // namespace ostrakel
