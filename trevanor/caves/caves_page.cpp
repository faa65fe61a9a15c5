// The caves page.
#include "trevanor/caves/caves_page.hpp"

#include "trevanor/atlas/atlas_route_from_card_view.hpp"
#include "trevanor/atlas/vizu_atlas_entry.hpp"
#include "trevanor/atlas/vizu_atlas_map_host.hpp"
#include "trevanor/cave/photo/photo_plan_handover.hpp"
#include "trevanor/cave/photo/photo_plan_wizard.hpp"
#include "trevanor/controls/centred_column.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/symbol_icon.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/places/own_place_sheet.hpp"
#include "trevanor/places/place_search_box.hpp"
#include "trevanor/sites/site_map_card.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/sites/store_sites.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_atlas.hpp"
#include "trevanor/state/store_photo_plan.hpp"
#include "trevanor/state/store_place.hpp"
#include "trevanor/state/store_plans.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/caveplan/place_fix.hpp"
#include "ostrakel/caveplan/vizu_atlas_route.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/places/vizu_sites.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/text_case.hpp"

#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

namespace {

using ostrakel::DiveSite;
using ostrakel::PlanInput;

// Vertical gap between the page's groups; the gap between rows inside one group is set by
// cavesGroup.
constexpr int groupSpacing = 14;
constexpr int pageWidth = 760;
// Catalogue number for the label of the button in fillPicked that opens the site's map card.
constexpr int siteMapText = 17303;
/// "Cancel": the catalogue's 456 names something else.
constexpr int cancelText = 579;

QString cavesText(int id) {
    return q(ostrakel::I18n::text(id));
}

/// "region · coordinates", leaving out what is empty.
QString placeLine(const DiveSite& site) {
    // Joining a list keeps the separator out when a part is missing: a site with only a region
    // gives just the region, and one with neither gives an empty string, which the callers test
    // before adding a caption.
    QStringList parts;
    if (!site.region.empty()) {
        parts << q(site.region);
    }
    const auto label = ostrakel::DiveSites::coordinateLabel(site);
    if (!label.empty()) {
        parts << q(label);
    }
    return parts.join(QStringLiteral(" · "));
}

QLabel* captionLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Captions carry site names, aliases and other stored text, so markup characters in them must
    // show as typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    auto font = label->font();
    // Scales from the label's own font, so a 10 pt base gives a 9 pt caption.
    font.setPointSizeF(font.pointSizeF() * 0.9);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QGroupBox* cavesGroup(const QString& title, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    // The layout has to stay a QVBoxLayout: the fill methods cast group->layout() to that type
    // without a check.
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(6);
    return group;
}

/// A plain button whose label is a bold first line and a caption under it.
QPushButton* twoLineButton(const QString& title, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(button);
    column->setContentsMargins(6, 4, 6, 4);
    column->setSpacing(2);
    auto* head = new QLabel(title, button);
    head->setTextFormat(Qt::PlainText);
    head->setWordWrap(true);
    auto font = head->font();
    font.setWeight(QFont::DemiBold);
    head->setFont(font);
    // Mouse events pass through both labels, so a press on the text lands on the button beneath
    // and gives the same click as a press beside it.
    head->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(head);
    // An empty caption adds no second label, so a site without region or coordinates, or a plan
    // without levels, gets a button with one line.
    if (!caption.isEmpty()) {
        auto* sub = captionLabel(caption, button);
        sub->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(sub);
    }
    // A push button sizes itself from its own text and icon, and here both are unset; the height
    // has to come from the layout holding the labels.
    button->setMinimumHeight(column->sizeHint().height());
    return button;
}

// A plan keeps its site id as optional text, in whatever case it was written, so both sides are
// compared in lower case: "AB12" in the plan matches "ab12" from the site. A plan without a site
// id matches no site.
bool sameSiteId(const PlanInput& plan, const DiveSite& site) {
    return plan.siteId && ostrakel::lowerCased(*plan.siteId) == site.id.lowercaseText();
}

/// The deepest bottom level in the user's units; empty without levels.
QString deepestLevel(const PlanInput& plan) {
    if (plan.levels.empty()) {
        return {};
    }
    // Starts from the first level, which is why the empty case returns above. Levels of 30, 55 and
    // 42 m give 55; conversion to the user's unit comes only after the comparison, which is in
    // metres.
    double deepest = plan.levels.front().depthM;
    for (const auto& level : plan.levels) {
        deepest = std::max(deepest, level.depthM);
    }
    return q(ostrakel::Units::number(deepest, ostrakel::UnitQuantity::depth) + " " +
             ostrakel::Units::label(ostrakel::UnitQuantity::depth));
}

} // namespace

