// The UDDF pass: dive starts, waypoints (time, depth, temperature, tank pressures), the names
// of the recording computer and the writing program, and what the file states of each dive:
// its site, buddies, notes, mixes, greatest depth and length.
#include "ostrakel/divefile/dive_file_text.hpp"
#include "ostrakel/divefile/tank_time_internal.hpp"
#include "ostrakel/divefile/xml_dives_internal.hpp"
#include "ostrakel/divefile/xml_events_internal.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/text_case.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace ostrakel::detail {

namespace {

// Stops "nan" and infinities as well as unreadable text, so what it fills below holds a finite
// number or nothing.
std::optional<double> finiteNumber(std::string_view text) {
    const auto v = parseDouble(text);
    return v && std::isfinite(*v) ? v : std::nullopt;
}

/// A site, buddy or mix the dives link to by id.
struct Definition {
    // Buddies use the three names, sites the name and coordinates, mixes the name, o2 and he; o2
    // and he are stored as written and scaled in resolve().
    std::string name;
    std::string firstName;
    std::string lastName;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<double> o2;
    std::optional<double> he;
};

/// A dive's links, resolved once the whole file is read: definitions may follow the dives.
struct DiveLinks {
    std::vector<std::string> before; ///< sites and buddies
    // Ids from links under tankdata and from switchmix, in document order.
    std::vector<std::string> tanks;  ///< mixes
};

// Follows the document with a stack of lower-cased element names and counts of the open ones that
// matter. Attributes are used at element start, text at element end. Closed waypoints go into the
// per-dive fields, and the end of the dive moves those into `dives`, with its links kept
// alongside. resolve() has to run after the walk, since until then the dives lack site, buddies
// and gases.
class UddfState final : public XmlHandler {
public:
    std::vector<ParsedDive> dives;

    /// Fills each dive's site, buddies and gases from the definitions it links to.
    void resolve() {
        for (std::size_t i = 0; i < dives.size() && i < links_.size(); ++i) {
            auto& dive = dives[i];
            for (const auto& ref : links_[i].before) {
                const auto found = definitions_.find(ref);
                if (found == definitions_.end()) {
                    continue;
                }
                const auto& d = found->second;
                // The first linked site that has a name wins, and its coordinates come with it;
                // later sites are passed over.
                if (d.kind == "site" && dive.facts.site.empty() && !d.value.name.empty()) {
                    dive.facts.site = d.value.name;
                    dive.facts.latitude = d.value.latitude;
                    dive.facts.longitude = d.value.longitude;
                } else if (d.kind == "buddy") {
                    // First and last name are joined by a space, either may stand alone, and the
                    // plain name element serves when both are empty.
                    std::string name = d.value.firstName;
                    if (!d.value.lastName.empty()) {
                        name += name.empty() ? d.value.lastName : " " + d.value.lastName;
                    }
                    if (name.empty()) {
                        name = d.value.name;
                    }
                    if (!name.empty()) {
                        dive.facts.buddy += dive.facts.buddy.empty() ? name : ", " + name;
                    }
                }
            }
            for (const auto& ref : links_[i].tanks) {
                if (dive.gases.size() >= maxDiveGases) {
                    break;
                }
                const auto found = definitions_.find(ref);
                if (found == definitions_.end() || found->second.kind != "mix") {
                    continue;
                }
                const auto& mix = found->second.value;
                std::optional<std::string> gas;
                if (mix.o2) {
                    // Fractions, though some writers give percentages.
                    const double scale = *mix.o2 > 1 ? 100 : 1;
                    // Oxygen sets the scale for helium too: 18 and 45 become 0.18 and 0.45, while
                    // 0.32 stays. Exactly 1 is read as the fraction, pure oxygen.
                    const Gas parsed(*mix.o2 / scale, mix.he.value_or(0) / scale);
                    if (parsed.isValid()) {
                        gas = parsed.name();
                    }
                } else if (const auto named = Gas::parse(mix.name)) {
                    // Reached when the mix states no o2: its name is tried as a gas.
                    gas = named->name();
                }
                if (gas &&
                    std::find(dive.gases.begin(), dive.gases.end(), *gas) == dive.gases.end()) {
                    // Different mix ids can give the same gas name, which is listed once.
                    dive.gases.push_back(*gas);
                }
            }
        }
    }

