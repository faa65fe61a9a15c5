// The sheet in which the diver records a place of their own.
#include "trevanor/places/own_place_sheet.hpp"

#include "trevanor/controls/call_later.hpp"
#include "trevanor/controls/discard_guard.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/controls/vizu_place_parts.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_place.hpp"
#include "trevanor/widgets/field_note.hpp"
#include "trevanor/widgets/map_point_picker.hpp"

#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/places/place_text.hpp"
#include "ostrakel/places/place_text_util.hpp"
#include "ostrakel/places/place_ui_text.hpp"
#include "ostrakel/places/public_sites.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace trevanor {

namespace {

using ostrakel::TextId;
using ostrakel::I18n::text;
using Rebuild::q;
namespace Parts = VizuPlaceParts;
namespace PT = ostrakel::PlaceText;

constexpr TextId coordsText{1893};
constexpr TextId saveText{1895};
constexpr TextId cancelText{579};
// Both limits count graphemes, the characters a reader sees, not bytes: an accented letter or an
// emoji counts as one.
constexpr std::size_t maxNameLength = 120;
constexpr std::size_t maxCoordsLength = 80;
// The longest note on the computer's location wraps to two lines at the sheet's narrowest.
constexpr int noteLines = 2;

// Rows are widgets of their own: rebuilding removes the widgets of the layout, not those of
// layouts nested in it.
QWidget* rowOf(QWidget* host, QBoxLayout*& line, bool vertical = false) {
    // The row comes back as the result and its layout through `line`. The caller fills the layout
    // and adds the row to a column, where Rebuild::clear() finds it as one widget.
    auto* row = new QWidget(host);
    line = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(row))
                    : static_cast<QBoxLayout*>(new QHBoxLayout(row));
    line->setContentsMargins(0, 0, 0, 0);
    return row;
}

QLabel* heading(const std::string& words, QWidget* parent) {
    auto* label = new QLabel(q(words), parent);
    TextStyles::headline(label);
    label->setWordWrap(true);
    return label;
}

QLabel* redCaption(const std::string& words, QWidget* parent, const char* name) {
    // Plain text, so that words containing markup characters are shown as written.
    auto* label = Parts::caption(q(words), parent, true);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet("color: #c62828;");
    label->setObjectName(name);
    return label;
}

} // namespace