// The three fixed groups are added first and take layout positions 0 to 2, with the stretch after
// them. The fill methods insert at fixed positions from 3 on, so a new fixed group here means
// changing their numbers too.
CavesPage::CavesPage(Store& store, Go go, QWidget* parent)
    : QWidget(parent), store_(store), go_(std::move(go)) {
    setObjectName(QStringLiteral("page.caves"));
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("cavesContent"));
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(20, 20, 20, 20);
    column_->setSpacing(groupSpacing);

    // The atlas, whose record cards offer a new plan along a route.
    auto* atlasGroup = cavesGroup({}, content);
    atlasGroup->setObjectName(QStringLiteral("cavesAtlasGroup"));
    VizuAtlasEntry::Setup setup{.bundle = ostrakel::VizuAtlas::bundled(),
                                .defaults = store_.defaults()};
    setup.values.mapHost = vizuAtlasMapHost(store_.dir(), photoPlanWizardMaker(store_));
    // Guards the callbacks handed to other widgets: each checks it first, so one that runs after
    // the page is gone does nothing or returns an empty name.
    QPointer<CavesPage> self(this);
    setup.values.cardAction =
        vizuAtlasRouteAction([self] { return self ? self->store_.tech().name : std::string(); },
                             [self](const ostrakel::VizuAtlasRoute& route, bool saveFirst) {
                                 if (self) {
                                     self->createFromRoute(route, saveFirst);
                                 }
                             });
    atlas_ = new VizuAtlasEntry(std::move(setup), atlasGroup);
    atlas_->setObjectName(QStringLiteral("cavesAtlas"));
    atlasGroup->layout()->addWidget(atlas_);
    column_->addWidget(atlasGroup);

    auto* photoGroup = cavesGroup({}, content);
    photoGroup->setObjectName(QStringLiteral("cavesPhotoGroup"));
    auto* photo = twoLineButton(q(ostrakel::VizuPhotoPlan::Text::text("TITLE")),
                                q(ostrakel::VizuPhotoPlan::Text::text("INTRO")), photoGroup);
    photo->setObjectName(QStringLiteral("photoPlanOpen"));
    connect(photo, &QPushButton::clicked, this, &CavesPage::openPhotoPlan);
    photoGroup->layout()->addWidget(photo);
    column_->addWidget(photoGroup);

    auto* searchGroup = cavesGroup(cavesText(2619), content);
    searchGroup->setObjectName(QStringLiteral("cavesSearchGroup"));
    const auto& bundle = ostrakel::VizuAtlas::bundled();
    // The catalogue pointer is null when the bundle has none. A chosen result goes to pick, and a
    // name to be created goes to startCreating.
    search_ = new PlaceSearchBox(
        store_, bundle.catalog ? &*bundle.catalog : nullptr,
        PlaceSearchBox::Options{.caves = true, .planChoice = false},
        [self](const DiveSite& site) {
            if (self) {
                self->pick(site);
            }
        },
        [self](const std::string& name) {
            if (self) {
                self->startCreating(name);
            }
        },
        {}, std::nullopt, searchGroup);
    searchGroup->layout()->addWidget(search_);
    column_->addWidget(searchGroup);

    column_->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = centredScroll(content, pageWidth, this);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    outer->addWidget(scroll);

    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        // Rows hold text and plans copied at build time, so a change to any of these needs new
        // rows. Units are among them because deepestLevel formats its depth when the row is made.
        if (field == Store::Field::sites || field == Store::Field::saved ||
            field == Store::Field::units || field == Store::Field::tech) {
            scheduleRebuild();
        }
    });
    // The first fill can run directly, as no row exists yet whose click could still be in
    // progress.
    rebuild();
}

CavesPage::~CavesPage() = default;

OwnPlaceSheet* CavesPage::ownPlaceSheet() const {
    return creating_;
}

QMessageBox* CavesPage::question() const {
    return question_;
}

