// The site plan buttons and the planner's site menu.
#include "trevanor/sites/site_plan_buttons.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/state/sites/store_sites.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/sites/site_planning.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

namespace {

using ostrakel::DiveSite;

// Makes plans for a dive site through SitePlanning and hands them to the store, which replaces the
// current one. The two buttons work with a depth settled when they are built; the menu takes
// breathing mode and fallback depth from the current plan at the moment of choosing. Store changes
// lead back to the menu's refresh(), so its text follows the plan it has just replaced. Both ways
// pass the same bottomMinutes.
constexpr int planHereText = 1373;
constexpr int ocPlanText = 1374;
constexpr int ccrPlanText = 1375;
constexpr int pickerText = 1377;
constexpr int noDepthText = 1378;
constexpr int noSiteText = 1379;
constexpr double bottomMinutes = 20;

QString depthText(double metres) {
    return q(ostrakel::Units::number(metres, ostrakel::UnitQuantity::depth) + " " +
             ostrakel::Units::label(ostrakel::UnitQuantity::depth));
}

} // namespace

SitePlanButtons::SitePlanButtons(Store& store, DiveSite site, std::optional<double> loggedMaxDepthM,
                                 std::function<void()> opened, QWidget* parent)
    : QWidget(parent), store_(store), site_(std::move(site)), opened_(std::move(opened)) {
    setObjectName(QStringLiteral("sitePlanButtons"));
    // Worked out once and copied into both click handlers, so a site edited later needs new
    // buttons. Without a depth a note is shown, but the buttons still work and plan() falls back
    // on its own figures.
    const auto depth = ostrakel::SitePlanning::depth(site_, loggedMaxDepthM);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* title = new QLabel(Catalog::text(planHereText), this);
    auto font = title->font();
    font.setBold(true);
    title->setFont(font);
    column->addWidget(title);
    if (!depth) {
        auto* none = new QLabel(Catalog::text(noDepthText), this);
        none->setObjectName(QStringLiteral("sitePlanNoDepth"));
        none->setWordWrap(true);
        auto small = none->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        none->setFont(small);
        column->addWidget(none);
    } else if (ostrakel::SitePlanning::isTechnical(site_)) {
        auto* summary = new QLabel(q(ostrakel::SitePlanning::summary(site_, *depth)), this);
        summary->setObjectName(QStringLiteral("sitePlanSummary"));
        summary->setTextFormat(Qt::PlainText);
        summary->setWordWrap(true);
        auto semi = summary->font();
        semi.setWeight(QFont::DemiBold);
        summary->setFont(semi);
        column->addWidget(summary);
    }
    auto* row = new QHBoxLayout;
    auto* oc = new QPushButton(Catalog::text(ocPlanText), this);
    oc->setObjectName(QStringLiteral("sitePlanOc"));
    oc->setDefault(true);
    connect(oc, &QPushButton::clicked, this, [this, depth] { plan(false, depth); });
    auto* ccr = new QPushButton(Catalog::text(ccrPlanText), this);
    ccr->setObjectName(QStringLiteral("sitePlanCcr"));
    connect(ccr, &QPushButton::clicked, this, [this, depth] { plan(true, depth); });
    row->addWidget(oc);
    row->addWidget(ccr);
    row->addStretch(1);
    column->addLayout(row);
}

void SitePlanButtons::plan(bool ccr, std::optional<double> depthM) {
    const double depth = depthM.value_or(ccr ? 60.0 : 45.0);
    store_.replacePlanForSite(ostrakel::SitePlanning::plan(site_, ccr, depth, bottomMinutes),
                              site_.name);
    // The callback may be left out, and calling an empty std::function would throw.
    if (opened_) {
        opened_();
    }
}

SitePickerMenu::SitePickerMenu(Store& store, QWidget* parent) : QToolButton(parent), store_(store) {
    setObjectName(QStringLiteral("sitePicker"));
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setMenu(new QMenu(this));
    menu()->setObjectName(QStringLiteral("sitePickerMenu"));
    // Sites change the entries, the plan changes the name on the button, and units change the
    // depth texts. Other fields leave the menu as it is.
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        if (field == Store::Field::sites || field == Store::Field::tech ||
            field == Store::Field::units) {
            refresh();
        }
    });
    refresh();
}

std::optional<DiveSite> SitePickerMenu::current(const std::vector<DiveSite>& sites,
                                                const std::optional<std::string>& siteId) {
    if (!siteId) {
        return std::nullopt;
    }
    for (const auto& site : sites) {
        // The id's lower-case form is compared with siteId as it stands, so a siteId with capitals
        // finds nothing. A plan whose site is no longer listed also gives none.
        if (site.id.lowercaseText() == *siteId) {
            return site;
        }
    }
    return std::nullopt;
}

// Works on its own copy, so the caller's order is kept. Comparing by character puts capitals
// first: "Zebra" comes before "arch".
std::vector<DiveSite> SitePickerMenu::sorted(std::vector<DiveSite> sites) {
    std::stable_sort(sites.begin(), sites.end(),
                     [](const DiveSite& a, const DiveSite& b) { return a.name < b.name; });
    return sites;
}

// A depth of 0 counts as not given: with levels of 40 and 21 m such a site gets 40, and without
// levels 30.
double SitePickerMenu::depthFor(const DiveSite& site, const std::vector<double>& levels) {
    if (site.maxDepthM && *site.maxDepthM > 0) {
        return *site.maxDepthM;
    }
    return levels.empty() ? 30.0 : levels.front();
}

void SitePickerMenu::choose(const DiveSite& site) {
    const auto& plan = store_.tech();
    std::vector<double> levels;
    // The depths are copied in the plan's order, because depthFor() takes the first one.
    for (const auto& level : plan.levels) {
        levels.push_back(level.depthM);
    }
    store_.replacePlanForSite(
        ostrakel::SitePlanning::plan(site, plan.isCCR(), depthFor(site, levels), bottomMinutes),
        site.name);
}

void SitePickerMenu::refresh() {
    const auto sites = store_.siteState().sites();
    setVisible(!sites.empty());
    const auto here = current(sites, store_.tech().siteId);
    // A plan without a listed site shows the "no site" text after the colon, so the button is
    // never blank.
    setText(Catalog::text(pickerText) + QStringLiteral(": ") +
            (here ? q(here->name) : Catalog::text(noSiteText)));
    // Old entries go first, or each refresh would add the whole list again. The object names
    // number the entries in sorted order, from 0.
    menu()->clear();
    int index = 0;
    for (const auto& site : sorted(sites)) {
        QString label = q(site.name);
        if (site.maxDepthM) {
            label += QStringLiteral(" · ") + depthText(*site.maxDepthM);
        }
        auto* action = menu()->addAction(label);
        action->setObjectName(QStringLiteral("sitePicker.") + QString::number(index++));
        // The site is captured by value, since the sorted list is gone once this loop ends.
        connect(action, &QAction::triggered, this, [this, site] { choose(site); });
    }
}

} // namespace trevanor
