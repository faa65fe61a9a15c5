// The atlas record screen.
#include "trevanor/atlas/vizu_atlas_record_screen.hpp"

#include "trevanor/atlas/atlas_caption.hpp"
#include "trevanor/atlas/atlas_scheme_profile_view.hpp"
#include "trevanor/atlas/vizu_atlas_record_internal.hpp"
#include "trevanor/atlas/vizu_atlas_thumb.hpp"
#include "trevanor/atlas/vizu_atlas_visit_section.hpp"
#include "trevanor/atlas/vizu_schematic_store.hpp"
#include "trevanor/controls/tab_chain.hpp"

#include "ostrakel/atlas/vizu_atlas_country.hpp"
#include "ostrakel/atlas/vizu_atlas_facts.hpp"
#include "ostrakel/atlas/vizu_atlas_region.hpp"
#include "ostrakel/atlas/vizu_atlas_scheme_profile.hpp"
#include "ostrakel/atlas/vizu_atlas_search.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

namespace card = detail::record;
using card::q;

namespace {

// Shows one atlas record as a scrolling card and can put the host action's screen in its place.
// The constructor makes the details builder and the page stack, runs `build`, then ties the
// model's `changed` signal to `refreshSaved`, which reads the saved lists again for the favourite
// and trip buttons. The details box starts hidden and empty, and the first `setMore(true)` fills
// it through `buildDetails`. The card is page 0 of the stack; `openDestination` adds a second page
// and `closeDestination` takes it away again.
bool recordHolds(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

/// A text on the orange ground of the card's notices.
QFrame* notice(QWidget* parent, const QString& name) {
    // The name is both the object name and the style's `#` selector, so the rule matches this
    // frame and not the widgets inside it.
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    // The style names the box alone so its labels keep their own look.
    frame->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: rgba(255, 149, 0, 0.12); border-radius: 8px; }")
            .arg(name));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    return frame;
}

/// Whether a plan listed for the record carries an image of its own.
bool hasPlanImage(const ostrakel::VizuAtlasPlans* plans, std::string_view recordId) {
    // A missing plans layer and a record without an entry both end in false.
    const auto* entry = plans ? plans->entry(recordId) : nullptr;
    if (!entry) {
        return false;
    }
    return std::any_of(entry->plans.begin(), entry->plans.end(), [plans](const auto& listed) {
        // A listed id may have no plan behind it, so only a plan that is found and has an asset
        // counts. With two ids listed, one unknown and one with an asset, the result is true.
        const auto* plan = plans->plan(listed.planId);
        return plan && plan->asset;
    });
}

} // namespace

// The language is read once here, when the card is made; nothing in this class builds the texts
// again if it changes later.
VizuAtlasRecordScreen::VizuAtlasRecordScreen(VizuAtlasModel& model,
                                             ostrakel::VizuAtlasRecord record,
                                             VizuAtlasScreenValues values,
                                             VizuAtlasRecordParts parts, QWidget* parent)
    : QWidget(parent), model_(model), record_(std::move(record)), values_(std::move(values)),
      parts_(std::move(parts)), tx_(model.bundle().text(ostrakel::I18n::language())) {
    setObjectName(QStringLiteral("atlas-record"));
    setWindowTitle(q(record_.name));
    // The details get their own copy of the record but only a reference to the catalogue, so the
    // model's catalogue must stay in place while the screen lives. It is dereferenced unchecked:
    // the caller must have one.
    details_ = std::make_unique<VizuAtlasRecordDetails>(tx_, *model_.bundle().catalog, record_,
                                                        model_, parts_.sourceRow);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(this);
    outer->addWidget(pages_);
    build();
    // Naming `this` as the context ends the connection with the screen; the model outlives it, and
    // the lambda would otherwise run on a dead pointer.
    connect(&model_, &VizuAtlasModel::changed, this, [this] { refreshSaved(); });
    // The signal tells only of later changes, so the first state is set by hand, once `build` has
    // made the buttons.
    refreshSaved();
}

