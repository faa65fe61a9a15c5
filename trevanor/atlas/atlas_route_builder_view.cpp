// The route builder.
#include "trevanor/atlas/atlas_route_builder_view.hpp"

#include "trevanor/atlas/atlas_route_actions_step.hpp"
#include "trevanor/atlas/atlas_route_bad_fields.hpp"
#include "trevanor/atlas/atlas_route_step.hpp"
#include "trevanor/atlas/atlas_route_text.hpp"
#include "trevanor/atlas/vizu_own_schematic_view.hpp"
#include "trevanor/atlas/vizu_schematic_store.hpp"
#include "trevanor/atlas/vizu_schematic_view.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/atlas/vizu_atlas_hazards.hpp"
#include "ostrakel/atlas/vizu_atlas_route_edit.hpp"
#include "ostrakel/cave/network/vizu_atlas_route_display.hpp"
#include "ostrakel/cave/network/vizu_schematic_view.hpp"
#include "ostrakel/cave/survey/vizu_schematic_route.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/vizu_atlas_text.hpp"

#include <fmt/format.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::WarningSeverity;
namespace Routes = ostrakel::VizuAtlasRoutes;

namespace {

// Builds the form once and then redraws it from the host's route: `refresh` reads the route
// through the binding and passes it to the parts. Edits from the steps, the plan menu and the
// schematic buttons go back through `commitRoute`, which stamps the date, writes the route and
// refreshes again. The view has no route member of its own, only the unfolded section, the refused
// number texts and the schematics built for the current record. The refused texts are shared with
// the route and actions steps and switch the primary button through the `changed` signal.
constexpr int tagRole = Qt::UserRole;
// Item data beside the title: `tagRole` holds the plan's id, while this role holds the line joined
// from its author and mode, which is empty when the plan has neither.
constexpr int captionRole = Qt::UserRole + 1;
/// Pause before the screenshot launch scrolls, so the unfolded editor has its height.
constexpr int unfoldScrollMs = 700;

QLabel* note(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    TextStyles::note(l);
    return l;
}

// An id that is present but empty counts as no plan.
bool hasPlan(const ostrakel::VizuAtlasRoute& route) {
    return route.source.planId && !route.source.planId->empty();
}

/// The plans in the menu show their author and rights under the title.
class PlanItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws in two passes: the style paints background and selection, then title and caption are
    // painted by hand into the upper and lower half. Items without a caption take the stock path.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QString caption = index.data(captionRole).toString();
        if (caption.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // Cleared so that the style does not draw the title as well, under the one painted by hand
        // below.
        opt.text.clear();
        const QWidget* widget = option.widget;
        // The option may carry no widget; the application's style stands in then.
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        // A 200 by 40 item leaves a box of 188 by 36, so title and caption each get a strip 18
        // pixels high.
        const QRect box = option.rect.adjusted(6, 2, -6, -2);
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        const QFontMetrics title(option.font);
        painter->drawText(
            box.adjusted(0, 0, 0, -box.height() / 2), Qt::AlignLeft | Qt::AlignVCenter,
            title.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, box.width()));
        QFont small = option.font;
        small.setPointSizeF(small.pointSizeF() * 0.85);
        painter->setFont(small);
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        painter->drawText(box.adjusted(0, box.height() / 2, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(small).elidedText(caption, Qt::ElideRight, box.width()));
        painter->restore();
    }

    // Doubles the stock height to give `paint` room for two lines: a 20-pixel row becomes 40. Rows
    // without a caption keep their height.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (!index.data(captionRole).toString().isEmpty()) {
            size.setHeight(size.height() * 2);
        }
        return size;
    }
};

} // namespace

namespace AtlasRouteBuilder {

// The numbers are padded with zeros, so month 3 becomes "03" and the texts sort in calendar order.
std::string today() {
    const QDate d = QDate::currentDate();
    return fmt::format("{:04d}-{:02d}-{:02d}", d.year(), d.month(), d.day());
}

} // namespace AtlasRouteBuilder

