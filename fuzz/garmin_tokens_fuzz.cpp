// Fuzz target: a token file of another Garmin tool, a saved token record and an access token's
// expiry, all from the same bytes. Nothing throws but the typed decoding error.
#include "ostrakel/divelog/garmin_tokens.hpp"
#include "ostrakel/util/error.hpp"
#include "ostrakel/util/json_reader.hpp"

#include "fuzz_folder.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The folder and the cleanup that removes it are one object, so the path outlives its use.
std::filesystem::path file() {
    const std::filesystem::path& folder =
        fuzz_folder::processFolder("trevanor-garmin-tokens-fuzz-");
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder / "tokens.json";
}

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
