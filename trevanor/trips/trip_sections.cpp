// The trip page's logged dives, planned dives and places.
#include "trevanor/trips/trip_detail.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/trips/trip_controls.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/log_trip_web_text.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_fix.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/trips/trip_text_util.hpp"
#include "ostrakel/trips/trip_time.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

using ostrakel::I18n::text;
namespace TripText = ostrakel::TripText;
using Rebuild::q;
using namespace TripControls;

namespace {

// Auto-default is off because in a dialog Qt lets the Enter key press an auto-default button, and
// these buttons change the trip.
QPushButton* small(const QString& words, const std::string& id, QWidget* parent) {
    auto* button = new QPushButton(words, parent);
    button->setObjectName(q(id));
    button->setFlat(true);
    button->setAutoDefault(false);
    return button;
}

// The left widget takes stretch 1 and so the spare width, which keeps the buttons at the right
// edge. All of them become children of the box and are deleted with it.
QWidget* lineWith(QWidget* left, std::initializer_list<QWidget*> right, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(4, 2, 0, 2);
    left->setParent(box);
    row->addWidget(left, 1);
    for (auto* widget : right) {
        widget->setParent(box);
        row->addWidget(widget);
    }
    return box;
}

std::string lowerOf(const std::string& id) {
    return ostrakel::detail::trips::lowerId(id);
}

} // namespace

// Ids the model has no entry for are left out, so the result can be shorter than `trip.diveIds`.
// Dives with the same date keep their order from the trip because the sort is stable.
std::vector<ostrakel::DiveLogEntry> TripDetailView::linkedDives(const ostrakel::Trip& trip) const {
    std::vector<ostrakel::DiveLogEntry> out;
    for (const auto& id : trip.diveIds) {
        if (auto entry = ui_.entry(id)) {
            out.push_back(std::move(*entry));
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.date < b.date; });
    return out;
}

// Works on a copy, so the trip keeps its own stored order. Dives planned for the same time stay in
// that order.
std::vector<ostrakel::PlannedDive> TripDetailView::plannedInOrder(const ostrakel::Trip& trip) {
    auto out = trip.plannedDives;
    // Code-unit order of the stored texts: time order for well-formed ones, an empty time first.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return QString::fromStdString(a.at) < QString::fromStdString(b.at);
    });
    return out;
}