// Fills in missing callbacks first, then builds the form from top to bottom. `group` appends its
// box to `form_` at the moment it is called, so the order of the calls is the order on screen.
// `fields_` has to exist before the two steps that receive it, and the closing `refresh` needs all
// the widgets in place.
AtlasRouteBuilderView::AtlasRouteBuilderView(Setup setup, QWidget* parent)
    : QScrollArea(parent), setup_(std::move(setup)), fields_(new AtlasRouteBadFields(this)),
      content_(new QWidget(this)), form_(new QVBoxLayout(content_)) {
    setObjectName("atlas-route-builder");
    // Later code calls these three without a check, so each must hold a callable from here on. The
    // other callbacks stay optional and are tested where they are used.
    if (!setup_.schematics) {
        setup_.schematics = [](std::string_view id) { return VizuSchematicStore::forRecord(id); };
    }
    if (!setup_.isSink) {
        setup_.isSink = [](std::string_view id) { return ostrakel::VizuAtlasHazards::isSink(id); };
    }
    if (!setup_.today) {
        setup_.today = AtlasRouteBuilder::today;
    }
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    form_->setContentsMargins(16, 12, 16, 16);
    form_->setSpacing(12);

    auto* head = new QWidget(content_);
    auto* headColumn = new QVBoxLayout(head);
    headColumn->setContentsMargins(0, 0, 0, 0);
    headColumn->setSpacing(4);
    title_ = new QLabel(head);
    title_->setObjectName("atlas-route-title");
    title_->setWordWrap(true);
    TextStyles::headline(title_);
    headColumn->addWidget(title_);
    headColumn->addWidget(note(routeText("CREATE_HINT"), head));
    headColumn->addWidget(
        new SeverityLine(routeText("NOT_NAV_SHORT"), WarningSeverity::info, false, head));
    form_->addWidget(head);

    map_ = group(routeText("STEP_MAP"), "atlas-route-step-map");
    auto* mapColumn = static_cast<QVBoxLayout*>(map_->layout());
    noPlans_ = note(routeText("NO_PLANS"), map_);
    noPlans_->setObjectName("atlas-route-no-plans");
    mapColumn->addWidget(noPlans_);
    plan_ = new QComboBox(map_);
    plan_->setObjectName("atlas-route-plan");
    plan_->setAccessibleName(routeText("STEP_MAP"));
    plan_->setItemDelegate(new PlanItemDelegate(plan_));
    // `activated` fires when the user picks an entry, not when code sets the index, so redrawing
    // the menu cannot commit a plan.
    connect(plan_, &QComboBox::activated, this,
            [this](int at) { pickPlan(plan_->itemData(at, tagRole).toString()); });
    mapColumn->addWidget(plan_);
    sourceLine_ = new QLabel(map_);
    sourceLine_->setObjectName("atlas-route-source");
    sourceLine_->setWordWrap(true);
    TextStyles::caption(sourceLine_);
    mapColumn->addWidget(sourceLine_);
    mapColumn->addWidget(note(routeText("PLAN_RIGHTS_NOTE"), map_));

    // A layout of its own holds the place between the map and route steps, because the boxes in it
    // are replaced when the record changes.
    schematicBox_ = new QVBoxLayout;
    schematicBox_->setContentsMargins(0, 0, 0, 0);
    schematicBox_->setSpacing(12);
    form_->addLayout(schematicBox_);

    auto* routeBox = group(routeText("STEP_ROUTE"), "atlas-route-step-route");
    // The first callback takes a whole edited route, the second the section to unfold. Both end in
    // `refresh`, so the step is presented again while its own callback is still running.
    routeStep_ =
        new AtlasRouteStep({[this](ostrakel::VizuAtlasRoute r) { commitRoute(std::move(r)); },
                            [this](std::optional<std::string> id) { setOpen(std::move(id)); }},
                           fields_, routeBox);
    routeBox->layout()->addWidget(routeStep_);

    sink_ = new QGroupBox(content_);
    sink_->setObjectName("atlas-route-sink-box");
    auto* sinkColumn = new QVBoxLayout(sink_);
    auto* sinkLine = new SeverityLine(q(ostrakel::VizuExtraText::text("HAZARD_SINK")),
                                      WarningSeverity::warning, false, sink_);
    sinkLine->setObjectName("atlas-route-sink");
    sinkColumn->addWidget(sinkLine);
    form_->addWidget(sink_);

    auto* actionsBox = group(routeText("STEP_ACTIONS"), "atlas-route-step-actions");
    actions_ = new AtlasRouteActionsStep(
        [this](ostrakel::VizuAtlasRoute r) { commitRoute(std::move(r)); }, actionsBox, fields_);
    actionsBox->layout()->addWidget(actions_);

    ownBox_ = group(routeText("OWN_SCHEMA_TITLE"), "atlas-route-own");
    ownBox_->layout()->addWidget(note(routeText("OWN_SCHEMA_NOT_SURVEY"), ownBox_));
    // Starts with an empty route; the `refresh` at the end of the constructor supplies the host's.
    own_ = new VizuOwnSchematicView(ostrakel::VizuAtlasRoute{}, ownBox_);
    ownBox_->layout()->addWidget(own_);

    auto* calc = group(routeText("STEP_CALC"), "atlas-route-step-calc");
    calc->layout()->addWidget(note(routeText("CALC_HINT"), calc));
    fix_ = new SeverityLine(routeText("FIX_FIELDS"), WarningSeverity::danger, false, calc);
    fix_->setObjectName("atlas-route-fix");
    calc->layout()->addWidget(fix_);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    primary_ = new QPushButton(setup_.primary, calc);
    primary_->setObjectName("atlas-route-calculate");
    primary_->setDefault(true);
    connect(primary_, &QPushButton::clicked, this, &AtlasRouteBuilderView::primaryPressed);
    cancel_ = new QPushButton(routeText("CANCEL"), calc);
    cancel_->setObjectName("atlas-route-cancel");
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (setup_.onCancel) {
            setup_.onCancel();
        }
    });
    buttons->addWidget(primary_);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    static_cast<QVBoxLayout*>(calc->layout())->addLayout(buttons);
    form_->addStretch(1);
    setWidget(content_);

    // A change to the refused texts does not pass through `refresh` by itself, so the button and
    // its message follow this signal.
    connect(fields_, &AtlasRouteBadFields::changed, this, &AtlasRouteBuilderView::showCalc);
    hook_.setSingleShot(true);
    connect(&hook_, &QTimer::timeout, this, &AtlasRouteBuilderView::scrollToFirst);
    refresh();
}

