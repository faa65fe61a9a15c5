// The rows with which the diver finds the place of a cave plan: by name, by country and
// region, near the current location, or typed in by hand.
#include "trevanor/places/vizu_picker.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/controls/vizu_place_parts.hpp"
#include "trevanor/places/own_place_sheet.hpp"
#include "trevanor/places/place_choice_dialog.hpp"
#include "trevanor/places/place_search_box.hpp"
#include "trevanor/places/vizu_pick_country_rows.hpp"
#include "trevanor/places/vizu_position_locator.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_place.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/cave/edit/vizu_fix181.hpp"
#include "ostrakel/cave/route/vizu_pick.hpp"
#include "ostrakel/cave/survey/vizu_profile_ui.hpp"
#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/raw_enum.hpp"
#include "ostrakel/util/settings.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

namespace {

using ostrakel::I18n::text;
using Rebuild::q;
namespace Parts = VizuPlaceParts;

// Lets the diver settle on a place in one of several ways and hands the result to pick_ or
// onAtlas_. The chips set way_ or mode_, depending on fourWays_, and showRows() rebuilds
// everything below them from that state. For nearby places, a locator update with a new fix leads
// to searchNear(), whose merged result lands in near_ and is drawn by nearRows(). The choice and
// the typed texts are written to a draft in the store, because both the rows and the picker itself
// can be made again at any time.
constexpr double nearRadiusKm = 25;
// Caps the rows drawn, not the search: near_ keeps the full result.
constexpr std::size_t nearShown = 30;
// Both length limits count graphemes, not bytes, so a letter with a combining accent counts once
// and is not cut in half.
constexpr std::size_t pickerMaxNameLength = 120;
constexpr std::size_t pickerMaxCoordsLength = 80;
constexpr int pickerSearchText = 1884;
constexpr int nearText = 1885;
constexpr int manualText = 1886;
constexpr int nothingNearText = 1888;
constexpr int locatingText = 1889;
constexpr int noLocationText = 1890;
constexpr int pickerSearchingText = 1891;
constexpr int nameText = 1892;
constexpr int pickerCoordsText = 1893;
constexpr int pickerSaveText = 1895;
constexpr int pickerPublicText = 1974;

/// A progress row: a small busy bar and a secondary text.
QWidget* busyRow(const QString& words, const char* name, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QString::fromLatin1(name));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* spinner = new QProgressBar(row);
    // A range from 0 to 0 makes the bar show a busy state instead of a percentage.
    spinner->setRange(0, 0);
    spinner->setMaximumWidth(40);
    spinner->setTextVisible(false);
    line->addWidget(spinner);
    line->addWidget(Parts::secondary(words, row), 1);
    return row;
}

} // namespace

// An empty list means the feature is off, and the constructor then falls back to the three modes.
// The order here is the order of the chips. lang is applied to the first two titles; the other two
// come from the general text lookup.
std::vector<std::pair<std::string, VizuPickWay>> vizuPickWays(const ostrakel::Settings& defaults,
                                                              const std::string& lang) {
    if (!ostrakel::VizuPick::isOn(defaults)) {
        return {};
    }
    return {{ostrakel::VizuPick::text("byName", lang), VizuPickWay::name},
            {ostrakel::VizuPick::text("byCountry", lang), VizuPickWay::country},
            {text(nearText), VizuPickWay::near},
            {text(manualText), VizuPickWay::manual}};
}

// Clears the last outcome before announcing the busy state, so listeners don't see an old error
// beside it. The fix count stays, so this update is not taken for a new fix.
void VizuLocator::begin() {
    coordinate_.reset();
    error_.reset();
    busy_ = true;
    emit updated();
}

void VizuLocator::request() {
    begin();
    // No location source on this desktop: the request fails once the caller has seen it start.
    QTimer::singleShot(0, this, [this] { fail(text(noLocationText)); });
}

// The count goes up even when the position is the same as before; it is how the picker tells a new
// fix from other updates. State is complete before the signal, since listeners read it at once.
void VizuLocator::deliver(double latitude, double longitude) {
    coordinate_ = std::pair{latitude, longitude};
    ++fixCount_;
    busy_ = false;
    emit updated();
}