    void start(std::string_view rawName, const XmlAttributes& attributes) override {
        auto name = lowerCased(rawName);
        if (name == "dive") {
            start_.reset();
            samples_.clear();
            tanks_ = {};
            facts_ = {};
            diveLinks_ = {};
        } else if ((name == "site" && inSites_ > 0) || (name == "buddy" && inDiver_ > 0) ||
                   name == "mix") {
            // From here until the element ends, define() collects its children. A site or buddy
            // counts as a definition only inside divesite or diver, so the same names elsewhere
            // are ignored.
            defining_ = std::string(attributes.find("id").value_or(""));
            definingKind_ = name;
            definition_ = {};
        } else if (name == "link" && inDive_ > 0) {
            std::string ref(attributes.find("ref").value_or(""));
            // The new name is pushed further down, so back() is still the parent of this link.
            if (!path_.empty() && path_.back() == "tankdata") {
                diveLinks_.tanks.push_back(std::move(ref));
            } else if (inBeforeDive_ > 0) {
                diveLinks_.before.push_back(std::move(ref));
            }
        } else if (name == "switchmix" && inDive_ > 0) {
            // A dive without tank data still names what it breathed in its samples; each mix
            // once, so a long profile's switches cannot grow the list.
            std::string ref(attributes.find("ref").value_or(""));
            auto& mixes = diveLinks_.tanks;
            if (!ref.empty() && mixes.size() < maxDiveGases &&
                std::find(mixes.begin(), mixes.end(), ref) == mixes.end()) {
                mixes.push_back(std::move(ref));
            }
        } else if (name == "waypoint") {
            // Cleared per waypoint, so a value it does not state stays empty instead of being
            // carried over from the one before.
            wpT_.reset();
            wpD_.reset();
            wpK_.reset();
            pending_.clear();
        } else if (name == "tankpressure") {
            // The pressure itself arrives as text at the element's end, so the ref is kept until
            // then.
            ref_ = std::string(attributes.find("ref").value_or(""));
        }
        // Counted after the tests above, which therefore see the ancestors and not the element
        // itself.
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
            // path_ still ends with the closing element, so its parent is one before.
            parent = path_[path_.size() - 2];
        }
        // The first readable datetime is the start; one that cannot be read leaves the field open
        // for a later one.
        if (name == "datetime" && inBeforeDive_ > 0 && !start_) {
            start_ = DiveFileImport::date(t);
            if (start_) {
                floating_ = !DiveFileImport::hasZone(t);
            }
        }
        if (name == "name" && parent == "generator" && !t.empty()) {
            generator_ = std::string(t);
        }
        // The computer keeps the first name found in the document, the generator the last
        // non-empty one; neither is reset between dives.
        if (((name == "model" && inComputer_ > 0) ||
             (name == "name" && parent == "divecomputer")) &&
            !computer_ && !t.empty()) {
            computer_ = std::string(t);
        }
        if (!definingKind_.empty()) {
            define(name, parent, t);
        }
        if (inAfterDive_ > 0) {
            if (name == "greatestdepth") {
                facts_.maxDepthM = finiteNumber(t);
            } else if (name == "averagedepth") {
                facts_.meanDepthM = finiteNumber(t);
            } else if (name == "diveduration") {
                facts_.durationS = finiteNumber(t);
            } else if (name == "lowesttemperature") {
                if (const auto k = finiteNumber(t)) {
                    // Above 150 the figure is taken as kelvin, so 277.15 becomes 4; lower ones are
                    // taken as Celsius already, so 12 stays 12.
                    facts_.lowestTempC = *k > 150 ? *k - 273.15 : *k;
                }
            } else if (name == "para" && inNotes_ > 0 && !t.empty()) {
                facts_.notes += facts_.notes.empty() ? "" : "\n";
                facts_.notes += t;
            }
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
        // These run while the counts and path_ still include the closing element; both are taken
        // back below.
        if (name == "waypoint") {
            endWaypoint();
        } else if (name == "dive") {
            endDive();
        } else if (name == definingKind_ && path_.size() >= 1) {
            // A definition without an id cannot be linked to and is dropped; a repeated id
            // replaces the earlier definition.
            if (!defining_.empty()) {
                definitions_.insert_or_assign(defining_,
                                              Defined{definingKind_, std::move(definition_)});
            }
            definingKind_.clear();
            defining_.clear();
        }
        if (!path_.empty()) {
            // Takes back the name pushed at start, so each count returns to what it was before the
            // element.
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
    DiveFacts facts_;
    DiveLinks diveLinks_;
    std::vector<DiveLinks> links_; ///< one per dive, in order

    struct Defined {
        std::string kind;
        Definition value;
    };
    // One map holds sites, buddies and mixes, so an id stands for one thing in the document and
    // kind tells which.
    std::map<std::string, Defined, std::less<>> definitions_;
    std::string defining_;
    std::string definingKind_;
    Definition definition_;

    void define(std::string_view name, std::string_view parent, std::string_view text) {
        if (text.empty()) {
            return;
        }
        // The parent test keeps a name nested deeper, such as one inside geography, from replacing
        // that of the site, buddy or mix itself.
        if (name == "name" && parent == definingKind_) {
            definition_.name = firstGraphemes(text, 200);
        } else if (name == "firstname") {
            definition_.firstName = firstGraphemes(text, 100);
        } else if (name == "lastname") {
            definition_.lastName = firstGraphemes(text, 100);
        } else if (name == "latitude" && parent == "geography") {
            definition_.latitude = finiteNumber(text);
        } else if (name == "longitude" && parent == "geography") {
            definition_.longitude = finiteNumber(text);
        } else if (name == "o2" && definingKind_ == "mix") {
            definition_.o2 = finiteNumber(text);
        } else if (name == "he" && definingKind_ == "mix") {
            definition_.he = finiteNumber(text);
        }
    }

    // Counts of the open elements that matter, so that no element end searches the path.
    std::int64_t inWaypoint_ = 0;
    std::int64_t inBeforeDive_ = 0;
    std::int64_t inComputer_ = 0;
    std::int64_t inDive_ = 0;
    std::int64_t inAfterDive_ = 0;
    std::int64_t inNotes_ = 0;
    std::int64_t inSites_ = 0;
    std::int64_t inDiver_ = 0;

    void count(std::string_view name, std::int64_t step) {
        if (name == "waypoint") {
            inWaypoint_ += step;
        } else if (name == "informationbeforedive") {
            inBeforeDive_ += step;
        } else if (name == "divecomputer") {
            inComputer_ += step;
        } else if (name == "dive") {
            inDive_ += step;
        } else if (name == "informationafterdive") {
            inAfterDive_ += step;
        } else if (name == "notes") {
            inNotes_ += step;
        } else if (name == "divesite") {
            inSites_ += step;
        } else if (name == "diver") {
            inDiver_ += step;
        }
    }

    void endWaypoint() {
        // Without a start or divetime the waypoint cannot be placed in time, so its pressures go
        // as well.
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
        // Pushed before the pressure part, so a time that does not fit milliseconds costs the
        // pressures but not the depth sample.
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
        // The recording computer is preferred, and the writing program's name stands in when none
        // has been read by now.
        dive.source = computer_ ? computer_ : generator_;
        for (std::size_t i = 0; i < tanks_.keys.size(); ++i) {
            const auto& key = tanks_.keys[i];
            const auto trimmed = DiveFileImport::trimmed(key);
            // A blank ref is named by its place among the dive's tanks: as the second key it
            // becomes T2.
            const auto name = trimmed.empty() ? fmt::format("T{}", i + 1) : std::string(trimmed);
            dive.tanks.push_back({firstGraphemes(name, 40), std::move(tanks_.values.at(key))});
        }
        tanks_ = {};
        dive.facts = std::move(facts_);
        facts_ = {};
        // Pushed together with the dive, which keeps links_ and dives in step for resolve().
        links_.push_back(std::move(diveLinks_));
        diveLinks_ = {};
        dives.push_back(std::move(dive));
    }
};

} // namespace

ParsedDives parseUddf(std::span<const std::uint8_t> data) {
    UddfState state;
    RootCheck check(state, {"uddf"});
    const bool complete = walkXml(data, check);
    // Runs after a fault too, with the definitions completed up to there.
    state.resolve();
    return {std::move(state.dives), complete, check.rooted()};
}

} // namespace ostrakel::detail
