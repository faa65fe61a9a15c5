// Where a cave plan's dive takes place: the chosen site or atlas cave, or the cave picker.
#include "trevanor/cave/place/vizu_place_section.hpp"

#include "trevanor/atlas/vizu_own_empty_line.hpp"
#include "trevanor/cave/place/vizu_from_atlas_section.hpp"
#include "trevanor/cave/place/vizu_intro_sheet.hpp"
#include "trevanor/cave/profiles/survey_dup_dialog.hpp"
#include "trevanor/cave/profiles/vizu_profile_editor_sheet.hpp"
#include "trevanor/controls/modal_turn.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/symbols.hpp"
#include "trevanor/controls/vizu_place_parts.hpp"
#include "trevanor/places/place_runner.hpp"
#include "trevanor/places/vizu_public_fetch.hpp"
#include "trevanor/sites/site_map_card.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_caves.hpp"
#include "trevanor/state/store_place.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/cave/edit/vizu_fix181.hpp"
#include "ostrakel/cave/route/vizu_pick.hpp"
#include "ostrakel/cave/survey/vizu_profile_ui.hpp"
#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <fmt/format.h>

#include <string_view>

namespace trevanor {

namespace {

using Rebuild::q;
namespace Parts = VizuPlaceParts;

constexpr int headerText = 1883;
constexpr int caveText = 1896;
constexpr int changeText = 1897;
constexpr int importText = 1905;
constexpr int drawText = 1907;
constexpr int introText = 1972;
constexpr int cardsText = 2054;
constexpr int siteCardsText = 2113;
constexpr int siteMapText = 17303;
constexpr int anyCardsText = 2115;
constexpr int sectionCancelText = 579;

std::optional<std::filesystem::path> askForSurvey(QWidget* parent) {
    const QString chosen =
        QFileDialog::getOpenFileName(parent, q(ostrakel::I18n::text(importText)));
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(chosen.toStdString());
}

/// The chosen place: a bold name and a caption under it, the change button on the right.
QWidget* chosenRow(const QString& title, const QString& detail, const char* name,
                   QPushButton*& change, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QString::fromLatin1(name));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    auto* heading = new QLabel(title, row);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    heading->setWordWrap(true);
    heading->setObjectName(QString::fromLatin1(name) + ".title");
    words->addWidget(heading);
    if (!detail.isEmpty()) {
        auto* caption = Parts::caption(detail, row);
        caption->setObjectName(QString::fromLatin1(name) + ".detail");
        words->addWidget(caption);
    }
    line->addLayout(words, 1);
    change = new QPushButton(q(ostrakel::I18n::text(changeText)), row);
    change->setObjectName("vizuPlace.change");
    line->addWidget(change, 0, Qt::AlignTop);
    return row;
}

} // namespace

VizuPlaceSection::VizuPlaceSection(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), atlas_(&ostrakel::VizuAtlas::bundled()),
      chooseFile_(askForSurvey) {
    setObjectName("vizuPlace");
    // The public maps are asked for real; the isolated test build refuses every request.
    const ostrakel::PlaceServices services;
    fetch_ = vizuPublicFetch(store_.places().placeHttp(services), services, placePool());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    box_ = new QGroupBox(this);
    box_->setObjectName("vizuPlace.section");
    boxLayout_ = new QVBoxLayout(box_);
    outer->addWidget(box_);
    fromAtlas_ = new VizuFromAtlasSection(*atlas_, this);
    outer->addWidget(fromAtlas_);
    connect(&store_, &Store::techChanged, this, &VizuPlaceSection::refresh);
    connect(&store_, &Store::languageChanged, this, [this] {
        shownKey_.clear();
        refresh();
    });
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        if (field == Store::Field::sites || field == Store::Field::vizuProfiles) {
            refresh();
        } else if (field == Store::Field::vizuIntroVisible) {
            showIntro();
        }
    });
    refresh();
}

void VizuPlaceSection::setAtlas(const ostrakel::VizuAtlasBundle& atlas) {
    atlas_ = &atlas;
    auto* old = fromAtlas_;
    fromAtlas_ = new VizuFromAtlasSection(*atlas_, this);
    if (openAtlas_) {
        fromAtlas_->setOpenAtlas(openAtlas_);
    }
    delete layout()->replaceWidget(old, fromAtlas_);
    old->deleteLater();
    shownKey_.clear();
    refresh();
}

void VizuPlaceSection::setLocator(MakeLocator make) {
    makeLocator_ = std::move(make);
    shownKey_.clear();
    refresh();
}

void VizuPlaceSection::setFetch(VizuPicker::Fetch fetch) {
    fetch_ = std::move(fetch);
    shownKey_.clear();
    refresh();
}

void VizuPlaceSection::setOpenCards(OpenCards open) {
    openCards_ = std::move(open);
    shownKey_.clear();
    refresh();
}

void VizuPlaceSection::setOpenAtlas(std::function<void(const std::string&)> open) {
    openAtlas_ = std::move(open);
    fromAtlas_->setOpenAtlas(openAtlas_);
}

