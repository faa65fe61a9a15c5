// The trip screens' model.
#include "trevanor/state/trip_ui.hpp"

#include "trevanor/platform/url_opener.hpp"
#include "trevanor/texts/date_forms.hpp"

#include "ostrakel/photos/photo_policy.hpp"
#include "ostrakel/store/file_store_error.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/trips/photo_import.hpp"
#include "ostrakel/trips/trip_linking.hpp"
#include "ostrakel/trips/trip_order.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/trips/trip_text_util.hpp"
#include "ostrakel/trips/trip_time.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/cancellation.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "trevanor/platform/work_pool.hpp"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>
#include <charconv>
#include <functional>
#include <new>
#include <set>
#include <system_error>
#include <variant>

namespace trevanor {

namespace {

// Backs the trip screens: it adds photos, checks flights against dives, and turns trips, dates and
// phone numbers into what is shown. Slow work goes to a thread pool on copies of the data, and its
// results are posted back to the application's thread, where the model's fields are read and
// written. Photos of one run are handled strictly one after another. Flight checks are cached per
// trip under a key of the inputs they depend on, so `checks` returns nothing at first, and the
// caller asks again after `checksReady`.
std::string shownDate(const std::string& text) {
    const auto parsed = ostrakel::TripTime::parseDate(text);
    if (!parsed) {
        return text;
    }
    const QDate day(int(parsed->year), int(parsed->month), int(parsed->day));
    return day.isValid() ? DateForms::date(day).toStdString() : text;
}

} // namespace

/// One run of `addPhotos`: the files still to do and the problems met so far.
struct TripUI::PhotoRun {
    std::vector<std::filesystem::path> files;
    // Index of the file to take next. It moves on before the file is handed to a worker, so a file
    // that fails is not tried again.
    std::size_t next = 0;
    ostrakel::PhotoOwnerKind kind = ostrakel::PhotoOwnerKind::trip;
    std::string ownerId;
    std::optional<std::string> tripId;
    bool keepOriginal = false;
    bool keepLocation = false;
    // Read once at the start, so all photos of the run are prepared with the same zone even if the
    // device changes its zone meanwhile.
    std::string deviceZone;
    std::vector<Said> problems;
    // Called once the last file is done, problems or not. With no files it runs within `addPhotos`
    // itself, and it does not run when the model goes away first.
    std::function<void()> done;

