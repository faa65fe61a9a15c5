// The Subsurface pass: dive starts and the first dive computer's model, samples and cylinder
// pressures of each dive, and what the file states of it: site, buddy, notes, cylinder mixes,
// greatest and mean depth and length.
#include "ostrakel/divefile/dive_file_text.hpp"
#include "ostrakel/divefile/subsurface_tanks.hpp"
#include "ostrakel/divefile/tank_time_internal.hpp"
#include "ostrakel/divefile/xml_dives_internal.hpp"
#include "ostrakel/divefile/xml_events_internal.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace ostrakel::detail {

namespace {

/// The file's "lat lon" in decimal degrees; nothing for anything else or beyond ±90 / ±180.
std::optional<std::pair<double, double>> position(std::string_view gps) {
    gps = DiveFileImport::trimmed(gps);
    // The first blank, tab or comma splits the text, and trimming the rest takes up a space after
    // a comma: "47.5, 8.25" splits at the comma and gives 47.5 and 8.25.
    const auto gap = gps.find_first_of(" \t,");
    if (gap == std::string_view::npos) {
        return std::nullopt;
    }
    const auto lat = parseDouble(DiveFileImport::trimmed(gps.substr(0, gap)));
    const auto lon = parseDouble(DiveFileImport::trimmed(gps.substr(gap + 1)));
    // A NaN makes every comparison false, so the range tests alone would let one through; the
    // finite checks stop it. The limits themselves pass, so 90 and 180 are kept.
    if (!lat || !lon || !std::isfinite(*lat) || !std::isfinite(*lon) || std::fabs(*lat) > 90 ||
        std::fabs(*lon) > 180) {
        return std::nullopt;
    }
    return std::pair(*lat, *lon);
}

// Collects dives from the XML events. The start of a dive resets most per-dive fields, nested
// elements fill them, and the end of the dive moves them into `dives`, so a dive cut off by a
// parse fault is not added. Of several dive computers only the first gives the model, samples and
// pressures: inComputer_ tells whether one is open, seen_ how many the dive has opened.
class SubsurfaceState final : public XmlHandler {
public:
    std::vector<ParsedDive> dives;

    void start(std::string_view name, const XmlAttributes& attributes) override {
        if (name == "dive") {
            // A missing time counts as midnight, so a date alone is completed with T00:00:00. When
            // the text gives no date, start_ stays empty and sample elements are skipped, but the
            // dive is still added, without start, samples or pressures.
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
            facts_ = {};
            gases_.clear();
            siteId_ = std::string(attributes.find("divesiteid").value_or(""));
            if (const auto duration = attributes.find("duration")) {
                facts_.durationS = DiveFileImport::seconds(*duration);
            }
            inDive_ = true;
        } else if (name == "site" && !inDive_) {
            site(attributes);
        } else if (name == "cylinder" && inDive_) {
            cylinder(attributes);
        } else if (name == "depth" && inDive_ && seen_ <= 1) {
            // Reached until a second computer opens. The greatest maximum wins, so 18.2 followed
            // by 18.6 leaves 18.6, while the mean keeps the first readable figure.
            if (const auto max = attributes.find("max")) {
                if (const auto metres = DiveFileImport::number(*max)) {
                    facts_.maxDepthM = std::max(facts_.maxDepthM.value_or(0), *metres);
                }
            }
            if (const auto mean = attributes.find("mean"); mean && !facts_.meanDepthM) {
                facts_.meanDepthM = DiveFileImport::number(*mean);
            }
        } else if (name == "location" && inDive_) {
            if (const auto gps = attributes.find("gps")) {
                locationAt_ = position(*gps);
            }
        } else if (name == "divecomputer") {
            ++inComputer_;
            ++seen_;
            const auto model = attributes.find("model");
            // If the first computer has a blank model the dive keeps no source; later computers do
            // not supply one.
            if (seen_ == 1 && model && !DiveFileImport::trimmed(*model).empty()) {
                model_ = std::string(*model);
            }
        } else if (name == "sample" && inComputer_ > 0 && seen_ == 1 && start_) {
            sample(attributes);
        } else if (inDive_ && (name == "divetemperature" ||
                               (name == "temperature" && inComputer_ > 0 && seen_ == 1))) {
            // The dive's own water figure, which the samples may not reach.
            if (const auto water = attributes.find("water")) {
                if (const auto celsius = DiveFileImport::number(*water)) {
                    // The lowest water figure wins. value_or hands the first figure back to min,
                    // so it is taken as it is: 14 and then 11 leaves 11.
                    facts_.lowestTempC = std::min(facts_.lowestTempC.value_or(*celsius), *celsius);
                }
            }
        }
    }

    void characters(std::string_view text) override {
        if (inDive_ && inComputer_ == 0) {
            text_ += text;
        }
    }