void VizuLocator::fail(std::string error) {
    error_ = std::move(error);
    busy_ = false;
    emit updated();
}

VizuPicker::VizuPicker(Store& store, const ostrakel::VizuAtlasBundle& atlas, Pick pick,
                       OnAtlas onAtlas, std::unique_ptr<VizuLocator> locator, Fetch fetch,
                       QWidget* parent)
    : QWidget(parent), store_(store), atlas_(atlas), pick_(std::move(pick)),
      onAtlas_(std::move(onAtlas)), locator_(std::move(locator)), fetch_(std::move(fetch)) {
    setObjectName("vizuPick.picker");
    if (!locator_) {
        locator_ = std::make_unique<VizuPositionLocator>(desktopPositionSource());
    }
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->setSpacing(8);
    const std::string lang = ostrakel::I18n::language();
    const auto ways = vizuPickWays(store_.defaults(), lang);
    // Both the setting and a receiver for atlas caves are needed; without onAtlas_ a cave chosen
    // by country could not be handed on.
    fourWays_ = !ways.empty() && onAtlas_;
    // Made again when its step comes back: it shows what the diver left in it.
    const VizuPickDraft draft = store_.places().pickDraft();
    name_ = draft.name;
    coords_ = draft.coords;
    mode_ = draft.mode.value_or(VizuPickMode::search);
    std::vector<ChoiceChips::Option> options;
    if (fourWays_) {
        // The draft wins over the saved setting. The setting tells just country from name, so the
        // near and manual ways come back through the draft alone.
        way_ = draft.way.value_or(ostrakel::VizuPick::mode(store_.defaults()) ==
                                          ostrakel::VizuPick::Mode::country
                                      ? VizuPickWay::country
                                      : VizuPickWay::name);
        for (const auto& [title, way] : ways) {
            options.emplace_back(q(title), static_cast<int>(way));
        }
        chips_ = new ChoiceChips(options, static_cast<int>(way_), this);
        chips_->setObjectName("vizuPick.ways");
        chips_->setStem("vizuPick.ways");
    } else {
        options = {{q(text(pickerSearchText)), static_cast<int>(VizuPickMode::search)},
                   {q(text(nearText)), static_cast<int>(VizuPickMode::near)},
                   {q(text(manualText)), static_cast<int>(VizuPickMode::manual)}};
        chips_ = new ChoiceChips(options, static_cast<int>(mode_), this);
        chips_->setObjectName("vizuPick.modes");
        chips_->setStem("vizuPick.modes");
    }
    outer_->addWidget(chips_);
    connect(chips_, &ChoiceChips::selectionWritten, this, [this](const QVariant& value) {
        if (fourWays_) {
            selectWay(static_cast<VizuPickWay>(value.toInt()));
        } else {
            selectMode(static_cast<VizuPickMode>(value.toInt()));
        }
    });
    // Other rows are left alone, because a redraw would replace a field the diver may be typing
    // in.
    connect(locator_.get(), &VizuLocator::updated, this, [this] {
        if (showsNear()) {
            showRows();
        }
    });
    // Every new fix starts a search around it.
    connect(locator_.get(), &VizuLocator::updated, this, [this] {
        // Updates also come for the start and the failure of a request, so the count decides. With
        // nearSearch_ at 1, a busy update still finds a count of 1 and starts nothing; the next
        // fix makes it 2 and starts a search.
        if (locator_->fixCount() != nearSearch_ && locator_->coordinate()) {
            nearSearch_ = locator_->fixCount();
            const auto [latitude, longitude] = *locator_->coordinate();
            // Deferred until the signal has been handled, with the coordinates copied because
            // begin() clears them. The timer is tied to the picker and does nothing once that is
            // gone.
            QTimer::singleShot(0, this,
                               [this, latitude, longitude] { searchNear(latitude, longitude); });
        }
    });
    if (showsNear() && !locator_->busy()) {
        locator_->request();
    }
    showRows();
}

// Starts from the stored draft so that the choice belonging to the other set of chips is kept,
// then replaces just the one in use and both texts.
void VizuPicker::keepDraft() const {
    VizuPickDraft draft = store_.places().pickDraft();
    if (fourWays_) {
        draft.way = way_;
    } else {
        draft.mode = mode_;
    }
    draft.name = name_;
    draft.coords = coords_;
    store_.places().keepPickDraft(std::move(draft));
}