// Two groups come first: the linked dives with those unlinked on this page, then the suggestions
// with those added from them. A dive linked or unlinked by a click stays in its group with its
// button changed, for which `unlinked_` and `added_` carry the clicks from one build to the next.
// Dives left out of the trip may follow as a third group.
void TripDetailView::buildDives(const ostrakel::Trip& trip) {
    column_->addWidget(header(
        q(text(TripText::tripDives)), q(text(TripText::tripPickDives)), QStringLiteral("dive-pick"),
        [this] { openDivePicker(); }, content_));
    const std::string tripId = trip.id;
    auto rows = linkedDives(trip);
    const auto isLinked = [&trip](const std::string& key) {
        return std::any_of(trip.diveIds.begin(), trip.diveIds.end(),
                           [&key](const auto& id) { return lowerOf(id) == key; });
    };
    // Both lists are first squared with the stored trip: a key leaves `unlinked_` once it is
    // linked again, and leaves `added_` once it is no longer linked. A click whose write did not
    // go through is undone here too, since the trip still says the opposite.
    std::erase_if(unlinked_, isLinked);
    std::erase_if(added_, [&isLinked](const std::string& key) { return !isLinked(key); });
    const auto isAdded = [this](const std::string& key) {
        return std::find(added_.begin(), added_.end(), key) != added_.end();
    };
    // Dives added from the suggestions are linked by now, but they are shown further down, where
    // they were clicked; left in `rows` they would appear twice.
    std::erase_if(rows,
                  [&isAdded](const auto& entry) { return isAdded(entry.id.lowercaseText()); });
    // Dives unlinked here come back as rows, to be linked again with one click, and the second
    // sort puts them back among the others by date.
    for (const auto& key : unlinked_) {
        if (auto entry = ui_.entry(key)) {
            rows.push_back(std::move(*entry));
        }
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.date < b.date; });
    // `key` and `tripId` are copied into the click handler because the button outlives this call
    // and its local strings.
    const auto unlinkButton = [this, &tripId](const std::string& key) {
        auto* unlink = small(q(text(TripText::tripUnlink)), "dive-unlink-" + key, content_);
        connect(unlink, &QPushButton::clicked, this, [this, key, tripId] {
            // A dive in `added_` is not noted as unlinked: the next build drops it from `added_`,
            // so it can return as a plain suggestion instead of moving up to the linked group.
            // Unlinking a dive that was just added therefore leaves `unlinked_` as it was.
            if (std::find(added_.begin(), added_.end(), key) == added_.end()) {
                unlinked_.push_back(key);
            }
            write([&] { ui_.book().unlink(key, tripId); });
        });
        return unlink;
    };
    for (const auto& entry : rows) {
        const std::string key = entry.id.lowercaseText();
        if (!isLinked(key)) {
            auto* add = small(q(text(TripText::tripAdd)), "dive-relink-" + key, content_);
            connect(add, &QPushButton::clicked, this,
                    [this, key, tripId] { write([&] { ui_.book().link({key}, tripId); }); });
            column_->addWidget(lineWith(diveLine(entry, content_), {add}, content_));
            continue;
        }
        column_->addWidget(lineWith(diveLine(entry, content_), {unlinkButton(key)}, content_));
    }

    auto suggested = ui_.suggestedDives(trip);
    // Added dives are put back below with an unlink button, and dives unlinked here already have a
    // row above, so both are taken out to keep a dive from showing twice.
    std::erase_if(suggested, [this, &isAdded](const auto& entry) {
        const std::string key = entry.id.lowercaseText();
        return isAdded(key) ||
               std::find(unlinked_.begin(), unlinked_.end(), key) != unlinked_.end();
    });
    // Taken before the added dives join the list, so the count and the add-all button cover just
    // those still to be decided. With three suggestions of which one has been added, `ids` holds
    // two while three rows are drawn.
    std::vector<std::string> ids;
    for (const auto& entry : suggested) {
        ids.push_back(entry.id.lowercaseText());
    }
    for (const auto& key : added_) {
        if (auto entry = ui_.entry(key)) {
            suggested.push_back(std::move(*entry));
        }
    }
    std::stable_sort(suggested.begin(), suggested.end(),
                     [](const auto& a, const auto& b) { return a.date < b.date; });
    // A dive left out on this page is remembered only while the trip still leaves it out, so
    // restoring it clears the key here.
    const auto leftOut = ostrakel::TripFix181::excludedDives(trip, ui_.log());
    std::erase_if(excludedHere_, [&leftOut](const std::string& key) {
        return std::none_of(leftOut.begin(), leftOut.end(),
                            [&key](const auto& entry) { return entry.id.lowercaseText() == key; });
    });
    // `excludedHere_` keeps the line in place even when the last suggestion has just been left out
    // and no suggestion rows remain.
    if (!suggested.empty() || !excludedHere_.empty()) {
        auto* count = secondary(q(ostrakel::I18n::counted(TripText::tripSuggestedCount,
                                                          static_cast<long long>(ids.size()))),
                                content_, 0.9);
        auto* all = small(q(text(TripText::tripAddAll)), "dive-add-all", content_);
        connect(all, &QPushButton::clicked, this, [this, ids, tripId] {
            // The keys go into `added_` before the write, so a rebuild that follows it keeps these
            // dives in the suggestion group.
            added_.insert(added_.end(), ids.begin(), ids.end());
            write([&] { ui_.book().link(ids, tripId); });
        });
        // With every suggestion added or left out the line goes blank but keeps its height, so
        // the rows under the pointer stay where they were.
        for (QWidget* part : {static_cast<QWidget*>(count), static_cast<QWidget*>(all)}) {
            QSizePolicy policy = part->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            part->setSizePolicy(policy);
            part->setVisible(!ids.empty());
        }
        column_->addWidget(lineWith(count, {all}, content_));
        for (const auto& entry : suggested) {
            const std::string key = entry.id.lowercaseText();
            auto* line = diveLine(entry, content_);
            if (isAdded(key)) {
                column_->addWidget(lineWith(line, {unlinkButton(key)}, content_));
                continue;
            }
            auto* add = small(q(text(TripText::tripAdd)), "dive-add-" + key, content_);
            auto* no = small(q(text(TripText::tripNotThis)), "dive-exclude-" + key, content_);
            connect(add, &QPushButton::clicked, this, [this, key, tripId] {
                added_.push_back(key);
                write([&] { ui_.book().link({key}, tripId); });
            });
            connect(no, &QPushButton::clicked, this, [this, key, tripId] {
                excludedHere_.push_back(key);
                write([&] { ui_.book().exclude(key, tripId); });
            });
            line->setObjectName(q("dive-suggested-" + key));
            column_->addWidget(lineWith(line, {add, no}, content_));
        }
    }

    // The left-out dives are worked out either way, because `excludedHere_` is checked against
    // them, but they are listed only with the switch on.
    const auto excluded = ui_.fixOn() ? leftOut : std::vector<ostrakel::DiveLogEntry>{};
    if (!excluded.empty()) {
        column_->addWidget(secondary(q(ostrakel::LogTripWebText::text("exclHead")), content_, 0.9));
        for (const auto& entry : excluded) {
            const std::string key = entry.id.lowercaseText();
            auto* back = small(q(ostrakel::LogTripWebText::text("exclBack")), "dive-restore-" + key,
                               content_);
            connect(back, &QPushButton::clicked, this,
                    [this, key, tripId] { write([&] { ui_.book().restore(key, tripId); }); });
            column_->addWidget(lineWith(diveLine(entry, content_), {back}, content_));
        }
    }
}