    // Equal problems are kept once, so the message at the end of the run does not repeat a line.
    void note(Said problem) {
        if (std::find(problems.begin(), problems.end(), problem) == problems.end()) {
            problems.push_back(std::move(problem));
        }
    }
};

namespace {

// Marks a file that was left out without a message: the run notes nothing and goes on. As the
// first alternative of `Prepared` it is also what a default-made `Prepared` holds.
struct Skipped {};
using Prepared = std::variant<Skipped, ostrakel::PhotoImport::Prepared, std::exception_ptr>;

/// Why a photo was not taken, in the language of the moment: the photo's own reason, or a
/// failure of the system in its own words.
std::string photoProblem(const std::exception_ptr& error) {
    // The exception is thrown again only to learn its type. `PhotoError` has to be caught before
    // the general case, which would show its bare `what()`, and something that is no
    // `std::exception` gives an empty text.
    try {
        std::rethrow_exception(error);
    } catch (const ostrakel::PhotoError& problem) {
        return problem.localizedDescription();
    } catch (const std::exception& problem) {
        return ostrakel::I18n::text(ostrakel::TextId{2}, std::string(problem.what()));
    } catch (...) {
    }
    return {};
}

/// Reads and prepares one file; runs on a worker.
Prepared prepareFile(const std::filesystem::path& chosen, bool keepOriginal, bool keepLocation,
                     const std::string& deviceZone, const ostrakel::CancellationToken& token) {
    namespace fs = std::filesystem;
    // With an error code the file calls do not throw, so a file that has vanished or a broken link
    // ends as `Skipped`.
    std::error_code error;
    // The user picked this file: a link to a picture is followed like the picture itself.
    const fs::path file = fs::canonical(chosen, error);
    if (error || !fs::is_regular_file(file, error)) {
        return Skipped{};
    }
    const auto size = fs::file_size(file, error);
    if (error) {
        return Skipped{};
    }
    try {
        // Checked before the content is read, so a huge file takes no memory. A file of exactly
        // the limit still passes.
        if (size > static_cast<std::uintmax_t>(ostrakel::PhotoPolicy::maxOpenBytes)) {
            throw ostrakel::PhotoError(ostrakel::PhotoError::Kind::tooLargeToOpen);
        }
        std::optional<std::string> bytes;
        // The inner block keeps a failed read apart from a photo that was refused: the first is
        // skipped, the second becomes a problem shown to the user.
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
    } catch (const ostrakel::PhotoError&) {
        return std::current_exception();
    } catch (const ostrakel::CancellationError&) {
        // Passed on to the worker, which then posts nothing. Returned as a problem, it would let a
        // cancelled run go on.
        throw;
    } catch (const ostrakel::Error&) {
        return std::current_exception();
    } catch (const std::bad_alloc&) {
        // Running out of memory counts as a photo too large to open, so one picture does not end
        // the run.
        return std::make_exception_ptr(
            ostrakel::PhotoError(ostrakel::PhotoError::Kind::tooLargeToOpen));
    }
}

} // namespace

// The connection to `changed` is made here, before others can connect to the model. Qt calls slots
// in the order of connection, so listeners that ask for `checks` within the signal already get
// fresh inputs.
TripUI::TripUI(ostrakel::TripBook& book, Hooks hooks, QObject* parent)
    : QObject(parent), book_(book), hooks_(std::move(hooks)),
      stop_(std::make_shared<ostrakel::CancellationSource>()) {
    // A change of the state is read afresh, even within the event that made it.
    connect(this, &TripUI::changed, this, [this] { inputs_.reset(); });
}

// Cancels a photo being prepared. Flight checks take no token: they run to their end, and their
// posted result is dropped because the guarded pointer is null by then.
TripUI::~TripUI() {
    stop_->cancel();
}

QThreadPool& TripUI::pool() const {
    return hooks_.pool != nullptr ? *hooks_.pool : workPool();
}

void TripUI::addPhotos(std::vector<std::filesystem::path> files, ostrakel::PhotoOwnerKind kind,
                       std::string ownerId, std::optional<std::string> tripId, bool keepOriginal,
                       bool keepLocation, std::function<void()> done) {
    // Shared between the main thread and the worker, so the run lives as long as either still
    // needs it, even after the model has gone.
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

// Takes one file per call, and the callback of that file calls it again. That call comes from the
// event loop and not from within this one, so a long list does not deepen the stack and no two
// workers share the run.
void TripUI::nextPhoto(const std::shared_ptr<PhotoRun>& run) {
    if (run->next >= run->files.size()) {
        if (!run->problems.empty() && hooks_.show) {
            // Each line names a photo file and the reader's own reason.
            hooks_.show(Said::joined(std::move(run->problems), "\n"));
        }
        if (run->done) {
            run->done();
        }
        return;
    }
    // Copied out together with the token, so the worker never reaches into the model. Until its
    // callback arrives the main thread leaves `run` alone, which is why its flags are read without
    // a lock.
    const std::filesystem::path file = run->files[run->next++];
    QPointer<TripUI> self(this);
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
                        // The book is changed here, on the application's thread, and not by the
                        // worker. If it refuses the photo, the reason joins the run's problems and
                        // the next file still gets its turn.
                        self->book_.addPhoto(*photo, run->kind, run->ownerId, run->tripId);
                    } catch (const ostrakel::Error&) {
                        run->note(Said::failure(std::current_exception(), &photoProblem));
                    }
                } else if (auto* problem = std::get_if<std::exception_ptr>(&prepared)) {
                    run->note(Said::failure(*problem, &photoProblem));
                }
                self->nextPhoto(run);
            },
            Qt::QueuedConnection);
    });
}