    void end(std::string_view name) override {
        if (inDive_ && inComputer_ == 0) {
            const auto t = DiveFileImport::trimmed(text_);
            if (name == "buddy" && !t.empty()) {
                // Several buddy elements are joined with a comma, whereas a later non-empty notes
                // or location element replaces the earlier one.
                facts_.buddy += facts_.buddy.empty() ? "" : ", ";
                facts_.buddy += firstGraphemes(t, 200);
            } else if (name == "notes" && !t.empty()) {
                facts_.notes = t;
            } else if (name == "location" && !t.empty()) {
                location_ = firstGraphemes(t, 200);
            }
        }
        text_.clear();
        if (name == "divecomputer") {
            --inComputer_;
        } else if (name == "dive") {
            inDive_ = false;
            // The site is looked up when the dive ends, so its definition has to come earlier in
            // the document. A known id wins over the dive's own location element, coordinates
            // included, even where the known site has none.
            if (const auto known = sites_.find(siteId_); known != sites_.end()) {
                facts_.site = known->second.name;
                facts_.latitude = known->second.latitude;
                facts_.longitude = known->second.longitude;
            } else if (!location_.empty()) {
                facts_.site = location_;
                if (locationAt_) {
                    facts_.latitude = locationAt_->first;
                    facts_.longitude = locationAt_->second;
                }
            }
            location_.clear();
            locationAt_.reset();
            ParsedDive dive;
            dive.start = start_;
            dive.samples = std::move(samples_);
            samples_.clear();
            dive.floating = true;
            dive.source = model_;
            // Walks keys and not the map, which would sort: the tanks come out in the order their
            // first pressures were read. add() enters a key in both, so at() finds it.
            for (const auto& key : tanks_.keys) {
                dive.tanks.push_back({key, std::move(tanks_.values.at(key))});
            }
            tanks_ = {};
            dive.facts = std::move(facts_);
            facts_ = {};
            dive.gases = std::move(gases_);
            gases_.clear();
            dives.push_back(std::move(dive));
        }
    }

private:
    std::optional<Date> start_;
    // Kept beside start_ for the pressure times, which are whole milliseconds. When it is empty
    // the pressures are dropped, but depth samples stay.
    std::optional<std::int64_t> startMs_;
    std::vector<FITSample> samples_;
    DiveTanks::Ordered<std::string> tanks_;
    std::optional<double> lastTemp_;
    std::optional<std::string> model_;
    std::int64_t inComputer_ = 0;
    std::int64_t seen_ = 0;
    bool inDive_ = false;
    std::string text_;
    DiveFacts facts_;
    std::vector<std::string> gases_;
    std::string siteId_;
    std::string location_;
    std::optional<std::pair<double, double>> locationAt_;

    struct Site {
        std::string name;
        std::optional<double> latitude;
        std::optional<double> longitude;
    };
    std::map<std::string, Site, std::less<>> sites_;

    void site(const XmlAttributes& attributes) {
        const auto id = attributes.find("uuid");
        if (!id) {
            return;
        }
        Site site;
        site.name =
            firstGraphemes(DiveFileImport::trimmed(attributes.find("name").value_or("")), 200);
        if (const auto gps = attributes.find("gps")) {
            if (const auto at = position(*gps)) {
                site.latitude = at->first;
                site.longitude = at->second;
            }
        }
        sites_.insert_or_assign(std::string(DiveFileImport::trimmed(*id)), std::move(site));
    }

    /// A percentage with or without its sign; air when the cylinder names no oxygen.
    static std::optional<double> percent(const XmlAttributes& attributes, std::string_view name) {
        const auto text = attributes.find(name);
        if (!text) {
            return std::nullopt;
        }
        auto value = DiveFileImport::trimmed(*text);
        if (!value.empty() && value.back() == '%') {
            value.remove_suffix(1);
        }
        return DiveFileImport::number(value);
    }

    void cylinder(const XmlAttributes& attributes) {
        if (gases_.size() >= maxDiveGases) {
            return;
        }
        // A figure that is missing or unreadable falls back to 21 or 0. "32%" gives 32 and then
        // the fraction 0.32 that Gas takes.
        const double o2 = percent(attributes, "o2").value_or(21);
        const double he = percent(attributes, "he").value_or(0);
        const Gas gas(o2 / 100, he / 100);
        if (!gas.isValid()) {
            return;
        }
        auto name = gas.name();
        // Equal mixes are listed once, compared by the name Gas gives them, so two cylinders of
        // one gas do not use up two places of maxDiveGases.
        if (std::find(gases_.begin(), gases_.end(), name) == gases_.end()) {
            gases_.push_back(std::move(name));
        }
    }

    void sample(const XmlAttributes& attributes) {
        const auto s = DiveFileImport::seconds(attributes.find("time").value_or(""));
        if (!s) {
            return;
        }
        if (const auto temp = attributes.find("temp")) {
            if (const auto celsius = DiveFileImport::number(*temp)) {
                // Carried into later samples that state no temperature: 12 in one sample and none
                // in the next gives 12 for both.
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
        // A plain pressure and pressure0 share T1; the numbered attributes run one behind the
        // names, so pressure2 is T3. A sample may state several, and each readable one is added at
        // the same time.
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
    // The oldest files of the format open with the dives themselves.
    RootCheck check(state, {"divelog", "dives"});
    // Sends the events through check to state. Dives finished before a fault are already in
    // state.dives, so they are returned even when complete is false.
    const bool complete = walkXml(data, check);
    return {std::move(state.dives), complete, check.rooted()};
}

} // namespace ostrakel::detail
