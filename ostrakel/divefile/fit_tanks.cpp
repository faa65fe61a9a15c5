// FIT tank update messages as pressure series per sensor.
#include "ostrakel/divefile/fit_tanks.hpp"

#include "ostrakel/divefile/fit_messages.hpp"

#include <string>

namespace ostrakel::DiveTanks {

namespace {

constexpr int tankUpdate = 319;
constexpr int sensorField = 0;
constexpr int pressureField = 1;
constexpr std::int64_t invalidPressure = 0xFFFF;

} // namespace

std::vector<Series> fit(std::span<const std::uint8_t> data) {
    Ordered<std::int64_t> tanks;
    FitMessages::visit(
        data, {tankUpdate},
        [&](int, const FitMessages::Fields& fields, std::optional<std::int64_t> timestamp) {
            const auto pressure = fields.find(pressureField);
            if (pressure == fields.end() || pressure->second == invalidPressure || !timestamp) {
                return;
            }
            const auto sensor = fields.find(sensorField);
            // Timestamps are unsigned 32-bit, so the sum cannot overflow.
            const std::int64_t ms = (*timestamp + FitMessages::epochS) * 1000;
            tanks.add(sensor == fields.end() ? 0 : sensor->second, ms,
                      static_cast<double>(pressure->second) / 100);
        });
    std::vector<Series> list;
    for (std::size_t i = 0; i < tanks.keys.size(); ++i) {
        std::string name = "T";
        name += std::to_string(i + 1);
        list.push_back({std::move(name), tanks.values.at(tanks.keys[i])});
    }
    return list;
}

} // namespace ostrakel::DiveTanks
