// The field with which the diver finds a cave or a place by name and picks it.
#include "trevanor/places/place_search_box.hpp"

#include "trevanor/atlas/place_atlas_rows.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/controls/vizu_place_parts.hpp"
#include "trevanor/places/place_choice_dialog.hpp"
#include "trevanor/places/place_runner.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/cave/edit/vizu_fix181.hpp"
#include "ostrakel/cave/route/vizu_pick.hpp"
#include "ostrakel/places/place_text.hpp"
#include "ostrakel/places/place_text_util.hpp"
#include "ostrakel/places/place_ui_text.hpp"
#include "ostrakel/places/public_sites.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace trevanor {

namespace {

using ostrakel::TextId;
using ostrakel::I18n::text;
using Rebuild::q;
namespace Parts = VizuPlaceParts;
namespace PT = ostrakel::PlaceText;

// Shows a search field and rebuilds what lies beneath it from the model's state. Typing, clearing
// and searching go to the model, whose change callback leads back to refresh(); that reads the
// model anew and lists suggestions, a status line, atlas rows and the places found. A click on a
// place row leads to choose(), which either reports the site at once or asks first through
// openPlaceChoice(). The box's options, together with switches in the store's defaults, decide
// which parts appear.
constexpr TextId placeholderText{1887};
constexpr TextId nothingFoundText{1888};
constexpr TextId searchingText{1891};
constexpr TextId publicText{1974};
constexpr TextId searchText{1884};
constexpr TextId clearText{2889};
constexpr std::size_t nearbyShown = 30;

QLabel* plainCaption(const std::string& words, QWidget* parent, const char* name) {
    auto* label = Parts::caption(q(words), parent);
    // Names and messages are shown literally; characters that look like markup are not
    // interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(name);
    return label;
}

QWidget* busyRow(const std::string& words, QWidget* parent, const char* name) {
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* bar = new QProgressBar(row);
    // An equal minimum and maximum put the bar in Qt's busy mode, which shows movement instead of
    // a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(48, 6);
    line->addStretch();
    line->addWidget(bar);
    if (!words.empty()) {
        line->addWidget(Parts::caption(q(words), row));
    }
    line->addStretch();
    return row;
}

// The dot appears only between two non-empty parts: "A" and "B" give "A · B", while "A" and an
// empty note give just "A".
std::string joinedNote(const std::string& subtitle, const std::string& note) {
    if (subtitle.empty()) {
        return note;
    }
    return note.empty() ? subtitle : subtitle + " · " + note;
}

} // namespace

PlaceSearchBox::PlaceSearchBox(Store& store, const ostrakel::VizuAtlasCatalog* atlas,
                               Options options, OnPick onPick, OnCreate onCreate, OnAtlas onAtlas,
                               std::optional<Network> network, QWidget* parent)
    : QWidget(parent), store_(store), atlas_(atlas), options_(options), onPick_(std::move(onPick)),
      onCreate_(std::move(onCreate)), onAtlas_(std::move(onAtlas)) {
    // Without a given network the store supplies the HTTP access, and the null runner here selects
    // the application-wide placeRunner() below.
    if (!network) {
        ostrakel::PlaceServices services;
        network = Network{store.placeHttp(services), services, nullptr,
                          ostrakel::PlaceSuggest::debounceMs};
    }
    auto* runner = network->runner ? network->runner : &placeRunner();
    // Always in cave mode: the box's own mode only changes what it shows.
    model_ = std::make_unique<ostrakel::PlaceSearchModel>(
        ostrakel::PlaceSearchModel::Setup{.caves = true,
                                          .language = ostrakel::I18n::language(),
                                          .sites = [] { return std::vector<ostrakel::DiveSite>{}; },
                                          .http = std::move(network->http),
                                          .services = std::move(network->services),
                                          .cache = ostrakel::PlaceSearchModel::sharedCache(),
                                          .gate = ostrakel::PublicSites::nominatimGate(),
                                          .debounceMs = network->debounceMs,
                                          .clock = {},
                                          .runner = *runner});
    // The setup above starts the model with an empty site list; this replaces it with a provider
    // that reads the store.
    installSites();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    field_ = new QLineEdit(this);
    field_->setObjectName("placeSearchField");
    field_->setPlaceholderText(q(text(placeholderText)));
    row->addWidget(field_, 1);
    clear_ = new QToolButton(this);
    clear_->setObjectName("placeSearchClear");
    clear_->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    clear_->setToolTip(q(text(clearText)));
    clear_->setAutoRaise(true);
    row->addWidget(clear_);
    if (options_.caves) {
        search_ = new QToolButton(this);
        search_->setObjectName("placeSearchButton");
        search_->setText(q(text(searchText)));
        search_->setToolTip(q(text(searchText)));
        search_->setToolButtonStyle(Qt::ToolButtonTextOnly);
        row->addWidget(search_);
        connect(search_, &QToolButton::clicked, this, &PlaceSearchBox::searchTapped);
    }
    column->addLayout(row);
    below_ = new QVBoxLayout;
    below_->setSpacing(6);
    column->addLayout(below_);
    column->addStretch();
    if (options_.caves) {
        // Without an atlas action the rows open the atlas at the place.
        atlasRows_ = new PlaceAtlasRows(atlas_, store_.defaults(), onAtlas_, this);
    }

    // textEdited is emitted for the user's edits but not for setText(), so refresh() can write the
    // model's text into the field without sending it back as typed input.
    connect(field_, &QLineEdit::textEdited, this,
            [this](const QString& typed) { model_->typed(typed.toStdString()); });
    connect(field_, &QLineEdit::returnPressed, this, &PlaceSearchBox::searchTapped);
    connect(clear_, &QToolButton::clicked, this, [this] { model_->clear(); });
    QPointer<PlaceSearchBox> self(this);
    model_->setOnChange([self] {
        if (self) {
            self->refresh();
        }
    });
    refresh();
}