bool VizuPicker::showsNear() const {
    return fourWays_ ? way_ == VizuPickWay::near : mode_ == VizuPickMode::near;
}

void VizuPicker::selectWay(VizuPickWay way) {
    way_ = way;
    chips_->setSelection(static_cast<int>(way));
    switch (way) {
    case VizuPickWay::near:
        // An earlier result is shown again without a new request, even when it is empty, since
        // near_ is then still set.
        if (!near_ && !locator_->busy()) {
            locator_->request();
        }
        break;
    case VizuPickWay::name:
    case VizuPickWay::country:
        // Name and country are remembered in the settings; the near and manual ways go into the
        // draft only.
        ostrakel::VizuPick::setMode(way == VizuPickWay::country ? ostrakel::VizuPick::Mode::country
                                                                : ostrakel::VizuPick::Mode::name,
                                    store_.defaults());
        break;
    case VizuPickWay::manual:
        break;
    }
    keepDraft();
    showRows();
}

void VizuPicker::selectMode(VizuPickMode mode) {
    mode_ = mode;
    chips_->setSelection(static_cast<int>(mode));
    if (mode == VizuPickMode::near && !near_ && !locator_->busy()) {
        locator_->request();
    }
    keepDraft();
    showRows();
}

// Throws the old rows away and builds the ones for the current choice. The two pointers go back to
// null because their widgets belonged to the old content; manualRows() sets them again, and
// refreshManual() relies on null meaning that the fields are not shown.
void VizuPicker::showRows() {
    auto* column = Rebuild::freshContent(this, outer_, content_);
    coordsLine_ = nullptr;
    add_ = nullptr;
    if (!fourWays_) {
        switch (mode_) {
        case VizuPickMode::search:
            nameRows(column, false);
            return;
        case VizuPickMode::near:
            nearRows(column);
            return;
        case VizuPickMode::manual:
            manualRows(column);
            return;
        }
        return;
    }
    switch (way_) {
    case VizuPickWay::name:
        nameRows(column, true);
        return;
    case VizuPickWay::country:
        column->addWidget(new VizuPickCountryRows(store_.places().diveSites(), atlas_,
                                                  store_.defaults(), pick_, onAtlas_, content_));
        return;
    case VizuPickWay::near:
        nearRows(column);
        return;
    case VizuPickWay::manual:
        manualRows(column);
        return;
    }
}

// Without withAtlas the box still gets the catalogue but an empty atlas callback. Picks go
// straight to pick_, while the creation of a new place comes back through createOwn().
void VizuPicker::nameRows(QVBoxLayout* column, bool withAtlas) {
    QPointer<VizuPicker> self(this);
    auto* box = new PlaceSearchBox(
        store_, atlas_.catalog ? &*atlas_.catalog : nullptr,
        PlaceSearchBox::Options{.caves = true, .planChoice = true}, pick_,
        [self](const std::string& name) {
            if (self) {
                self->createOwn(name);
            }
        },
        withAtlas ? onAtlas_ : OnAtlas{}, std::nullopt, content_);
    box->setObjectName("vizuPick.searchBox");
    column->addWidget(box);
}

void VizuPicker::createOwn(const std::string& name) {
    QPointer<VizuPicker> self(this);
    auto* sheet = new OwnPlaceSheet(
        store_, ostrakel::PlaceCapture::Kind::vizu, name, store_.diveLog().logEntries(),
        [self](const ostrakel::DiveSite& site) {
            if (self) {
                self->pick_(site);
            }
        },
        nullptr, this);
    // open() returns at once and the answer comes through the callback, so the sheet lives on the
    // heap and deletes itself when closed.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
}

