// The route of the cave plan in the plan form.
#include "trevanor/cave/vizu_route_section.hpp"

#include "trevanor/atlas/atlas_community_model.hpp"
#include "trevanor/atlas/atlas_pin_banner.hpp"
#include "trevanor/atlas/atlas_route_plan_section.hpp"
#include "trevanor/atlas/vizu_atlas_destinations.hpp"
#include "trevanor/atlas/vizu_atlas_map_host.hpp"
#include "trevanor/atlas/vizu_route_source_section.hpp"
#include "trevanor/cave/photo/photo_plan_handover.hpp"
#include "trevanor/cave/photo/photo_plan_retrace_block.hpp"
#include "trevanor/cave/vizu_beta_banner.hpp"
#include "trevanor/cave/vizu_max_editor_bailout.hpp"
#include "trevanor/cave/vizu_section_chart.hpp"
#include "trevanor/cave/vizu_update.hpp"
#include "trevanor/controls/disclosure_group.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_atlas.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_sync.hpp"
#include "trevanor/state/store_vizu.hpp"
#include "trevanor/state/store_wizard.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/route/vizu_route_rows.hpp"
#include "ostrakel/caveplan/vizu_limits.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/community/atlas_text.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace trevanor {

using ostrakel::UnitQuantity;
using ostrakel::VizuPlan;
using ostrakel::VizuPoint;
using Rebuild::q;
namespace RouteRows = ostrakel::VizuRouteRows;

namespace {

using Catalog::text;

// The unit's label is put into the text when it is built, so a change of units needs new labels
// and leads to a rebuild.
QString withUnit(int id, UnitQuantity quantity) {
    return q(ostrakel::I18n::text(id, ostrakel::Units::label(quantity)));
}

// Gathers what the form's number fields share. The quantity ties a field to the chosen unit
// system; fields in minutes pass none, since they read the same in both. An empty label is for
// table cells, whose heading stands above the column.
NumField* numField(const QString& label, double lower, double upper, double step, int digits,
                   std::optional<UnitQuantity> quantity, int width, const char* help, double value,
                   QWidget* parent) {
    // Filled member by member: g++ 12 at -O3 misreads the nested initializer's string.
    NumField::Options options;
    options.label = label;
    options.format.lower = lower;
    options.format.upper = upper;
    options.format.step = step;
    options.format.digits = digits;
    options.format.quantity = quantity;
    options.width = width;
    options.help = QString::fromLatin1(help);
    return new NumField(std::move(options), value, parent);
}

QToolButton* removeButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(QStringLiteral("⊖"));
    button->setAutoRaise(true);
    button->setToolTip(text(1707));
    // The sign alone says nothing to a screen reader, so the tooltip's words are its name too.
    button->setAccessibleName(text(1707));
    return button;
}

// The switch has no default, which lets the compiler warn when a kind is added without a text. The
// return after it covers values outside the enumeration.
QString kindText(ostrakel::VizuPointKind kind) {
    switch (kind) {
    case ostrakel::VizuPointKind::entry:
        return text(1618);
    case ostrakel::VizuPointKind::point:
        return text(1614);
    case ostrakel::VizuPointKind::restriction:
        return text(1615);
    case ostrakel::VizuPointKind::sump:
        return text(1616);
    case ostrakel::VizuPointKind::target:
        return text(1617);
    }
    return {};
}

// Without a current the strength has no meaning and one text is enough. Otherwise direction and
// strength are joined: a medium current against the way in gives texts 1653 and 1656 with a dot
// between them.
QString currentText(const std::string& tag) {
    const auto [current, strength] = RouteRows::parseCurrentTag(tag);
    if (current == ostrakel::VizuEdit::Current::none) {
        return text(1652);
    }
    const int direction = current == ostrakel::VizuEdit::Current::againstIn ? 1653 : 1654;
    const int power = strength == ostrakel::VizuEdit::Strength::weak     ? 1655
                      : strength == ostrakel::VizuEdit::Strength::medium ? 1656
                                                                         : 1657;
    return text(direction) + QStringLiteral(" · ") + text(power);
}

} // namespace

// Edits go from the fields into the store and come back as techChanged, where planChanged()
// decides between refreshing the fields and building them anew. Language and units are part of the
// labels and need a rebuild. A new result touches only the chart.
VizuRouteSection::VizuRouteSection(Store& store, bool withSource, QWidget* parent)
    : QWidget(parent), store_(store), withSource_(withSource), outer_(new QVBoxLayout(this)) {
    setObjectName("vizuRoute");
    outer_->setContentsMargins(0, 0, 0, 0);
    connect(&store_, &Store::techChanged, this, &VizuRouteSection::planChanged);
    connect(&store_, &Store::languageChanged, this, &VizuRouteSection::rebuild);
    connect(&store_, &Store::unitsChanged, this, &VizuRouteSection::rebuild);
    connect(&store_, &Store::vizuChanged, this, &VizuRouteSection::refreshChart);
    rebuild();
}

