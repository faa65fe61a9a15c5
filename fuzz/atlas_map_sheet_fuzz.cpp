// Fuzz target: a plan description of the atlas plans layer turned into a map sheet, and its
// texts read as addresses, anchors and scale texts. Never throws; a sheet's file address always
// passes the address policy, its page is 1 to 200, its ruler lengths are positive.
#include "ostrakel/atlas/vizu_atlas_map_sheets.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace ostrakel;

void check(const VizuAtlasMap::Sheet& sheet) {
    if (sheet.page < 1 || sheet.page > VizuAtlasMap::maxPages) {
        std::abort();
    }
    if (sheet.fetchUrl && (VizuAtlasMap::urlProblem(*sheet.fetchUrl) || sheet.bundledFile)) {
        std::abort();
    }
    for (const auto& offer : sheet.offers) {
        if (!(offer.value > 0) || !std::isfinite(offer.metres) || offer.metres < 0) {
            std::abort();
        }
    }
    if (sheet.purposes.empty() || sheet.warnings.size() > 7) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        (void)VizuAtlasMap::scaleOffers(text);
        const int page = VizuAtlasMap::pageFromAnchor(text);
        if (page < 1 || page > VizuAtlasMap::maxPages) {
            std::abort();
        }
        if (!VizuAtlasMap::urlProblem(text) && !VizuAtlasMap::redirectOk(text, text)) {
            std::abort(); // an allowed address may always redirect to itself
        }
        (void)VizuAtlasMap::resolve("https://maps.example.org/a/b.pdf", text);
        (void)VizuAtlasMap::fileUrl(text, text);
        nlohmann::json plan;
        try {
            plan = parseJson(text);
        } catch (const JsonReadError&) {
            return 0;
        }
        check(VizuAtlasMap::sheet(plan, std::nullopt));
    } catch (...) {
        std::abort();
    }
    return 0;
}
