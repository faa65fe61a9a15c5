// Fuzz target: the guided planner file ("duzedurid.json"): its states and plan records, and the
// stability of what it writes back.
#include "ostrakel/guided/duzedurid_store.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace DS = ostrakel::DuzeduridStore;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ostrakel::DuzeduridFile file;
    try {
        file = DS::decode(text);
    } catch (const ostrakel::JsonReadError&) {
        return 0;
    } catch (const ostrakel::DecodingError&) {
        return 0;
    }
    // A file that reads must write, and read back to itself; the repairs must settle.
    const auto written = DS::encode(file);
    const auto again = DS::decode(written);
    if (!(again == file) || DS::encode(again) != written) {
        std::abort();
    }
    const auto repaired = DS::sacRuleStale(file);
    if (!(DS::sacRuleStale(repaired) == repaired)) {
        std::abort();
    }
    for (const auto& meta : file.plans) {
        const auto chain = DS::versions(file, meta.planId);
        if (chain.empty()) {
            std::abort();
        }
    }
    return 0;
}