// Reduces the plan to what decides which widgets there are. Values that a field can take in place
// are blanked, so two plans that differ only in them compare equal; whatever is left as it is
// forces a rebuild when it changes. A new field of the plan must be blanked here and refreshed in
// updateInPlace(), or neither.
VizuRouteSection::Shape VizuRouteSection::shapeOf() const {
    const auto& input = store_.tech();
    Shape shape;
    // Without a cave plan the shape stays empty, and planChanged() rebuilds for it.
    if (!input.vizu) {
        return shape;
    }
    VizuPlan plan = *input.vizu;
    // An atlas route's banners and sections read more of the plan: always built anew.
    if (!plan.atlasRoute) {
        for (auto& point : plan.points) {
            point.name.clear();
            point.distanceM = 0;
            // An unknown depth keeps its value here, and the two depth flags are kept for every
            // point, because they decide the field's hint and its italics. Typing a depth into an
            // empty field sets the known flag and so builds the table anew; changing a known depth
            // from 20 to 25 does not.
            if (point.depthKnown) {
                point.depthM = 0;
            }
            // With a scooter a point's kind decides whether its leg is ridden.
            if (!plan.dpv) {
                // Without a scooter the kind is just a choice in a box, which is refreshed in
                // place.
                point.kind = ostrakel::VizuPointKind::point;
            }
            point.inFactor = 1;
            point.outFactor = 1;
            // A leg's own speed and scooter choice are shown by its leg fields in place.
            point.speedMpm.reset();
            point.dpv.reset();
        }
        plan.swimSpeedMpm = 0;
        plan.targetHoldMin = 0;
        plan.jumpSetMin.reset();
        plan.jumpRemoveMin.reset();
        // The values go but the number of marks stays, so moving a mark from 50 to 60 keeps the
        // shape, while adding one changes it. The zones below are treated the same way.
        std::ranges::fill(plan.lineMarks, 0.0);
        plan.lineMarkStepM.reset();
        for (auto& zone : plan.stageZones) {
            zone = {};
        }
    }
    shape.plan = std::move(plan);
    // The retrace block comes and goes with the store's state, not with the plan alone, so it has
    // its own place in the shape.
    shape.retrace = !input.vizu->atlasRoute && PhotoPlanRetraceBlock::offered(store_);
    // The plan's name is left out: a name made from the depth follows a depth edit, and the
    // source section takes it in place.
    if (withSource_) {
        shape.emptyRoute = ostrakel::VizuEdit::isEmptyRoute(*input.vizu);
    }
    return shape;
}

// Moving a point from 120 to 150 leaves the shape equal and only refreshes the fields, which keeps
// the caret and focus of the diver who is typing. Adding a point lengthens the list, the shapes
// differ, and the section is rebuilt.
void VizuRouteSection::planChanged() {
    const Shape shape = shapeOf();
    // The stored shape describes the widgets on screen. It needs no update on the way in place,
    // since the new one is equal to it.
    if (content_ && shape_ && *shape_ == shape && shape.plan && !shape.plan->atlasRoute) {
        updateInPlace();
        return;
    }
    rebuild();
}