// Builds the fixed widgets once and leaves the rest to refresh(). The input handlers write to the
// draft, whose change callback is refresh(), so what the form shows is read back from the draft
// and not kept in the widgets. Without a feed the desktop's own is used. `initialName_` is read
// back from the draft, not from the argument, so unsaved() compares like with like.
OwnPlaceSheet::OwnPlaceSheet(Store& store, ostrakel::PlaceCapture::Kind kind,
                             const std::string& initialName,
                             const std::vector<ostrakel::DiveLogEntry>& log, OnSaved onSaved,
                             std::unique_ptr<LocationFeed> feed, QWidget* parent)
    : QDialog(parent), store_(store),
      draft_(kind, initialName, log, ostrakel::PublicSites::nowMs()),
      fix_(std::make_unique<PlaceLocationFix>(feed ? std::move(feed) : desktopLocationFeed())),
      onSaved_(std::move(onSaved)), initialName_(draft_.name()) {
    setObjectName("ownPlaceSheet");
    const bool site = kind == ostrakel::PlaceCapture::Kind::site;
    setWindowTitle(q(text(site ? PT::createSite : PT::createVizu)));
    setMinimumSize(480, 520);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    outer->setSpacing(10);
    auto* title = new QLabel(q(text(site ? PT::createSite : PT::createVizu)), this);
    TextStyles::headline(title);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.25);
    title->setFont(big);
    outer->addWidget(title);

    // The form and its buttons are one page: the map picker takes both places while the diver
    // picks, and the title above stays.
    pages_ = new QStackedWidget(this);
    pages_->setObjectName("ownPlacePages");
    formPage_ = new QWidget(pages_);
    formPage_->setObjectName("ownPlaceForm");
    auto* formColumn = new QVBoxLayout(formPage_);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(10);
    pages_->addWidget(formPage_);
    outer->addWidget(pages_, 1);

    auto* scroll = new QScrollArea(formPage_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    name_ = new QLineEdit(q(draft_.name()), content);
    name_->setObjectName("ownPlaceName");
    name_->setPlaceholderText(q(text(site ? PT::nameOptional : PT::name)));
    column->addWidget(name_);
    // `textEdited` reports typing only, so the setText() below does not call this handler again.
    // The field is rewritten only when something was cut, because setText() moves the cursor to
    // the end and would disturb typing in the middle of a name.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const std::string cut = ostrakel::firstGraphemes(typed.toStdString(), maxNameLength);
        draft_.setName(cut);
        if (name_->text().toStdString() != cut) {
            name_->setText(q(cut));
        }
    });
    // One of the two layouts that refresh() empties and fills again. This one holds the rows up to
    // the coordinate field, `review_` the candidates and the summary below it. What has to survive
    // a refresh is created here in the constructor.
    dynamic_ = new QVBoxLayout;
    dynamic_->setSpacing(8);
    column->addLayout(dynamic_);

    // The note on the computer's location always keeps its room: the field below it stays where
    // the pointer found it when a note comes or goes.
    note_ = Parts::caption(QString(), content, true);
    note_->setTextFormat(Qt::PlainText);
    note_->setStyleSheet("color: #c62828;");
    note_->setObjectName("ownPlaceNote");
    note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The height is fixed for the full number of lines, so an empty note takes as much room as a
    // long one.
    note_->setFixedHeight(FieldNote::roomFor(note_, noteLines));

    // Created without a place in a layout; the first refresh() puts it below the note.
    coords_ = new QLineEdit(content);
    coords_->setObjectName("ownPlaceCoords");
    coords_->setPlaceholderText(q(text(coordsText)));
    connect(coords_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const std::string cut = ostrakel::firstGraphemes(typed.toStdString(), maxCoordsLength);
        // Cut as in the name field, before the draft reads it, so the field and the draft hold the
        // same text when the change is shown.
        if (coords_->text().toStdString() != cut) {
            coords_->setText(q(cut));
        }
        draft_.setTypedText(cut);
    });
    locate_ = new QPushButton(q(text(PT::usePhone)), content);
    locate_->setObjectName("ownPlaceLocate");
    connect(locate_, &QPushButton::clicked, this, [this] {
        // The note of an earlier attempt goes before the new one starts; otherwise it would stand
        // beside the progress bar as if it belonged to this attempt.
        draft_.setPhoneNote(std::nullopt);
        fix_->start();
    });
    pickMap_ = new QPushButton(q(text(PT::pickOnMap)), content);
    pickMap_->setObjectName("ownPlacePickMap");
    // Buttons in a dialog are auto-default unless told otherwise, and one with the focus would
    // take over the Enter key. Switched off here and for cancel, so that Enter stays with the save
    // button.
    pickMap_->setAutoDefault(false);
    connect(pickMap_, &QPushButton::clicked, this, &OwnPlaceSheet::openMapPicker);
    review_ = new QVBoxLayout;
    review_->setSpacing(8);
    column->addLayout(review_);
    column->addStretch();
    scroll->setWidget(content);
    formColumn->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(q(text(cancelText)), formPage_);
    cancel->setObjectName("ownPlaceCancel");
    cancel->setAutoDefault(false);
    // Goes through reject() like the Escape key, so the question about unsaved work is asked
    // either way.
    connect(cancel, &QPushButton::clicked, this, &OwnPlaceSheet::reject);
    buttons->addWidget(cancel);
    save_ = new QPushButton(q(text(saveText)), formPage_);
    save_->setObjectName("ownPlaceSave");
    save_->setDefault(true);
    connect(save_, &QPushButton::clicked, this, &OwnPlaceSheet::save);
    buttons->addWidget(save_);
    formColumn->addLayout(buttons);

    // A point picked on the map or fixed by the phone is work as much as a typed one.
    guard_ = new DiscardGuard(this, [this] { return unsaved(); });
    // Connected after the widgets exist, because located() can lead straight to refresh().
    connect(fix_.get(), &PlaceLocationFix::stateChanged, this, &OwnPlaceSheet::located);
    // The callback comes last for the same reason: refresh() uses the fields, both buttons, the
    // note and the save button. The call after it fills the form for the first time.
    draft_.setOnChange([this] { refresh(); });
    refresh();
}