std::vector<ostrakel::Trip> TripUI::trips() const {
    return book_.sorted(ostrakel::nowMs(), ostrakel::TripTime::deviceZone());
}

bool TripUI::CheckKey::operator==(const CheckKey& other) const {
    // Two keys may share one log list or hold equal lists made at different times, so the pointers
    // are compared first and then the contents. A missing list equals only another missing one.
    const bool sameLog = log == other.log || (log && other.log && *log == *other.log);
    return sameLog && trip == other.trip && plans == other.plans && judge == other.judge &&
           zone == other.zone && day == other.day;
}

// Gathers what the flight checks depend on once per event, since a page may ask for many trips in
// a row. The reference returned is good only until `changed` is emitted or the event loop turns,
// so it must not be kept.
const TripUI::Inputs& TripUI::inputs() {
    if (inputs_) {
        return *inputs_;
    }
    Inputs in;
    // A dive enters the key as one line of its id, date, duration and greatest depth. A dive of 45
    // minutes to 30.5 m ends in " 45 30.5".
    auto log = std::make_shared<std::vector<ostrakel::DiveLogEntry>>(
        hooks_.log ? hooks_.log() : std::vector<ostrakel::DiveLogEntry>{});
    auto logKey = std::make_shared<std::vector<std::string>>();
    logKey->reserve(log->size());
    for (const auto& entry : *log) {
        std::string line = entry.id.text();
        for (const double value :
             {entry.date.secondsSince2001, entry.durationMin, entry.maxDepthM}) {
            // `to_chars` without a precision writes the shortest text that reads back as the same
            // number, at most 24 characters for a double. Different values therefore give
            // different lines, and 32 bytes are enough.
            char buffer[32];
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
            line.push_back(' ');
            line.append(buffer, end);
        }
        logKey->push_back(std::move(line));
    }
    in.log = std::move(log);
    in.logKey = std::move(logKey);
    in.plans = hooks_.plans ? hooks_.plans() : std::vector<ostrakel::PlanInput>{};
    in.judge = hooks_.judgeKey ? hooks_.judgeKey() : std::string();
    in.zone = ostrakel::TripTime::deviceZone();
    // The clear-to-fly times of logged dives age with the day.
    in.day = ostrakel::nowMs() / 86'400'000;
    inputs_ = std::move(in);
    // Nothing changes the state while one event is handled; the next one reads it afresh.
    QTimer::singleShot(0, this, [this] { inputs_.reset(); });
    return *inputs_;
}

// Only plans that the trip's planned dives refer to are part of the key. Editing such a plan
// starts a new check, while editing another one leaves the cached result in use.
TripUI::CheckKey TripUI::keyOf(const ostrakel::Trip& trip, const Inputs& in) const {
    CheckKey key;
    key.trip = trip;
    key.log = in.logKey;
    std::set<std::string> referred;
    for (const auto& dive : trip.plannedDives) {
        // Ids are brought to lower case on both sides, or a plan whose id is spelled differently
        // in the trip would be left out of the key.
        referred.insert(ostrakel::detail::trips::lowerId(dive.planId));
    }
    for (const auto& plan : in.plans) {
        if (referred.contains(plan.id.lowercaseText())) {
            try {
                nlohmann::json json;
                ostrakel::RecordCoding<ostrakel::PlanInput>::encode(plan, json);
                key.plans.push_back(json.dump());
            } catch (const ostrakel::Error&) {
                // A plan that cannot be encoded still counts by its id, so the key can be built
                // and shows that the plan is there.
                key.plans.push_back(plan.id.text());
            }
        }
    }
    key.judge = in.judge;
    key.zone = in.zone;
    key.day = in.day;
    return key;
}

// Answers at once and never waits. An empty list can mean that no flights are planned or that a
// run is still under way; `checking` tells the two apart.
std::vector<ostrakel::TripSafety::FlightCheck> TripUI::checks(const ostrakel::Trip& trip) {
    if (trip.flights.empty()) {
        return {};
    }
    const Inputs& in = inputs();
    CheckKey key = keyOf(trip, in);
    // The cached result counts only under an equal key. An outdated one stays until the new run
    // replaces it, but it is not returned.
    if (const auto found = checkCache_.find(trip.id);
        found != checkCache_.end() && found->second.key == key) {
        return found->second.checks;
    }
    startChecks(trip, std::move(key), in);
    return {};
}