// Keeps the sites that pass isVizu and also have a usable position. Sorting ignores case and is
// stable: "beta", "Alpha", "ALPHA" becomes "Alpha", "ALPHA", "beta", with equal names left in
// their incoming order.
std::vector<DiveSite> CavesPage::mine(const std::vector<DiveSite>& sites) {
    std::vector<DiveSite> out;
    for (const auto& site : sites) {
        if (ostrakel::VizuSites::isVizu(site) &&
            ostrakel::PlaceFix::isPoint(site.latitude, site.longitude)) {
            out.push_back(site);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const DiveSite& a, const DiveSite& b) {
        return ostrakel::lowerCased(a.name) < ostrakel::lowerCased(b.name);
    });
    return out;
}

// Returns copies in the order of the given list, so the result does not depend on that list
// staying alive.
std::vector<PlanInput> CavesPage::plansOf(const std::vector<PlanInput>& plans,
                                          const DiveSite& site) {
    std::vector<PlanInput> out;
    std::copy_if(plans.begin(), plans.end(), std::back_inserter(out),
                 [&site](const PlanInput& plan) { return sameSiteId(plan, site); });
    return out;
}

void CavesPage::pick(const DiveSite& site) {
    // A copy is kept, so the choice does not depend on the row, search result or sheet that
    // supplied it.
    picked_ = site;
    scheduleRebuild();
}

void CavesPage::scheduleRebuild() {
    // Rows are replaced after the click that asked for it has been handled.
    if (rebuildPending_) {
        return;
    }
    // Several requests before the event loop runs again end in one rebuild: a pick followed by two
    // store changes fills the groups once.
    rebuildPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the work, so a change reported while the groups are being filled
            // queues another pass and is not lost.
            rebuildPending_ = false;
            rebuild();
        },
        Qt::QueuedConnection);
}