// The layout must remain a QVBoxLayout, because the constructor casts it back to one for the map
// and calculation boxes.
QGroupBox* AtlasRouteBuilderView::group(const QString& title, const char* name) {
    auto* box = new QGroupBox(title, content_);
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    column->setSpacing(8);
    form_->addWidget(box);
    return box;
}

// Reads the route once and gives that same copy to all the parts, so they draw one state. It must
// not commit anything itself: `commitRoute` ends here, and the two would call each other without
// end.
void AtlasRouteBuilderView::refresh() {
    const ostrakel::VizuAtlasRoute route =
        setup_.route.get ? setup_.route.get() : ostrakel::VizuAtlasRoute{};
    const bool planned = hasPlan(route);
    title_->setText(q(route.source.placeName));
    showMap(route);
    showSchematics(route);
    routeStep_->present(route, setup_.bundle ? &*setup_.bundle : nullptr, planned, open_);
    sink_->setVisible(setup_.isSink(route.source.recordId));
    actions_->present(route);
    ownBox_->setVisible(!route.sections.empty());
    // Set even while the box is hidden, so the drawing is already current when the first section
    // makes it visible.
    own_->setRoute(route);
    showCalc();
}

// Shows either the plan menu or a plain source line. The menu needs the record from the catalogue;
// without a bundle, a catalogue or that record, the line is made from the route alone.
void AtlasRouteBuilderView::showMap(const ostrakel::VizuAtlasRoute& route) {
    const ostrakel::VizuAtlasRecord* record =
        setup_.bundle && setup_.bundle->catalog
            ? setup_.bundle->catalog->record(route.source.recordId)
            : nullptr;
    noPlans_->setVisible(false);
    plan_->setVisible(record != nullptr);
    sourceLine_->setVisible(record == nullptr);
    if (!record) {
        sourceLine_->setText(q(Routes::sourceLine(route)));
        return;
    }
    const auto view = ostrakel::VizuAtlas::plansView(
        setup_.bundle->plans ? &*setup_.bundle->plans : nullptr, route.source.recordId);
    // Stands in when there is no view. It is a named variable because `items` refers to it for the
    // rest of the method.
    const std::vector<ostrakel::VizuAtlasPlanItem> none;
    const auto& items = view ? view->plans : none;
    noPlans_->setVisible(items.empty());
    const ostrakel::VizuAtlasText atlas = setup_.bundle->table.with(ostrakel::I18n::language());
    // Rebuilt only when the offer changes, so an open menu is not disturbed.
    QStringList tags;
    for (const auto& item : items) {
        tags << q(item.id);
    }
    // The last tag belongs to the schematic entry. Plans a and b give the tags a, b and an empty
    // one, so the list is never empty and the first pass always differs from the still empty menu.
    tags << QString();
    QStringList have;
    for (int i = 0; i < plan_->count(); ++i) {
        have << plan_->itemData(i, tagRole).toString();
    }
    if (have != tags) {
        // Clearing and filling move the current index; the blocker keeps those steps from reaching
        // listeners of the menu.
        const QSignalBlocker quiet(plan_);
        plan_->clear();
        for (const auto& item : items) {
            // Only the parts that have text are joined, so no separator is left hanging. With
            // neither part the caption is empty and the delegate draws a single line.
            QStringList parts;
            if (!item.by.empty()) {
                parts << q(item.by);
            }
            const std::string mode = atlas.render(item.mode, {});
            if (!mode.empty()) {
                parts << q(mode);
            }
            plan_->addItem(q(item.title));
            const int at = plan_->count() - 1;
            plan_->setItemData(at, q(item.id), tagRole);
            plan_->setItemData(at, parts.join(QStringLiteral(" · ")), captionRole);
            plan_->setItemData(at, parts.join(QStringLiteral(" · ")), Qt::ToolTipRole);
        }
        plan_->addItem(routeText("SCHEMATIC"));
        plan_->setItemData(plan_->count() - 1, QString(), tagRole);
    }
    const QString current = q(route.source.planId.value_or(""));
    // A plan the menu does not hold gives -1, which leaves the menu without a selection instead of
    // showing a wrong plan.
    const int at = plan_->findData(current, tagRole);
    if (plan_->currentIndex() != at) {
        const QSignalBlocker quiet(plan_);
        plan_->setCurrentIndex(at);
    }
}