// Needs a plan and content built for the same shape; planChanged() checks both, so the plan is
// read here without a test. Fields are found by object name, so the names used here must match
// those given when they were built. A name that is not found is passed over.
void VizuRouteSection::updateInPlace() {
    const VizuPlan& plan = *store_.tech().vizu;
    if (auto* source = content_->findChild<VizuRouteSourceSection*>()) {
        source->setInput(store_.tech());
    }
    // A field that already shows the number keeps its text, and with it the caret.
    const auto number = [this](const QString& name, double value) {
        if (auto* field = content_->findChild<NumField*>(name); field && field->value() != value) {
            field->setValue(value);
        }
    };
    const auto choose = [this](const QString& name, const QVariant& wanted) {
        if (auto* box = content_->findChild<QComboBox*>(name)) {
            // A value the box does not offer leaves the choice as it is. Setting the index from
            // code does not raise activated, the signal the boxes are connected to, so the refresh
            // is not sent back to the store as an edit.
            if (const int at = box->findData(wanted); at >= 0 && at != box->currentIndex()) {
                box->setCurrentIndex(at);
            }
        }
    };
    for (std::size_t i = 0; i < plan.points.size(); ++i) {
        const VizuPoint& point = plan.points[i];
        const QString stem = QStringLiteral("vizuRoute.point.%1").arg(i);
        const QString shownName = q(plan.pointName(std::ptrdiff_t(i)));
        if (auto* name = content_->findChild<QLineEdit*>(stem + ".name")) {
            // Text the diver has typed but not yet finished counts as modified and is left alone;
            // otherwise a refresh caused by another field would wipe it.
            if (!name->isModified() && name->text() != q(point.name)) {
                name->setText(q(point.name));
            }
            // Refreshed even while the diver is typing: the placeholder is the name the plan gives
            // the point, and it shows only while the field is empty.
            name->setPlaceholderText(shownName);
        }
        // The entry has fixed labels instead of these fields, as pointTable() builds it.
        if (i > 0) {
            number(stem + ".distance", point.distanceM);
            choose(stem + ".kind", int(point.kind));
            choose(stem + ".current", q(RouteRows::currentTag(point)));
            // The names read out by a screen reader begin with the point's name, so they have to
            // follow a renaming.
            for (const char* part : {".kind", ".current"}) {
                if (auto* box = content_->findChild<QComboBox*>(stem + QLatin1String(part))) {
                    box->setAccessibleName(shownName + ": " +
                                           text(part == std::string_view(".kind") ? 1650 : 1651));
                }
            }
        }
        // For an unknown depth the field stays empty with its hint; writing the stored number
        // would show a placeholder as if it were measured.
        if (point.depthKnown) {
            number(stem + ".depth", point.depthM);
        }
        if (auto* leg = content_->findChild<VizuLegFields*>(QStringLiteral("vizuLeg.%1").arg(i))) {
            leg->setInput(store_.tech());
        }
    }
    if (auto* line = content_->findChild<SeverityLine*>("vizuRoute.invalid")) {
        // The line exists even for a sound route, so an edit that breaks or mends the route
        // changes only its text and visibility.
        const auto message = plan.validationError();
        line->setText(message ? q(ostrakel::VizuFormatter::routeErrorText(*message)) : QString());
        line->setVisible(message.has_value());
    }
    number("vizuRoute.swim", plan.swimSpeedMpm);
    number("vizuRoute.hold", plan.targetHoldMin);
    if (auto* hold = content_->findChild<NumField*>("vizuRoute.hold")) {
        // Whether the hold can be edited depends on the plan, so it is asked again after an edit,
        // not just at building time.
        hold->setEnabled(plan.holdEditable());
    }
    // Both jump times are optional in the plan; they are read through the functions that give a
    // number even when none is set.
    number("vizu.jumpSetMin", plan.jumpSet());
    number("vizu.jumpRemoveMin", plan.jumpRemove());
    // Zero stands for no step, here and in marks().
    number("vizuRoute.marks.step", plan.lineMarkStepM.value_or(0));
    for (std::size_t i = 0; i < plan.lineMarks.size(); ++i) {
        number(QStringLiteral("vizuRoute.mark.%1").arg(i), plan.lineMarks[i]);
    }
    for (std::size_t i = 0; i < plan.stageZones.size(); ++i) {
        const auto& zone = plan.stageZones[i];
        const QString stem = QStringLiteral("vizuRoute.zone.%1").arg(i);
        number(stem + ".from", zone.fromM);
        number(stem + ".to", zone.toM);
        choose(stem + ".kind", int(zone.kind));
    }
    // The chart draws the plan as well as the result, so it is renewed after an edit without
    // waiting for the calculation.
    refreshChart();
}

// Builds the section anew while keeping what the diver would notice losing: the focused field and
// the scroll position of the form around it. Both are read before the content is replaced and
// given back afterwards.
void VizuRouteSection::rebuild() {
    shape_ = shapeOf();
    // The diver typing in one cell keeps that cell: without this the focus falls to the next
    // field of the form and its scroll area jumps there.
    QString focused;
    // Only a focus inside this section is remembered. It is kept as a name, because the widget
    // itself does not survive the rebuild.
    if (QWidget* f = QApplication::focusWidget(); f && content_ && content_->isAncestorOf(f)) {
        focused = f->objectName();
    }
    // The form's scroll position too: the rebuilt table is laid out only later, and until
    // then the shorter page would pull the view elsewhere.
    QPointer<QScrollBar> bar;
    // Climbs to the nearest scroll area around the section. When there is none, the pointer stays
    // null and the position is left alone.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            bar = area->verticalScrollBar();
            break;
        }
    }
    const int at = bar ? bar->value() : 0;
    rebuildContent();
    // An empty name must not be searched for: findChild would then accept a widget without regard
    // to its name, and the focus would land in a strange field.
    if (!focused.isEmpty() && content_) {
        if (auto* again = content_->findChild<QWidget*>(focused)) {
            again->setFocus(Qt::OtherFocusReason);
        }
    }
    if (bar) {
        // Only what the shorter page took is given back: a place set meanwhile (the page put
        // back where the diver left it) stands.
        QTimer::singleShot(0, bar, [bar, at] {
            if (bar && bar->value() < at) {
                bar->setValue(at);
            }
        });
    }
}