// The name comes from the search box, or is empty when the add button in fillMine starts it. A
// sheet still open is closed first, and the finished site returns through pick, which makes it the
// chosen one.
void CavesPage::startCreating(const std::string& name) {
    if (creating_) {
        creating_->close();
    }
    QPointer<CavesPage> self(this);
    auto* sheet = new OwnPlaceSheet(
        store_, ostrakel::PlaceCapture::Kind::vizu, name, store_.diveLog().logEntries(),
        [self](const DiveSite& site) {
            if (self) {
                self->pick(site);
            }
        },
        nullptr, this);
    sheet->setObjectName(QStringLiteral("cavesOwnPlace"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    creating_ = sheet;
    sheet->open();
}

void CavesPage::askNewPlan() {
    if (!picked_) {
        return;
    }
    // The site is fixed here. If another one is picked while the question is open, the plan is
    // still made for the site the question names.
    confirm_ = picked_;
    // The sample of a first start, or a new plan left as it was opened, is no plan the diver
    // made or opened: asking to keep it names a plan never seen.
    if (store_.plans().untouched(store_.tech())) {
        create(false);
        return;
    }
    auto* box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("cavesNewPlanQuestion"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Question);
    box->setTextFormat(Qt::PlainText);
    box->setWindowTitle(cavesText(2623));
    box->setText(cavesText(2623));
    box->setInformativeText(q(ostrakel::I18n::text(2625, store_.tech().name, confirm_->name)));
    // The handlers below compare button pointers, not roles or results, so a further button that
    // creates a plan must be added to both comparisons.
    auto* saveFirst = box->addButton(cavesText(2626), QMessageBox::AcceptRole);
    saveFirst->setObjectName(QStringLiteral("cavesSaveAndCreate"));
    auto* plain = box->addButton(cavesText(2627), QMessageBox::DestructiveRole);
    plain->setObjectName(QStringLiteral("cavesCreateOnly"));
    auto* cancel = box->addButton(cavesText(cancelText), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cavesCreateCancel"));
    box->setDefaultButton(saveFirst);
    // Escape counts as Cancel, which clears the waiting site in the finished handler.
    box->setEscapeButton(cancel);
    QPointer<CavesPage> self(this);
    connect(box, &QMessageBox::buttonClicked, this,
            [self, saveFirst, plain](QAbstractButton* button) {
                if (!self) {
                    return;
                }
                if (button == saveFirst || button == plain) {
                    // Past the dialog's own closing, so the planner opens over a closed dialog.
                    const bool first = button == saveFirst;
                    QMetaObject::invokeMethod(
                        self,
                        [self, first] {
                            if (self) {
                                self->create(first);
                            }
                        },
                        Qt::QueuedConnection);
                }
            });
    // Any way the question closes leaves no site waiting, unless a create is on its way.
    connect(box, &QDialog::finished, this, [self, box, saveFirst, plain] {
        if (self && box->clickedButton() != saveFirst && box->clickedButton() != plain) {
            self->confirm_.reset();
        }
    });
    question_ = box;
    // Returns at once without waiting for an answer; everything after the question happens in the
    // two handlers.
    box->open();
}

void CavesPage::create(bool saveFirst) {
    if (!confirm_) {
        return;
    }
    // Copied out before the reset, since the store call still needs the site. Clearing it first
    // also means one confirmation makes at most one plan: a second call returns at the check
    // above.
    const DiveSite site = *confirm_;
    confirm_.reset();
    store_.places().newVizuPlan(site, saveFirst);
    // The planner opens only if the store's current plan has its vizu part set; otherwise the user
    // stays on this page.
    if (store_.tech().vizu) {
        go_(AppSection::ocTech);
    }
}

void CavesPage::open(const PlanInput& plan) {
    // The plan passed in belongs to the clicked button's handler and is read again on the next
    // line. That holds because store changes only queue a rebuild; rebuilding at once would delete
    // the button, and the plan with it.
    store_.places().openVizuPlan(plan);
    go_(plan.settings.mode == ostrakel::BreathingMode::ccr ? AppSection::ccr : AppSection::ocTech);
}

// Does not use the waiting site or the question of askNewPlan: whether to save first arrives with
// the call. The route is also checked afterwards, so a current plan with a vizu part but no route
// does not open the planner.
void CavesPage::createFromRoute(const ostrakel::VizuAtlasRoute& route, bool saveFirst) {
    store_.atlas().newAtlasRoutePlan(route, saveFirst);
    if (store_.tech().vizu && store_.tech().vizu->atlasRoute) {
        go_(AppSection::ocTech);
    }
}

void CavesPage::openPhotoPlan() {
    auto* wizard = new PhotoPlanWizard(store_.photoPlan().photoPlanHost(), std::nullopt, window());
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    // "Create the plan" ends the wizard with the new plan open: it shows in its planner.
    connect(wizard, &QDialog::accepted, this, [this] {
        // Reads the store when the wizard is accepted, so the section follows the plan that is
        // current then. Closing the wizard any other way changes no section.
        if (store_.tech().vizu) {
            go_(store_.tech().isCCR() ? AppSection::ccr : AppSection::ocTech);
        }
    });
    wizard->open();
}

// fillPicked has to come first, because the other two place themselves by whether its group
// exists. With a picked site the groups land at 3, 4 and 5; without one, the own sites are at 3
// and the plans at 4.
void CavesPage::rebuild() {
    fillPicked();
    fillMine();
    fillPlans();
}

void CavesPage::fillPicked() {
    // Groups are replaced whole; they sit after the search group, before the stretch.
    delete pickedGroup_;
    // Cleared before the early return, so that with nothing picked the later fills see no group
    // and move up one position.
    pickedGroup_ = nullptr;
    if (!picked_) {
        return;
    }
    const DiveSite& site = *picked_;
    auto* group = cavesGroup(q(site.name), this);
    group->setObjectName(QStringLiteral("cavesPicked"));
    auto* column = static_cast<QVBoxLayout*>(group->layout());
    const auto line = placeLine(site);
    if (!line.isEmpty()) {
        column->addWidget(captionLabel(line, group));
    }
    if (site.aliases && !site.aliases->empty()) {
        QStringList first;
        // At most three aliases are shown: five give the first three, two give both.
        for (std::size_t i = 0; i < std::min<std::size_t>(3, site.aliases->size()); ++i) {
            first << q((*site.aliases)[i]);
        }
        auto* aliases = captionLabel(
            q(ostrakel::I18n::text(2568, first.join(QStringLiteral(", ")).toStdString())), group);
        aliases->setObjectName(QStringLiteral("cavesPickedAliases"));
        column->addWidget(aliases);
    }
    auto* newPlan = new QPushButton(cavesText(2623), group);
    newPlan->setObjectName(QStringLiteral("cavesNewPlan"));
    newPlan->setDefault(true);
    connect(newPlan, &QPushButton::clicked, this, &CavesPage::askNewPlan);
    column->addWidget(newPlan, 0, Qt::AlignLeft);
    // Held in one variable so that both iterators below belong to the same list. The map button
    // appears only when the picked site is among the store's sites, which a search result need not
    // be.
    const auto listed = store_.siteState().sites();
    if (std::any_of(listed.begin(), listed.end(),
                    [&site](const DiveSite& own) { return own.id == site.id; })) {
        auto* map = new QPushButton(cavesText(siteMapText), group);
        map->setObjectName(QStringLiteral("cavesSiteMap"));
        connect(map, &QPushButton::clicked, this,
                [this, site] { openSiteMapCard(store_, site, window()); });
        column->addWidget(map, 0, Qt::AlignLeft);
    }
    int index = 0;
    for (const auto& plan : plansOf(store_.places().vizuPlans(), site)) {
        auto* button = new QPushButton(q(plan.name), group);
        button->setObjectName(QStringLiteral("cavesPickedPlan.") + QString::number(index++));
        connect(button, &QPushButton::clicked, this, [this, plan] { open(plan); });
        column->addWidget(button, 0, Qt::AlignLeft);
    }
    pickedGroup_ = group;
    TabChain::placeSoon(group);
    column_->insertWidget(3, group);
}

// Unlike the other two, this group is shown even when it has nothing to list, since it carries the
// button for adding a site.
void CavesPage::fillMine() {
    delete mineGroup_;
    auto* group = cavesGroup(cavesText(2620), this);
    group->setObjectName(QStringLiteral("cavesMine"));
    auto* column = static_cast<QVBoxLayout*>(group->layout());
    const auto own = mine(store_.siteState().sites());
    if (own.empty()) {
        auto* none = captionLabel(cavesText(2621), group);
        none->setObjectName(QStringLiteral("cavesMineEmpty"));
        column->addWidget(none);
    }
    int index = 0;
    for (const auto& site : own) {
        // Compared by id, so two sites with the same name do not both get the tick.
        const bool isPicked = picked_ && picked_->id == site.id;
        auto* button = twoLineButton((isPicked ? QStringLiteral("✓ ") : QString()) + q(site.name),
                                     placeLine(site), group);
        button->setObjectName(QStringLiteral("cavesMineSite.") + QString::number(index++));
        connect(button, &QPushButton::clicked, this, [this, site] { pick(site); });
        column->addWidget(button);
    }
    auto* add = new QPushButton(cavesText(2622), group);
    add->setObjectName(QStringLiteral("cavesAdd"));
    connect(add, &QPushButton::clicked, this, [this] { startCreating({}); });
    column->addWidget(add, 0, Qt::AlignLeft);
    mineGroup_ = group;
    TabChain::placeSoon(group);
    // One further down when the picked group occupies position 3.
    column_->insertWidget(pickedGroup_ ? 4 : 3, group);
}

void CavesPage::fillPlans() {
    delete plansGroup_;
    // With no plans the method returns without a group, so the member must not keep the deleted
    // one.
    plansGroup_ = nullptr;
    const auto plans = store_.places().vizuPlans();
    if (plans.empty()) {
        return;
    }
    auto* group = cavesGroup(cavesText(2624), this);
    group->setObjectName(QStringLiteral("cavesPlans"));
    auto* column = static_cast<QVBoxLayout*>(group->layout());
    int index = 0;
    for (const auto& plan : plans) {
        auto* button = twoLineButton(q(plan.name), deepestLevel(plan), group);
        button->setObjectName(QStringLiteral("cavesPlan.") + QString::number(index++));
        // Each button holds its own copy of the plan as it was when the row was built; a change to
        // the saved plans replaces the rows.
        connect(button, &QPushButton::clicked, this, [this, plan] { open(plan); });
        column->addWidget(button);
    }
    plansGroup_ = group;
    TabChain::placeSoon(group);
    // Follows the own sites group, which fillMine has already placed at 3 or 4.
    column_->insertWidget(pickedGroup_ ? 5 : 4, group);
}

} // namespace trevanor