const ostrakel::VizuAtlasCatalog* VizuPlaceSection::catalog() const {
    return atlas_->catalog ? &*atlas_->catalog : nullptr;
}

void VizuPlaceSection::setChanging(bool changing) {
    changing_ = changing;
    refresh();
}

void VizuPlaceSection::refresh() {
    const auto& plan = store_.tech();
    // Another plan opened: back to its chosen place.
    if (planId_ != plan.id) {
        planId_ = plan.id;
        changing_ = false;
    }
    const bool shows = plan.vizu.has_value();
    setVisible(shows);
    if (!shows) {
        state_ = State::none;
        shownKey_.clear();
        return;
    }
    const bool enabled = ostrakel::VizuPick::isOn(store_.defaults());
    const auto site = store_.caves().vizuSite();
    const auto* cat = catalog();
    const auto reference = ostrakel::VizuPick::reference(plan.vizu ? &*plan.vizu : nullptr);
    const ostrakel::VizuAtlasRecord* record = nullptr;
    if (enabled && !site && !changing_ && reference && cat) {
        record = cat->record(*reference);
    }
    const State next = site && !changing_ ? State::site : record ? State::atlas : State::choosing;
    const bool canReturn = site.has_value() || (enabled && reference.has_value());
    // Appended piece by piece: g++ -O3 misreads chains of "x" + std::string as overlapping
    // copies.
    std::string key = std::to_string(static_cast<int>(next));
    const auto part = [&key](std::string_view piece) {
        key += '|';
        key += piece;
    };
    part(enabled ? "1" : "0");
    part(ostrakel::I18n::language());
    switch (next) {
    case State::site:
        part(site->id.lowercaseText());
        part(site->name);
        part(site->region);
        part(ostrakel::DiveSites::coordinateLabel(*site));
        part(std::to_string(
            ostrakel::VizuProfileUI::forSite(store_.vizuProfiles(), site->id.lowercaseText())
                .size()));
        break;
    case State::atlas:
        part(record->id);
        break;
    case State::choosing:
        part(canReturn ? "back" : "");
        break;
    case State::none:
        break;
    }
    state_ = next;
    if (key != shownKey_) {
        shownKey_ = key;
        box_->setTitle(q(ostrakel::I18n::text(headerText)));
        auto* column = Rebuild::freshContent(box_, boxLayout_, content_);
        column->setSpacing(8);
        switch (next) {
        case State::site:
            siteRows(column, *site);
            break;
        case State::atlas:
            atlasRows(column, *record);
            break;
        case State::choosing:
            choosingRows(column, canReturn);
            break;
        case State::none:
            break;
        }
        introButton(column);
    }

    std::optional<std::pair<ostrakel::VizuAtlasRecord, bool>> found;
    if (enabled && !changing_) {
        found = ostrakel::VizuPick::atlasRecord(
            plan.vizu ? &*plan.vizu : nullptr,
            site ? std::optional<std::string>(site->name) : std::nullopt, cat);
    }
    fromAtlas_->setVisible(found.has_value());
    if (found) {
        fromAtlas_->setRecord(found->first, found->second);
    }
    if (!introChecked_) {
        introChecked_ = true;
        store_.caves().checkVizuIntro();
    }
    showIntro();
}

void VizuPlaceSection::siteRows(QVBoxLayout* column, const ostrakel::DiveSite& site) {
    std::string detail = site.region;
    const std::string where = ostrakel::DiveSites::coordinateLabel(site);
    if (!where.empty()) {
        detail.append(detail.empty() ? "" : " \u00B7 ").append(where);
    }
    QPushButton* change = nullptr;
    column->addWidget(chosenRow(q(ostrakel::I18n::text(caveText, site.name)), q(detail),
                                "vizuPlace.site", change, content_));
    connect(change, &QPushButton::clicked, this, [this] { setChanging(true); });
    // The saved map pictures of the site, for the way there without a network.
    auto* map = new QPushButton(q(ostrakel::I18n::text(siteMapText)), content_);
    map->setObjectName("vizuPlace.siteMap");
    connect(map, &QPushButton::clicked, this,
            [this, site] { openSiteMapCard(store_, site, window()); });
    column->addWidget(map, 0, Qt::AlignLeft);

    const bool enabled = ostrakel::VizuPick::isOn(store_.defaults());
    const bool noOwn =
        ostrakel::VizuProfileUI::forSite(store_.vizuProfiles(), site.id.lowercaseText()).empty();
    if (enabled && noOwn) {
        std::function<void()> cards;
        if (openCards_) {
            cards = [this, site] { openCards_(site); };
        }
        column->addWidget(new VizuOwnEmptyLine(
            q(ostrakel::I18n::text(importText)), q(ostrakel::I18n::text(drawText)),
            q(ostrakel::I18n::text(cardsText)), [this, site] { importSurvey(site); },
            [this, site] { draw(site); }, cards, content_));
        return;
    }
    if (enabled) {
        // Another survey of the same cave stays one click away once the first one is in.
        auto* again = new QPushButton(q(ostrakel::I18n::text(importText)), content_);
        again->setObjectName("vizuPlace.import");
        connect(again, &QPushButton::clicked, this, [this, site] { importSurvey(site); });
        column->addWidget(again, 0, Qt::AlignLeft);
    }
    if (openCards_) {
        auto* cards = new QPushButton(q(ostrakel::I18n::text(siteCardsText)), content_);
        cards->setObjectName("vizuPlace.cards");
        connect(cards, &QPushButton::clicked, this, [this, site] { openCards_(site); });
        column->addWidget(cards, 0, Qt::AlignLeft);
    }
}