void VizuPicker::nearRows(QVBoxLayout* column) {
    if (locator_->busy()) {
        column->addWidget(busyRow(q(text(locatingText)), "vizuPick.locating", content_));
    }
    // The error serves as a flag here; the words shown are fixed and not those stored in the
    // locator.
    if (locator_->error()) {
        auto* failed = Parts::secondary(q(text(noLocationText)), content_);
        failed->setObjectName("vizuPick.noLocation");
        column->addWidget(failed);
    }
    if (searchingNear_) {
        column->addWidget(
            busyRow(q(text(pickerSearchingText)), "vizuPick.searchingNear", content_));
    }
    // Unset means that no search has finished, while an empty list means that one finished and
    // found nothing.
    if (near_) {
        if (near_->empty()) {
            auto* nothing = Parts::caption(q(text(nothingNearText)), content_);
            nothing->setObjectName("vizuPick.nothingNear");
            column->addWidget(nothing);
        }
        const std::size_t count = std::min(near_->size(), nearShown);
        for (std::size_t i = 0; i < count; ++i) {
            // Copied, because near_ may be reset or replaced before the row is clicked.
            const auto result = (*near_)[i];
            auto* row = new VizuRowButton(
                q(result.site.name),
                q(ostrakel::VizuProfileUI::siteSubtitle(result.site, result.km, result.mine)),
                content_);
            row->setObjectName(q("vizuPick.near-" + result.site.id.lowercaseText()));
            connect(row, &QAbstractButton::clicked, this, [this, result] { chooseNear(result); });
            column->addWidget(row);
        }
        const bool anyPublic = std::any_of(near_->begin(), near_->end(),
                                           [](const auto& result) { return !result.mine; });
        if (anyPublic) {
            auto* credit = Parts::caption(q(text(pickerPublicText)), content_);
            credit->setObjectName("vizuPick.publicSources");
            column->addWidget(credit);
        }
    }
    // Offered once things have settled, with either an error or a finished search, so a second
    // request can't be started from here while one is under way.
    if (!locator_->busy() && !searchingNear_ && (locator_->error() || near_)) {
        auto* again = new QPushButton(q(text(nearText)), content_);
        again->setObjectName("vizuPick.locate");
        connect(again, &QPushButton::clicked, this, [this] {
            // Cleared before the request, whose first update may redraw at once and would
            // otherwise show the old rows under the busy one.
            near_.reset();
            locator_->request();
        });
        column->addWidget(again, 0, Qt::AlignLeft);
    }
}

// Own sites come from the store at once, the others from fetch_, and finish merges the two. The
// guarded pointer lets an answer arrive after the picker has closed. fetch_ has to call finish
// even when it finds nothing, because that is what ends the busy row and brings the retry button.
void VizuPicker::searchNear(double latitude, double longitude) {
    searchingNear_ = true;
    if (showsNear()) {
        showRows();
    }
    const auto own =
        ostrakel::VizuSites::near(store_.places().diveSites(), latitude, longitude, nearRadiusKm);
    QPointer<VizuPicker> self(this);
    const auto finish = [self, own](std::vector<ostrakel::DiveSites::Near> found) {
        if (!self) {
            return;
        }
        self->near_ = ostrakel::VizuSites::combine(own, found);
        self->searchingNear_ = false;
        if (self->showsNear()) {
            self->showRows();
        }
    };
    // With no source for other places, an empty answer takes the same path and leaves the own
    // sites as the result.
    if (!fetch_) {
        finish({});
        return;
    }
    fetch_(latitude, longitude, nearRadiusKm, ostrakel::I18n::language(), finish);
}

// Own sites, and places for which no consent is needed or the setting is off, are picked directly.
// Any other place opens a dialog first, and nothing is picked until its callback runs.
void VizuPicker::chooseNear(const ostrakel::VizuSites::NearResult& result) {
    const auto own = store_.places().diveSites();
    if (result.mine || !ostrakel::VizuFix181::isOn(store_.defaults()) ||
        !ostrakel::VizuFix181::needsConsent(result.site, own)) {
        pick_(result.site);
        return;
    }
    std::optional<ostrakel::VizuAtlasRecord> match;
    // The dialog gets an atlas record just when the diver could really go there: setting on,
    // receiver present and catalogue loaded.
    if (ostrakel::VizuPick::isOn(store_.defaults()) && onAtlas_ && atlas_.catalog) {
        match = ostrakel::VizuPick::forPlace(result.site, &*atlas_.catalog);
    }
    QPointer<VizuPicker> self(this);
    openPlaceChoice(
        this, result.site, match,
        [self](const ostrakel::DiveSite& site) {
            if (self) {
                self->pick_(site);
            }
        },
        [self](const std::string& id) {
            if (self && self->onAtlas_) {
                self->onAtlas_(id);
            }
        });
}

