// Fuzz target: records pulled from the account server; a card or policy comes back only when
// it passes its own checks, and reading never fails.
#include "ostrakel/cert/sync_pulled_document.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/sync_coding.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto value = ostrakel::AnyJSON::fromJson(ostrakel::SyncCoding::decode(text));
        if (const auto card = ostrakel::SyncPulledDocument::certification(value)) {
            if (!card->isValid()) {
                std::abort();
            }
        }
        if (const auto policy = ostrakel::SyncPulledDocument::insurance(value)) {
            if (!policy->isValid()) {
                std::abort();
            }
        }
    } catch (const ostrakel::JsonReadError&) {
    }
    return 0;
}
