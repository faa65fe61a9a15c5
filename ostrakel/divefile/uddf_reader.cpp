// The UDDF pass: dive starts, waypoints (time, depth, temperature, tank pressures) and the
// names of the recording computer and the writing program.
#include "ostrakel/divefile/dive_file_text.hpp"
#include "ostrakel/divefile/tank_time_internal.hpp"
#include "ostrakel/divefile/xml_dives_internal.hpp"
#include "ostrakel/divefile/xml_events_internal.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/text_case.hpp"

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <utility>

namespace ostrakel::detail {

namespace {

std::optional<double> finiteNumber(std::string_view text) {
    const auto v = parseDouble(text);
    return v && std::isfinite(*v) ? v : std::nullopt;
}

class UddfState final : public XmlHandler {
public:
    std::vector<ParsedDive> dives;

    void start(std::string_view rawName, const XmlAttributes& attributes) override {
        auto name = lowerCased(rawName);
        if (name == "dive") {
            start_.reset();
            samples_.clear();
            tanks_ = {};
        } else if (name == "waypoint") {
            wpT_.reset();
            wpD_.reset();
            wpK_.reset();
            pending_.clear();
        } else if (name == "tankpressure") {
            ref_ = std::string(attributes.find("ref").value_or(""));
        }
        count(name, 1);
        path_.push_back(std::move(name));
        text_.clear();
    }

    void characters(std::string_view text) override { text_ += text; }

    void end(std::string_view rawName) override {
        const auto name = lowerCased(rawName);
        const auto t = DiveFileImport::trimmed(text_);
        std::string_view parent;
        if (path_.size() >= 2) {
            parent = path_[path_.size() - 2];
        }
        if (name == "datetime" && inBeforeDive_ > 0 && !start_) {
            start_ = DiveFileImport::date(t);
            if (start_) {
                floating_ = !DiveFileImport::hasZone(t);
            }
        }
        if (name == "name" && parent == "generator" && !t.empty()) {
            generator_ = std::string(t);
        }
        if (((name == "model" && inComputer_ > 0) ||
             (name == "name" && parent == "divecomputer")) &&
            !computer_ && !t.empty()) {
            computer_ = std::string(t);
        }
        if (inWaypoint_ > 0) {
            if (name == "divetime") {
                wpT_ = finiteNumber(t);
            } else if (name == "depth") {
                wpD_ = finiteNumber(t);
            } else if (name == "temperature") {
                wpK_ = finiteNumber(t);
            } else if (name == "tankpressure") {
                if (const auto pascal = finiteNumber(t)) {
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
    std::optional<Date> start_;
    std::vector<FITSample> samples_;
    bool floating_ = false;
    std::optional<std::string> generator_;
    std::optional<std::string> computer_;
    DiveTanks::Ordered<std::string> tanks_;
    std::optional<double> wpT_;
    std::optional<double> wpD_;
    std::optional<double> wpK_;
    std::vector<std::pair<std::string, double>> pending_;
    std::string ref_;

    // Counts of the open elements that matter, so that no element end searches the path.
    std::int64_t inWaypoint_ = 0;
    std::int64_t inBeforeDive_ = 0;
    std::int64_t inComputer_ = 0;

    void count(std::string_view name, std::int64_t step) {
        if (name == "waypoint") {
            inWaypoint_ += step;
        } else if (name == "informationbeforedive") {
            inBeforeDive_ += step;
        } else if (name == "divecomputer") {
            inComputer_ += step;
        }
    }

    void endWaypoint() {
        if (!start_ || !wpT_) {
            return;
        }
        const Date time{start_->secondsSince2001 + *wpT_};
        if (!std::isfinite(time.secondsSince2001)) {
            return;
        }
        std::optional<double> celsius;
        if (wpK_) {
            celsius = *wpK_ > 150 ? *wpK_ - 273.15 : *wpK_;
        }
        samples_.push_back({time, wpD_, celsius});
        if (pending_.empty()) {
            return;
        }
        const auto startMs = start_->roundedMillisecondsSince1970();
        const auto ms = startMs ? sampleMs(*startMs, *wpT_) : std::nullopt;
        if (!ms) {
            return;
        }
        for (const auto& [ref, bar] : pending_) {
            tanks_.add(ref, *ms, bar);
        }
    }

    void endDive() {
        ParsedDive dive;
        dive.start = start_;
        dive.samples = std::move(samples_);
        samples_.clear();
        dive.floating = floating_;
        dive.source = computer_ ? computer_ : generator_;
        for (std::size_t i = 0; i < tanks_.keys.size(); ++i) {
            const auto& key = tanks_.keys[i];
            const auto trimmed = DiveFileImport::trimmed(key);
            const auto name = trimmed.empty() ? fmt::format("T{}", i + 1) : std::string(trimmed);
            dive.tanks.push_back({firstGraphemes(name, 40), std::move(tanks_.values.at(key))});
        }
        tanks_ = {};
        dives.push_back(std::move(dive));
    }
};

} // namespace

ParsedDives parseUddf(std::span<const std::uint8_t> data) {
    UddfState state;
    const bool complete = walkXml(data, state);
    return {std::move(state.dives), complete};
}

} // namespace ostrakel::detail
