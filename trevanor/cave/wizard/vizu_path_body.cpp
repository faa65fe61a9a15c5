// The path step's working area: the route board with its tools, hint, lower panel of point
// actions and the coach card.
#include "trevanor/cave/wizard/vizu_path_body.hpp"

#include "trevanor/cave/board/vizu_board_maps.hpp"
#include "trevanor/cave/photo/photo_plan_retrace_button.hpp"
#include "trevanor/cave/ux/vizu_point_list_panel.hpp"
#include "trevanor/cave/ux/vizu_tall_button_styles.hpp"
#include "trevanor/cave/ux/vizu_ux_parts.hpp"
#include "trevanor/cave/wizard/vizu_manual_jumps.hpp"
#include "trevanor/cave/wizard/vizu_point_menu.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/help/help_info.hpp"
#include "trevanor/help/help_tour_store.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/cave/nav/vizu_inventory.hpp"
#include "ostrakel/cave/route/vizu_steps.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/help/help_tours.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/util/settings.hpp"

#include <QAccessible>
#include <QButtonGroup>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

namespace {

using VizuUx::q;
namespace Wording = ostrakel::PlatformWording;

// Smallest side of a control in the tool row and the board's corner; toolsRoom reckons with it
// too.
constexpr int hitSide = 44;
constexpr int bodySpacing = 4;
// A new cave plan's line: the entry, the point where the cave begins and the far end.
constexpr std::size_t starterPoints = 3;
// The drawing is what this step is for: it keeps room enough to aim at a point even in the
// smallest window, and the page scrolls instead.
constexpr int boardMinHeight = 360;

// Sets the weight as well as the size: without the last argument a bold font becomes regular.
void pathScaled(QWidget* widget, double scale, bool bold = false) {
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    widget->setFont(font);
}

// Wrapping makes a label's height depend on its width, which is why fitLower has to ask for the
// height at the panel's width.
QLabel* wrapping(QWidget* parent, const char* id) {
    auto* label = new QLabel(parent);
    label->setObjectName(id);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Icons drawn here look the same on every desktop, where a theme may have none of them.
QIcon drawnIcon(bool camera, const QColor& colour) {
    // All coordinates below belong to this 40 by 40 square; the buttons show it at their own icon
    // size, 22 or 24.
    QPixmap pixmap(40, 40);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (camera) {
        QPainterPath body;
        body.addRoundedRect(QRectF(5, 12, 30, 21), 4, 4);
        p.drawPath(body);
        p.drawLine(QPointF(14, 12), QPointF(17, 7));
        p.drawLine(QPointF(17, 7), QPointF(23, 7));
        p.drawLine(QPointF(23, 7), QPointF(26, 12));
        p.drawEllipse(QPointF(20, 22.5), 6, 6);
    } else {
        // A folded sheet of three panels, each 10 wide: the upper corners alternate between 10 and
        // 6, the lower ones between 34 and 30, and the two lines below mark the folds at 15 and
        // 25.
        const QPointF fold[] = {{5, 10},  {15, 6},  {25, 10}, {35, 6},
                                {35, 30}, {25, 34}, {15, 30}, {5, 34}};
        p.drawPolygon(fold, 8);
        p.drawLine(QPointF(15, 6), QPointF(15, 30));
        p.drawLine(QPointF(25, 10), QPointF(25, 34));
    }
    return QIcon(pixmap);
}

// Glyph and label may be empty, as for the list toggle, whose face and name refresh fills in.
QToolButton* iconButton(const QString& glyph, const QString& label, const char* id,
                        QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(id);
    button->setText(glyph);
    button->setAutoRaise(true);
    button->setMinimumSize(hitSide, hitSide);
    button->setIconSize(QSize(22, 22));
    button->setAccessibleName(label);
    button->setToolTip(label);
    pathScaled(button, 1.3);
    return button;
}

// A circle of translucent fill behind an icon button, as the board's corner wants it.
class RoundButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    // Paints the whole button itself without calling the base class. An icon takes precedence over
    // the text, and the fill turns nearly opaque while the button is held down.
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = palette().color(QPalette::Window);
        fill.setAlphaF(isDown() ? 0.98F : 0.85F);
        p.setPen(QPen(palette().color(QPalette::Mid), 1));
        p.setBrush(fill);
        // Drawn one pixel inside the edge, so the outline is not cut off by the widget's bounds.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        if (!icon().isNull()) {
            const QSize s = iconSize();
            // Centres the icon: in a button 44 wide, an icon 24 wide starts at (44 - 24) / 2 = 10.
            icon().paint(&p,
                         QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s));
        } else {
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(rect(), Qt::AlignCenter, text());
        }
    }
};