VizuAtlasRecordScreen::~VizuAtlasRecordScreen() = default;

// Lays the card out from top to bottom: heading, the parts chosen for the record, the details box,
// the community block, and a stretch that takes up spare height. Buttons of parts that are not
// listed stay null, which is why `refreshSaved` and `setMore` test them before use.
void VizuAtlasRecordScreen::build() {
    const auto& bundle = model_.bundle();
    const auto& catalog = *bundle.catalog;
    // Plans are an optional layer; from here on a null pointer means the atlas has none.
    const auto* plans = bundle.plans ? &*bundle.plans : nullptr;
    const bool russian = ostrakel::I18n::language() == "ru";

    auto* scroll = new QScrollArea(pages_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Added first, so the card has index 0, the page `closeDestination` returns to.
    pages_->addWidget(scroll);
    card_ = new QWidget(scroll);
    card_->setObjectName(QStringLiteral("atlas-card"));
    scroll->setWidget(card_);
    auto* form = new QVBoxLayout(card_);
    form->setContentsMargins(16, 12, 16, 16);
    form->setSpacing(12);

    // Heading.
    auto* heading = card::recordSection(card_);
    auto* headingColumn = card::columnOf(heading);
    auto* title = card::wrapping(q(record_.name), heading);
    title->setObjectName(QStringLiteral("atlas-title"));
    QFont big = title->font();
    // Scaled from the label's own font, so the title follows the style in use: 10 points become
    // 13.5.
    big.setPointSizeF(big.pointSizeF() * 1.35);
    big.setBold(true);
    title->setFont(big);
    headingColumn->addWidget(title);
    const auto region = ostrakel::VizuAtlas::regionName(record_.region, ostrakel::I18n::language());
    auto* kind = new AtlasCaption(
        q(tx_(ostrakel::VizuAtlas::typeKey(record_.type)) + " \u00B7 " +
          ostrakel::VizuAtlas::countryName(record_.country, ostrakel::I18n::language()) + " / " +
          region.text),
        heading);
    kind->setObjectName(QStringLiteral("atlas-kind"));
    headingColumn->addWidget(kind);
    if (!region.inLanguage && !region.text.empty()) {
        // The catalogue names the region once, in its source's language: said so.
        auto* language =
            new AtlasCaption(q(ostrakel::I18n::text(ostrakel::TextId{31040})), heading);
        language->setObjectName(QStringLiteral("atlas-region-language"));
        headingColumn->addWidget(language);
    }
    // The scheme profile is drawn only for a host with a card action. The content language note
    // sits here in that case and in the reference part otherwise, so the two copies named
    // "atlas-lang" do not meet on one card.
    if (values_.cardAction) {
        const auto loaded =
            static_cast<std::int64_t>(VizuSchematicStore::forRecord(record_.id).size());
        const std::string id = record_.id;
        auto* profile = new AtlasSchemeProfileView(
            ostrakel::VizuAtlasSchemeProfile::of(record_, plans, loaded),
            [this, id](const AtlasSchemeProfileView::Sheet& sheet) {
                // A sheet with a catalogue map id opens as a scheme of this record; without one
                // its plan id makes the route.
                model_.push(sheet.catalogMapId ? VizuAtlasRoute::toScheme(id, *sheet.catalogMapId)
                                               : VizuAtlasRoute::toPlan(id, sheet.planId));
            },
            {}, heading);
        headingColumn->addWidget(profile);
        if (!russian) {
            auto* lang = new AtlasCaption(q(tx_("CONTENT_LANG")), heading);
            lang->setObjectName(QStringLiteral("atlas-lang"));
            headingColumn->addWidget(lang);
        }
    }
    form->addWidget(heading);

    // `cardParts` decides which parts appear and in what order. A listed part can still draw
    // nothing, when the hook, the layer or the host value it needs is absent.
    for (const auto part : ostrakel::VizuAtlas::cardParts(plans, record_)) {
        switch (part) {
        case ostrakel::VizuAtlas::CardPart::noPlans: {
            auto* section = card::recordSection(card_);
            auto* box = notice(section, QStringLiteral("atlas-no-plans"));
            auto* text = card::wrapping(q(tx_("CARD_NO_PLANS")), box);
            card::semibold(text);
            card::columnOf(box)->addWidget(text);
            card::columnOf(section)->addWidget(box);
            form->addWidget(section);
            break;
        }
        case ostrakel::VizuAtlas::CardPart::actions:
            // This part holds up to two independent sections: the host's action, and the link to
            // map sheets when there is both a host for maps and a builder for the link.
            if (values_.cardAction) {
                auto* section = card::recordSection(card_);
                auto* link = card::linkButton(values_.cardAction->title, section);
                link->setObjectName(QStringLiteral("atlas-route-create"));
                card::semibold(link);
                connect(link, &QPushButton::clicked, this, [this] { openDestination(); });
                card::columnOf(section)->addWidget(link);
                auto* hint = new AtlasCaption(values_.cardAction->hint, section);
                hint->setObjectName(QStringLiteral("atlas-route-hint"));
                card::columnOf(section)->addWidget(hint);
                form->addWidget(section);
            }
            if (values_.mapHost && parts_.mapLink) {
                // The builder may answer with null; the section is made only after that check, so
                // no empty frame is left on the card.
                if (QWidget* link = parts_.mapLink(record_, *values_.mapHost, card_)) {
                    auto* section = card::recordSection(card_);
                    // The link was built with the card as its parent, before the section existed,
                    // and now moves under the frame that lays it out.
                    link->setParent(section);
                    card::columnOf(section)->addWidget(link);
                    form->addWidget(section);
                }
            }
            break;
        case ostrakel::VizuAtlas::CardPart::plans:
            if (plans && parts_.plansSection) {
                // False asks for the section in full; `buildDetails` calls the same hook with true
                // for the summary.
                if (QWidget* section = parts_.plansSection(tx_, record_, false, model_, card_)) {
                    form->addWidget(section);
                }
            }
            break;
        case ostrakel::VizuAtlas::CardPart::schemes: {
            auto* section = card::recordSection(card_, q(tx_("SCHEMES")));
            section->setObjectName(QStringLiteral("atlas-schemes"));
            auto* column = card::columnOf(section);
            std::vector<const ostrakel::VizuAtlasScheme*> schemes;
            for (const auto& id : record_.maps) {
                // Ids the catalogue does not know are dropped without a row. A record listing
                // three maps of which one is known shows one row, and with none known it falls
                // through to the caption below.
                if (const auto* scheme = catalog.map(id)) {
                    schemes.push_back(scheme);
                }
            }
            if (schemes.empty()) {
                // One listed plan with an image of its own is enough to choose the text that
                // points to the plan; otherwise the plain one is used.
                auto* none =
                    new AtlasCaption(q(tx_(hasPlanImage(plans, record_.id) ? "NO_SCHEMES_PLAN_ABOVE"
                                                                           : "NO_SCHEMES")),
                                     section);
                none->setObjectName(QStringLiteral("atlas-noscheme"));
                column->addWidget(none);
            }
            for (const auto* scheme : schemes) {
                auto* row = card::rowButton(section);
                row->setObjectName(QStringLiteral("atlas-scheme-") + q(scheme->id));
                auto* line = new QHBoxLayout(row);
                line->setContentsMargins(6, 4, 6, 4);
                line->setSpacing(10);
                auto* thumb = new VizuAtlasThumb(*scheme, row);
                thumb->setFixedSize(96, 72);
                line->addWidget(thumb, 0, Qt::AlignCenter);
                auto* texts = new QVBoxLayout();
                texts->setSpacing(2);
                // Equal stretches above and below the two lines centre them beside the thumbnail.
                texts->addStretch(1);
                const std::string caption =
                    tx_("SCHEME_CAPTION", scheme->authorsShort, scheme->year, scheme->figure);
                auto* name = card::wrapping(q(caption), row);
                card::semibold(name);
                texts->addWidget(name);
                texts->addWidget(new AtlasCaption(
                    q(tx_("LICENCE", scheme->licence) + " \u00B7 " +
                      atlasKeyText(tx_, ostrakel::VizuAtlas::changesArgs(*scheme))),
                    row));
                texts->addStretch(1);
                line->addLayout(texts, 1);
                // Must follow the thumbnail and both labels, since the height is fixed from what
                // the layout holds now. The row is at least 80 pixels high: 72 for the thumbnail
                // and a margin of 4 above and below. It also turns off the wrapping that
                // `wrapping` gave the name.
                card::fitRow(row);
                // The button has no text of its own, only child labels, so assistive tools need a
                // name set on it.
                row->setAccessibleName(q(tx_("OPEN_SCHEME", caption)));
                // The route is made now and captured by value, so the click handler does not
                // depend on the loop's scheme pointer.
                const auto target = VizuAtlasRoute::toScheme(record_.id, scheme->id);
                connect(row, &QPushButton::clicked, this, [this, target] { model_.push(target); });
                column->addWidget(row);
            }
            form->addWidget(section);
            break;
        }
        case ostrakel::VizuAtlas::CardPart::reference:
            // With a card action the heading already carries the profile and the language note,
            // and this notice is left out.
            if (!values_.cardAction) {
                auto* section = card::recordSection(card_);
                auto* box = notice(section, QStringLiteral("atlas-reference"));
                auto* column = card::columnOf(box);
                auto* head = card::wrapping(q(tx_("REFERENCE")), box);
                QFont bold = head->font();
                bold.setBold(true);
                head->setFont(bold);
                column->addWidget(head);
                auto* physical = card::wrapping(q(tx_("NO_PHYSICAL")), box);
                physical->setObjectName(QStringLiteral("atlas-nophysical"));
                column->addWidget(physical);
                if (!russian) {
                    auto* lang = new AtlasCaption(q(tx_("CONTENT_LANG")), box);
                    lang->setObjectName(QStringLiteral("atlas-lang"));
                    column->addWidget(lang);
                }
                card::columnOf(section)->addWidget(box);
                form->addWidget(section);
            }
            break;
        case ostrakel::VizuAtlas::CardPart::saved: {
            auto* section = card::recordSection(card_);
            auto* row = new QHBoxLayout();
            row->setSpacing(8);
            favorite_ = new QPushButton(section);
            favorite_->setObjectName(QStringLiteral("atlas-fav"));
            trip_ = new QPushButton(section);
            trip_->setObjectName(QStringLiteral("atlas-trip"));
            for (auto* button : {favorite_, trip_}) {
                // Checked is how the selected state reaches assistive tools; the model decides.
                button->setCheckable(true);
                row->addWidget(button);
            }
            row->addStretch(1);
            card::columnOf(section)->addLayout(row);
            // Qt flips a checkable button on the click, before this handler runs. The model is
            // asked to toggle, and `refreshSaved` then sets the checked state again from the saved
            // list, so the list has the last word.
            connect(favorite_, &QPushButton::clicked, this,
                    [this] { model_.toggleFavorite(record_.id); });
            connect(trip_, &QPushButton::clicked, this, [this] { model_.toggleTrip(record_.id); });
            form->addWidget(section);
            break;
        }
        case ostrakel::VizuAtlas::CardPart::more: {
            auto* section = card::recordSection(card_);
            fold_ = new QToolButton(section);
            fold_->setObjectName(QStringLiteral("atlas-more"));
            fold_->setText(q(tx_("CARD_MORE")));
            fold_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            fold_->setAutoRaise(true);
            card::semibold(fold_);
            // The tool button is not checkable, so `more_` alone holds the state and a click asks
            // for its opposite.
            connect(fold_, &QToolButton::clicked, this, [this] { setMore(!more_); });
            card::columnOf(section)->addWidget(fold_);
            form->addWidget(section);
            break;
        }
        }
    }

    detailsBox_ = new QWidget(card_);
    detailsBox_->setObjectName(QStringLiteral("atlas-details"));
    auto* detailsColumn = new QVBoxLayout(detailsBox_);
    detailsColumn->setContentsMargins(0, 0, 0, 0);
    detailsColumn->setSpacing(12);
    // Hidden and left without children: an empty layout is how `setMore` knows that the details
    // are still to be built.
    detailsBox_->hide();
    form->addWidget(detailsBox_);

    if (parts_.communitySection) {
        if (QWidget* community = parts_.communitySection(record_.id, card_)) {
            // A name the hook has set itself is kept; the default only fills a gap.
            if (community->objectName().isEmpty()) {
                community->setObjectName(QStringLiteral("atlas-community"));
            }
            form->addWidget(community);
        }
    }
    form->addStretch(1);
    // Comes last because it needs the details box and, where there is one, the fold button, whose
    // arrow it sets for the folded state.
    setMore(false);
}

// Fills the details box in the fixed order of the list below; a builder with nothing to show gives
// null and adds nothing to the column. The about section is added in any case, so after one run
// the layout is no longer empty and `setMore` does not call this again.
void VizuAtlasRecordScreen::buildDetails() {
    const auto& bundle = model_.bundle();
    auto* column = static_cast<QVBoxLayout*>(detailsBox_->layout());
    for (const auto part :
         {ostrakel::VizuAtlas::CardFolded::plansSummary, ostrakel::VizuAtlas::CardFolded::about,
          ostrakel::VizuAtlas::CardFolded::visit, ostrakel::VizuAtlas::CardFolded::members,
          ostrakel::VizuAtlas::CardFolded::notes, ostrakel::VizuAtlas::CardFolded::sources}) {
        QWidget* built = nullptr;
        switch (part) {
        case ostrakel::VizuAtlas::CardFolded::plansSummary:
            if (bundle.plans && parts_.plansSection) {
                built = parts_.plansSection(tx_, record_, true, model_, detailsBox_);
            }
            break;
        case ostrakel::VizuAtlas::CardFolded::about: {
            // The about rows are framed here, while what the other builders return goes into the
            // column as it is.
            auto* section = card::recordSection(detailsBox_);
            card::columnOf(section)->addWidget(details_->about(section));
            built = section;
            break;
        }
        case ostrakel::VizuAtlas::CardFolded::visit:
            // There are two ways to get no visit section: the atlas has no visit layer, or the
            // layer has no view for this record.
            if (const auto* view = bundle.visit ? bundle.visit->view(record_.id) : nullptr) {
                built = new VizuAtlasVisitSection(tx_, *view, detailsBox_);
            }
            break;
        case ostrakel::VizuAtlas::CardFolded::members:
            built = details_->members(detailsBox_);
            break;
        case ostrakel::VizuAtlas::CardFolded::notes:
            built = details_->notes(detailsBox_);
            break;
        case ostrakel::VizuAtlas::CardFolded::sources:
            built = details_->sources(detailsBox_);
            break;
        }
        if (built) {
            column->addWidget(built);
        }
    }
}

// Folding only hides the box and keeps its widgets, so a second unfolding builds nothing. Calling
// it twice with the same value changes nothing further.
void VizuAtlasRecordScreen::setMore(bool more) {
    more_ = more;
    // The details are built on first unfolding: most cards are never unfolded.
    if (more_ && detailsBox_->layout()->isEmpty()) {
        buildDetails();
    }
    detailsBox_->setVisible(more_);
    // The button exists only if `cardParts` listed its part; the details can be unfolded from code
    // without it.
    if (fold_) {
        fold_->setArrowType(more_ ? Qt::DownArrow : Qt::RightArrow);
        fold_->setAccessibleDescription(more_ ? QStringLiteral("\u25BE")
                                              : QStringLiteral("\u25B8"));
    }
}

// Works from the model's saved lists each time and keeps no copy, so it also picks up changes made
// outside this card.
void VizuAtlasRecordScreen::refreshSaved() {
    const auto& saved = model_.saved();
    // A toggle keeps the width of its longer text, so the button beside it never moves.
    const auto show = [](QPushButton* button, bool on, const QString& onText,
                         const QString& offText) {
        // Both texts are tried on the button and the wider hint becomes the minimum width: hints
        // of 120 and 90 pixels give 120 in either state.
        int widest = 0;
        for (const QString& text : {onText, offText}) {
            button->setText(text);
            widest = std::max(widest, button->sizeHint().width());
        }
        button->setMinimumWidth(widest);
        // The measuring loop leaves `offText` on the button, so the text that applies has to be
        // set after it.
        button->setText(on ? onText : offText);
        // `setChecked` emits `toggled` but not `clicked`, so showing the state here does not ask
        // the model for another toggle.
        button->setChecked(on);
    };
    if (favorite_) {
        show(favorite_, recordHolds(saved.favorites, record_.id),
             q("\u2605 " + tx_("FAVORITE_REMOVE")), q("\u2606 " + tx_("FAVORITE_ADD")));
    }
    if (trip_) {
        show(trip_, recordHolds(saved.trip, record_.id), q(tx_("TRIP_REMOVE")), q(tx_("TRIP_ADD")));
    }
}

// Does nothing while a destination is open or when the host gives no screen to open, so a second
// call cannot stack another page.
void VizuAtlasRecordScreen::openDestination() {
    if (destination_ || !values_.cardAction || !values_.cardAction->destination) {
        return;
    }
    // The host's screen may hold on to the `back` callback; once the card is gone this pointer is
    // null and the call does nothing.
    QPointer<VizuAtlasRecordScreen> self(this);
    VizuAtlasNavigation navigation;
    navigation.close = values_.close;
    navigation.back = [self] {
        if (self) {
            self->closeDestination();
        }
    };
    // The stack is passed as parent, so a screen still open is destroyed along with the card.
    QWidget* screen = values_.cardAction->destination(record_, navigation, pages_);
    // The host may decline with null; the stack and `destination_` are then untouched and a later
    // click tries again.
    if (!screen) {
        return;
    }
    destination_ = screen;
    TabChain::placeSoon(destination_);
    pages_->addWidget(screen);
    pages_->setCurrentWidget(screen);
}

void VizuAtlasRecordScreen::closeDestination() {
    // The card is brought to the front before the other page is taken out, so the stack does not
    // have to choose a new current page itself.
    pages_->setCurrentIndex(0);
    if (destination_) {
        // `removeWidget` takes the page out of the stack without deleting it, so the deletion has
        // to follow separately.
        pages_->removeWidget(destination_);
        // Going back is often asked for from inside the destination's own handlers.
        destination_->deleteLater();
        // The object lives on until the event loop deletes it, and the QPointer would stay set
        // until then; cleared now, it lets `openDestination` work again at once.
        destination_ = nullptr;
    }
}

// The checks on kind, catalogue and record come before the screen is made, which is what meets the
// constructor's demand for a catalogue that knows the record.
QWidget* vizuAtlasRecordDestination(const VizuAtlasRoute& route, VizuAtlasModel& model,
                                    const VizuAtlasScreenValues& values,
                                    const VizuAtlasRecordParts& parts, QWidget* parent) {
    if (route.kind != VizuAtlasRoute::Kind::record || !model.bundle().catalog) {
        return nullptr;
    }
    const auto* record = model.bundle().catalog->record(route.record);
    if (!record) {
        return nullptr;
    }
    // The record is copied from the catalogue into the screen, as are the values and parts, so the
    // caller's arguments need not outlive this call; the model must.
    return new VizuAtlasRecordScreen(model, *record, values, parts, parent);
}

} // namespace trevanor