void VizuPicker::manualRows(QVBoxLayout* column) {
    // Filled before textChanged is connected, so restoring the kept text does not write the draft
    // again.
    auto* name = new QLineEdit(q(name_), content_);
    name->setObjectName("vizuPick.manualName");
    name->setPlaceholderText(q(text(nameText)));
    column->addWidget(name);
    auto* coords = new QLineEdit(q(coords_), content_);
    coords->setObjectName("vizuPick.manualCoords");
    coords->setPlaceholderText(q(text(pickerCoordsText)));
    auto* block = new QVBoxLayout;
    block->setSpacing(2);
    block->addWidget(coords);
    coordsLine_ = Parts::caption(QString(), content_);
    coordsLine_->setObjectName("vizuPick.manualParsed");
    // Its line is kept while it is hidden, so the save button stays where the pointer is.
    coordsLine_->setMinimumHeight(coordsLine_->fontMetrics().lineSpacing());
    QSizePolicy linePolicy = coordsLine_->sizePolicy();
    linePolicy.setRetainSizeWhenHidden(true);
    coordsLine_->setSizePolicy(linePolicy);
    block->addWidget(coordsLine_);
    column->addLayout(block);
    add_ = new QPushButton(q(text(pickerSaveText)), content_);
    add_->setObjectName("vizuPick.manualAdd");
    add_->setDefault(true);
    column->addWidget(add_, 0, Qt::AlignLeft);
    // Longer texts are cut, not refused, so a pasted text still fits.
    connect(name, &QLineEdit::textChanged, this, [this, name](const QString& typed) {
        // Setting the cut text fires this handler once more. After a paste of 125 letters the
        // first pass keeps 120 and calls setText; the second finds nothing to cut and stops there.
        const std::string cut = ostrakel::firstGraphemes(typed.toStdString(), pickerMaxNameLength);
        name_ = cut;
        keepDraft();
        if (cut != typed.toStdString()) {
            name->setText(q(cut));
        }
    });
    connect(coords, &QLineEdit::textChanged, this, [this, coords](const QString& typed) {
        const std::string cut =
            ostrakel::firstGraphemes(typed.toStdString(), pickerMaxCoordsLength);
        coords_ = cut;
        keepDraft();
        if (cut != typed.toStdString()) {
            coords->setText(q(cut));
        }
        refreshManual();
    });
    connect(add_, &QPushButton::clicked, this, [this] {
        const auto fix = ostrakel::PlaceCapture::typed(coords_);
        if (!fix) {
            return;
        }
        // manual() can decline and return nothing, in which case the click has no effect.
        if (const auto site =
                ostrakel::VizuSites::manual(name_, fix->latitude, fix->longitude, "")) {
            pick_(*site);
        }
    });
    // Needed once by hand, because coordinates restored from the draft have not gone through
    // textChanged.
    refreshManual();
}

// Brings button and line into one of three states. Readable coordinates enable the button and are
// shown back in standard form; unreadable ones disable it and show the hint in red; a blank field
// disables it and hides the line. Spaces, tabs and line breaks alone count as blank.
void VizuPicker::refreshManual() {
    if (!coordsLine_ || !add_) {
        return;
    }
    const auto fix = ostrakel::PlaceCapture::typed(coords_);
    add_->setEnabled(fix.has_value());
    if (fix) {
        coordsLine_->setText(q(ostrakel::Geo::format(fix->latitude, fix->longitude)));
        coordsLine_->setStyleSheet(QString());
        coordsLine_->setVisible(true);
        return;
    }
    const bool typed = coords_.find_first_not_of(" \t\r\n") != std::string::npos;
    coordsLine_->setVisible(typed);
    coordsLine_->setText(typed ? q(text(pickerCoordsText)) : QString());
    coordsLine_->setStyleSheet(typed ? QStringLiteral("color: #C62828;") : QString());
}

} // namespace trevanor