// Compares with the key of the inputs as they are now, so a run started for older inputs does not
// count as running.
bool TripUI::checking(const ostrakel::Trip& trip) {
    if (trip.flights.empty()) {
        return false;
    }
    const auto found = running_.find(trip.id);
    return found != running_.end() && found->second == keyOf(trip, inputs());
}

void TripUI::startChecks(const ostrakel::Trip& trip, CheckKey key, const Inputs& in) {
    // Pages ask for the checks again and again while a run is under way. Without this each
    // question would start another run for the same inputs.
    if (const auto found = running_.find(trip.id);
        found != running_.end() && found->second == key) {
        return;
    }
    // Replaces the key of an older run for this trip. That run is not stopped, but its result no
    // longer matches and is dropped when it arrives.
    running_[trip.id] = key;
    // Which logged dives the checks read is cheap to learn here; only those are judged.
    const auto placed = ostrakel::TripBook::checkDives(trip, *in.log, {}, {}, {}, in.zone);
    std::set<std::string> placedIds;
    for (const auto& dive : placed) {
        placedIds.insert(dive.id);
    }
    std::vector<ostrakel::DiveLogEntry> dives;
    for (const auto& entry : *in.log) {
        if (placedIds.contains(entry.id.lowercaseText())) {
            dives.push_back(entry);
        }
    }
    // The hook is called here on the model's thread, but the judge it gives is called on the
    // worker, so it must not rely on state that belongs to this thread.
    ostrakel::TripBook::Judge judge = hooks_.judgeFor ? hooks_.judgeFor(dives) : nullptr;
    std::vector<ostrakel::PlanInput> plans;
    for (const auto& dive : trip.plannedDives) {
        if (auto plan = ostrakel::TripBook::plan(dive.planId, in.plans)) {
            plans.push_back(std::move(*plan));
        }
    }
    // The last of the inputs to be collected: the worker gets copies of everything, because the
    // hooks and `in` may only be used on this thread.
    auto pending = hooks_.pending ? hooks_.pending() : std::vector<ostrakel::PhoneDive>{};
    QPointer<TripUI> self(this);
    pool().start([self, trip, key = std::move(key), dives = std::move(dives),
                  judge = std::move(judge), plans = std::move(plans), pending = std::move(pending),
                  zone = in.zone]() mutable {
        std::map<std::string, ostrakel::TripSafety::PlanInfo> infos;
        for (const auto& plan : plans) {
            infos.emplace(plan.id.lowercaseText(), ostrakel::TripBook::planInfoOf(plan));
        }
        // Refers to the local `infos`, so the look-up must not leave this worker call. A plan that
        // was not found above gives none.
        const ostrakel::TripBook::PlanLookup lookup =
            [&infos](std::string_view id) -> std::optional<ostrakel::TripSafety::PlanInfo> {
            const auto found = infos.find(ostrakel::detail::trips::lowerId(id));
            if (found == infos.end()) {
                return std::nullopt;
            }
            return found->second;
        };
        auto result = ostrakel::TripSafety::checks(
            trip, ostrakel::TripBook::checkDives(trip, dives, pending, judge, lookup, zone), zone);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, id = trip.id, key = std::move(key), result = std::move(result)]() mutable {
                if (!self) {
                    return;
                }
                const auto found = self->running_.find(id);
                // A run for inputs that changed meanwhile is not kept: a newer one follows.
                if (found == self->running_.end() || !(found->second == key)) {
                    return;
                }
                // Entry and cache are settled before the signal, so a listener that calls
                // `checking` gets false and `checks` finds the new result.
                self->running_.erase(found);
                self->checkCache_[id] = Cached{std::move(key), std::move(result)};
                emit self->checksReady(QString::fromStdString(id));
            },
            Qt::QueuedConnection);
    });
}