OwnPlaceSheet::~OwnPlaceSheet() {
    // The draft is cut off before the location is stopped, so no change on the way down runs
    // refresh() on a sheet that is being destroyed.
    draft_.setOnChange({});
    fix_->stop();
}

void OwnPlaceSheet::located(PlaceLocationFix::State state) {
    using S = PlaceLocationFix::State;
    const std::int64_t now = ostrakel::PublicSites::nowMs();
    switch (state) {
    case S::done: {
        // A search can end without a position. The draft then gets the same empty result as after
        // a failure, and only a refused permission passes `false` below.
        const auto& best = fix_->best();
        if (best) {
            draft_.phoneResult(best->latitude, best->longitude, best->timeMs, best->accuracyM, true,
                               now);
        } else {
            draft_.phoneResult(std::nullopt, std::nullopt, std::nullopt, std::nullopt, true, now);
        }
        break;
    }
    case S::denied:
        draft_.phoneResult(std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, now);
        break;
    case S::failed:
        draft_.phoneResult(std::nullopt, std::nullopt, std::nullopt, std::nullopt, true, now);
        break;
    case S::idle:
    case S::waiting:
        // These states bring nothing for the draft, so its callback does not run; the sheet is
        // refreshed directly to switch the button and the progress bar.
        refresh();
        break;
    }
}

