// The trip part of the log entry editor.
#include "trevanor/trips/dive_trip_section.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/symbols.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/trips/photo_gallery.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/util/error.hpp"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::I18n::text;
namespace TripText = ostrakel::TripText;
using Rebuild::q;

namespace {

// Shows the trip a logged dive belongs to, offers a menu to change it, and puts the dive's photo
// gallery below. The trip is never cached: refresh() and fillMenu() each look it up in the trip
// book by the dive's key. Picking a menu entry writes to the book at once and then asks for a
// refresh, as does any change the trip UI signals. The menu is also filled again each time it is
// about to open.
QLabel* header(ostrakel::TextId id, const char* name, QWidget* parent) {
    auto* label = new QLabel(q(text(id)), parent);
    label->setObjectName(QString::fromLatin1(name));
    TextStyles::headline(label);
    return label;
}

} // namespace

DiveTripSection::DiveTripSection(TripUI& ui, std::string diveKey, QWidget* parent)
    : QWidget(parent), ui_(ui), diveKey_(std::move(diveKey)) {
    setObjectName("dive-trip");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    column->addWidget(header(TripText::trip, "dive-trip.header", this));
    auto* row = new QHBoxLayout;
    line_ = new QLabel(this);
    line_->setObjectName("dive-trip.line");
    line_->setWordWrap(true);
    row->addWidget(line_, 1, Qt::AlignVCenter);
    button_ = new QToolButton(this);
    button_->setObjectName("dive-trip.menu");
    // "✈" stands for the aeroplane of the trip menu; every installed text font has it.
    button_->setText(QStringLiteral("✈ ") + q(text(TripText::addToTrip)));
    button_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button_->setPopupMode(QToolButton::InstantPopup);
    button_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    menu_ = new QMenu(button_);
    menu_->setObjectName("dive-trip.items");
    button_->setMenu(menu_);
    // Filling at this moment lets the menu list the trips as they are when it opens, even if
    // nothing asked for a refresh since.
    connect(menu_, &QMenu::aboutToShow, this, &DiveTripSection::fillMenu);
    row->addWidget(button_, 0, Qt::AlignVCenter);
    column->addLayout(row);

    column->addSpacing(6);
    column->addWidget(header(TripText::photos, "dive-trip.photosHeader", this));
    gallery_ = new PhotoGallery(ui_, ostrakel::PhotoOwnerKind::dive, diveKey_, std::nullopt, this);
    column->addWidget(gallery_);

    connect(&ui_, &TripUI::changed, this, &DiveTripSection::refreshSoon);
    // Called directly, so the line and the menu are complete when the constructor returns.
    refresh();
}

// Serves the link and unlink actions, and does nothing when no show hook is set.
void DiveTripSection::tellFailure(const ostrakel::Error& error) {
    // The book holds the change for this run; the diver must know it is not on disk.
    if (ui_.hooks().show) {
        ui_.hooks().show(Said::text(ostrakel::TextId{2}, std::string(error.what())));
    }
}

// Goes through soon_ because refresh() clears the menu, which deletes its actions. A menu action's
// own handler calls this, and it must not have its action deleted while it runs.
void DiveTripSection::refreshSoon() {
    soon_.request();
}

void DiveTripSection::refresh() {
    const auto trip = ui_.book().tripOfDive(diveKey_);
    if (trip) {
        line_->setText(q(text(TripText::diveTrip, TripUI::title(*trip))));
        // Palette roles, not fixed colours, let the text follow the theme; the placeholder role
        // mutes the line when there is no trip.
        line_->setForegroundRole(QPalette::WindowText);
    } else {
        line_->setText(q(text(TripText::tripNone)));
        line_->setForegroundRole(QPalette::PlaceholderText);
    }
    fillMenu();
}

// Clearing deletes the old actions together with their connections, so refilling never leaves an
// entry that answers twice.
void DiveTripSection::fillMenu() {
    menu_->clear();
    const auto trip = ui_.book().tripOfDive(diveKey_);
    const QIcon check = symbolIcon(Symbol::checkmark, palette().color(QPalette::WindowText));
    for (const auto& candidate : ui_.trips()) {
        // With the dive in no trip this is false for each candidate, and the empty optional is not
        // read.
        const bool own = trip && trip->id == candidate.id;
        auto* action = own ? menu_->addAction(check, q(TripUI::title(candidate)))
                           : menu_->addAction(q(TripUI::title(candidate)));
        action->setObjectName("dive-trip.pick");
        action->setData(q(candidate.id));
        // A copy for the handler, which runs long after the loop's candidate is gone.
        const std::string tripId = candidate.id;
        connect(action, &QAction::triggered, this, [this, tripId] {
            try {
                ui_.book().link({diveKey_}, tripId);
            } catch (const ostrakel::Error& error) {
                tellFailure(error);
            }
            // Stands after the catch, so the line and the menu are read again even when the change
            // could not be written to disk.
            refreshSoon();
        });
    }
    menu_->addSeparator();
    // Leaving for the trip closes the editor first, through its own discard question.
    auto* open =
        menu_->addAction(q(text(trip ? ostrakel::TextId{17401} : ostrakel::TextId{17412})));
    open->setObjectName("dive-trip.open");
    connect(open, &QAction::triggered, this, [this, tripId = trip ? trip->id : std::string()] {
        // reject() may leave the dialog open if the diver decides to stay. A dialog still visible
        // afterwards means just that, and the trip is not opened. In a window that is no dialog,
        // the trip opens directly.
        if (auto* dialog = qobject_cast<QDialog*>(window())) {
            dialog->reject();
            if (dialog->isVisible()) {
                return;
            }
        }
        // The id is empty when the dive is in no trip, the case in which the entry carries text
        // 17412.
        ui_.openTrip(tripId);
    });
    // Offered only for a dive that is in a trip, so the handler has a trip id to name.
    if (trip) {
        auto* unlink = menu_->addAction(q(text(TripText::tripUnlink)));
        unlink->setObjectName("dive-trip.unlink");
        const std::string tripId = trip->id;
        connect(unlink, &QAction::triggered, this, [this, tripId] {
            try {
                ui_.book().unlink(diveKey_, tripId);
            } catch (const ostrakel::Error& error) {
                tellFailure(error);
            }
            refreshSoon();
        });
    }
}

} // namespace trevanor