// False can also mean that the checks are not ready yet, so a badge built on it has to be asked
// again after `checksReady`.
bool TripUI::hasWarning(const ostrakel::Trip& trip) {
    for (const auto& check : checks(trip)) {
        if (check.tooEarly) {
            return true;
        }
    }
    return false;
}

// A trip that ends before it starts never reaches the book. Each failure shows its reason and
// returns false, and `changed` is emitted only after the book has taken the trip.
bool TripUI::save(const ostrakel::Trip& trip) {
    if (trip.endsBeforeStart()) {
        show(Said::text(ostrakel::TripText::tripEndBeforeStart));
        return false;
    }
    try {
        if (!book_.upsert(trip)) {
            show(Said::text(ostrakel::TripText::tripBad));
            return false;
        }
    } catch (const ostrakel::Error& error) {
        show(Said::text(ostrakel::TextId{2}, std::string(error.what())));
        return false;
    }
    emit changed();
    return true;
}

std::vector<TripUI::PlanWarning> TripUI::planWarnings(const ostrakel::PlanInput& plan) {
    const std::string planId = plan.id.lowercaseText();
    std::vector<ostrakel::Trip> trips;
    // A trip can use the same plan for more than one dive. It is kept once, or its warnings would
    // be listed again for each use.
    std::set<std::string> seen;
    for (const auto& use : ostrakel::Trips::tripsOfPlan(book_.trips(), planId)) {
        if (seen.insert(use.trip.id).second) {
            trips.push_back(use.trip);
        }
    }
    std::vector<PlanWarning> out;
    for (const auto& trip : trips) {
        // `checks` gives an empty list until its run is done, so this result too has to be asked
        // for again after `checksReady`.
        for (const auto& check : ostrakel::TripSafety::planWarnings(trip, checks(trip), planId)) {
            out.push_back(PlanWarning{trip, check});
        }
    }
    return out;
}

std::string TripUI::dates(const ostrakel::Trip& trip) {
    if (trip.startDate.empty() && trip.endDate.empty()) {
        return ostrakel::I18n::text(ostrakel::TripText::tripNoDates);
    }
    if (trip.startDate.empty()) {
        return shownDate(trip.endDate);
    }
    // A trip of one day, or one without an end, shows a single date and no range.
    if (trip.endDate.empty() || trip.endDate == trip.startDate) {
        return shownDate(trip.startDate);
    }
    return shownDate(trip.startDate) + " – " + shownDate(trip.endDate);
}

std::string TripUI::title(const ostrakel::Trip& trip) {
    // Blanks alone count as no name, so the title falls to the destination and then to the general
    // word for a trip.
    if (auto name = ostrakel::detail::trips::trimmedBlanks(trip.name); !name.empty()) {
        return name;
    }
    if (auto destination = ostrakel::detail::trips::trimmedBlanks(trip.destination);
        !destination.empty()) {
        return destination;
    }
    return ostrakel::I18n::text(ostrakel::TripText::trip);
}

std::string TripUI::local(std::string_view text) {
    const auto parsed = ostrakel::TripTime::parseLocal(text);
    if (!parsed) {
        // An empty field shows a dash, while a text that does not parse is shown as it was typed,
        // so nothing entered gets lost from view.
        return text.empty() ? std::string("—") : std::string(text);
    }
    // Wall-clock fields of the trip's zone, shown as they are.
    const QDateTime wall(QDate(int(parsed->year), int(parsed->month), int(parsed->day)),
                         QTime(int(parsed->hour), int(parsed->minute)), QTimeZone::utc());
    return DateForms::dateTime(wall).toStdString();
}

std::string TripUI::zoneLabel(std::string_view zone) {
    if (!zone.empty()) {
        return std::string(zone);
    }
    return ostrakel::I18n::text(ostrakel::TripText::zoneDevice, ostrakel::TripTime::deviceZone());
}

QColor TripUI::amber() {
    return QColor::fromRgbF(0.85f, 0.55f, 0.0f, 1.0f);
}