// The coach card's rounded, shadowed backing.
class CoachCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Leaves the corners outside the rounded path unpainted, so the shadow effect, which works
    // from what is painted, follows the rounded shape.
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = palette().color(QPalette::Window);
        fill.setAlphaF(0.96F);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
        p.fillPath(path, fill);
    }
};

// The coach's text, as tall as the longest of its steps' texts at its width: the card keeps
// its height from step to step, so nothing below or beside it moves.
class CoachText : public QLabel {
public:
    explicit CoachText(QWidget* parent) : QLabel(parent) {
        setObjectName("vizu.coach.text");
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        probe_.setTextFormat(Qt::PlainText);
        probe_.setWordWrap(true);
    }

    // Refresh calls this each time the card is shown, so a new layout is asked for only when the
    // texts differ.
    void setSteps(QStringList steps) {
        if (steps != steps_) {
            steps_ = std::move(steps);
            updateGeometry();
        }
    }

    // Measures each step's text at the given width and returns the tallest. If three texts need
    // 40, 60 and 20 pixels, the answer is 60 whichever of them is showing. The font is copied over
    // first, because it may have changed since the last call.
    int heightForWidth(int width) const override {
        int out = QLabel::heightForWidth(width);
        probe_.setFont(font());
        for (const auto& step : steps_) {
            probe_.setText(step);
            out = std::max(out, probe_.heightForWidth(width));
        }
        return out;
    }

private:
    QStringList steps_;
    // Used for measuring and never shown. It is mutable because heightForWidth is const yet has to
    // put each text into it.
    mutable QLabel probe_;
};

} // namespace

