// The trip screens' model.
#include "trevanor/trips/trip_ui.hpp"

#include "ostrakel/photos/photo_policy.hpp"
#include "ostrakel/store/file_store_error.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/trips/photo_import.hpp"
#include "ostrakel/trips/trip_order.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/trips/trip_text_util.hpp"
#include "ostrakel/trips/trip_time.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/cancellation.hpp"
#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <functional>
#include <new>
#include <set>
#include <system_error>
#include <variant>

namespace trevanor {

namespace {

// The result depends on the order of the values, so the same parts mixed in another order
// generally give another key. The added constant makes even a zero value change a zero seed.
void mix(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

std::size_t hashText(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

std::size_t hashDouble(double value) {
    return std::hash<double>{}(value);
}

// A text that cannot be parsed is shown as it stands, not dropped. Day and month are padded to two
// digits, so 5 March 2025 reads `05.03.2025`.
std::string shownDate(const std::string& text) {
    const auto parsed = ostrakel::TripTime::parseDate(text);
    if (!parsed) {
        return text;
    }
    using ostrakel::TripTime::pad;
    return pad(parsed->day, 2) + "." + pad(parsed->month, 2) + "." + std::to_string(parsed->year);
}

} // namespace

/// One run of `addPhotos`: the files still to do and the problems met so far.
struct TripUI::PhotoRun {
    std::vector<std::filesystem::path> files;
    std::size_t next = 0;
    ostrakel::PhotoOwnerKind kind = ostrakel::PhotoOwnerKind::trip;
    std::string ownerId;
    std::optional<std::string> tripId;
    bool keepOriginal = false;
    bool keepLocation = false;
    std::string deviceZone;
    std::vector<std::string> problems;
    std::function<void()> done;

    // Keeps a message once, in the order first met, so ten files that fail alike show one line.
    void note(std::string problem) {
        if (std::find(problems.begin(), problems.end(), problem) == problems.end()) {
            problems.push_back(std::move(problem));
        }
    }
};

namespace {

// The three outcomes for a file: passed over without a word, ready for the book, or a problem text
// to show.
struct Skipped {};
using Prepared = std::variant<Skipped, ostrakel::PhotoImport::Prepared, std::string>;

/// Reads and prepares one file; runs on a worker.
Prepared prepareFile(const std::filesystem::path& chosen, bool keepOriginal, bool keepLocation,
                     const std::string& deviceZone, const ostrakel::CancellationToken& token) {
    namespace fs = std::filesystem;
    std::error_code error;
    // The user picked this file: a link to a picture is followed like the picture itself.
    const fs::path file = fs::canonical(chosen, error);
    // A path that is gone or is not a regular file, such as a folder, is skipped without a
    // message.
    if (error || !fs::is_regular_file(file, error)) {
        return Skipped{};
    }
    const auto size = fs::file_size(file, error);
    if (error) {
        return Skipped{};
    }
    try {
        // The size is tested before reading, so a file known to be over the limit is not loaded;
        // the throw lands in the handler below and comes out as its text. The read gets the same
        // limit, as the file may grow in between.
        if (size > static_cast<std::uintmax_t>(ostrakel::PhotoPolicy::maxOpenBytes)) {
            throw ostrakel::PhotoError(ostrakel::PhotoError::Kind::tooLargeToOpen);
        }
        std::optional<std::string> bytes;
        try {
            bytes = ostrakel::AtomicFile::read(
                file, static_cast<std::uintmax_t>(ostrakel::PhotoPolicy::maxOpenBytes));
        } catch (const ostrakel::FileError&) {
            return Skipped{};
        }
        if (!bytes) {
            return Skipped{};
        }
        return ostrakel::PhotoImport::prepare(*bytes, keepOriginal, keepLocation, deviceZone,
                                              token);
    } catch (const ostrakel::PhotoError& problem) {
        return problem.localizedDescription();
    } catch (const ostrakel::CancellationError&) {
        // Cancelling is not a problem of the file, so it goes on to the worker, which then ends
        // without posting a result.
        throw;
    } catch (const ostrakel::Error& problem) {
        return ostrakel::I18n::text(ostrakel::TextId{2}, std::string(problem.what()));
    } catch (const std::bad_alloc&) {
        return ostrakel::PhotoError(ostrakel::PhotoError::Kind::tooLargeToOpen)
            .localizedDescription();
    }
}

} // namespace

TripUI::TripUI(ostrakel::TripBook& book, Hooks hooks, QObject* parent)
    : QObject(parent), book_(book), hooks_(std::move(hooks)),
      stop_(std::make_shared<ostrakel::CancellationSource>()) {}

// Only signals the workers and does not wait for them. A worker still busy holds its own share of
// the run, and a result it posts later is dropped because `self` is null by then.
TripUI::~TripUI() {
    stop_->cancel();
}

QThreadPool& TripUI::pool() const {
    return hooks_.pool != nullptr ? *hooks_.pool : *QThreadPool::globalInstance();
}

// Puts the choices into one shared run and starts on the first file; the others follow one after
// another. The device zone is read once so that all files use the same one. With no files, `done`
// is called before this returns.
void TripUI::addPhotos(std::vector<std::filesystem::path> files, ostrakel::PhotoOwnerKind kind,
                       std::string ownerId, std::optional<std::string> tripId, bool keepOriginal,
                       bool keepLocation, std::function<void()> done) {
    auto run = std::make_shared<PhotoRun>();
    run->files = std::move(files);
    run->kind = kind;
    run->ownerId = std::move(ownerId);
    run->tripId = std::move(tripId);
    run->keepOriginal = keepOriginal;
    run->keepLocation = keepLocation;
    run->deviceZone = ostrakel::TripTime::deviceZone();
    run->done = std::move(done);
    nextPhoto(run);
}

// A call starts at most one file, and the posted result calls it again, so photos reach the book
// in the order given and a run holds only one prepared photo at a time. `run` stays alive through
// the closures that carry it. `done` is not called if the model goes away first.
void TripUI::nextPhoto(const std::shared_ptr<PhotoRun>& run) {
    if (run->next >= run->files.size()) {
        if (!run->problems.empty() && hooks_.show) {
            std::string joined;
            for (const auto& problem : run->problems) {
                joined += (joined.empty() ? "" : "\n") + problem;
            }
            hooks_.show(joined);
        }
        if (run->done) {
            run->done();
        }
        return;
    }
    const std::filesystem::path file = run->files[run->next++];
    QPointer<TripUI> self(this);
    // The worker only reads from `run`. `next` and `problems` are changed outside it, when its
    // result has been posted and it no longer reads them.
    pool().start([self, run, file, token = stop_->token()] {
        Prepared prepared;
        try {
            prepared =
                prepareFile(file, run->keepOriginal, run->keepLocation, run->deviceZone, token);
        } catch (const ostrakel::CancellationError&) {
            return; // the model is gone
        }
        // Posted to the application, which outlives the model; `self` is read on its thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, run, prepared = std::move(prepared)]() mutable {
                if (!self) {
                    return;
                }
                if (auto* photo = std::get_if<ostrakel::PhotoImport::Prepared>(&prepared)) {
                    try {
                        // The book is changed here and not on the worker. A failure to store
                        // becomes a problem text, and the run goes on with the next file.
                        self->book_.addPhoto(*photo, run->kind, run->ownerId, run->tripId);
                    } catch (const ostrakel::PhotoError& problem) {
                        run->note(problem.localizedDescription());
                    } catch (const ostrakel::Error& problem) {
                        run->note(
                            ostrakel::I18n::text(ostrakel::TextId{2}, std::string(problem.what())));
                    }
                } else if (auto* problem = std::get_if<std::string>(&prepared)) {
                    run->note(std::move(*problem));
                }
                self->nextPhoto(run);
            },
            Qt::QueuedConnection);
    });
}

std::vector<ostrakel::Trip> TripUI::trips() const {
    return book_.sorted(ostrakel::nowMs(), ostrakel::TripTime::deviceZone());
}

// Results are kept per trip under a key mixed from the trip, the log and the plans it refers to,
// so repeated calls need not work the checks out again.
std::vector<ostrakel::TripSafety::FlightCheck> TripUI::checks(const ostrakel::Trip& trip) {
    if (trip.flights.empty()) {
        return {};
    }
    const auto log = hooks_.log ? hooks_.log() : std::vector<ostrakel::DiveLogEntry>{};
    const auto plans = hooks_.plans ? hooks_.plans() : std::vector<ostrakel::PlanInput>{};
    std::size_t key = 0;
    try {
        // The stored JSON form covers every field of the trip.
        mix(key, hashText(ostrakel::toJson(trip).dump()));
    } catch (const ostrakel::EncodingError&) {
        mix(key, hashText(trip.id));
    }
    mix(key, log.size());
    for (const auto& entry : log) {
        mix(key, hashText(entry.id.text()));
        mix(key, hashDouble(entry.date.secondsSince2001));
        mix(key, hashDouble(entry.durationMin));
        mix(key, hashDouble(entry.maxDepthM));
    }
    // Only plans that the trip's planned dives refer to go into the key, so editing some other
    // plan keeps the stored result.
    std::set<std::string> referred;
    for (const auto& dive : trip.plannedDives) {
        referred.insert(ostrakel::detail::trips::lowerId(dive.planId));
    }
    for (const auto& plan : plans) {
        if (referred.contains(plan.id.lowercaseText())) {
            try {
                nlohmann::json json;
                ostrakel::RecordCoding<ostrakel::PlanInput>::encode(plan, json);
                mix(key, hashText(json.dump()));
            } catch (const ostrakel::Error&) {
                mix(key, hashText(plan.id.text()) + 1);
            }
        }
    }
    // One result is held per trip id; a different key counts as a miss, and the new result then
    // replaces the old.
    if (const auto found = checkCache_.find(trip.id);
        found != checkCache_.end() && found->second.key == key) {
        return found->second.checks;
    }
    const std::string deviceZone = ostrakel::TripTime::deviceZone();
    const ostrakel::TripBook::PlanLookup lookup =
        [&](std::string_view id) -> std::optional<ostrakel::TripSafety::PlanInfo> {
        const auto plan = ostrakel::TripBook::plan(id, plans);
        if (!plan) {
            return std::nullopt;
        }
        return book_.planInfo(*plan);
    };
    const auto pending = hooks_.pending ? hooks_.pending() : std::vector<ostrakel::PhoneDive>{};
    const auto dives = book_.checkDives(trip, log, pending, hooks_.judge, lookup, deviceZone);
    auto result = ostrakel::TripSafety::checks(trip, dives, deviceZone);
    checkCache_[trip.id] = Cached{key, result};
    return result;
}

bool TripUI::hasWarning(const ostrakel::Trip& trip) {
    for (const auto& check : checks(trip)) {
        if (check.tooEarly) {
            return true;
        }
    }
    return false;
}

// Returns true only if the trip was stored. The dates are tested first so that their own message
// is shown instead of the general refusal, and `changed` is emitted only after the store, so
// listeners are not told of a trip that was turned away.
bool TripUI::save(const ostrakel::Trip& trip) {
    const auto show = [this](const std::string& text) {
        if (hooks_.show) {
            hooks_.show(text);
        }
    };
    if (trip.endsBeforeStart()) {
        show(ostrakel::I18n::text(ostrakel::TripText::tripEndBeforeStart));
        return false;
    }
    try {
        if (!book_.upsert(trip)) {
            show(ostrakel::I18n::text(ostrakel::TripText::tripBad));
            return false;
        }
    } catch (const ostrakel::Error& error) {
        show(ostrakel::I18n::text(ostrakel::TextId{2}, std::string(error.what())));
        return false;
    }
    emit changed();
    return true;
}

std::vector<TripUI::PlanWarning> TripUI::planWarnings(const ostrakel::PlanInput& plan) {
    const std::string planId = plan.id.lowercaseText();
    std::vector<ostrakel::Trip> trips;
    std::set<std::string> seen;
    // A plan can be used several times in one trip. The set lets a trip in once, or its warnings
    // would come out again for each use.
    for (const auto& use : ostrakel::Trips::tripsOfPlan(book_.trips(), planId)) {
        if (seen.insert(use.trip.id).second) {
            trips.push_back(use.trip);
        }
    }
    std::vector<PlanWarning> out;
    for (const auto& trip : trips) {
        for (const auto& check : ostrakel::TripSafety::planWarnings(trip, checks(trip), planId)) {
            out.push_back(PlanWarning{trip, check});
        }
    }
    return out;
}

// Shows a range only when both ends are set and differ as text; with one end missing the other
// stands alone. A trip from 5 to 9 March 2025 gives `05.03.2025 – 09.03.2025`, and a one-day trip
// a single date.
std::string TripUI::dates(const ostrakel::Trip& trip) {
    if (trip.startDate.empty() && trip.endDate.empty()) {
        return ostrakel::I18n::text(ostrakel::TripText::tripNoDates);
    }
    if (trip.startDate.empty()) {
        return shownDate(trip.endDate);
    }
    if (trip.endDate.empty() || trip.endDate == trip.startDate) {
        return shownDate(trip.startDate);
    }
    return shownDate(trip.startDate) + " – " + shownDate(trip.endDate);
}

// A name made of blanks counts as empty, so the title falls from the name to the destination and
// then to the general word for a trip.
std::string TripUI::title(const ostrakel::Trip& trip) {
    if (auto name = ostrakel::detail::trips::trimmedBlanks(trip.name); !name.empty()) {
        return name;
    }
    if (auto destination = ostrakel::detail::trips::trimmedBlanks(trip.destination);
        !destination.empty()) {
        return destination;
    }
    return ostrakel::I18n::text(ostrakel::TripText::trip);
}

// Text that does not parse is shown as stored, and empty text as a dash. 5 March 2025 at 8:07
// gives `05.03.2025 08:07`.
std::string TripUI::local(std::string_view text) {
    const auto parsed = ostrakel::TripTime::parseLocal(text);
    if (!parsed) {
        return text.empty() ? std::string("—") : std::string(text);
    }
    using ostrakel::TripTime::pad;
    return pad(parsed->day, 2) + "." + pad(parsed->month, 2) + "." + std::to_string(parsed->year) +
           " " + pad(parsed->hour, 2) + ":" + pad(parsed->minute, 2);
}

// An empty zone stands for the device's own, which is then named in the label.
std::string TripUI::zoneLabel(std::string_view zone) {
    if (!zone.empty()) {
        return std::string(zone);
    }
    return ostrakel::I18n::text(ostrakel::TripText::zoneDevice, ostrakel::TripTime::deviceZone());
}

QColor TripUI::amber() {
    return QColor::fromRgbF(0.85f, 0.55f, 0.0f, 1.0f);
}

} // namespace trevanor