// Asks the hook anew on each call and returns a copy. Without a hook the list is empty, and the
// same holds for the sites, centres and certifications below.
std::vector<ostrakel::DiveLogEntry> TripUI::log() const {
    return hooks_.log ? hooks_.log() : std::vector<ostrakel::DiveLogEntry>{};
}

std::vector<ostrakel::DiveSite> TripUI::sites() const {
    return hooks_.sites ? hooks_.sites() : std::vector<ostrakel::DiveSite>{};
}

std::vector<ostrakel::DiveCenter> TripUI::centers() const {
    return hooks_.centers ? hooks_.centers() : std::vector<ostrakel::DiveCenter>{};
}

std::vector<ostrakel::DiverCertification> TripUI::certs() const {
    return hooks_.certs ? hooks_.certs() : std::vector<ostrakel::DiverCertification>{};
}

namespace {

// Returns a copy, since callers pass lists that last only for the call; a pointer into one would
// be left dangling.
template <class Record>
std::optional<Record> byId(const std::vector<Record>& records, std::string_view id) {
    const std::string wanted = ostrakel::detail::trips::lowerId(id);
    for (const auto& record : records) {
        if (record.id.lowercaseText() == wanted) {
            return record;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<ostrakel::DiveLogEntry> TripUI::entry(std::string_view id) const {
    return byId(log(), id);
}

std::optional<ostrakel::DiveSite> TripUI::site(std::string_view id) const {
    return byId(sites(), id);
}

std::optional<ostrakel::DiveCenter> TripUI::center(std::string_view id) const {
    return byId(centers(), id);
}

std::vector<ostrakel::DiveLogEntry> TripUI::suggestedDives(const ostrakel::Trip& trip) const {
    // Fetched once, so the suggested ids are looked up in the very list they came from.
    const auto entries = log();
    const auto ids = ostrakel::TripLinking::suggestDives(trip, book_.trips(), entries, sites(),
                                                         ostrakel::TripTime::deviceZone());
    std::vector<ostrakel::DiveLogEntry> out;
    for (const auto& id : ids) {
        if (auto found = byId(entries, id)) {
            out.push_back(std::move(*found));
        }
    }
    return out;
}

std::vector<ostrakel::DiveSite> TripUI::suggestedSites(const ostrakel::Trip& trip) const {
    const auto all = sites();
    std::vector<ostrakel::DiveSite> out;
    for (const auto& id : ostrakel::TripLinking::suggestSites(trip, log(), all)) {
        if (auto found = byId(all, id)) {
            out.push_back(std::move(*found));
        }
    }
    return out;
}

bool TripUI::openAddress(const QUrl& url) const {
    return hooks_.openUrl ? hooks_.openUrl(url) : openExternal(url);
}

void TripUI::show(const Said& said) const {
    if (hooks_.show) {
        hooks_.show(said);
    }
}

void TripUI::openTrip(const std::string& id) {
    // Stored before the signal, so a listener can take the request at once and a page that asks
    // later still finds it. A second request replaces the first.
    requested_ = id;
    emit tripRequested(QString::fromStdString(id));
}

std::string TripUI::takeRequestedTrip() {
    // Taking the request also clears it, so the same trip is not opened twice.
    return std::exchange(requested_, std::string());
}

// Keeps the plain digits 0 to 9 and plus signs and drops spaces, brackets and dashes: "+12
// 345-678" has eight digits and gives "tel:+12345678".
std::optional<std::string> TripUI::phoneURL(std::string_view text) {
    const auto unicode = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QString dialling;
    int numbers = 0;
    int letters = 0;
    for (const QChar c : unicode) {
        if (c.isLetter()) {
            ++letters;
        }
        if (c >= u'0' && c <= u'9') {
            ++numbers;
            dialling.append(c);
        } else if (c == u'+') {
            dialling.append(c);
        }
    }
    // At least five digits and at most two letters are needed. "1234" is too short, and "Tel
    // 12345" has three letters and counts as text, so both give none.
    if (numbers <= 4 || letters >= 3) {
        return std::nullopt;
    }
    return "tel:" + dialling.toStdString();
}

} // namespace trevanor
