// The diver's gas prices in the data folder's "gasprices.json".
#include "ostrakel/gas/gas_prices_file.hpp"

#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace ostrakel::GasPricesFile {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const fs::path& path, std::string_view problem) {
    throw GasPricesFileError(path.string() + ": " + std::string(problem));
}

} // namespace

std::optional<GasPrices> read(const fs::path& folder) {
    const fs::path path = folder / fileName;
    std::optional<std::string> bytes;
    try {
        bytes = AtomicFile::read(path, maxBytes);
    } catch (const FileError& e) {
        throw GasPricesFileError(e.what());
    }
    if (!bytes) {
        return std::nullopt;
    }
    GasPrices prices;
    try {
        prices = gasPricesFromJson(parseJson(*bytes, JsonLimits{8, maxBytes}));
    } catch (const JsonReadError& e) {
        fail(path, e.what());
    } catch (const DecodingError& e) {
        fail(path, e.what());
    }
    if (!prices.isValid()) {
        fail(path, "prices out of range");
    }
    return prices;
}

GasPrices load(const fs::path& folder) {
    try {
        return read(folder).value_or(GasPrices{});
    } catch (const GasPricesFileError&) {
        return GasPrices{};
    }
}

void save(const fs::path& folder, const GasPrices& prices) {
    const fs::path path = folder / fileName;
    if (!prices.isValid()) {
        fail(path, "prices out of range; not stored");
    }
    std::string bytes;
    try {
        bytes = toJson(prices).dump(2) + "\n";
    } catch (const EncodingError& e) {
        fail(path, e.what());
    }
    try {
        AtomicFile::write(path, bytes);
    } catch (const FileError& e) {
        throw GasPricesFileError(e.what());
    }
}

} // namespace ostrakel::GasPricesFile
