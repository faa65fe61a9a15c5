// Fuzz target: server text read as AnyJSON must write and read back to the same value and bytes.
#include "ostrakel/util/canonical_json.hpp"
#include "ostrakel/util/date_coding.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/sync_coding.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace SyncCoding = ostrakel::SyncCoding;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)ostrakel::parseInternetDateTime(text, ostrakel::FractionalSeconds::allowed);
    try {
        const nlohmann::json parsed = SyncCoding::decode(text);
        try {
            (void)ostrakel::decodeDate(parsed, ostrakel::DateCoding::sync);
        } catch (const ostrakel::DecodingError&) {
        }
        const ostrakel::AnyJSON value = ostrakel::AnyJSON::fromJson(parsed);
        const std::string written = SyncCoding::encode(value);
        const ostrakel::AnyJSON again = ostrakel::AnyJSON::fromJson(SyncCoding::decode(written));
        // Written straight from nlohmann, large integers keep all their digits; read back as
        // doubles they still give the same value.
        const ostrakel::AnyJSON direct =
            ostrakel::AnyJSON::fromJson(SyncCoding::decode(SyncCoding::encode(parsed)));
        if (!(again == value) || !(direct == value) || SyncCoding::encode(again) != written ||
            !(SyncCoding::json(parsed) == value) ||
            SyncCoding::canonical(again) != SyncCoding::canonical(value)) {
            std::abort();
        }
    } catch (const ostrakel::JsonReadError&) {
    }
    return 0;
}
