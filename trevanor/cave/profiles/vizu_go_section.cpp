// The route to a target on the plan's surveyed cave: choose stations on the drawing, build the
// route into the plan.
#include "trevanor/cave/profiles/vizu_go_section.hpp"

#include "trevanor/cave/profiles/vizu_profile_canvas.hpp"
#include "trevanor/cave/ux/vizu_route_native_view.hpp"
#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/disclosure_group.hpp"
#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_caves.hpp"

#include "ostrakel/cave/network/vizu_route_planner.hpp"
#include "ostrakel/cave/survey/vizu_dry_depths.hpp"
#include "ostrakel/cave/survey/vizu_profile_graph.hpp"
#include "ostrakel/cave/survey/vizu_profile_ui.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_text.hpp"
#include "ostrakel/docs/deferred_features.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/text_case.hpp"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

namespace {

using Rebuild::q;
namespace UI = ostrakel::VizuProfileUI;
namespace Planner = ostrakel::VizuRoutePlanner;

constexpr int checkHintText = 11750;

QLabel* goWrapped(const QString& words, QWidget* parent, const char* name) {
    auto* label = new QLabel(words, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

QFont weighted(QFont font, QFont::Weight weight) {
    font.setWeight(weight);
    return font;
}

std::string joinedLabels(const std::vector<ostrakel::VizuStation>& stations) {
    std::string out;
    for (const auto& station : stations) {
        if (!out.empty()) {
            out += ", ";
        }
        out += station.label();
    }
    return out;
}

} // namespace

VizuGoPanel::VizuGoPanel(ostrakel::VizuProfile profile, std::optional<ostrakel::VizuNav> nav,
                         ostrakel::PlanInput input, Apply apply, bool reviewSwitch, QWidget* parent)
    : QWidget(parent), profile_(std::move(profile)), nav_(std::move(nav)), input_(std::move(input)),
      apply_(std::move(apply)), reviewSwitch_(reviewSwitch) {
    setObjectName("vizuGo");
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->setSpacing(8);
    title_ = new QLabel(this);
    title_->setObjectName("vizuGo.title");
    title_->setFont(weighted(title_->font(), QFont::DemiBold));
    outer_->addWidget(title_);
    viewChips_ = new ChoiceChips(
        {{q(ostrakel::I18n::text(1949)), false}, {q(ostrakel::I18n::text(1950)), true}}, false,
        this);
    viewChips_->setObjectName("vizuGo.view");
    viewChips_->setStem("vizuGo.view");
    outer_->addWidget(viewChips_);
    connect(viewChips_, &ChoiceChips::selectionWritten, this, [this](const QVariant& value) {
        planView_ = value.toBool();
        refresh();
    });
    canvas_ = new VizuProfileCanvas(260, this);
    outer_->addWidget(canvas_);
    connect(canvas_, &VizuProfileCanvas::stationTapped, this, [this](const QString& id) {
        tapped_ = id.toStdString();
        refresh();
    });
    hint_ = new QLabel(this);
    hint_->setWordWrap(true);
    QFont small = hint_->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    hint_->setFont(small);
    hint_->setForegroundRole(QPalette::PlaceholderText);
    outer_->addWidget(hint_);
    load();
}

void VizuGoPanel::setInputs(ostrakel::VizuProfile profile, std::optional<ostrakel::VizuNav> nav,
                            ostrakel::PlanInput input) {
    nav_ = std::move(nav);
    if (!(input == input_)) {
        input_ = std::move(input);
        if (!builtFor_ || !(*builtFor_ == input_)) {
            built_.reset();
            builtFor_.reset();
        }
    }
    if (!(profile == profile_)) {
        profile_ = std::move(profile);
        drawnProfile_.reset();
        dropped_.reset();
        dropAssumed_ = false;
        loadedFor_.reset();
        load();
        return;
    }
    refresh();
}

bool VizuGoPanel::unreviewed() const {
    if (!reviewSwitch_) {
        return false;
    }
    return std::any_of(profile_.legs.begin(), profile_.legs.end(), [](const auto& leg) {
        return leg.status != ostrakel::VizuLineStatus::laid || leg.proposed;
    });
}

void VizuGoPanel::load() {
    if (loadedFor_ == profile_.id) {
        refresh();
        return;
    }
    loadedFor_ = profile_.id;
    target_.reset();
    via_.clear();
    entrance_.reset();
    const bool usable =
        nav_ && ostrakel::lowerCased(nav_->profileId) == ostrakel::lowerCased(profile_.id);
    if (usable) {
        if (!nav_->targetId.empty() && profile_.station(nav_->targetId)) {
            target_ = nav_->targetId;
        }
        for (const auto& id : nav_->via) {
            if (profile_.station(id)) {
                via_.push_back(id);
            }
        }
        const auto* entrance = profile_.station(nav_->entranceId);
        if (entrance && entrance->entrance &&
            ostrakel::VizuProfiles::entrances(profile_).size() >= 2) {
            entrance_ = entrance->id;
        }
    }
    tapped_.reset();
    built_.reset();
    builtFor_.reset();
    planView_ = false;
    refresh();
}

void VizuGoPanel::tap(const std::string& stationId) {
    tapped_ = stationId;
    refresh();
}

void VizuGoPanel::reset() {
    target_.reset();
    entrance_.reset();
    tapped_.reset();
    built_.reset();
    via_.clear();
    refresh();
}

void VizuGoPanel::build() {
    if (unreviewed() || !target_) {
        return;
    }
    std::optional<ostrakel::PlanInput> made;
    if (auto busy = Planner::atlasBusy(input_)) {
        built_ = std::move(busy);
    } else if (const auto missing = Planner::missingDepths(routed(), *target_, via_, entrance_);
               !missing.empty()) {
        built_ = ostrakel::I18n::text(2886, joinedLabels(missing));
    } else if (const auto route =
                   Planner::route(routed(), *target_, via_, entrance_, std::nullopt)) {
        made = Planner::apply(input_, *route);
        built_ = ostrakel::I18n::text(1948, static_cast<std::int64_t>(route->points.size()),
                                      ostrakel::VizuFormat::metres(route->nav.lengthM));
    } else {
        built_ = ostrakel::I18n::text(1981);
    }
    builtFor_ = made ? *made : input_;
    refresh();
    if (made) {
        apply_(*made);
    }
}

const ostrakel::VizuProfile& VizuGoPanel::routed() const {
    return dropAssumed_ && dropped_ ? *dropped_ : profile_;
}

void VizuGoPanel::assumeDrop() {
    if (!dropped_) {
        dropped_ = ostrakel::VizuDryDepths::assumedDrop(profile_);
    }
    if (!dropped_ || dropAssumed_) {
        return;
    }
    dropAssumed_ = true;
    if (target_) {
        build();
    } else {
        refresh();
    }
}

void VizuGoPanel::showRoutePlanner(bool hasPlan) {
    const bool shown = hasPlan && reviewSwitch_;
    if (!shown) {
        if (routeBox_) {
            routeBox_->hide();
        }
        return;
    }
    if (route_) {
        if (auto* toggle = routeBox_->findChild<QAbstractButton*>("vizuGo.route.toggle")) {
            toggle->setText(q(ostrakel::VizuRouteText::text("UI_TITLE")));
        }
        route_->setInputs(profile_, input_);
        routeBox_->show();
        return;
    }
    route_ = new VizuRouteNativeView(
        profile_, input_,
        [this](const ostrakel::PlanInput& planned, const std::string&) { apply_(planned); });
    routeBox_ = disclosureGroup(q(ostrakel::VizuRouteText::text("UI_TITLE")), "vizuGo.route",
                                routeOpen_, route_, this);
    outer_->insertWidget(outer_->indexOf(title_) + 1, routeBox_);
}

void VizuGoPanel::refresh() {
    const bool hasPlan = ostrakel::VizuProfiles::hasPlanView(profile_);
    title_->setText(q(UI::title(profile_)));
    showRoutePlanner(hasPlan);
    viewChips_->setVisible(hasPlan);
    viewChips_->setSelection(planView_);
    VizuProfileCanvas::Input input;
    if (!drawnProfile_) {
        drawnProfile_ = VizuProfileCanvas::share(profile_);
    }
    input.profile = drawnProfile_;
    input.plan = hasPlan && planView_;
    input.target = target_;
    input.via = via_;
    input.entrance = entrance_;
    input.selected = tapped_;
    canvas_->setInput(std::move(input));
    hint_->setText(q(ostrakel::I18n::text(1943)));

    QWidget* previous = content_;
    content_ = new QWidget(this);
    outer_->addWidget(content_);
    if (previous) {
        previous->hide();
        previous->deleteLater();
    }
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // A dry survey says why no station has a depth, and offers the drop below the entrance.
    if (ostrakel::VizuDryDepths::isDry(profile_)) {
        if (dropAssumed_) {
            const auto from = ostrakel::VizuDryDepths::reference(profile_);
            column->addWidget(goWrapped(q(ostrakel::I18n::text(ostrakel::VizuDryDepths::assumedText,
                                                               from ? from->label() : "")),
                                        content_, "vizuGo.dropAssumed"));
        } else {
            column->addWidget(goWrapped(q(ostrakel::I18n::text(ostrakel::VizuDryDepths::whyText)),
                                        content_, "vizuGo.dryWhy"));
            if (!dropped_) {
                dropped_ = ostrakel::VizuDryDepths::assumedDrop(profile_);
            }
            if (dropped_) {
                auto* assume = new QPushButton(
                    q(ostrakel::I18n::text(ostrakel::VizuDryDepths::assumeText)), content_);
                assume->setObjectName("vizuGo.assumeDrop");
                connect(assume, &QPushButton::clicked, this, &VizuGoPanel::assumeDrop);
                column->addWidget(assume, 0, Qt::AlignLeading);
            }
        }
    }

    if (const auto* station = routed().station(tapped_)) {
        const std::string sep(UI::separator);
        auto* line = goWrapped(
            q(station->label() + sep +
              ostrakel::VizuFormat::metres(UI::distanceOf(profile_, station->id)) + sep +
              (station->depthKnown ? UI::depthText(station->depthM) : ostrakel::I18n::text(2885))),
            content_, "vizuGo.station");
        line->setFont(weighted(line->font(), QFont::Bold));
        column->addWidget(line);
        auto* buttons = new QWidget(content_);
        auto* flow = new FlowLayout(6, 4, buttons);
        flow->setContentsMargins(0, 0, 0, 0);
        const std::string id = station->id;
        auto* makeTarget = new QPushButton(q(ostrakel::I18n::text(1952)), buttons);
        makeTarget->setObjectName("vizuGo.target");
        flow->addWidget(makeTarget);
        connect(makeTarget, &QPushButton::clicked, this, [this, id] {
            target_ = id;
            std::erase(via_, id);
            tapped_.reset();
            built_.reset();
            refresh();
        });
        const bool isTarget = target_ && *target_ == id;
        if (!isTarget && !station->entrance) {
            auto* addVia = new QPushButton(q(ostrakel::I18n::text(1951)), buttons);
            addVia->setObjectName("vizuGo.via");
            flow->addWidget(addVia);
            connect(addVia, &QPushButton::clicked, this, [this, id] {
                if (std::find(via_.begin(), via_.end(), id) == via_.end()) {
                    via_.push_back(id);
                }
                tapped_.reset();
                built_.reset();
                refresh();
            });
        }
        if (station->entrance) {
            auto* startHere = new QPushButton(q(ostrakel::I18n::text(1953)), buttons);
            startHere->setObjectName("vizuGo.entrance");
            flow->addWidget(startHere);
            connect(startHere, &QPushButton::clicked, this, [this, id] {
                entrance_ = id;
                tapped_.reset();
                built_.reset();
                refresh();
            });
        }
        column->addWidget(buttons);
    }

    if (const auto* target = profile_.station(target_)) {
        column->addWidget(
            goWrapped(q(ostrakel::I18n::text(1944, target->label() + " (" +
                                                       ostrakel::VizuFormat::metres(
                                                           UI::distanceOf(profile_, target->id)) +
                                                       ")")),
                      content_, "vizuGo.targetLine"));
    }
    if (!via_.empty()) {
        std::vector<ostrakel::VizuStation> known;
        for (const auto& id : via_) {
            if (const auto* s = profile_.station(id)) {
                known.push_back(*s);
            }
        }
        column->addWidget(goWrapped(q(ostrakel::I18n::text(1945, joinedLabels(known))), content_,
                                    "vizuGo.viaLine"));
    }

    const bool blocked = unreviewed();
    auto* actions = new QWidget(content_);
    auto* flow = new FlowLayout(8, 4, actions);
    flow->setContentsMargins(0, 0, 0, 0);
    auto* buildButton = new QPushButton(q(ostrakel::I18n::text(1947)), actions);
    buildButton->setObjectName("vizuGo.build");
    buildButton->setDefault(true);
    buildButton->setEnabled(target_.has_value() && !blocked);
    flow->addWidget(buildButton);
    connect(buildButton, &QPushButton::clicked, this, &VizuGoPanel::build);
    if (target_ || !via_.empty()) {
        auto* resetButton = new QPushButton(q(ostrakel::I18n::text(1946)), actions);
        resetButton->setObjectName("vizuGo.reset");
        flow->addWidget(resetButton);
        connect(resetButton, &QPushButton::clicked, this, &VizuGoPanel::reset);
    }
    column->addWidget(actions);
    if (blocked) {
        auto* check =
            goWrapped(q(ostrakel::I18n::text(checkHintText)), content_, "vizuGo.checkHint");
        QFont small = check->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        check->setFont(small);
        column->addWidget(check);
    }
    if (built_) {
        auto* message = goWrapped(q(*built_), content_, "vizuGo.built");
        message->setFont(weighted(message->font(), QFont::DemiBold));
        column->addWidget(message);
    }
}

VizuGoSection::VizuGoSection(Store& store, QWidget* parent) : QGroupBox(parent), store_(store) {
    setObjectName("vizuGoSection");
    column_ = new QVBoxLayout(this);
    connect(&store_, &Store::techChanged, this, &VizuGoSection::refresh);
    connect(&store_, &Store::languageChanged, this, &VizuGoSection::refresh);
    connect(&store_, &Store::unitsChanged, this, &VizuGoSection::refresh);
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        if (field == Store::Field::vizuProfiles || field == Store::Field::vizuProfileInUse ||
            field == Store::Field::vizuProfileSelectedId) {
            refresh();
        }
    });
    refresh();
}

void VizuGoSection::refresh() {
    const auto& plan = store_.tech();
    const auto profile = plan.vizu ? store_.caves().vizuProfileForRoute() : std::nullopt;
    setVisible(profile.has_value());
    if (!profile) {
        return;
    }
    setTitle(q(ostrakel::I18n::text(1942)));
    const auto nav = plan.vizu->nav;
    if (panel_) {
        panel_->setInputs(*profile, nav, plan);
        return;
    }
    panel_ = new VizuGoPanel(
        *profile, nav, plan, [this](const ostrakel::PlanInput& next) { store_.setTech(next); },
        ostrakel::DeferredFeatures::reviewedRouteEditor(store_.isolated()), this);
    column_->addWidget(panel_);
}

} // namespace trevanor