// Builds the fixed parts once. The board, the point list and the point menu are left to
// ensureBoard, ensureList and syncMenu, which the closing refresh reaches as needed. The marks are
// computed from data_, so data_ must stay declared before marks_ in the class.
VizuPathBody::VizuPathBody(VizuWizardContext ctx, VizuBoardData board, VizuBoardUI& ui,
                           VizuBoardActions actions, ostrakel::Settings* defaults, QWidget* parent)
    : QWidget(parent), ctx_(std::move(ctx)), data_(std::move(board)), ui_(&ui),
      actions_(std::move(actions)), defaults_(defaults), marks_(marksOf(data_.input)) {
    setObjectName("vizu.pathBody");
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(8, 0, 8, 4);
    column_->setSpacing(bodySpacing);

    auto* toolsRow = new QHBoxLayout();
    toolsRow->setSpacing(4);
    toolPicker_ = new QWidget(this);
    toolPicker_->setObjectName("vizu.tool");
    auto* pickerRow = new QHBoxLayout(toolPicker_);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    pickerRow->setSpacing(0);
    tools_ = new QButtonGroup(toolPicker_);
    tools_->setExclusive(true);
    const QString toolTitles[] = {q(ostrakel::I18n::text(2711)), q(Wording::text("MAC_TOOL_TAP"))};
    const char* toolIds[] = {"vizu.tool.aim", "vizu.tool.tap"};
    for (int i = 0; i < 2; ++i) {
        auto* option = new QPushButton(toolTitles[i], toolPicker_);
        option->setObjectName(toolIds[i]);
        option->setCheckable(true);
        option->setMinimumHeight(hitSide);
        // The position doubles as the button's id: 0 aims and 1 taps. The click handler below and
        // refresh both count on this.
        tools_->addButton(option, i);
        pickerRow->addWidget(option);
    }
    // This signal comes from clicks alone, so refresh can check a button to match the stored tool
    // without coming back here.
    connect(tools_, &QButtonGroup::idClicked, this, [this](int id) {
        if (ui_) {
            ui_->change([id](VizuBoardUI::Fields& f) { f.aim = id == 0; });
        }
    });
    toolsRow->addWidget(toolPicker_);
    toolsRow->addStretch(1);
    undo_ = iconButton(QStringLiteral("\u21B6"), q(ostrakel::I18n::text(2793)), "vizu.undo", this);
    redo_ = iconButton(QStringLiteral("\u21B7"), q(ostrakel::I18n::text(2794)), "vizu.redo", this);
    listToggle_ = iconButton(QString(), QString(), "vizu.listToggle", this);
    connect(undo_, &QToolButton::clicked, this, [this] {
        if (ctx_.undo) {
            ctx_.undo();
        }
    });
    connect(redo_, &QToolButton::clicked, this, [this] {
        if (ctx_.redo) {
            ctx_.redo();
        }
    });
    connect(listToggle_, &QToolButton::clicked, this, [this] {
        if (!ui_) {
            return;
        }
        // Starts from what is on screen, not from the stored choice, which may be unset. If the
        // list is showing only because accessibility is active, the first click stores false and
        // brings the map. The selection is dropped in the same change.
        const bool on = listOn();
        ui_->change([on](VizuBoardUI::Fields& f) {
            f.pointList = !on;
            f.selected.reset();
        });
    });
    toolsRow->addWidget(undo_);
    toolsRow->addWidget(redo_);
    toolsRow->addWidget(listToggle_);
    toolsRow->addWidget(new HelpInfo("route", this));
    column_->addLayout(toolsRow);
    // Gets the relaying edit from forwarded, so the button made here still reaches the edit that a
    // later setState brings.
    retrace_ = new PhotoPlanRetraceButton(data_.input, actions_.backdrops, forwarded().edit, this);
    column_->addWidget(retrace_);

    mapArea_ = new QWidget(this);
    mapArea_->setObjectName("vizu.path.map");
    auto* mapColumn = new QVBoxLayout(mapArea_);
    mapColumn->setContentsMargins(0, 0, 0, 0);
    mapColumn->setSpacing(4);
    hint_ = wrapping(mapArea_, "vizu.hint");
    VizuUx::colour(hint_, VizuUx::accent());
    mapColumn->addWidget(hint_);

    noPlanRow_ = new QWidget(mapArea_);
    noPlanRow_->setObjectName("vizu.noPlan");
    auto* noPlanLine = new QHBoxLayout(noPlanRow_);
    noPlanLine->setContentsMargins(0, 0, 0, 0);
    noPlanLine->setSpacing(8);
    noPlanText_ = wrapping(noPlanRow_, "vizu.noPlan.text");
    noPlanLine->addWidget(noPlanText_, 1);
    drawPlan_ = new QPushButton(q(ostrakel::I18n::text(2733)), noPlanRow_);
    drawPlan_->setObjectName("vizu.drawPlan");
    VizuTallBordered::apply(drawPlan_);
    // Looks up the edit at the moment of the click, so the actions from the latest setState are
    // used.
    connect(drawPlan_, &QPushButton::clicked, this, [this] {
        if (actions_.edit) {
            actions_.edit(
                [](const ostrakel::PlanInput& input) { return ostrakel::VizuFree::start(input); });
        }
    });
    noPlanLine->addWidget(drawPlan_);
    mapColumn->addWidget(noPlanRow_);

    // Keeps the board's place between the messages and the lower panel, so a replaced board lands
    // in the same spot.
    boardBox_ = new QVBoxLayout();
    boardBox_->setContentsMargins(0, 0, 0, 0);
    mapColumn->addLayout(boardBox_, 1);

    lower_ = new QScrollArea(mapArea_);
    lower_->setObjectName("vizu.lower");
    lower_->setWidgetResizable(true);
    lower_->setFrameShape(QFrame::NoFrame);
    lower_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both bars off, whatever does not fit would be out of reach, so fitLower must keep the
    // area as tall as its content.
    lower_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lowerContent_ = new QWidget(lower_);
    lowerColumn_ = new QVBoxLayout(lowerContent_);
    lowerColumn_->setContentsMargins(0, 2, 0, 2);
    lowerColumn_->setSpacing(4);
    jumps_ = new VizuManualJumps(data_, forwarded(), lowerContent_);
    lowerColumn_->addWidget(jumps_);
    legend_ = wrapping(lowerContent_, "vizu.inventory.legend");
    pathScaled(legend_, 0.85);
    VizuUx::colour(legend_, VizuUx::secondary());
    lowerColumn_->addWidget(legend_);
    note_ = wrapping(lowerContent_, "vizu.note");
    pathScaled(note_, 0.85);
    VizuUx::colour(note_, VizuUx::accent());
    lowerColumn_->addWidget(note_);
    lower_->setWidget(lowerContent_);
    // Lets eventFilter see when the panel's layout or width changes and its height has to be
    // worked out again.
    lowerContent_->installEventFilter(this);
    mapColumn->addWidget(lower_);
    column_->addWidget(mapArea_, 1);

    coachCard_ = new CoachCard(this);
    coachCard_->setObjectName("vizu.coach");
    auto* shadow = new QGraphicsDropShadowEffect(coachCard_);
    shadow->setColor(QColor(0, 0, 0, 84));
    shadow->setBlurRadius(6);
    // With no offset the shadow is an even rim on all four sides.
    shadow->setOffset(0, 0);
    coachCard_->setGraphicsEffect(shadow);
    auto* coachColumn = new QVBoxLayout(coachCard_);
    coachColumn->setContentsMargins(12, 12, 12, 12);
    coachColumn->setSpacing(6);
    coachCounter_ = wrapping(coachCard_, "vizu.coach.counter");
    pathScaled(coachCounter_, 0.75);
    coachColumn->addWidget(coachCounter_);
    coachText_ = new CoachText(coachCard_);
    coachColumn->addWidget(coachText_);
    auto* coachButtons = new QHBoxLayout();
    coachButtons->addStretch(1);
    auto* skip = new QPushButton(q(ostrakel::I18n::text(2821)), coachCard_);
    skip->setObjectName("vizu.coach.skip");
    connect(skip, &QPushButton::clicked, this, &VizuPathBody::coachSkip);
    coachButtons->addWidget(skip);
    coachNext_ = new QPushButton(coachCard_);
    coachNext_->setObjectName("vizu.coach.next");
    coachNext_->setDefault(true);
    connect(coachNext_, &QPushButton::clicked, this, &VizuPathBody::coachNext);
    coachButtons->addWidget(coachNext_);
    coachColumn->addLayout(coachButtons);
    coachCard_->hide();
    // Below the drawing, never over it.
    column_->addWidget(coachCard_);

    // Listens for accessibility being switched on or off, since listOn falls back on it. The
    // signals and the first refresh come last because refresh touches the widgets made above.
    QAccessible::installActivationObserver(this);
    connect(&ui, &VizuBoardUI::changed, this, &VizuPathBody::refresh);
    connect(&HelpTourStore::notices(), &HelpTourStore::resetNote, this, &VizuPathBody::coachReset);
    refresh();
}