void VizuPlaceSection::atlasRows(QVBoxLayout* column, const ostrakel::VizuAtlasRecord& record) {
    const std::string lang = ostrakel::I18n::language();
    QPushButton* change = nullptr;
    column->addWidget(
        chosenRow(q(ostrakel::I18n::text(caveText, record.name)),
                  q(fmt::format("{} \u00B7 {}", ostrakel::VizuPick::whereLine(record, lang),
                                ostrakel::VizuAtlas::searchText(lang, "ref"))),
                  "vizuPick.chosen", change, content_));
    connect(change, &QPushButton::clicked, this, [this] { setChanging(true); });
}

void VizuPlaceSection::choosingRows(QVBoxLayout* column, bool canReturn) {
    const bool enabled = ostrakel::VizuPick::isOn(store_.defaults());
    VizuPicker::OnAtlas onAtlas;
    if (enabled) {
        onAtlas = [this](const std::string& id) {
            store_.places().pickAtlasVizu(id);
            setChanging(false);
        };
    }
    auto* picker = new VizuPicker(
        store_, *atlas_,
        [this](const ostrakel::DiveSite& site) {
            store_.places().pickVizuSite(site);
            setChanging(false);
        },
        onAtlas, makeLocator_ ? makeLocator_() : nullptr, fetch_, content_);
    column->addWidget(picker);
    if (canReturn) {
        auto* cancel = new QPushButton(q(ostrakel::I18n::text(sectionCancelText)), content_);
        cancel->setObjectName("vizuPlace.cancel");
        connect(cancel, &QPushButton::clicked, this, [this] { setChanging(false); });
        column->addWidget(cancel, 0, Qt::AlignLeft);
    }
    if (openCards_) {
        auto* cards = new QPushButton(q(ostrakel::I18n::text(anyCardsText)), content_);
        cards->setObjectName("vizuPlace.cards");
        connect(cards, &QPushButton::clicked, this, [this] { openCards_(std::nullopt); });
        column->addWidget(cards, 0, Qt::AlignLeft);
    }
}

void VizuPlaceSection::introButton(QVBoxLayout* column) {
    auto* intro = new QPushButton(q(ostrakel::I18n::text(introText)), content_);
    intro->setObjectName("vizuPlace.intro");
    intro->setFlat(true);
    intro->setCursor(Qt::PointingHandCursor);
    intro->setIcon(symbolIcon(Symbol::infoCircle, palette().color(QPalette::Link)));
    QPalette linkColours = intro->palette();
    linkColours.setColor(QPalette::ButtonText, palette().color(QPalette::Link));
    intro->setPalette(linkColours);
    connect(intro, &QPushButton::clicked, this,
            [this] { store_.caves().setVizuIntroVisible(true); });
    column->addWidget(intro, 0, Qt::AlignLeft);
}

void VizuPlaceSection::showIntro() {
    // The classic form and the wizard each hold a place section; the intro is one sheet for
    // the whole window, opened by whichever section asks first.
    static QPointer<VizuIntroSheet> open;
    const bool wanted = store_.caves().vizuIntroVisible() && store_.tech().vizu.has_value();
    if (wanted && !open) {
        // Another box is open (the equipment question, say): the intro comes after it.
        if (QWidget* modal = ModalTurn::inTheWay()) {
            if (introWaitingOn_ != modal) {
                introWaitingOn_ = modal;
                ModalTurn::afterClosed(modal, this, [this] {
                    introWaitingOn_ = nullptr;
                    showIntro();
                });
            }
            return;
        }
        intro_ = new VizuIntroSheet(store_, this);
        intro_->setAttribute(Qt::WA_DeleteOnClose);
        intro_->setWindowModality(Qt::WindowModal);
        open = intro_;
        intro_->open();
    } else if (!wanted && open) {
        open->accept();
    }
}

void VizuPlaceSection::importSurvey(const ostrakel::DiveSite& site) {
    const auto file = chooseFile_ ? chooseFile_(this) : std::nullopt;
    if (!file) {
        return;
    }
    importSurveyAsking(store_, *file, site, this);
}

void VizuPlaceSection::draw(const ostrakel::DiveSite& site) {
    const auto drawn = store_.caves().drawVizuProfile(site);
    if (!drawn) {
        return;
    }
    auto* sheet = new VizuProfileEditorSheet(store_, drawn->id, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

} // namespace trevanor
