// The Subsurface pass: dive starts and the first dive computer's model, samples and cylinder
// pressures of each dive.
#include "ostrakel/divefile/dive_file_text.hpp"
#include "ostrakel/divefile/subsurface_tanks.hpp"
#include "ostrakel/divefile/tank_time_internal.hpp"
#include "ostrakel/divefile/xml_dives_internal.hpp"
#include "ostrakel/divefile/xml_events_internal.hpp"

#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace ostrakel::detail {

namespace {

class SubsurfaceState final : public XmlHandler {
public:
    std::vector<ParsedDive> dives;

    void start(std::string_view name, const XmlAttributes& attributes) override {
        if (name == "dive") {
            std::string text(attributes.find("date").value_or(""));
            text += 'T';
            text += attributes.find("time").value_or("00:00:00");
            start_ = DiveFileImport::date(text);
            startMs_ = start_ ? start_->roundedMillisecondsSince1970() : std::nullopt;
            samples_.clear();
            tanks_ = {};
            seen_ = 0;
            lastTemp_.reset();
            model_.reset();
        } else if (name == "divecomputer") {
            ++inComputer_;
            ++seen_;
            const auto model = attributes.find("model");
            if (seen_ == 1 && model && !DiveFileImport::trimmed(*model).empty()) {
                model_ = std::string(*model);
            }
        } else if (name == "sample" && inComputer_ > 0 && seen_ == 1 && start_) {
            sample(attributes);
        }
    }

    void characters(std::string_view) override {}

    void end(std::string_view name) override {
        if (name == "divecomputer") {
            --inComputer_;
        } else if (name == "dive") {
            ParsedDive dive;
            dive.start = start_;
            dive.samples = std::move(samples_);
            samples_.clear();
            dive.floating = true;
            dive.source = model_;
            for (const auto& key : tanks_.keys) {
                dive.tanks.push_back({key, std::move(tanks_.values.at(key))});
            }
            tanks_ = {};
            dives.push_back(std::move(dive));
        }
    }

private:
    std::optional<Date> start_;
    std::optional<std::int64_t> startMs_;
    std::vector<FITSample> samples_;
    DiveTanks::Ordered<std::string> tanks_;
    std::optional<double> lastTemp_;
    std::optional<std::string> model_;
    std::int64_t inComputer_ = 0;
    std::int64_t seen_ = 0;

    void sample(const XmlAttributes& attributes) {
        const auto s = DiveFileImport::seconds(attributes.find("time").value_or(""));
        if (!s) {
            return;
        }
        if (const auto temp = attributes.find("temp")) {
            if (const auto celsius = DiveFileImport::number(*temp)) {
                lastTemp_ = celsius;
            }
        }
        const Date time{start_->secondsSince2001 + *s};
        if (std::isfinite(time.secondsSince2001)) {
            const auto depth = attributes.find("depth");
            samples_.push_back(
                {time, depth ? DiveFileImport::number(*depth) : std::nullopt, lastTemp_});
        }
        const auto ms = startMs_ ? sampleMs(*startMs_, *s) : std::nullopt;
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
            if (const auto bar = DiveTanks::pressureBar(*value)) {
                tanks_.add(std::string(key), *ms, *bar);
            }
        }
    }
};

} // namespace

ParsedDives parseSubsurface(std::span<const std::uint8_t> data) {
    SubsurfaceState state;
    const bool complete = walkXml(data, state);
    return {std::move(state.dives), complete};
}

} // namespace ostrakel::detail