PlaceSearchBox::~PlaceSearchBox() {
    // The callback's QPointer is cleared only by the base-class destructors, after this class's
    // members are gone. Detaching here keeps a change reported during teardown from reaching
    // refresh().
    model_->setOnChange({});
}

// The provider asks the store for its sites at the time of the call instead of holding a copy, and
// gives an empty list once the store is gone.
void PlaceSearchBox::installSites() {
    QPointer<Store> store(&store_);
    model_->updateSites(
        [store] { return store ? store->diveSites() : std::vector<ostrakel::DiveSite>{}; });
}

void PlaceSearchBox::showEvent(QShowEvent* event) {
    installSites();
    QWidget::showEvent(event);
}

// With the plan choice on, the button stays enabled even when the model cannot search, so that a
// tap can reach the hint in searchTapped().
bool PlaceSearchBox::enabledButton() const {
    return model_->canSearch() ||
           (options_.planChoice && ostrakel::VizuFix181::isOn(store_.defaults()));
}

// Gates both the note on a place row and the collecting of record ids in refresh(), so an atlas
// record is left out of the atlas rows only while place rows can carry the note for it.
bool PlaceSearchBox::atlasHints() const {
    return options_.planChoice && options_.caves && ostrakel::VizuFix181::isOn(store_.defaults()) &&
           ostrakel::VizuPick::isOn(store_.defaults()) && atlas_;
}

// Serves both the button and the Return key. The hint replaces the search only when the model can
// neither search nor is already searching; otherwise the hint is withdrawn and the model decides
// what to do.
void PlaceSearchBox::searchTapped() {
    if (options_.planChoice && ostrakel::VizuFix181::isOn(store_.defaults()) &&
        !model_->canSearch() && !model_->searching()) {
        shortHint_ = true;
        refresh();
        return;
    }
    shortHint_ = false;
    model_->search();
    refresh();
}

std::string PlaceSearchBox::atlasNote(const ostrakel::PlaceSuggestion& s) const {
    if (!atlasHints() || !ostrakel::VizuPick::forPlace(s.name, s.aliases, atlas_)) {
        return {};
    }
    return ostrakel::VizuFix181::atlasNote();
}

// The question is asked only when the options and the switch allow it and needsConsent() says so
// for the diver's present sites. Otherwise the site goes straight to onPick_.
void PlaceSearchBox::choose(const ostrakel::DiveSite& site) {
    if (options_.planChoice && options_.caves && ostrakel::VizuFix181::isOn(store_.defaults()) &&
        ostrakel::VizuFix181::needsConsent(site, store_.diveSites())) {
        std::optional<ostrakel::VizuAtlasRecord> match;
        if (ostrakel::VizuPick::isOn(store_.defaults()) && atlas_) {
            match = ostrakel::VizuPick::forPlace(site, atlas_);
        }
        QPointer<PlaceSearchBox> self(this);
        // The answer comes after this call has returned, possibly after the box is gone, hence the
        // weak pointer in both callbacks. An unset onAtlas_ is passed on as an empty function,
        // because openPlaceChoice() tests it before offering the atlas; a lambda around it would
        // always count as set.
        openPlaceChoice(
            this, site, match,
            [self](const ostrakel::DiveSite& kept) {
                if (self) {
                    self->onPick_(kept);
                }
            },
            onAtlas_ ? OnAtlas([self](const std::string& id) {
                if (self && self->onAtlas_) {
                    self->onAtlas_(id);
                }
            })
                     : OnAtlas{});
        return;
    }
    onPick_(site);
}