// Fills fresh content from top to bottom in the order the diver sees it. An atlas route brings its
// own section in place of the point table, the chart and the three folded groups; the speed and
// time fields are common to both.
void VizuRouteSection::rebuildContent() {
    QVBoxLayout* column = Rebuild::freshContent(this, outer_, content_);
    // The old layout goes with the old content. While this is null refreshChart() does nothing,
    // which is also how it stays for an atlas route.
    chartBox_ = nullptr;
    const auto& input = store_.tech();
    if (!input.vizu) {
        // Without a cave plan the section is left empty.
        return;
    }
    if (withSource_) {
        column->addWidget(new VizuRouteSourceSection(
            input, vizuAtlasMapHost(store_.dir(), photoPlanWizardMaker(store_)),
            [this](const ostrakel::VizuAtlasRoute& route) {
                return store_.atlas().applyAtlasRouteToCurrent(route);
            },
            [this] { store_.atlas().detachAtlasRoute(); }, store_.defaults(), content_));
    }
    if (input.vizu->atlasRoute) {
        // The banner needs the community model; where none is installed, the route section below
        // is still built.
        if (auto* community = AtlasCommunityModel::installed()) {
            column->addWidget(new AtlasPinBanner(
                input, &store_.sync().client(),
                [this](const ostrakel::VizuAtlasRoute& route) {
                    store_.atlas().editAtlasRoute(route);
                },
                [this](const ostrakel::AtlasPins::Revision& revision) {
                    store_.plans().load(revision.input);
                    store_.say(Said::keyed(&ostrakel::AtlasText::render, "REVIEW_DONE",
                                           revision.input.name));
                },
                *community, content_));
        }
        auto* atlas = new AtlasRoutePlanSection(content_);
        atlas->onEdit = [this](const ostrakel::VizuAtlasRoute& route) {
            store_.atlas().editAtlasRoute(route);
        };
        atlas->onDetach = [this] { store_.atlas().detachAtlasRoute(); };
        atlas->viewer = vizuAtlasViewer(store_.defaults());
        atlas->onRestore = [this] { store_.atlas().restoreAtlasRoute(); };
        // The input comes after the callbacks and the viewer, so they are in place when the
        // section first fills itself.
        atlas->setInput(input);
        column->addWidget(atlas);
    }
    if (!input.vizu->atlasRoute && PhotoPlanRetraceBlock::offered(store_)) {
        column->addWidget(new PhotoPlanRetraceBlock(store_, content_));
    }
    auto* title = new QLabel(text(1645), content_);
    title->setObjectName("vizuRoute.title");
    TextStyles::headline(title);
    column->addWidget(title);
    column->addWidget(makeVizuBetaBanner(content_));
    // An atlas route brings its own line: only the speeds and times are the diver's.
    if (!input.vizu->atlasRoute) {
        buildLine(column);
    }
    buildCommon(column);
    if (!input.vizu->atlasRoute) {
        auto* chartBlock = new QWidget(content_);
        chartBox_ = new QVBoxLayout(chartBlock);
        chartBox_->setContentsMargins(0, 0, 0, 0);
        chartBox_->setSpacing(2);
        auto* heading = new QLabel(text(1676), chartBlock);
        TextStyles::headline(heading);
        chartBox_->addWidget(heading);
        column->addWidget(chartBlock);
        // Called once the heading is in the layout, because refreshChart() expects the heading
        // first and the chart second.
        refreshChart();
        // The open flags are members of this section and are passed by reference, so they outlive
        // the groups, which a rebuild replaces.
        column->addWidget(group(text(1660), "vizuRoute.quick", quickOpen_, quickLine()));
        column->addWidget(group(text(1681), "vizuRoute.marks", marksOpen_, marks()));
        column->addWidget(group(text(1683), "vizuRoute.zones", zonesOpen_, zones()));
    }
}

// Replaces the chart as a whole instead of changing it. It is called after a rebuild, after an
// edit in place and whenever the cave state changes, and returns early when there is no chart
// block or no cave plan.
void VizuRouteSection::refreshChart() {
    if (!chartBox_ || !store_.tech().vizu) {
        return;
    }
    // Item 0 is the heading and item 1 the chart. On the first call only the heading is there and
    // nothing has to be removed.
    if (chartBox_->count() > 1) {
        QWidget* old = chartBox_->itemAt(1)->widget();
        chartBox_->removeWidget(old);
        old->deleteLater();
    }
    const auto& result = store_.vizu().vizuResult();
    auto* chart =
        new VizuSectionChart(store_.tech(), result ? &*result : nullptr, chartBox_->parentWidget());
    chart->setObjectName("vizuRoute.chart");
    chart->setChartHeight(200);
    chartBox_->addWidget(chart);
}

