// Fuzz target: the guided planner's marks ("duzedurid-marks.json"), read key by key, and the
// stability of what they write back.
#include "ostrakel/guided/duzedurid_store.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// Decodes the marks, encodes them, then decodes and encodes that result once more. Input that
// fails to parse or decode is dropped, while an exception from the second decode is not caught and
// so ends the run as a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Coding = ostrakel::RecordCoding<ostrakel::DuzeduridMarks>;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ostrakel::DuzeduridMarks marks;
    try {
        marks = Coding::decode(ostrakel::parseJson(text, {128, 1u << 24}));
    } catch (const ostrakel::JsonReadError&) {
        return 0;
    } catch (const ostrakel::DecodingError&) {
        return 0;
    }
    nlohmann::json written;
    Coding::encode(marks, written);
    const auto again = Coding::decode(written);
    nlohmann::json rewritten;
    Coding::encode(again, rewritten);
    // The values and both JSON forms must match, so a writer whose output drifts between passes is
    // caught too.
    if (!(again == marks) || rewritten != written) {
        std::abort();
    }
    return 0;
}
