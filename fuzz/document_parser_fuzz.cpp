// Fuzz target: recognised card and policy texts; drafts stay within their fields and dates
// within the years a document may name, and reading never fails.
#include "ostrakel/cert/document_parser.hpp"
#include "ostrakel/profile/insurance_policy.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void checkDate(const std::optional<ostrakel::Date>& date) {
    const auto low = ostrakel::DocumentParser::makeDate(1950, 1, 1);
    const auto high = ostrakel::DocumentParser::makeDate(2100, 12, 31);
    if (date && (*date < *low || *high < *date)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Recognised pages are a few kilobytes; 32 KB covers the longest with room.
    if (size > 32 * 1024) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto policy = ostrakel::DocumentParser::insurance(text);
    checkDate(policy.validFrom);
    checkDate(policy.validTo);
    if (policy.validFrom && policy.validTo && *policy.validTo < *policy.validFrom) {
        std::abort();
    }
    if (policy.providerName && policy.provider != ostrakel::InsuranceProvider::other) {
        std::abort();
    }
    const auto card = ostrakel::DocumentParser::certification(text);
    checkDate(card.issueDate);
    checkDate(card.expirationDate);
    if (card.agency == ostrakel::CertificationAgency::other || card.fieldCount() > 8) {
        std::abort();
    }
    ostrakel::DiverCertification fresh;
    if (fresh.fill(card) > 7 || fresh.fill(card) > 1) {
        std::abort();
    }
    ostrakel::InsurancePolicy blank;
    if (blank.fill(policy) > 8) {
        std::abort();
    }
    for (const auto& date : ostrakel::DocumentParser::dates(text)) {
        checkDate(date);
    }
    (void)ostrakel::DocumentParser::phone(text);
    return 0;
}
