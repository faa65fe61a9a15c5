// Fuzz target: configuration replies of the account server; what is accepted keeps the
// identifier rules.
#include "ostrakel/sync/sign_in_options.hpp"

#include "ostrakel/util/grapheme.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto options = ostrakel::SignInOptions::decode(bytes);
    if (!options || !options->googleServerClientID) {
        return 0;
    }
    const auto& id = *options->googleServerClientID;
    if (id.empty() || id.front() == ' ' || id.front() == '\t' || id.back() == ' ' ||
        id.back() == '\t' ||
        ostrakel::graphemeCount(id) > ostrakel::SignInOptions::maxClientIDLength) {
        std::abort();
    }
    return 0;
}