// The registration holds a plain pointer to this object, so it has to be withdrawn before the
// object goes.
VizuPathBody::~VizuPathBody() {
    QAccessible::removeActivationObserver(this);
}

// Without a stored choice between map and list, this switch changes which of them is shown.
void VizuPathBody::accessibilityActiveChanged(bool /*active*/) {
    refresh();
}

// Takes over the new context, data and actions, then passes on what each view needs. The board
// gets the data on every call, while the marks, jumps and list get theirs only when the plan's
// input differs.
void VizuPathBody::setState(VizuWizardContext ctx, VizuBoardData board, VizuBoardActions actions) {
    // Has to be compared before data_ is overwritten by the move below.
    const bool dataChanged = !(board.input == data_.input);
    ctx_ = std::move(ctx);
    data_ = std::move(board);
    actions_ = std::move(actions);
    if (dataChanged) {
        marks_ = marksOf(data_.input);
    }
    if (board_ != nullptr) {
        board_->setData(data_);
        if (dataChanged) {
            board_->setMarks(marks_);
        }
    }
    // The board's time moves many times a second; only a new plan changes these views.
    retrace_->setBackdrops(actions_.backdrops);
    if (dataChanged) {
        retrace_->setInput(data_.input);
        jumps_->setData(data_);
        if (list_ != nullptr) {
            list_->setInput(data_.input);
        }
    }
    // Must come before refresh, which calls syncMenu with false and would keep a menu built from
    // the old plan as long as the same point is selected.
    syncMenu(dataChanged);
    refresh();
}

// Hands the list the input it already has, to make it draw again. With the map showing there is no
// list, and the next one is built from data_ anyway.
void VizuPathBody::redrawList() {
    if (list_ != nullptr) {
        list_->setInput(data_.input);
    }
}

// Comes to 44 + 4 = 48: one row of tools and the gap below it.
int VizuPathBody::toolsRoom() {
    // Every control of the row stands at least a hit's height tall, and none taller.
    return hitSide + bodySpacing;
}

// Returns actions whose edit looks up the current one on each call and does nothing once this
// widget is gone. The backdrops are a copy from the time of the call, so setState has to hand
// newer ones to the retrace button itself.
VizuBoardActions VizuPathBody::forwarded() {
    // Built once, the hosted views would otherwise keep the first context's edit for good.
    VizuBoardActions out;
    QPointer<VizuPathBody> self = this;
    out.edit = [self](const VizuBoardActions::Transform& transform) {
        if (self && self->actions_.edit) {
            self->actions_.edit(transform);
        }
    };
    out.backdrops = actions_.backdrops;
    return out;
}