// Widgets are appended to below_ as the code runs, so the order of the blocks is the order on
// screen. Call it after changing shortHint_, which the model does not report.
void PlaceSearchBox::refresh() {
    const std::string typed = model_->text();
    // Written only when different, because setText() moves the cursor to the end and would disturb
    // an edit in the middle of the word.
    if (field_->text().toStdString() != typed) {
        field_->setText(q(typed));
    }
    clear_->setVisible(!typed.empty());
    if (search_) {
        search_->setEnabled(enabledButton());
    }
    // This widget is made once and kept across rebuilds. It must leave the layout before
    // Rebuild::clear() empties it, and it is added again further down.
    if (atlasRows_) {
        below_->removeWidget(atlasRows_);
    }
    Rebuild::clear(below_);
    QWidget* host = this;

    // Trims spaces and tabs at both ends: for "  ab " the first kept index is 2 and the last 3, so
    // two characters are taken, "ab". Text of blanks alone gives an empty string.
    const auto first = typed.find_first_not_of(" \t");
    const std::string bare = first == std::string::npos
                                 ? std::string()
                                 : typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
    // Counted in graphemes, so a letter with a combining accent is one character and keeps the
    // hint, while "ab" hides it even though shortHint_ is still set.
    if (shortHint_ && ostrakel::graphemeCount(bare) <= 1) {
        below_->addWidget(
            plainCaption(ostrakel::VizuFix181::text("SEARCH_EMPTY"), host, "placeSearchShort"));
    }
    const auto shown = model_->shown();
    const auto homonyms = ostrakel::PlaceSuggestion::homonyms(shown);
    std::set<std::string> merged;
    // `select` tells the two kinds of row apart: suggestions go through model_->select(), places
    // from a finished search are turned into a site directly. The click handler copies the
    // suggestion because the lists built here end with this call.
    const auto addRow = [&](const ostrakel::PlaceSuggestion& s, bool showPoint,
                            const std::string& name, bool select) {
        const std::string note = atlasNote(s);
        auto* row = new VizuRowButton(
            q(s.name), q(joinedNote(ostrakel::PlaceUIText::subtitle(s, showPoint), note)), host);
        row->setObjectName(q(name));
        row->setAccessibleName(q(s.name));
        connect(row, &QAbstractButton::clicked, this,
                [this, s, select] { choose(select ? model_->select(s) : s.toSite()); });
        below_->addWidget(row);
        if (atlasHints()) {
            if (auto record = ostrakel::VizuPick::forPlace(s.name, s.aliases, atlas_)) {
                merged.insert(record->id);
            }
        }
    };
    for (std::size_t i = 0; i < shown.size(); ++i) {
        addRow(shown[i], homonyms.contains(shown[i].ref), "placeSuggestion-" + std::to_string(i),
               true);
    }

    using Status = ostrakel::PlaceSuggest::Status;
    const auto& state = model_->state();
    switch (state.status) {
    case Status::loading:
        below_->addWidget(busyRow("", host, "placeSearchLoading"));
        break;
    case Status::empty:
        // Matching atlas records are listed below for the same text, so the message that nothing
        // was found is held back when there are any.
        if (options_.caves && ostrakel::PlaceSuggest::atlasMatches(atlas_, typed).empty()) {
            below_->addWidget(plainCaption(text(PT::suggestEmpty), host, "placeSearchStatus"));
        }
        break;
    case Status::error:
        // A missing error value falls back to the general HTTP message.
        below_->addWidget(plainCaption(state.error ? ostrakel::PlaceUIText::errorText(*state.error)
                                                   : text(PT::errHttp),
                                       host, "placeSearchStatus"));
        break;
    case Status::offline:
        below_->addWidget(plainCaption(text(PT::suggestOffline), host, "placeSearchStatus"));
        break;
    case Status::idle:
    case Status::shortText:
    case Status::ready:
        break;
    }

    const auto& found = model_->found();
    std::vector<ostrakel::PlaceSuggestion> fresh;
    std::vector<ostrakel::PlaceSuggestion> nearby;
    if (found) {
        fresh = model_->freshMatches();
        // The smaller of size and limit keeps the end iterator inside the list: 12 nearby places
        // are all taken, of 45 the first 30.
        nearby.assign(found->nearby.begin(),
                      found->nearby.begin() +
                          static_cast<std::ptrdiff_t>(std::min(found->nearby.size(), nearbyShown)));
    }

    if (options_.caves) {
        // Atlas rows; the records already shown as notes of listed places are left out.
        if (atlasHints()) {
            // The rows for these places are added only after the atlas rows, too late for addRow()
            // to record their ids, so the ids are collected ahead of time.
            for (const auto& list : {fresh, nearby}) {
                for (const auto& s : list) {
                    if (auto record = ostrakel::VizuPick::forPlace(s.name, s.aliases, atlas_)) {
                        merged.insert(record->id);
                    }
                }
            }
        }
        // Not null here, since the constructor makes it under the same `caves` option.
        atlasRows_->update(typed, merged);
        below_->addWidget(atlasRows_);
        if (typed.empty()) {
            below_->addWidget(plainCaption(text(PT::suggestHint), host, "placeSearchHint"));
        }
    }
    if (model_->searching()) {
        below_->addWidget(busyRow(text(searchingText), host, "placeSearchBusy"));
    }
    // Everything from here on, including the button for recording an own place, needs a search
    // result.
    if (!found) {
        return;
    }
    // Both lists are checked together, so a place in one that shares its name with a place in the
    // other is recognised too.
    std::vector<ostrakel::PlaceSuggestion> listed = fresh;
    listed.insert(listed.end(), nearby.begin(), nearby.end());
    const auto foundHomonyms = ostrakel::PlaceSuggestion::homonyms(listed);
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        addRow(fresh[i], foundHomonyms.contains(fresh[i].ref), "placeFound-" + std::to_string(i),
               false);
    }
    if (!nearby.empty()) {
        auto* header = Parts::strong(
            q(text(PT::nearPlace, found->place ? found->place->name : std::string())), host);
        header->setTextFormat(Qt::PlainText);
        header->setObjectName("placeNearbyHeader");
        header->setContentsMargins(0, 4, 0, 0);
        below_->addWidget(header);
        for (std::size_t i = 0; i < nearby.size(); ++i) {
            addRow(nearby[i], foundHomonyms.contains(nearby[i].ref),
                   "placeNearby-" + std::to_string(i), false);
        }
    }
    const std::string failures = ostrakel::PlaceUIText::failuresText(found->failures);
    // The order of the tests matters: failures are reported first, so the message that nothing was
    // found appears only when no failure is recorded, the result is empty and no suggestion is
    // listed above.
    if (found->unanswered()) {
        auto* line = plainCaption(text(PT::unanswered, failures), host, "placeFoundMessage");
        line->setStyleSheet("color: #c62828;");
        below_->addWidget(line);
    } else if (!found->failures.empty()) {
        below_->addWidget(plainCaption(text(PT::partial, failures), host, "placeFoundMessage"));
    } else if (found->isEmpty() && shown.empty()) {
        below_->addWidget(plainCaption(text(nothingFoundText), host, "placeFoundMessage"));
    }
    if (!found->isEmpty()) {
        auto* sources = plainCaption(text(publicText), host, "placeFoundSources");
        QFont smaller = sources->font();
        smaller.setPointSizeF(smaller.pointSizeF() * 0.9);
        sources->setFont(smaller);
        below_->addWidget(sources);
    }
    auto* create =
        new QPushButton(q(text(options_.caves ? PT::notFoundVizu : PT::notFoundSite)), host);
    create->setObjectName("placeCreateOwn");
    create->setFlat(true);
    create->setCursor(Qt::PointingHandCursor);
    // The text is read from the model at the click and trimmed before it is handed on; without a
    // callback the click does nothing.
    connect(create, &QPushButton::clicked, this, [this] {
        if (onCreate_) {
            onCreate_(ostrakel::detail::trimmedWhite(model_->text()));
        }
    });
    below_->addWidget(create, 0, Qt::AlignLeft);
}

} // namespace trevanor
