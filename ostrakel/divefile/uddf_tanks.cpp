// UDDF waypoint tank pressures, read from the document's events.
#include "ostrakel/divefile/uddf_tanks.hpp"

#include "ostrakel/divefile/dive_file_text.hpp"
#include "ostrakel/divefile/tank_time_internal.hpp"
#include "ostrakel/divefile/xml_events_internal.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/text_case.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace ostrakel::DiveTanks {

namespace {

std::optional<double> finiteNumber(std::string_view text) {
    const auto v = parseDouble(text);
    return v && std::isfinite(*v) ? v : std::nullopt;
}

class UddfState final : public detail::XmlHandler {
public:
    std::vector<std::vector<Series>> dives;

    void start(std::string_view rawName, const detail::XmlAttributes& attributes) override {
        const auto name = lowerCased(rawName);
        if (name == "dive") {
            start_.reset();
            tanks_ = {};
        } else if (name == "waypoint") {
            wpT_.reset();
            pending_.clear();
        } else if (name == "tankpressure") {
            ref_ = std::string(attributes.find("ref").value_or(""));
        }
        count(name, 1);
        path_.push_back(name);
        text_.clear();
    }

    void characters(std::string_view text) override { text_ += text; }

    void end(std::string_view rawName) override {
        const auto name = lowerCased(rawName);
        const auto v = DiveFileImport::trimmed(text_);
        if (name == "datetime" && inBeforeDive_ > 0 && !start_) {
            if (const auto d = DiveFileImport::date(v)) {
                start_ = d->roundedMillisecondsSince1970();
            }
        }
        if (inWaypoint_ > 0) {
            if (name == "divetime") {
                wpT_ = finiteNumber(v);
            } else if (name == "tankpressure") {
                if (const auto pascal = finiteNumber(v)) {
                    // UDDF pressures are in pascal.
                    pending_.emplace_back(ref_, *pascal / 100000);
                }
            }
        }
        if (name == "waypoint") {
            endWaypoint();
        } else if (name == "dive") {
            endDive();
        }
        if (!path_.empty()) {
            count(path_.back(), -1);
            path_.pop_back();
        }
        text_.clear();
    }

private:
    std::vector<std::string> path_;
    std::string text_;
    std::optional<std::int64_t> start_;
    Ordered<std::string> tanks_;
    std::optional<double> wpT_;
    std::vector<std::pair<std::string, double>> pending_;
    std::string ref_;

    // Counts of the open elements that matter, so that a deeply nested document costs no
    // search through the whole path at every element end.
    std::int64_t inWaypoint_ = 0;
    std::int64_t inBeforeDive_ = 0;

    void count(std::string_view name, std::int64_t step) {
        if (name == "waypoint") {
            inWaypoint_ += step;
        } else if (name == "informationbeforedive") {
            inBeforeDive_ += step;
        }
    }

    void endWaypoint() {
        if (!start_ || !wpT_ || pending_.empty()) {
            return;
        }
        const auto ms = detail::sampleMs(*start_, *wpT_);
        if (!ms) {
            return;
        }
        for (const auto& [ref, bar] : pending_) {
            tanks_.add(ref, *ms, bar);
        }
    }

    void endDive() {
        std::vector<Series> list;
        for (std::size_t i = 0; i < tanks_.keys.size(); ++i) {
            const auto& key = tanks_.keys[i];
            const auto trimmed = DiveFileImport::trimmed(key);
            const auto name = trimmed.empty() ? fmt::format("T{}", i + 1) : std::string(trimmed);
            list.push_back({firstGraphemes(name, 40), tanks_.values.at(key)});
        }
        dives.push_back(std::move(list));
    }
};

} // namespace

std::vector<std::vector<Series>> uddf(std::span<const std::uint8_t> data) {
    UddfState state;
    detail::walkXml(data, state);
    return std::move(state.dives);
}

} // namespace ostrakel::DiveTanks