// The stored index can outlive its point, for instance after an undo. With five points 0 to 4
// pass, while a leftover 5 counts as no selection. The stored value itself is not touched.
std::optional<int> VizuPathBody::validSelection() const {
    if (!ui_) {
        return std::nullopt;
    }
    const auto& selected = ui_->fields().selected;
    if (selected && *selected >= 0 &&
        static_cast<std::size_t>(*selected) < data_.vizu.points.size()) {
        return selected;
    }
    return std::nullopt;
}

// A choice stored by the toggle wins, even when it is false; only an unset one leaves the decision
// to whether accessibility is active.
bool VizuPathBody::listOn() const {
    if (ui_ && ui_->fields().pointList) {
        return *ui_->fields().pointList;
    }
    return QAccessible::isActive();
}

// Without an inventory the map stays empty, which also hides the legend in refresh.
std::map<int, QString> VizuPathBody::marksOf(const ostrakel::PlanInput& input) {
    std::map<int, QString> out;
    if (const auto inventory = ostrakel::VizuInventory::of(input)) {
        for (const auto& [index, mark] : ostrakel::VizuInventory::boardMarks(*inventory)) {
            out.emplace(static_cast<int>(index), q(mark));
        }
    }
    return out;
}

// Collects the situation on the board and lets the wording pick the sentence. On an atlas route a
// fixed text comes first, unless a point is selected or a jump has been started.
QString VizuPathBody::hint() const {
    if (!ui_) {
        return {};
    }
    const auto selection = validSelection();
    const auto& f = ui_->fields();
    if (atlas() && !selection && !f.jumpFrom) {
        return q(ostrakel::VizuAtlasRoutes::text("ROUTE_FROM_ATLAS"));
    }
    const auto& cave = data_.vizu;
    const auto within = [&](int i) {
        return i >= 0 && static_cast<std::size_t>(i) < cave.points.size();
    };
    ostrakel::VizuSteps::Situation s;
    s.drawn = ostrakel::VizuFree::isDrawn(cave);
    s.points = static_cast<std::int64_t>(cave.points.size());
    if (selection) {
        s.selectedName = cave.pointName(*selection);
    }
    s.aim = f.aim;
    // Like the selection, this index may point past the end of a shortened line; it is then left
    // out.
    if (f.jumpFrom && within(*f.jumpFrom)) {
        s.jumpFrom = cave.pointName(*f.jumpFrom);
    }
    if (f.calib) {
        // Step 1 asks for the first calibration point and any other step for the second. A point
        // no longer on the line is named by an empty string.
        const int at = f.calib->step == 1 ? f.calib->a : f.calib->b;
        s.calibrating = Wording::text("MAC_BACKDROP_TAP", within(at) ? cave.pointName(at) : "",
                                      std::int64_t(f.calib->step));
    }
    return q(Wording::macHint(s));
}

// The mode is set when the board is made, so a board is kept only while the plan stays on the same
// side of having an atlas route or not. Gaining or losing one means building a new board.
void VizuPathBody::ensureBoard() {
    if (board_ != nullptr && boardAtlas_ == atlas()) {
        return;
    }
    if (board_ != nullptr) {
        // The board may be handling the very click that changed the plan.
        board_->hide();
        board_->deleteLater();
    }
    boardAtlas_ = atlas();
    board_ = new VizuBoardMaps(data_, *ui_, atlas() ? VizuBoardMode::select : VizuBoardMode::edit,
                               forwarded(), QStringLiteral("edit"), mapArea_);
    TabChain::placeSoon(board_);
    board_->setMinimumHeight(boardMinHeight);
    // The corner's buttons hold the board state weakly and not this widget, so a click after the
    // state is gone does nothing.
    QPointer<VizuBoardUI> ui = ui_;
    board_->setCorner([ui](QWidget* parent) -> QWidget* {
        auto* corner = new QWidget(parent);
        corner->setObjectName("vizu.corner");
        auto* stack = new QVBoxLayout(corner);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(4);
        auto* photo = new RoundButton(corner);
        photo->setObjectName("vizu.photo");
        photo->setIcon(drawnIcon(true, corner->palette().color(QPalette::ButtonText)));
        photo->setIconSize(QSize(24, 24));
        photo->setFixedSize(hitSide, hitSide);
        photo->setAccessibleName(q(ostrakel::I18n::text(2795)));
        photo->setToolTip(photo->accessibleName());
        QObject::connect(photo, &QToolButton::clicked, photo, [ui] {
            if (ui) {
                ui->change([](VizuBoardUI::Fields& f) { f.settingsOpen = true; });
            }
        });
        auto* reset = new RoundButton(corner);
        reset->setObjectName("vizu.resetView");
        reset->setText(QStringLiteral("\u2922"));
        reset->setFixedSize(hitSide, hitSide);
        reset->setAccessibleName(q(ostrakel::I18n::text(2740)));
        reset->setToolTip(reset->accessibleName());
        QObject::connect(reset, &QToolButton::clicked, reset, [ui] {
            if (ui) {
                // Forgets the stored views and raises the counter in one change. A counter gives
                // each press a new value, where a flag set twice would look the same.
                ui->change([](VizuBoardUI::Fields& f) {
                    f.views.clear();
                    ++f.resetKey;
                });
            }
        });
        stack->addWidget(photo, 0, Qt::AlignHCenter);
        stack->addWidget(reset, 0, Qt::AlignHCenter);
        return corner;
    });
    // setState passes marks on only when the plan changes, so a board built for any other reason
    // has to receive them here.
    board_->setMarks(marks_);
    boardBox_->addWidget(board_, 1);
}