// The part of the form that edits the line itself: the points, the button for another one, and the
// line that says what is wrong with the route.
void VizuRouteSection::buildLine(QVBoxLayout* column) {
    column->addWidget(pointTable());
    auto* add = new QPushButton(text(1646), content_);
    add->setObjectName("vizuRoute.addPoint");
    // The number of points is part of the shape, so adding one rebuilds the section and this limit
    // is tested again.
    add->setEnabled(store_.tech().vizu->points.size() < RouteRows::maxPoints);
    connect(add, &QPushButton::clicked, this,
            [this] { store_.setTech(ostrakel::VizuEdit::addPoint(store_.tech())); });
    column->addWidget(add, 0, Qt::AlignLeft);
    // Always there, hidden while the route is sound, so an edit can show or clear it in place.
    const auto message = store_.tech().vizu->validationError();
    auto* line =
        new SeverityLine(message ? q(ostrakel::VizuFormatter::routeErrorText(*message)) : QString(),
                         ostrakel::WarningSeverity::danger, false, content_);
    line->setObjectName("vizuRoute.invalid");
    line->setVisible(message.has_value());
    column->addWidget(line);
}

// The fields that both a drawn line and an atlas route have. Each edit passes a small change of
// the plan to updateVizu, so a handler names only the one value it sets and works on the plan as
// it is at that moment.
void VizuRouteSection::buildCommon(QVBoxLayout* column) {
    const VizuPlan& plan = *store_.tech().vizu;
    const auto edit = [this](auto transform) { updateVizu(store_, transform); };
    auto* swim = numField(withUnit(1658, UnitQuantity::speed), 1, 100, 1, 0, UnitQuantity::speed,
                          56, "swim_speed", plan.swimSpeedMpm, content_);
    // The stem is the name by which updateInPlace() finds the field again; changing it in one
    // place only would leave the field showing an old number.
    swim->setStem("vizuRoute.swim");
    connect(swim, &NumField::valueEdited, this,
            [edit](double v) { edit([v](VizuPlan& p) { p.swimSpeedMpm = v; }); });
    column->addWidget(swim);
    auto* caption = new QLabel(text(1659), content_);
    TextStyles::note(caption);
    column->addWidget(caption);

    auto* hold = numField(text(1670), 0, 300, 1, 0, std::nullopt, 52, "target_hold",
                          plan.targetHoldMin, content_);
    hold->setStem("vizuRoute.hold");
    hold->setEnabled(plan.holdEditable());
    connect(hold, &NumField::valueEdited, this,
            [edit](double v) { edit([v](VizuPlan& p) { p.targetHoldMin = v; }); });
    column->addWidget(hold);

    auto* set = numField(text(2870), 0, 30, 0.5, 1, std::nullopt, 52, "jump_time", plan.jumpSet(),
                         content_);
    set->setStem("vizu.jumpSetMin");
    // The field shows a number even when the plan has none set; an edit here stores one, and from
    // then on the plan carries its own time.
    connect(set, &NumField::valueEdited, this,
            [edit](double v) { edit([v](VizuPlan& p) { p.jumpSetMin = v; }); });
    column->addWidget(set);
    auto* remove =
        numField(text(2871), 0, 30, 0.5, 1, std::nullopt, 52, "", plan.jumpRemove(), content_);
    remove->setStem("vizu.jumpRemoveMin");
    connect(remove, &NumField::valueEdited, this,
            [edit](double v) { edit([v](VizuPlan& p) { p.jumpRemoveMin = v; }); });
    column->addWidget(remove);
}