// Replaces the boxes of the previous record. Each new box has a button for each route of its
// schematic, below a drawing area that stays empty until `showSchematics` fills it.
void AtlasRouteBuilderView::buildSchematics(const std::string& recordId) {
    for (auto& part : schematics_) {
        schematicBox_->removeWidget(part.box);
        // `deleteLater` waits for the event loop, and until then the box is still a child of
        // `content_`, so it is hidden at once.
        part.box->hide();
        part.box->deleteLater();
    }
    schematics_.clear();
    for (auto& schematic : setup_.schematics(recordId)) {
        SchematicPart part;
        part.schematic = std::move(schematic);
        part.box = new QGroupBox(routeText("SCHEMA_PICK"), content_);
        TabChain::placeSoon(part.box);
        part.box->setObjectName(q("atlas-route-schematic-box-" + part.schematic.id));
        auto* column = new QVBoxLayout(part.box);
        part.drawing = new QVBoxLayout;
        part.drawing->setContentsMargins(0, 0, 0, 0);
        column->addLayout(part.drawing);
        for (const auto& r : part.schematic.routes) {
            auto* b = new QPushButton(routeText("SCHEMA_USE") + ": " + q(r.label), part.box);
            b->setObjectName(q("atlas-route-schematic-" + r.id));
            // A route with problems keeps its button but cannot be applied.
            b->setEnabled(ostrakel::VizuSchematics::problems(part.schematic, r.id).empty());
            // Copied for the handler: `part` is moved away and `r` ends with the loop, so
            // references to them would dangle by the time of a click.
            const ostrakel::VizuSchematic s = part.schematic;
            const std::string routeId = r.id;
            connect(b, &QPushButton::clicked, this, [this, s, routeId] {
                // Read at the click, so edits made since the box was built go into `applyRoute`.
                // When that yields nothing, the host's route stays untouched and unstamped.
                const auto current =
                    setup_.route.get ? setup_.route.get() : ostrakel::VizuAtlasRoute{};
                if (auto applied = ostrakel::VizuSchematics::applyRoute(current, s, routeId)) {
                    commitRoute(std::move(*applied));
                }
            });
            column->addWidget(b, 0, Qt::AlignLeft);
        }
        schematicBox_->addWidget(part.box);
        schematics_.push_back(std::move(part));
    }
    schematicsFor_ = recordId;
    schematicsBuilt_ = true;
}

// Runs on each refresh but does little when nothing changed: boxes are rebuilt only for another
// record, and a drawing is replaced only when its model differs.
void AtlasRouteBuilderView::showSchematics(const ostrakel::VizuAtlasRoute& route) {
    // The flag is needed beside the id: a first route with an empty record id would equal the
    // initial `schematicsFor_` and its schematics would not be built.
    if (!schematicsBuilt_ || schematicsFor_ != route.source.recordId) {
        buildSchematics(route.source.recordId);
    }
    for (auto& part : schematics_) {
        // The schematic the route is bound to shows the bound route together with the diver's
        // route. The others show their first route as a preview, or no route when they have none.
        const bool bound = route.schematic && route.schematic->id == part.schematic.id;
        std::optional<std::string> shownRoute;
        if (bound) {
            shownRoute = route.schematic->routeId;
        } else if (!part.schematic.routes.empty()) {
            shownRoute = part.schematic.routes.front().id;
        }
        auto v = ostrakel::VizuSchematics::view(
            part.schematic,
            shownRoute ? std::optional<std::string_view>(*shownRoute) : std::nullopt,
            bound ? &route : nullptr, nullptr, nullptr);
        // `view` is null on the first pass and is otherwise set only below, to a
        // `VizuSchematicView`, which is what makes this cast valid.
        auto* current = static_cast<VizuSchematicView*>(part.view);
        if (current && current->model() == v) {
            continue;
        }
        if (current) {
            part.drawing->removeWidget(current);
            // The old drawing lives on until the event loop deletes it, and would otherwise show
            // beside the new one.
            current->hide();
            current->deleteLater();
        }
        part.view = new VizuSchematicView(std::move(v), true, part.box);
        part.drawing->addWidget(part.view);
    }
}

