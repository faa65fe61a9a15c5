// Fuzz target: configuration replies of the account server; whatever arrives gives a
// configuration or nothing, and a mode or a photo quota only when the reply names one.
#include "ostrakel/sync/app_config_fetch.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto config = ostrakel::AppConfigFetch::parse(body);
    if (config && config->certCheck && body.find("certCheck") == std::string_view::npos) {
        std::abort();
    }
    if (config && config->photoQuotaMb && body.find("photoQuotaMb") == std::string_view::npos) {
        std::abort();
    }
    return 0;
}