// Builds a grid with headings in rows 0 and 1 and three rows for each point. It reads the plan
// once; the handlers keep ids or indices instead of references into the plan, since the plan they
// were built from may have been replaced when they run.
QWidget* VizuRouteSection::pointTable() {
    const VizuPlan& plan = *store_.tech().vizu;
    auto* table = new QWidget(content_);
    table->setObjectName("vizuRoute.points");
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    const QString depthUnit = q(ostrakel::Units::label(UnitQuantity::depth));
    const QString heads[] = {text(1647), text(1648) + ", " + depthUnit,
                             text(1649) + ", " + depthUnit, text(1650), text(1651)};
    // Each point takes two lines (name, distance and depth; then kind and current) so that the
    // table fits the form's width in every language and unit system; a leg's own speed and
    // scooter use follow on a third.
    const int headAt[][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}};
    for (int c = 0; c < 5; ++c) {
        auto* head = new QLabel(heads[c], table);
        TextStyles::note(head);
        head->setWordWrap(false);
        grid->addWidget(head, headAt[c][0], headAt[c][1]);
    }
    // Edits find their point by id: a point removed in the meantime drops the edit.
    const auto setPoint = [this](const std::string& id, auto change) {
        const auto& live = store_.tech();
        if (!live.vizu) {
            return;
        }
        const auto& points = live.vizu->points;
        const auto at = std::ranges::find(points, id, &VizuPoint::id);
        if (at == points.end()) {
            return;
        }
        // The change is made on a copy, and updatePoint makes a new plan from it. The store's own
        // point is not touched, so the change reaches the views through setTech like other edits.
        VizuPoint point = *at;
        change(point);
        store_.setTech(
            ostrakel::VizuEdit::updatePoint(live, std::int64_t(at - points.begin()), point));
    };
    for (std::size_t i = 0; i < plan.points.size(); ++i) {
        const VizuPoint& point = plan.points[i];
        // Rows 0 and 1 hold the headings, so point 0 starts at row 2, point 1 at row 5 and point 2
        // at row 8. The next row holds kind and current, the one after it the leg's fields, which
        // the entry does not have.
        const int row = 3 * int(i) + 2;
        const QString stem = QStringLiteral("vizuRoute.point.%1").arg(i);
        // Copied, so that the handlers below own the id.
        const std::string id = point.id;

        auto* name = new QLineEdit(q(point.name), table);
        name->setObjectName(stem + ".name");
        name->setPlaceholderText(q(plan.pointName(std::ptrdiff_t(i))));
        name->setFixedWidth(76);
        connect(name, &QLineEdit::editingFinished, this, [setPoint, id, name] {
            // editingFinished also comes when the field merely loses the focus. Text set by code
            // is not marked as modified, so tabbing through the names changes nothing.
            if (!name->isModified()) {
                return;
            }
            // Cleared before the edit is sent, so the refresh that follows may write to this field
            // again, and leaving it after pressing Enter does not send the same name twice.
            name->setModified(false);
            const std::string typed = name->text().toStdString();
            setPoint(id, [&typed](VizuPoint& p) { p.name = typed; });
        });
        grid->addWidget(name, row, 0);

        // The entry is where the line begins, so its distance is a plain 0 and not a field.
        if (i == 0) {
            auto* zero = new QLabel(q(ostrakel::Units::number(0, UnitQuantity::depth)), table);
            zero->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            zero->setFixedWidth(60);
            grid->addWidget(zero, row, 1);
        } else {
            auto* distance = numField({}, 0, ostrakel::vizuMaxDistanceM, 1, 0, UnitQuantity::depth,
                                      60, "", point.distanceM, table);
            distance->setStem(stem + ".distance");
            connect(distance, &NumField::valueEdited, this, [setPoint, id](double v) {
                setPoint(id, [v](VizuPoint& p) { p.distanceM = v; });
            });
            grid->addWidget(distance, row, 1);
        }
        auto* depth = numField({}, 0, 300, 1, 1, UnitQuantity::depth, 50, "", point.depthM, table);
        depth->setStem(stem + ".depth");
        // A placeholder depth is no depth: show the field empty with its hint, never "0.0".
        if (!point.depthKnown) {
            // The narrow cell takes the short hint; the whole sentence is its tooltip.
            depth->setUnknown(q(VizuUxText::text("DEPTH_HINT_SHORT")));
            depth->setToolTip(q(ostrakel::VizuPhotoPlan::Text::text("DEPTH_UNSET")));
        } else if (point.depthAssumed) {
            QFont assumed = depth->lineEdit()->font();
            assumed.setItalic(true);
            depth->lineEdit()->setFont(assumed);
            depth->setToolTip(q(VizuUxText::text("DEPTH_ASSUMED_HINT")));
            depth->lineEdit()->setAccessibleDescription(depth->toolTip());
        }
        // A typed depth counts as known and no longer as assumed. For a point where that was not
        // so before, the shape changes and the rebuilt field loses its hint or its italics.
        connect(depth, &NumField::valueEdited, this, [setPoint, id](double v) {
            setPoint(id, [v](VizuPoint& p) {
                p.depthM = v;
                p.depthKnown = true;
                p.depthAssumed = false;
            });
        });
        grid->addWidget(depth, row, 2);

        const QString accessible = q(plan.pointName(std::ptrdiff_t(i))) + ": ";
        if (i == 0) {
            auto* kind = new QLabel(text(1618), table);
            kind->setFixedWidth(92);
            grid->addWidget(kind, row + 1, 1);
            auto* none = new QLabel(QStringLiteral("—"), table);
            TextStyles::note(none);
            none->setFixedWidth(124);
            grid->addWidget(none, row + 1, 2);
        } else {
            using K = ostrakel::VizuPointKind;
            auto* kind = new QComboBox(table);
            kind->setObjectName(stem + ".kind");
            kind->setAccessibleName(accessible + text(1650));
            kind->setFixedWidth(92);
            // The entry kind is not offered, because it belongs to the first point, which has a
            // label here. The number of the kind is stored as item data, and updateInPlace() looks
            // it up by that same number.
            for (auto k : {K::point, K::restriction, K::sump, K::target}) {
                kind->addItem(kindText(k), int(k));
                if (k == point.kind) {
                    kind->setCurrentIndex(kind->count() - 1);
                }
            }
            // activated is raised by the diver's choice and not by setCurrentIndex, so filling the
            // box or refreshing it does not count as an edit.
            connect(kind, &QComboBox::activated, this, [setPoint, id, kind](int at) {
                const auto chosen = K(kind->itemData(at).toInt());
                setPoint(id, [chosen](VizuPoint& p) { p.kind = chosen; });
            });
            grid->addWidget(kind, row + 1, 1);

            auto* current = new QComboBox(table);
            current->setObjectName(stem + ".current");
            current->setAccessibleName(accessible + text(1651));
            current->setFixedWidth(124);
            const auto shown = RouteRows::currentTag(point);
            // The tag is stored as item data beside the translated text, so the choice can be read
            // back whatever the language.
            for (const auto& tag : RouteRows::currentTags()) {
                current->addItem(currentText(tag), q(tag));
                if (tag == shown) {
                    current->setCurrentIndex(current->count() - 1);
                }
            }
            connect(current, &QComboBox::activated, this, [setPoint, id, current](int at) {
                const auto parsed =
                    RouteRows::parseCurrentTag(current->itemData(at).toString().toStdString());
                setPoint(id, [&parsed](VizuPoint& p) {
                    // One choice in the box stands for direction and strength together;
                    // withCurrent turns the pair into the point's own values.
                    p = ostrakel::VizuEdit::withCurrent(p, parsed.first, parsed.second);
                });
            });
            grid->addWidget(current, row + 1, 2);
        }

        auto* remove = removeButton(table);
        remove->setObjectName(stem + ".remove");
        // The entry cannot be removed, and with two points left neither can the other: the line
        // needs a beginning and one point to reach.
        remove->setEnabled(i > 0 && plan.points.size() >= 3);
        connect(remove, &QToolButton::clicked, this, [this, i] {
            store_.setTech(ostrakel::VizuEdit::removePoint(store_.tech(), std::int64_t(i)));
        });
        grid->addWidget(remove, row, 3);
        // A leg is the stretch that leads to a point, so the entry has none. Its edits go through
        // the wizard's function for cave plans and not through setPoint.
        if (i > 0) {
            auto* leg = new VizuLegFields(
                store_.tech(), std::int64_t(i),
                [this](const VizuMaxTransform& transform) {
                    store_.wizard().editVizuMax(transform);
                },
                table);
            grid->addWidget(leg, row + 2, 0, 1, 4);
        }
    }
    // Columns 0 to 3 are in use; the empty column 4 takes the spare width, so the cells stay
    // together at the left.
    grid->setColumnStretch(4, 1);
    return table;
}

