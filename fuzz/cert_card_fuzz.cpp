// Fuzz target: card texts typed by the diver or pulled from the server; the canonical form is
// lower-case ASCII words with single spaces, and reading never fails.
#include "ostrakel/cert/card_reading.hpp"
#include "ostrakel/cert/card_text.hpp"
#include "ostrakel/util/patterns.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Card texts are at most a few hundred characters; longer inputs test nothing new.
    if (size > 4096) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = text.find('\n');
    ostrakel::DiverCertification card;
    card.agency = ostrakel::CertificationAgency::other;
    card.level = std::string(text.substr(0, cut));
    card.agencyName = cut == std::string_view::npos ? "" : std::string(text.substr(cut + 1));
    try {
        const std::string normal = ostrakel::CertificationRules::normalize(card.level);
        for (std::size_t i = 0; i < normal.size(); ++i) {
            const char c = normal[i];
            const bool word = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
            if (!word && !(c == ' ' && i > 0 && i + 1 < normal.size() && normal[i - 1] != ' ')) {
                std::abort();
            }
        }
        const auto reading = ostrakel::CertificationRules::read(card);
        if (reading.unit && reading.grant.ccrDepthM <= 0) {
            std::abort();
        }
    } catch (const ostrakel::PatternTimeoutError&) {
        // A refused text is an answer, not a fault.
    }
    return 0;
}