void TripDetailView::buildPlanned(const ostrakel::Trip& trip,
                                  const std::vector<ostrakel::TripSafety::FlightCheck>& checks) {
    column_->addWidget(header(
        q(text(TripText::tripPlanned)), q(text(TripText::tripAddPlan)),
        QStringLiteral("planned-add"), [this] { addItem(Item::planned); }, content_));
    const auto plans = ui_.hooks().plans ? ui_.hooks().plans() : std::vector<ostrakel::PlanInput>{};
    const std::string device = ostrakel::TripTime::deviceZone();
    const bool fixOn = ui_.fixOn();
    for (const auto& dive : plannedInOrder(trip)) {
        auto* row = new TripRowButton(content_);
        row->setObjectName(q("planned-row-" + dive.id));
        const auto plan = ostrakel::TripBook::plan(dive.planId, plans);
        // Three cases: a plan without a name gets a general word, a named one its shown name, and
        // an id that finds no plan the missing-plan text.
        row->lines()->addWidget(
            plain(q(plan ? (plan->name.empty() ? text(TripText::plannedPlan)
                                               : ostrakel::PlanCodes::shownName(*plan))
                         : text(TripText::planMissing)),
                  row, 1.0, true));
        std::string when = TripUI::local(dive.at);
        if (dive.siteId) {
            if (const auto site = ui_.site(*dive.siteId)) {
                when += " \u00b7 " + site->name;
            }
        }
        row->lines()->addWidget(secondary(q(when), row, 0.9));
        if (const auto flight = fixOn ? ostrakel::TripFix181::plannedAfterFlight(trip, dive, device)
                                      : std::nullopt) {
            const auto label = flight->label();
            row->lines()->addWidget(
                amberLine(q(ostrakel::LogTripWebText::text(
                              "planAfter", label.empty() ? text(TripText::flight) : label)),
                          row));
        }
        const std::string key = lowerOf(dive.id);
        for (const auto& check : checks) {
            const bool limits =
                std::any_of(check.limitingDiveIds.begin(), check.limitingDiveIds.end(),
                            [&key](const std::string& id) { return lowerOf(id) == key; });
            // A check warns here only when its flight is too early and this dive is among those
            // that set the limit; an early flight limited by other dives alone leaves this row as
            // it is.
            if (!check.tooEarly || !limits) {
                continue;
            }
            const QString warn = flyText(TripText::noflyFlightWarn, check);
            // While the checks are held, the same warning is drawn as a pending line with a sign
            // put in front, not as an amber one.
            row->lines()->addWidget(
                checksHeld_ ? pendingLine(flyPending(), QStringLiteral("\u26a0 ") + warn, row)
                            : amberLine(warn, row));
        }
        connect(row, &TripRowButton::clicked, this, [this, dive] { openPlanned(dive, false); });
        column_->addWidget(row);
    }
}