// Message and button change together, so a disabled button comes with its reason.
void AtlasRouteBuilderView::showCalc() {
    const bool blocked = !fields_->empty();
    fix_->setVisible(blocked);
    primary_->setEnabled(!blocked);
}

// `change` works on a copy read from the host just now. The copy is stamped and written back even
// when `change` leaves it as it was.
void AtlasRouteBuilderView::commit(const std::function<void(ostrakel::VizuAtlasRoute&)>& change) {
    ostrakel::VizuAtlasRoute route =
        setup_.route.get ? setup_.route.get() : ostrakel::VizuAtlasRoute{};
    change(route);
    commitRoute(std::move(route));
}

// The stamp has to be set before the route is moved to the host. Without a setter the edit is
// dropped, and the refresh shows the host's route again.
void AtlasRouteBuilderView::commitRoute(ostrakel::VizuAtlasRoute route) {
    route.updatedAt = setup_.today();
    if (setup_.route.set) {
        setup_.route.set(std::move(route));
    }
    refresh();
}

// The unfolded section belongs to the view and not to the route, so this redraws without writing
// or stamping anything.
void AtlasRouteBuilderView::setOpen(std::optional<std::string> id) {
    open_ = std::move(id);
    refresh();
}

void AtlasRouteBuilderView::pickPlan(const QString& tag) {
    if (!setup_.bundle || !setup_.bundle->catalog) {
        return;
    }
    commit([&](ostrakel::VizuAtlasRoute& route) {
        // Looked up by the route that `commit` has just read, not the one last drawn, since the
        // host may have changed it in between.
        const auto* record = setup_.bundle->catalog->record(route.source.recordId);
        if (!record) {
            return;
        }
        // The schematic entry carries an empty tag, and picking it yields a reference made without
        // a plan id.
        const auto planId = tag.isEmpty() ? std::nullopt : std::optional(tag.toStdString());
        auto ref = Routes::ref(*record, setup_.bundle->catalog->catalogVersion(),
                               setup_.bundle->plans ? &*setup_.bundle->plans : nullptr, planId);
        route = Routes::setPlan(std::move(route), std::move(ref));
    });
}

// Tests the refused texts again although `showCalc` disables the button, so the rule does not rest
// on the button's state alone. The host is handed its route as it stands at the press.
void AtlasRouteBuilderView::primaryPressed() {
    if (!fields_->empty()) {
        return;
    }
    if (setup_.onPrimary) {
        setup_.onPrimary(setup_.route.get ? setup_.route.get() : ostrakel::VizuAtlasRoute{});
    }
}

void AtlasRouteBuilderView::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    if (shownOnce_) {
        return;
    }
    // Set before the other checks, so a builder first shown without sections does not unfold one
    // at a later show.
    shownOnce_ = true;
    if (!setup_.unfoldFirst) {
        return;
    }
    const auto route = setup_.route.get ? setup_.route.get() : ostrakel::VizuAtlasRoute{};
    if (route.sections.empty()) {
        return;
    }
    setOpen(route.sections.front().id);
    hook_.start(unfoldScrollMs);
}

void AtlasRouteBuilderView::hideEvent(QHideEvent* event) {
    // A builder hidden before the pause is over must not scroll afterwards. `shownOnce_` stays
    // set, so showing it again does not restart the timer.
    hook_.stop();
    QScrollArea::hideEvent(event);
}

// The row sits inside nested boxes, so its position is converted to `content_` coordinates, which
// the scroll bar counts in: a row starting at 480 sets the bar to 480, or to its maximum if that
// is smaller. Without a row the position stays.
void AtlasRouteBuilderView::scrollToFirst() {
    if (QWidget* row = routeStep_->row(0)) {
        verticalScrollBar()->setValue(row->mapTo(content_, QPoint(0, 0)).y());
    }
}

} // namespace trevanor