// The list exists only while it is showing. Switching it off clears the pointer at once, so
// setState and redrawList do not reach a list that is waiting to be deleted.
void VizuPathBody::ensureList(bool on) {
    if (!on) {
        if (list_ != nullptr) {
            list_->hide();
            list_->deleteLater();
            list_ = nullptr;
        }
        return;
    }
    if (list_ != nullptr) {
        return;
    }
    QPointer<VizuBoardUI> ui = ui_;
    const auto actions = forwarded();
    list_ = new VizuPointListPanel(
        data_.input,
        [actions](const VizuUx::Transform& t) {
            if (actions.edit) {
                actions.edit(t);
            }
        },
        [ui](std::optional<std::int64_t> index) {
            if (ui) {
                ui->change([index](VizuBoardUI::Fields& f) {
                    f.selected =
                        index ? std::optional<int>(static_cast<int>(*index)) : std::nullopt;
                });
            }
        },
        nullptr, this);
    TabChain::placeSoon(list_);
    list_->setObjectName("vizu.pointList");
    // Placed just before the coach card with the same stretch as the map area, so it fills the
    // room the hidden map leaves.
    column_->insertWidget(column_->indexOf(coachCard_), list_, 1);
}

// Keeps the menu while it belongs to the selected point and the plan is unchanged, so a refresh
// does not replace buttons in use. Otherwise the old menu goes, and a new one is made if a valid
// selection remains.
void VizuPathBody::syncMenu(bool dataChanged) {
    const auto selection = validSelection();
    const bool same = menu_ != nullptr && selection && menu_->index() == *selection;
    if (same && !dataChanged) {
        return;
    }
    if (menu_ != nullptr) {
        // The menu's own button may have led here (close, remove).
        menu_->hide();
        menu_->deleteLater();
        menu_ = nullptr;
    }
    if (selection && ui_) {
        menu_ = new VizuPointMenu(data_, *ui_, forwarded(), *selection, !atlas(), lowerContent_);
        TabChain::placeSoon(menu_);
        // The filter reports when the menu is shown or wraps anew, as its height is not final at
        // this point. It goes in at position 0, above the jumps.
        menu_->installEventFilter(this);
        lowerColumn_->insertWidget(0, menu_);
    }
    fitLower();
}

// Before the first layout the viewport may have no width; the size hint then stands in for the
// height at that width. Later events bring the proper value.
void VizuPathBody::fitLower() {
    const int width = lower_->viewport()->width();
    const int content = lowerContent_->hasHeightForWidth() && width > 0
                            ? lowerContent_->heightForWidth(width)
                            : lowerContent_->sizeHint().height();
    // The page scrolls as one: the panel under the drawing takes the height it needs, so the
    // jump times editor is never squeezed into a line of its own scroll area.
    const int needed = std::max(content, lowerContent_->minimumSizeHint().height());
    lower_->setFixedHeight(std::max(0, needed));
}

bool VizuPathBody::eventFilter(QObject* watched, QEvent* event) {
    // The menu appears only once the event loop shows it, and its buttons wrap anew with
    // every width: each of these may change the panel's height.
    const auto type = event->type();
    // A replaced menu no longer equals menu_, so late events from one awaiting deletion are
    // ignored.
    if ((watched == lowerContent_ && (type == QEvent::LayoutRequest || type == QEvent::Resize)) ||
        (watched == menu_ && (type == QEvent::Show || type == QEvent::LayoutRequest))) {
        fitLower();
    }
    // The event is only observed here; it goes on to its receiver as usual.
    return QWidget::eventFilter(watched, event);
}

