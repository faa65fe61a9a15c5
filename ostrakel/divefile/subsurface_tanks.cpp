// Subsurface sample pressures, read from the document's events.
#include "ostrakel/divefile/subsurface_tanks.hpp"

#include "ostrakel/divefile/dive_file_text.hpp"
#include "ostrakel/divefile/tank_time_internal.hpp"
#include "ostrakel/divefile/xml_events_internal.hpp"
#include "ostrakel/util/numeric.hpp"

#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace ostrakel::DiveTanks {

namespace {

constexpr double psiPerBar = 14.503773773020923;

class SubsurfaceState final : public detail::XmlHandler {
public:
    std::vector<std::vector<Series>> dives;

    void start(std::string_view name, const detail::XmlAttributes& attributes) override {
        if (name == "dive") {
            std::string text(attributes.find("date").value_or(""));
            text += 'T';
            text += attributes.find("time").value_or("00:00:00");
            start_.reset();
            if (const auto d = DiveFileImport::date(text)) {
                start_ = d->roundedMillisecondsSince1970();
            }
            tanks_ = {};
            seen_ = 0;
        } else if (name == "divecomputer") {
            ++inComputer_;
            ++seen_;
        } else if (name == "sample" && inComputer_ > 0 && seen_ == 1 && start_) {
            sample(attributes);
        }
    }

    void characters(std::string_view) override {}

    void end(std::string_view name) override {
        if (name == "divecomputer") {
            --inComputer_;
        } else if (name == "dive") {
            std::vector<Series> list;
            for (const auto& key : tanks_.keys) {
                list.push_back({key, tanks_.values.at(key)});
            }
            dives.push_back(std::move(list));
        }
    }

private:
    std::optional<std::int64_t> start_;
    Ordered<std::string> tanks_;
    int inComputer_ = 0;
    int seen_ = 0;

    void sample(const detail::XmlAttributes& attributes) {
        const auto s = DiveFileImport::seconds(attributes.find("time").value_or(""));
        if (!s) {
            return;
        }
        const auto ms = detail::sampleMs(*start_, *s);
        if (!ms) {
            return;
        }
        static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> keys{{
            {"pressure", "T1"},
            {"pressure0", "T1"},
            {"pressure1", "T2"},
            {"pressure2", "T3"},
        }};
        for (const auto& [attribute, key] : keys) {
            const auto value = attributes.find(attribute);
            if (!value) {
                continue;
            }
            if (const auto bar = pressureBar(*value)) {
                tanks_.add(std::string(key), *ms, *bar);
            }
        }
    }
};

} // namespace

std::optional<double> pressureBar(std::string_view text) {
    const auto value = DiveFileImport::trimmed(text);
    const auto word = value.substr(0, value.find(' '));
    const auto number = parseDouble(word);
    if (!number || !std::isfinite(*number)) {
        return std::nullopt;
    }
    return value.ends_with("psi") ? *number / psiPerBar : *number;
}

std::vector<std::vector<Series>> subsurface(std::span<const std::uint8_t> data) {
    SubsurfaceState state;
    detail::walkXml(data, state);
    return std::move(state.dives);
}

} // namespace ostrakel::DiveTanks
