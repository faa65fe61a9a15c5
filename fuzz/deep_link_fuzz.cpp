// Fuzz target: link texts read by the deep link parser; what it accepts builds a link that
// reads back the same.
#include "ostrakel/sync/deep_link.hpp"

#include "ostrakel/util/grapheme.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using ostrakel::DeepLink;

// Accepts 6 to 16 ASCII letters or digits, so "abc12" fails on length and "abc-123" on the hyphen.
// Plain range checks keep the answer independent of the locale.
bool shareId(const std::string& id) {
    if (id.size() < 6 || id.size() > 16) {
        return false;
    }
    for (const char c : id) {
        const bool alnum =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!alnum) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto link = DeepLink::parse(text);
    if (!link) {
        return 0;
    }
    // Shared plan ids have the strict form; other kinds may hold any script, but no separators,
    // percent signs or blanks that could change how the link is split.
    if (link->kind == DeepLink::Kind::sharedPlan) {
        if (!shareId(link->id)) {
            std::abort();
        }
    } else if (link->id.empty() ||
               !ostrakel::graphemesAtMost(link->id, DeepLink::maxIdCharacters) ||
               link->id.find_first_of("/?#%\\ \t\r\n") != std::string::npos) {
        std::abort();
    }
    // Links built with and without a server must both read back equal; a refused link counts as
    // different too.
    for (const std::string_view server :
         {std::string_view("https://h.example"), std::string_view()}) {
        if (DeepLink::parse(link->url(server)) != link) {
            std::abort();
        }
    }
    return 0;
}