// Brings the widgets in line with the board state, the plan and the coach step. Board state
// changes, setState, accessibility and the coach's buttons all lead here. The flag stops a nested
// run, which markCoachSeen could otherwise start by changing the board state halfway through.
void VizuPathBody::refresh() {
    if (refreshing_ || !ui_) {
        return;
    }
    refreshing_ = true;
    const auto& f = ui_->fields();
    const bool list = listOn();

    // Choosing a tool makes sense only on a map that can be edited, so an atlas route and the list
    // both hide the picker.
    toolPicker_->setVisible(!atlas() && !list);
    if (auto* b = tools_->button(f.aim ? 0 : 1); b != nullptr && !b->isChecked()) {
        b->setChecked(true);
    }
    undo_->setEnabled(ctx_.canUndo);
    redo_->setEnabled(ctx_.canRedo);
    const QString listLabel = q(VizuUxText::text(list ? "PT_SHOW_MAP" : "PT_SHOW_LIST"));
    listToggle_->setAccessibleName(listLabel);
    listToggle_->setToolTip(listLabel);
    // One of icon and glyph is cleared each time, because a tool button that has an icon shows it
    // in place of the text.
    if (list) {
        listToggle_->setText(QString());
        listToggle_->setIcon(drawnIcon(false, palette().color(QPalette::ButtonText)));
    } else {
        listToggle_->setIcon(QIcon());
        listToggle_->setText(QStringLiteral("\u2630"));
    }

    ensureList(list);
    mapArea_->setVisible(!list);
    // The board is made when the map is first needed and is then kept, hidden with its area, while
    // the list is showing.
    if (!list) {
        ensureBoard();
        hint_->setText(hint());
        // The row needs both a missing plan view and a stated reason for it.
        const bool noPlan = !data_.views.plan && data_.views.noPlan;
        noPlanRow_->setVisible(noPlan);
        if (noPlan) {
            if (atlas()) {
                // On an atlas route the reason itself is shown, except for one message, recognised
                // by its text, which gets a wording of its own.
                noPlanText_->setText(*data_.views.noPlan == ostrakel::I18n::text(2237)
                                         ? q(Wording::text("MAP_NO_XY_ATLAS"))
                                         : q(*data_.views.noPlan));
            } else {
                noPlanText_->setText(q(VizuUxText::text("NO_PLAN_VIEW")));
            }
            drawPlan_->setVisible(!atlas() && ostrakel::VizuFree::canStart(data_.vizu));
        }
        syncMenu(false);
        legend_->setVisible(!marks_.empty());
        // Asks whether the legend would be visible within the panel; isVisible would say no as
        // long as the page itself is not on screen.
        if (legend_->isVisibleTo(lowerContent_)) {
            legend_->setText(q(ostrakel::VizuInventory::legend()));
        }
        note_->setVisible(f.note.has_value());
        note_->setText(f.note ? q(*f.note) : QString());
        // Legend and note may just have appeared or gone, which changes the height the panel
        // needs.
        fitLower();
    } else if (menu_ != nullptr) {
        // The selection can also change from the list, so a menu left in the hidden map area is
        // replaced or dropped here.
        syncMenu(false);
    }

    if (coach_ >= 0 && !atlas()) {
        // The card tells what is still to do: a step the diver has already done is passed,
        // and with every step done the card has done its work.
        const int next = undoneCoachStep(coach_);
        if (next < 0) {
            coach_ = -1;
            // The coach is recorded as seen only if its card has been on screen. If the steps were
            // done before it could appear, a later showEvent may start it again.
            if (coachRoom_) {
                markCoachSeen();
            }
        } else {
            coach_ = next;
        }
    }
    const bool coachShown = !atlas() && !list && coach_ >= 0;
    if (coachShown) {
        // Steps count from 0, so the first one reads 1 / 3.
        coachCounter_->setText(QString::number(coach_ + 1) + QStringLiteral(" / 3"));
        QStringList steps;
        for (int step = 0; step < coachSteps; ++step) {
            steps << q(Wording::macCoach(step));
        }
        // All texts are handed over, not just the current one, so the label can keep the height of
        // the longest.
        static_cast<CoachText*>(coachText_)->setSteps(steps);
        coachText_->setText(steps[coach_]);
        // As wide as its longer word, so the skip button beside it stays put.
        int wide = 0;
        // Tries both words and keeps the larger width: if they need 60 and 84 pixels, the button
        // stays at 84 with either. The word that applies is set afterwards.
        for (const int id : {2819, 2820}) {
            coachNext_->setText(q(ostrakel::I18n::text(id)));
            wide = std::max(wide, coachNext_->sizeHint().width());
        }
        coachNext_->setMinimumWidth(wide);
        // What counts is the work left, not the number of the step: on the first step with the
        // other two already done, the button has its closing word.
        const bool last = undoneCoachStep(coach_ + 1) < 0;
        coachNext_->setText(q(ostrakel::I18n::text(last ? 2820 : 2819)));
        coachRoom_ = true;
    }
    // Once shown on this board, the card's room stays when it goes, so the drawing above keeps
    // its size and nothing moves under the pointer that pressed Skip.
    QSizePolicy policy = coachCard_->sizePolicy();
    // On an atlas route or with the list showing, the hidden card gives its room back.
    policy.setRetainSizeWhenHidden(coachRoom_ && !atlas() && !list);
    coachCard_->setSizePolicy(policy);
    coachCard_->setVisible(coachShown);
    refreshing_ = false;
}