// Builds a whole line from three numbers. They are members of the section, not part of the plan,
// so they survive a rebuild, and the route stays as it is until the button is pressed.
QWidget* VizuRouteSection::quickLine() {
    auto* box = new QWidget(content_);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    struct QuickField {
        int label;
        double* value;
        double lower;
        double step;
        int width;
        const char* help;
        const char* stem;
    };
    const QuickField fields[] = {
        {1661, &simpleEntry_, 0, 3, 56, "entry_depth", "vizuRoute.quick.entry"},
        {1662, &simpleMax_, 1, 3, 56, "max_depth_vizu", "vizuRoute.quick.max"},
        {1663, &simplePen_, 10, 50, 70, "penetration", "vizuRoute.quick.pen"},
    };
    for (const auto& s : fields) {
        // The penetration is a distance and may go up to the longest line allowed; the two depths
        // end at 300.
        const double upper = s.label == 1663 ? ostrakel::vizuMaxDistanceM : 300;
        auto* field = numField(text(s.label), s.lower, upper, s.step, 0, UnitQuantity::depth,
                               s.width, s.help, *s.value, box);
        field->setStem(QString::fromLatin1(s.stem));
        // Points at the member, not at the table of fields above, which is gone once this function
        // returns.
        double* target = s.value;
        connect(field, &NumField::valueEdited, this, [target, field](double v) {
            *target = v;
            // The plan does not change here, so no refresh from the store will update the field;
            // it is told its new value directly.
            field->setValue(v);
        });
        column->addWidget(field);
    }
    auto* build = new QPushButton(text(1715), box);
    build->setObjectName("vizuRoute.quick.build");
    build->setDefault(true);
    connect(build, &QPushButton::clicked, this, [this] {
        store_.setTech(RouteRows::quickLine(store_.tech(), simpleEntry_, simpleMax_, simplePen_));
    });
    column->addWidget(build, 0, Qt::AlignLeft);
    return box;
}