void TripDetailView::buildPlaces(const ostrakel::Trip& trip) {
    const std::string tripId = trip.id;
    // One handler serves all three lists, and the member pointer says which. It reads the trip
    // again from the book at the time of the click, so changes saved since the page was built are
    // kept, and it does nothing if the trip is gone. All matching entries go, duplicates included.
    const auto removeFrom = [this](std::vector<std::string> ostrakel::Trip::*list, std::string id,
                                   bool exact) {
        auto stored = ui_.book().trip(tripId_);
        if (!stored) {
            return;
        }
        std::erase_if(*stored.*list, [&](const std::string& have) {
            // Atlas ids are matched letter for letter, in the form in which the catalog is asked
            // for them; site and center ids go through `sameId`.
            return exact ? have == id : ostrakel::detail::trips::sameId(have, id);
        });
        ui_.save(*stored);
    };

    column_->addWidget(header(
        q(text(TripText::tripSites)), q(text(TripText::tripAddSite)), QStringLiteral("site-add"),
        [this] { openPlacePicker(Places::sites); }, content_));
    std::vector<ostrakel::DiveSite> listed;
    for (const auto& id : trip.siteIds) {
        const auto site = ui_.site(id);
        // Only sites that are found can be weighed in the certificate warnings. An id without a
        // site still gets a row showing the raw id, so it can be removed; a site with an empty
        // name shows a dash.
        if (site) {
            listed.push_back(*site);
        }
        auto* remove =
            small(q(text(ostrakel::TextId{17413})), "site-remove-" + lowerOf(id), content_);
        connect(remove, &QPushButton::clicked, this,
                [removeFrom, id] { removeFrom(&ostrakel::Trip::siteIds, id, false); });
        column_->addWidget(
            lineWith(plain(q(site ? (site->name.empty() ? std::string("\u2014") : site->name) : id),
                           content_),
                     {remove}, content_));
    }
    const bool fixOn = ui_.fixOn();
    const auto warnings = fixOn ? ostrakel::TripFix181::certWarnings(listed, ui_.certs())
                                : std::vector<std::string>{};
    for (const auto& warning : warnings) {
        auto* line = amberLine(q(warning), content_);
        line->setObjectName("trip-cert-warning");
        column_->addWidget(line);
    }
    const auto suggested = ui_.suggestedSites(trip);
    if (!suggested.empty()) {
        std::string names;
        std::vector<std::string> ids;
        for (const auto& site : suggested) {
            names += (names.empty() ? "" : ", ") + site.name;
            ids.push_back(site.id.lowercaseText());
        }
        auto* all = small(q(text(TripText::tripAddAll)), "sites-add-all", content_);
        connect(all, &QPushButton::clicked, this, [this, ids] {
            // Like removal, this changes the trip as it is stored now, but the ids added are those
            // suggested when the page was built.
            if (auto stored = ui_.book().trip(tripId_)) {
                stored->siteIds.insert(stored->siteIds.end(), ids.begin(), ids.end());
                ui_.save(*stored);
            }
        });
        column_->addWidget(
            lineWith(secondary(q(text(TripText::tripSuggestedSites, names)), content_, 0.9), {all},
                     content_));
    }

    // The atlas places belong to the trip switch: with it off they stay stored but unseen.
    const auto& catalog = ostrakel::VizuAtlas::bundled().catalog;
    if (fixOn) {
        column_->addWidget(header(
            q(ostrakel::LogTripWebText::text("atlasGroup")), q(text(ostrakel::TextId{17410})),
            QStringLiteral("atlas-add"), [this] { openPlacePicker(Places::atlas); }, content_));
    }
    for (const auto& id : fixOn ? trip.atlasIds : std::vector<std::string>{}) {
        const auto* record = catalog ? catalog->record(id) : nullptr;
        // An id the catalog lacks, or any id when there is no catalog, gets no row but stays in
        // the trip.
        if (record == nullptr) {
            continue;
        }
        auto* remove = small(q(text(ostrakel::TextId{17413})), "atlas-remove-" + id, content_);
        connect(remove, &QPushButton::clicked, this,
                [removeFrom, id] { removeFrom(&ostrakel::Trip::atlasIds, id, true); });
        std::string label = record->name;
        if (!record->country.empty()) {
            label += " \u00b7 " + record->country;
        }
        column_->addWidget(lineWith(plain(q(label), content_), {remove}, content_));
    }

    column_->addWidget(header(
        q(text(TripText::tripCenters)), q(text(TripText::tripAddCenter)),
        QStringLiteral("center-add"), [this] { openPlacePicker(Places::centers); }, content_));
    for (const auto& id : trip.centerIds) {
        const auto center = ui_.center(id);
        auto* remove =
            small(q(text(ostrakel::TextId{17413})), "center-remove-" + lowerOf(id), content_);
        connect(remove, &QPushButton::clicked, this,
                [removeFrom, id] { removeFrom(&ostrakel::Trip::centerIds, id, false); });
        column_->addWidget(lineWith(
            plain(q(center ? (center->name.empty() ? std::string("\u2014") : center->name) : id),
                  content_),
            {remove}, content_));
    }
    (void)tripId;
}

} // namespace trevanor