void OwnPlaceSheet::refresh() {
    const bool site = draft_.kind() == ostrakel::PlaceCapture::Kind::site;
    const bool waiting = fix_->state() == PlaceLocationFix::State::waiting;
    // The fields live outside the rebuilt parts so that typing keeps its focus; the coordinate
    // field only leaves the layout, since a field taken out of its window loses the keyboard.
    dynamic_->removeWidget(coords_);
    // The kept widgets must be out of the layouts before clear() runs, since it removes whatever
    // widgets it finds there.
    dynamic_->removeWidget(note_);
    // The two buttons sit inside a row that is about to be cleared. As children of that row they
    // would be destroyed with it, so they are detached first and given to the new row below.
    locate_->setParent(nullptr);
    pickMap_->setParent(nullptr);
    Rebuild::clear(dynamic_);
    Rebuild::clear(review_);
    // The widget that holds both layouts; the parts made below become its children.
    QWidget* host = dynamic_->parentWidget();

    if (site) {
        auto* neutral = Parts::caption(q(text(PT::neutralSite)), host);
        neutral->setObjectName("ownPlaceNeutral");
        // The line keeps its room once a name is typed: the buttons below it stay under the
        // pointer as the name comes and goes.
        QSizePolicy keep = neutral->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        neutral->setSizePolicy(keep);
        // A name of spaces alone counts as no name, so the line stays visible for it.
        if (!ostrakel::detail::trimmedWhite(draft_.name()).empty()) {
            neutral->hide();
        }
        dynamic_->addWidget(neutral);
    }
    QBoxLayout* row = nullptr;
    auto* locateRow = rowOf(host, row);
    row->addStretch();
    locate_->setParent(locateRow);
    // Disabled while a search runs, so a second click cannot start another one.
    locate_->setEnabled(!waiting);
    row->addWidget(locate_);
    pickMap_->setParent(locateRow);
    row->addWidget(pickMap_);
    if (waiting) {
        auto* bar = new QProgressBar(locateRow);
        // An empty range makes the bar show activity without a percentage, as the time to a
        // position is not known.
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedSize(48, 6);
        row->addWidget(bar);
        row->addWidget(Parts::caption(q(text(PT::phoneLocating)), locateRow));
    }
    row->addStretch();
    dynamic_->addWidget(locateRow);
    // Without a note the label is emptied, not hidden, and so keeps its fixed height.
    note_->setText(draft_.phoneNote() ? q(*draft_.phoneNote()) : QString());
    dynamic_->addWidget(note_);
    // Changing the parent takes the keyboard focus from the field in the middle of typing, so it
    // is done only when the parent really differs.
    if (coords_->parentWidget() != host) {
        coords_->setParent(host);
    }
    dynamic_->addWidget(coords_);
    coords_->show();
    note_->show();
    // Qt hides a widget when its parent changes, so both buttons have to be shown again after the
    // move.
    locate_->show();
    pickMap_->show();

    if (draft_.typedInvalid()) {
        review_->addWidget(redCaption(text(PT::invalidPoint), host, "ownPlaceTypedInvalid"));
    }
    auto* dives = heading(text(PT::fromDives), host);
    dives->setContentsMargins(0, 4, 0, 0);
    review_->addWidget(dives);
    if (draft_.recorded().empty()) {
        auto* none = Parts::caption(q(text(PT::noRecords)), host);
        none->setObjectName("ownPlaceNoRecords");
        review_->addWidget(none);
    }
    if (draft_.hasGarmin()) {
        auto* garmin = Parts::caption(q(text(PT::garminNote)), host);
        garmin->setObjectName("ownPlaceGarmin");
        review_->addWidget(garmin);
    }
    const auto candidates = draft_.candidates();
    if (!candidates.empty()) {
        auto* choose = heading(text(PT::choosePoint), host);
        choose->setContentsMargins(0, 4, 0, 0);
        review_->addWidget(choose);
    }
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const auto& candidate = candidates[i];
        // The checked state is worked out anew at each refresh from the draft's choice; the radio
        // buttons do not remember it.
        const bool chosen = draft_.chosen() == candidate.fix;
        QBoxLayout* line = nullptr;
        auto* candidateRow = rowOf(host, line);
        line->setSpacing(8);
        auto* radio = new QRadioButton(candidateRow);
        radio->setObjectName(q("ownPlaceCandidate-" + std::to_string(i)));
        radio->setChecked(chosen);
        // Qt groups radio buttons that share a parent, and here each has a row of its own.
        // Exclusivity comes from the draft instead, which holds one choice.
        radio->setAutoExclusive(false);
        radio->setAccessibleName(q(ostrakel::PlaceUIText::sourceLabel(candidate.fix)));
        // A copy for the handler: the list of candidates is gone once refresh() returns, while the
        // click comes later.
        const auto fix = candidate.fix;
        connect(radio, &QRadioButton::clicked, this, [this, fix] { draft_.setChosen(fix); });
        line->addWidget(radio, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(
            Parts::strong(q(ostrakel::PlaceUIText::sourceLabel(candidate.fix)), candidateRow));
        auto* detail = Parts::caption(q(ostrakel::PlaceUIText::detail(candidate)), candidateRow,
                                      candidate.old);
        if (candidate.old) {
            detail->setStyleSheet("color: #c62828;");
        }
        texts->addWidget(detail);
        line->addLayout(texts, 1);
        review_->addWidget(candidateRow);
    }
    // Shown only when the draft reports points that differ. The distance is held in metres and
    // divided for the label: 3000 becomes 3.
    if (const auto differing = draft_.differing()) {
        auto* warn = new QLabel(
            q(text(PT::differ, ostrakel::PublicSites::distanceLabel(differing->metres / 1000))),
            host);
        warn->setObjectName("ownPlaceDiffer");
        warn->setWordWrap(true);
        warn->setStyleSheet("color: #e65100;");
        review_->addWidget(warn);
    }
    auto* divider = new QFrame(host);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    review_->addWidget(divider);
    review_->addWidget(heading(text(PT::review), host));
    if (const auto& chosen = draft_.chosen()) {
        auto* point = new QLabel(
            q(text(PT::pointLine, ostrakel::Geo::format(chosen->latitude, chosen->longitude))),
            host);
        point->setObjectName("ownPlacePoint");
        review_->addWidget(point);
        // The point and its candidate are asked for separately, so a point without a candidate
        // still shows its coordinates, only without the line on its source.
        if (const auto candidate = draft_.chosenCandidate()) {
            review_->addWidget(Parts::caption(q(ostrakel::PlaceUIText::sourceLabel(chosen.value()) +
                                                " · " + ostrakel::PlaceUIText::detail(*candidate)),
                                              host));
        }
        // Only a point that carries a dive's entry gets this line; if that entry has no time, the
        // time is left empty.
        if (chosen->entryId) {
            review_->addWidget(Parts::caption(
                q(text(PT::linkDive, chosen->time ? ostrakel::PlaceUIText::timeText(*chosen->time)
                                                  : std::string())),
                host));
        }
    } else {
        review_->addWidget(redCaption(text(PT::noPoint), host, "ownPlaceNoPoint"));
    }
    review_->addWidget(Parts::caption(q(text(PT::privateNote)), host));
    // Last, so that the button follows the same state of the draft as the summary above it.
    save_->setEnabled(draft_.canSave());
}