// Judged afresh from the plan and the selection at each call, so a step can become undone again.
// The coach does not go back for it, since refresh searches from the current step onward.
bool VizuPathBody::coachStepDone(int step) const {
    const auto& cave = data_.vizu;
    switch (step) {
    case 0:
        // More points than a new plan's starting line has, or a surveyed route to follow: the
        // line is there.
        return cave.nav.has_value() || cave.atlasRoute.has_value() ||
               cave.points.size() > starterPoints;
    case 1:
        // Any selected point will do, but only while it stays selected.
        return validSelection().has_value();
    case 2:
        // A single point of unknown depth keeps this step open; a plan without points counts as
        // done.
        return std::all_of(cave.points.begin(), cave.points.end(),
                           [](const ostrakel::VizuPoint& p) { return p.depthKnown; });
    default:
        return true;
    }
}

// Returns the first step not yet done at or after the given one, or -1 if none is left. From 1,
// with step 1 done and step 2 open, it gives 2. A start below 0 counts as 0, and one past the last
// step gives -1.
int VizuPathBody::undoneCoachStep(int from) const {
    for (int step = std::max(0, from); step < coachSteps; ++step) {
        if (!coachStepDone(step)) {
            return step;
        }
    }
    return -1;
}

// Starts the coach when the page is shown, unless the settings or the board state say it has been
// seen. A coach already under way keeps its step.
void VizuPathBody::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!ui_) {
        return;
    }
    if (defaults_ != nullptr && ostrakel::HelpTours::coachSeen(*defaults_)) {
        // Copies the saved answer into the board state, skipping the change when it is already
        // there.
        if (!ui_->fields().coachSeen) {
            ui_->change([](VizuBoardUI::Fields& f) { f.coachSeen = true; });
        }
    } else if (!ui_->fields().coachSeen && coach_ < 0) {
        coach_ = 0;
        // coach_ is not part of the board state, so nothing else would bring the card up.
        refresh();
    }
}

// Recorded twice: in the settings, if there are any, and in the board state for the pages that
// share it. Set coach_ to -1 before calling, because the change can lead straight to refresh,
// which would show the card again.
void VizuPathBody::markCoachSeen() {
    if (defaults_ != nullptr) {
        ostrakel::HelpTours::setCoachSeen(*defaults_, true);
    }
    if (ui_) {
        ui_->change([](VizuBoardUI::Fields& f) { f.coachSeen = true; });
    }
}

void VizuPathBody::coachNext() {
    // Looks past the current step, so pressing the button moves on even if that step is still
    // undone.
    const int next = undoneCoachStep(coach_ + 1);
    if (next >= 0) {
        coach_ = next;
        refresh();
        return;
    }
    coach_ = -1;
    markCoachSeen();
    refresh();
}

// Ends the coach as finishing it does, then also skips the other help tours, provided there are
// settings to record that in.
void VizuPathBody::coachSkip() {
    coach_ = -1;
    markCoachSeen();
    refresh();
    if (defaults_ != nullptr) {
        HelpTourStore::skipAll(*defaults_);
    }
}

// Reads the saved answer back into the board state. If it now says unseen, the card does not
// appear at once; the next showEvent starts it. If it says seen, a running coach is taken down.
void VizuPathBody::coachReset() {
    // Without the defaults there is nothing the reset could have changed.
    if (!ui_ || defaults_ == nullptr) {
        return;
    }
    const bool seen = ostrakel::HelpTours::coachSeen(*defaults_);
    ui_->change([seen](VizuBoardUI::Fields& f) { f.coachSeen = seen; });
    if (seen && coach_ >= 0) {
        coach_ = -1;
        refresh();
    }
}

} // namespace trevanor