// The step for regular marks and, below it, the marks entered one by one. The handlers know their
// mark by its index. That holds because a change in the number of marks changes the shape and
// builds these rows anew with fresh indices.
QWidget* VizuRouteSection::marks() {
    const VizuPlan& plan = *store_.tech().vizu;
    auto* box = new QWidget(content_);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* step = numField(withUnit(1682, UnitQuantity::depth), 0, 5000, 10, 0, UnitQuantity::depth,
                          64, "line_marks", plan.lineMarkStepM.value_or(0), box);
    step->setStem("vizuRoute.marks.step");
    connect(step, &NumField::valueEdited, this, [this, step](double v) {
        store_.setTech(RouteRows::setMarkStep(store_.tech(), v));
        // A step too short to store shows as none even when the plan did not change.
        if (const auto& cave = store_.tech().vizu) {
            step->setValue(cave->lineMarkStepM.value_or(0));
        }
    });
    column->addWidget(step);
    for (std::size_t i = 0; i < plan.lineMarks.size(); ++i) {
        auto* row = new QHBoxLayout();
        auto* cell = numField({}, 0, ostrakel::vizuMaxDistanceM, 1, 0, UnitQuantity::depth, 70, "",
                              plan.lineMarks[i], box);
        cell->setStem(QStringLiteral("vizuRoute.mark.%1").arg(i));
        connect(cell, &NumField::valueEdited, this,
                [this, i](double v) { store_.setTech(RouteRows::setMark(store_.tech(), i, v)); });
        row->addWidget(cell);
        auto* remove = removeButton(box);
        remove->setObjectName(QStringLiteral("vizuRoute.mark.%1.remove").arg(i));
        connect(remove, &QToolButton::clicked, this,
                [this, i] { store_.setTech(RouteRows::removeMark(store_.tech(), i)); });
        row->addWidget(remove);
        row->addStretch(1);
        column->addLayout(row);
    }
    auto* add = new QPushButton(text(1729), box);
    add->setObjectName("vizuRoute.marks.add");
    // Tested again at the rebuild that follows an added or removed mark.
    add->setEnabled(plan.lineMarks.size() < RouteRows::maxMarks);
    connect(add, &QPushButton::clicked, this,
            [this] { store_.setTech(RouteRows::addMark(store_.tech())); });
    column->addWidget(add, 0, Qt::AlignLeft);
    return box;
}

// One row for each zone: where it begins, where it ends and what is not possible there. As with
// the marks, a handler keeps the zone's index, and adding or removing a zone rebuilds the rows.
QWidget* VizuRouteSection::zones() {
    const VizuPlan& plan = *store_.tech().vizu;
    auto* box = new QWidget(content_);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    for (std::size_t i = 0; i < plan.stageZones.size(); ++i) {
        const auto& zone = plan.stageZones[i];
        const QString stem = QStringLiteral("vizuRoute.zone.%1").arg(i);
        auto* row = new QHBoxLayout();
        auto* from = numField(withUnit(1726, UnitQuantity::depth), 0, ostrakel::vizuMaxDistanceM, 1,
                              0, UnitQuantity::depth, 64, "", zone.fromM, box);
        from->setStem(stem + ".from");
        connect(from, &NumField::valueEdited, this, [this, i](double v) {
            store_.setTech(RouteRows::setZoneFrom(store_.tech(), i, v));
        });
        row->addWidget(from);
        auto* to = numField(withUnit(1727, UnitQuantity::depth), 0, ostrakel::vizuMaxDistanceM, 1,
                            0, UnitQuantity::depth, 64, "", zone.toM, box);
        to->setStem(stem + ".to");
        connect(to, &NumField::valueEdited, this,
                [this, i](double v) { store_.setTech(RouteRows::setZoneTo(store_.tech(), i, v)); });
        row->addWidget(to);
        auto* kind = new QComboBox(box);
        kind->setObjectName(stem + ".kind");
        kind->setAccessibleName(text(1683));
        kind->addItem(text(1684), int(ostrakel::StageZoneKind::noPass));
        kind->addItem(text(1685), int(ostrakel::StageZoneKind::noDrop));
        // The positions follow the order of the two addItem calls above, so a change of that order
        // must be made here too. Later refreshes look the kind up by its item data instead.
        kind->setCurrentIndex(zone.kind == ostrakel::StageZoneKind::noPass ? 0 : 1);
        connect(kind, &QComboBox::activated, this, [this, i, kind](int at) {
            store_.setTech(RouteRows::setZoneKind(
                store_.tech(), i, ostrakel::StageZoneKind(kind->itemData(at).toInt())));
        });
        row->addWidget(kind);
        auto* remove = removeButton(box);
        remove->setObjectName(stem + ".remove");
        connect(remove, &QToolButton::clicked, this,
                [this, i] { store_.setTech(RouteRows::removeZone(store_.tech(), i)); });
        row->addWidget(remove);
        row->addStretch(1);
        column->addLayout(row);
    }
    auto* add = new QPushButton(text(1728), box);
    add->setObjectName("vizuRoute.zones.add");
    add->setEnabled(plan.stageZones.size() < RouteRows::maxZones);
    connect(add, &QPushButton::clicked, this,
            [this] { store_.setTech(RouteRows::addZone(store_.tech())); });
    column->addWidget(add, 0, Qt::AlignLeft);
    return box;
}

// The body must already be built when it is passed in; the flag is a member of the section, so it
// is still there after the group itself has been replaced.
QWidget* VizuRouteSection::group(const QString& title, const char* id, bool& open, QWidget* body) {
    return disclosureGroup(title, QString::fromLatin1(id), open, body, content_);
}

} // namespace trevanor