void OwnPlaceSheet::save() {
    // A draft that cannot make a place leaves the sheet open and stores nothing. The result is a
    // local value and stays valid for the receiver after the sheet has closed.
    const auto site = draft_.site(ostrakel::Date::now());
    if (!site) {
        return;
    }
    store_.places().saveOwnPlace(*site);
    // Stopped before the sheet closes, so a late position does not change a draft that is already
    // stored.
    fix_->stop();
    // The receiver may close the screen that owns this sheet: nothing of it is touched after.
    auto onSaved = onSaved_;
    // accept() does not pass through reject(), so saved work does not raise the question about
    // discarding it.
    accept();
    if (onSaved) {
        onSaved(*site);
    }
}

std::pair<double, double> OwnPlaceSheet::startPoint() const {
    // Where the map opens, from the closest guess to the loosest: the chosen point, the first
    // candidate, the first usable dive site in the store, and then a fixed position.
    if (const auto& chosen = draft_.chosen()) {
        return {chosen->latitude, chosen->longitude};
    }
    if (const auto candidates = draft_.candidates(); !candidates.empty()) {
        return {candidates.front().fix.latitude, candidates.front().fix.longitude};
    }
    for (const auto& site : store_.places().diveSites()) {
        // Coordinates that are not numbers or lie out of range are passed over, and so is exactly
        // 0, 0. A site at 0, 12 is still used, since only both zeros together are refused.
        if (std::isfinite(site.latitude) && std::isfinite(site.longitude) &&
            std::abs(site.latitude) <= 90 && std::abs(site.longitude) <= 180 &&
            !(site.latitude == 0 && site.longitude == 0)) {
            return {site.latitude, site.longitude};
        }
    }
    return {36.2, 29.63};
}

// Null while the form is showing.
MapPointPicker* OwnPlaceSheet::mapPicker() const {
    return picker_.data();
}

