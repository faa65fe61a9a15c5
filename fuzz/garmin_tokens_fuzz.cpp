// Fuzz target: a token file of another Garmin tool, a saved token record and an access token's
// expiry, all from the same bytes. Nothing throws but the typed decoding error.
#include "ostrakel/divelog/garmin_tokens.hpp"
#include "ostrakel/util/error.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const std::filesystem::path& file() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("trevanor-garmin-tokens-fuzz-" + std::to_string(::getpid()) + ".json");
    return path;
}

struct Cleanup {
    ~Cleanup() {
        std::error_code ignored;
        std::filesystem::remove(file(), ignored);
    }
} cleanup;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrakel;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    if (const auto tokens = GarminTokens::fromGarminconnectStore(file())) {
        (void)tokens->expiresAt();
    }
    (void)GarminTokens{.accessToken = bytes, .clientId = "c"}.expiresAt();
    try {
        const auto tokens = garminTokensFromJson(parseJson(bytes));
        if (garminTokensFromJson(toJson(tokens)) != tokens) {
            std::abort();
        }
    } catch (const Error&) {
    }
    return 0;
}