void OwnPlaceSheet::openMapPicker() {
    // Only one picker at a time: asking again just returns the keyboard to the open map.
    if (picker_) {
        picker_->map().setFocus(Qt::OtherFocusReason);
        return;
    }
    const auto [latitude, longitude] = startPoint();
    // A window over the sheet was a second modal over the page: the map takes the form's place
    // in the same sheet instead.
    picker_ = new MapPointPicker(store_.places().tileCache(), {latitude, longitude}, pages_);
    connect(picker_, &MapPointPicker::picked, this, [this](double lat, double lon) {
        // The form is back before the point changes it: what the change shows or hides is laid
        // out among rows on screen.
        closeMapPicker();
        // One position given by hand: the point picked replaces what was typed, and the field
        // shows it.
        draft_.setTypedText(std::string());
        // The draft may turn the point down, so the result is read back before the field shows it.
        draft_.pick(lat, lon);
        if (draft_.picked() && draft_.picked()->latitude == lat &&
            draft_.picked()->longitude == lon) {
            // setText() does not raise `textEdited`, so the draft's typed text stays empty and the
            // position counts as picked, not as typed.
            coords_->setText(q(ostrakel::Geo::format(lat, lon)));
        }
        pickMap_->setFocus(Qt::OtherFocusReason);
    });
    // Cancelling leaves the draft as it was; only the page and the focus go back.
    connect(picker_, &MapPointPicker::cancelled, this, [this] {
        closeMapPicker();
        pickMap_->setFocus(Qt::OtherFocusReason);
    });
    pages_->addWidget(picker_);
    pages_->setCurrentWidget(picker_);
    // The map asks for more room than the form: the sheet grows about its middle for it, and
    // stands where it stood once the form is back.
    const QSize wanted = size().expandedTo(minimumSizeHint());
    // The larger of each dimension is taken, so the sheet never shrinks: 480 × 520 with a hint of
    // 640 × 500 becomes 640 × 520. If the map already fits, no geometry is stored and closing the
    // picker moves nothing.
    if (wanted != size()) {
        // Stored before the sheet grows; afterwards the form's position and size would be lost.
        formGeometry_ = geometry();
        QRect grown(QPoint(), wanted);
        grown.moveCenter(geometry().center());
        setGeometry(grown);
    }
    // Given once the map is the current page, as a hidden widget cannot hold the keyboard.
    picker_->map().setFocus(Qt::OtherFocusReason);
}

void OwnPlaceSheet::closeMapPicker() {
    if (!picker_) {
        return;
    }
    QWidget* panel = picker_;
    // Cleared first, so that mapPicker() and a second call of this function already see the picker
    // as closed while the rest runs.
    picker_ = nullptr;
    pages_->setCurrentWidget(formPage_);
    // The stack only lets go of the panel and does not delete it, which is why it is hidden and
    // deleted separately.
    pages_->removeWidget(panel);
    panel->hide();
    // Later: the panel may be answering the very key or click that closes it.
    panel->deleteLater();
    // Set only if opening the map made the sheet grow. It is reset so that the next opening stores
    // the geometry of that moment.
    if (formGeometry_) {
        setGeometry(*formGeometry_);
        formGeometry_.reset();
    }
    // The second click of a double click on the map's answer would fall on what comes back
    // under the pointer: the form takes clicks again once a double click would be over.
    formPage_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    callLater(*formPage_, std::chrono::milliseconds(QApplication::doubleClickInterval()),
              [page = formPage_] { page->setAttribute(Qt::WA_TransparentForMouseEvents, false); });
}

bool OwnPlaceSheet::unsaved() const {
    using ostrakel::detail::trimmedWhite;
    // Names are compared without their outer white space, so adding a space to the end is no
    // change. Typed text counts even when it is not a valid point, because closing would lose it
    // too.
    return trimmedWhite(draft_.name()) != trimmedWhite(initialName_) ||
           !trimmedWhite(draft_.typedText()).empty() || draft_.picked().has_value() ||
           draft_.chosenCandidate().has_value();
}

void OwnPlaceSheet::reject() {
    // While the guard holds, the sheet stays open and a running search goes on; the location is
    // stopped only when the sheet really closes.
    if (guard_ != nullptr && guard_->holds()) {
        return;
    }
    fix_->stop();
    QDialog::reject();
}

} // namespace trevanor
