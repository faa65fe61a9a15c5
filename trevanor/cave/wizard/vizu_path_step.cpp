// The wizard's path step: the route questions, the atlas route, how depths are given and the
// route board, or the repair view when the last calculation failed.
#include "trevanor/cave/wizard/vizu_path_step.hpp"

#include "trevanor/atlas/atlas_route_plan_section.hpp"
#include "trevanor/atlas/vizu_atlas_destinations.hpp"
#include "trevanor/cave/fix/vizu_route_asks.hpp"
#include "trevanor/cave/photo/photo_plan_confirm_rows.hpp"
#include "trevanor/cave/photo/photo_plan_retrace_button.hpp"
#include "trevanor/cave/ux/vizu_depth_views.hpp"
#include "trevanor/cave/ux/vizu_point_list_panel.hpp"
#include "trevanor/cave/ux/vizu_route_kind_chooser.hpp"
#include "trevanor/cave/ux/vizu_tall_button_styles.hpp"
#include "trevanor/cave/wizard/vizu_path_body.hpp"
#include "trevanor/controls/disclosure_group.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/state/vizu_ux_drafts.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_fix181.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_check.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace trevanor {

namespace {

using ostrakel::PlanInput;
using VizuUx::q;

constexpr int atlasCardMax = 240;

QLabel* plainLabel(const QString& text, const char* id, QWidget* parent) {
    auto* label = VizuUx::label(text, parent);
    label->setObjectName(id);
    return label;
}

QScrollArea* scrolling(QWidget* content, const char* id, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setObjectName(id);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    return area;
}

} // namespace

namespace detail {

/// The route kind row's margin above and below the chooser on the board.
constexpr int kindRowMargin = 2;
constexpr int repairSpacing = 8;

/// The atlas route's card: the whole-cave depth question when it is asked, and the route's own
/// section with its edit, detach and restore actions.
class VizuPathAtlasCard : public QWidget {
public:
    VizuPathAtlasCard(VizuUx::Edit edit, bool fix181On, QWidget* parent)
        : QWidget(parent), edit_(std::move(edit)), fix181On_(fix181On),
          column_(new QVBoxLayout(this)), section_(new AtlasRoutePlanSection(this)) {
        setObjectName("vizu.path.atlasCard");
        column_->setContentsMargins(8, 4, 8, 4);
        column_->setSpacing(8);
        column_->addWidget(section_);
        column_->addStretch(1);
    }

    /// The actions are looked up on the page when used, so a later context's actions apply.
    void bind(std::function<const VizuWizardContext*()> context) {
        section_->onEdit = [context](const ostrakel::VizuAtlasRoute& route) {
            if (const auto* c = context(); c != nullptr && c->atlasEdit) {
                c->atlasEdit(route);
            }
        };
        section_->onDetach = [context] {
            if (const auto* c = context(); c != nullptr && c->atlasDetach) {
                c->atlasDetach();
            }
        };
        section_->onRestore = [context] {
            if (const auto* c = context(); c != nullptr && c->atlasRestore) {
                c->atlasRestore();
            }
        };
        section_->viewer = [context](const std::string& start, std::function<void()> close,
                                     QWidget* parent) -> QWidget* {
            const auto* c = context();
            if (c == nullptr || c->defaults == nullptr) {
                return nullptr;
            }
            return vizuAtlasViewer(*c->defaults)(start, std::move(close), parent);
        };
    }

    void setInput(const PlanInput& input) {
        const bool asks = input.vizu && VizuUxDrafts::asksWholeVizuDepth(*input.vizu);
        if (asks && depth_ == nullptr) {
            depth_ = new VizuDepthChoiceView(input, edit_, fix181On_, this);
            depth_->setObjectName("vizu.path.atlasDepth");
            column_->insertWidget(0, depth_);
        } else if (depth_ != nullptr && depth_->isVisibleTo(this) != asks) {
            depth_->setVisible(asks);
        }
        if (depth_ != nullptr && asks) {
            depth_->setInput(input);
        }
        section_->setInput(input);
    }

private:
    VizuUx::Edit edit_;
    bool fix181On_;
    QVBoxLayout* column_;
    AtlasRoutePlanSection* section_;
    VizuDepthChoiceView* depth_ = nullptr;
};

/// What a failed calculation shows instead of the board: the reworded error and the tools
/// that mend the usual causes.
class VizuPathRepair : public QWidget {
public:
    VizuPathRepair(VizuUx::Edit edit, VizuBoardUI* ui, bool fix181On, QWidget* parent)
        : QWidget(parent), edit_(std::move(edit)), ui_(ui), fix181On_(fix181On),
          outer_(new QVBoxLayout(this)) {
        setObjectName("vizu.path.repair");
        // The board's margins: the route's kind and points stand where they stood on it, so a
        // change that swaps one view for the other moves nothing under the pointer sideways.
        outer_->setContentsMargins(8, 2, 8, 8);
        outer_->setSpacing(0);
    }

    /// `inputChanged` false keeps the hosted editors as they are; only the error line follows.
    /// `stale`: the error is an older plan's, and its answer for this one is on its way.
    void setState(bool inputChanged, bool stale, const PlanInput& input,
                  const std::optional<ostrakel::VizuProfile>& profile, const std::string& error,
                  std::shared_ptr<VizuBackdropStore> backdrops) {
        if (!input.vizu) {
            return;
        }
        backdrops_ = std::move(backdrops);
        if (retrace_ != nullptr) {
            retrace_->setBackdrops(backdrops_);
        }
        const auto& cave = *input.vizu;
        int branch = 3;
        bool depth = false;
        if (cave.photoPlan && !ostrakel::VizuPhotoPlan::planBlockers(cave).empty()) {
            branch = 1;
            depth = !ostrakel::VizuEdit::isEmptyRoute(cave) &&
                    !ostrakel::VizuDepths::unknownIds(cave).empty();
        } else if (ostrakel::VizuEdit::isEmptyRoute(cave) ||
                   std::any_of(cave.points.begin(), cave.points.end(),
                               [](const auto& p) { return !p.depthKnown; })) {
            branch = 2;
            depth = VizuUxDrafts::asksWholeVizuDepth(cave);
        }
        const QString text = q(VizuUxDrafts::pathError(input, error));
        // A depth just typed mends the route: until its calculation answers, the rows the diver
        // is typing in stay, rather than giving way to a view of an error already mended.
        if (stale && content_ != nullptr && list_ != nullptr) {
            branch = branch_;
            depth = depth_;
        }
        if (content_ == nullptr || branch != branch_ || depth != depth_) {
            build(input, profile, branch, depth, text);
            return;
        }
        line_->setText(text);
        if (!inputChanged) {
            return;
        }
        kind_->setInput(input, profile);
        if (choice_ != nullptr) {
            choice_->setInput(input);
        }
        if (list_ != nullptr) {
            list_->setInput(input);
        }
        if (retrace_ != nullptr) {
            retrace_->setInput(input);
        }
        if (confirm_ != nullptr) {
            confirm_->setInput(input);
        }
    }

    int branch() const { return branch_; }
    /// Whether the diver works on the route's points as a list here.
    bool showsList() const { return list_ != nullptr; }

private:
    void build(const PlanInput& input, const std::optional<ostrakel::VizuProfile>& profile,
               int branch, bool depth, const QString& text) {
        if (content_ != nullptr) {
            content_->hide();
            content_->deleteLater();
        }
        branch_ = branch;
        depth_ = depth;
        choice_ = nullptr;
        list_ = nullptr;
        retrace_ = nullptr;
        confirm_ = nullptr;
        content_ = new QWidget(this);
        TabChain::placeSoon(content_);
        auto* column = new QVBoxLayout(content_);
        column->setContentsMargins(0, 0, 0, 0);

        auto* core = new QWidget(content_);
        core->setObjectName("vizu.path.repair.core");
        auto* coreColumn = new QVBoxLayout(core);
        coreColumn->setContentsMargins(0, 0, 0, 0);
        coreColumn->setSpacing(repairSpacing);
        kind_ = new VizuRouteKindChooser(input, profile, edit_, core);
        coreColumn->addWidget(kind_);
        line_ = new SeverityLine(text, ostrakel::WarningSeverity::danger, false, core);
        line_->setObjectName("vizu.path.error");
        // The line stands where the board has its tool row, and takes that row's room: the
        // point rows below stand where the board puts them when the two views swap.
        line_->setMinimumHeight(kindRowMargin + VizuPathBody::toolsRoom() +
                                VizuPointListPanel::topMargin - repairSpacing -
                                VizuPointListPanel::headerGap);
        coreColumn->addWidget(line_);

        if (branch == 3) {
            column->addWidget(core);
            column->addStretch(1);
        } else {
            auto* header = new QWidget();
            auto* headerColumn = new QVBoxLayout(header);
            headerColumn->setContentsMargins(0, 0, 0, 0);
            headerColumn->setSpacing(8);
            core->setParent(header);
            headerColumn->addWidget(core);
            if (depth) {
                choice_ = new VizuDepthChoiceView(input, edit_, fix181On_, header);
                choice_->setObjectName("vizu.path.repair.depth");
                headerColumn->addWidget(choice_);
            }
            if (branch == 1) {
                retrace_ = new PhotoPlanRetraceButton(input, backdrops_, edit_, header);
                headerColumn->addWidget(retrace_);
                // After a retrace the moved points wait for the diver's word here.
                confirm_ = new PhotoPlanConfirmRows(input, edit_, header);
                headerColumn->addWidget(confirm_);
            }
            QPointer<VizuBoardUI> ui = ui_;
            list_ = new VizuPointListPanel(
                input, edit_,
                [ui](std::optional<std::int64_t> index) {
                    if (ui) {
                        ui->change([index](VizuBoardUI::Fields& f) {
                            f.selected =
                                index ? std::optional<int>(static_cast<int>(*index)) : std::nullopt;
                        });
                    }
                },
                header, content_);
            list_->setObjectName("vizu.path.repair.list");
            column->addWidget(list_, 1);
        }
        outer_->addWidget(content_, 1);
    }

    VizuUx::Edit edit_;
    QPointer<VizuBoardUI> ui_;
    bool fix181On_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
    int branch_ = 0;
    bool depth_ = false;
    VizuRouteKindChooser* kind_ = nullptr;
    SeverityLine* line_ = nullptr;
    VizuDepthChoiceView* choice_ = nullptr;
    VizuPointListPanel* list_ = nullptr;
    PhotoPlanRetraceButton* retrace_ = nullptr;
    PhotoPlanConfirmRows* confirm_ = nullptr;
    std::shared_ptr<VizuBackdropStore> backdrops_;
};

} // namespace detail

VizuPathStep::VizuPathStep(VizuBoardUI& ui, VizuPageCallbacks callbacks, QWidget* parent)
    : VizuWizardPage(ui, std::move(callbacks), parent), pages_(new QStackedLayout(this)),
      nothing_(new QWidget(this)) {
    setObjectName("vizu.path");
    QPointer<VizuPathStep> self = this;
    // Views built once hand their edits to whichever context the page holds by then.
    edit_ = [self](const VizuUx::Transform& transform) {
        if (self && self->state_ && self->state_->ctx.edit) {
            self->state_->ctx.edit(transform);
        }
    };
    nothing_->setObjectName("vizu.path.nothing");
    pages_->addWidget(nothing_);
    connect(&ui, &VizuBoardUI::changed, this, [this] {
        if (shown_ == Shows::board) {
            refreshAtlasRow(false);
        }
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == nullptr) {
            return;
        }
        const bool here = isAncestorOf(now);
        focusName_ = here ? now->objectName() : QString();
        focusAt_ = here ? now->mapToGlobal(QPoint(0, 0)) : QPoint();
    });
}

bool VizuPathStep::Seen::fresh(const PlanInput& now,
                               const std::optional<ostrakel::VizuProfile>& nowProfile) {
    if (input && *input == now && profile == nowProfile) {
        return false;
    }
    input = now;
    profile = nowProfile;
    return true;
}

void VizuPathStep::setDefaults(ostrakel::Settings* defaults) {
    defaults_ = defaults;
    if (body_ != nullptr) {
        body_->setDefaults(defaults);
    }
}

bool VizuPathStep::fix181On() const {
    return defaults_ == nullptr || ostrakel::VizuFix181::isOn(*defaults_);
}

VizuPathStep::Shows VizuPathStep::shows(const VizuPageState& state) {
    if (!state.ctx.input.vizu) {
        return Shows::nothing;
    }
    if (state.shown && state.shown->result().error && !state.shown->result().error->empty()) {
        return state.ctx.input.vizu->atlasRoute ? Shows::atlasCard : Shows::repair;
    }
    if (!state.data) {
        return state.shown ? Shows::noDrawing : Shows::waiting;
    }
    return Shows::board;
}

bool VizuPathStep::needsAttention(const ostrakel::VizuAtlasRoute& route) {
    return route.conflictPoints.has_value() || ostrakel::VizuAtlasRoutes::demoCount(route) > 0 ||
           !ostrakel::VizuAtlasRoutes::problems(route).empty();
}

bool VizuPathStep::atlasExpanded() const {
    if (!state_) {
        return false;
    }
    const auto& cave = state_->ctx.input.vizu;
    if (!cave || !cave->atlasRoute) {
        return false;
    }
    if (ui() != nullptr && ui()->fields().atlasOpen) {
        return *ui()->fields().atlasOpen;
    }
    return needsAttention(*cave->atlasRoute);
}

void VizuPathStep::setState(const VizuPageState& state) {
    QWidget* const before = pages_->currentWidget();
    // The window's own focus: it is kept while another window is active too.
    QWidget* const focus = window()->focusWidget();
    // A row rebuilt a moment ago may not have its focus back yet: the control it had counts.
    const bool focusGoes =
        focus != nullptr ? before != nullptr && before->isAncestorOf(focus) : !focusName_.isEmpty();
    const QString focusName =
        !focusGoes ? QString() : (focus != nullptr ? focus->objectName() : focusName_);
    const QPoint focusAt = focus != nullptr ? focus->mapToGlobal(QPoint(0, 0)) : focusAt_;
    if (focus != nullptr && focusGoes) {
        // Also kept here: a change of focus while the window is not active is never told.
        focusName_ = focusName;
        focusAt_ = focusAt;
    }
    place(state);
    if (pages_->currentWidget() != before && !focusName.isEmpty() &&
        !carryFocus(focusName, focusAt)) {
        // A control the new page has just been given shows once the posted show has run.
        QMetaObject::invokeMethod(
            this,
            [this, focusName, focusAt] {
                QWidget* now = window()->focusWidget();
                if (now == nullptr || !now->isVisible() || now->objectName() != focusName) {
                    carryFocus(focusName, focusAt);
                }
            },
            Qt::QueuedConnection);
    }
}

bool VizuPathStep::carryFocus(const QString& name, QPoint at) {
    QWidget* page = pages_->currentWidget();
    if (page == nullptr) {
        return false;
    }
    QWidget* best = nullptr;
    int bestOff = 0;
    for (QWidget* each : page->findChildren<QWidget*>(name)) {
        if (!each->isVisible() || !each->isEnabled() || each->focusPolicy() == Qt::NoFocus) {
            continue;
        }
        const int off = (each->mapToGlobal(QPoint(0, 0)) - at).manhattanLength();
        if (best == nullptr || off < bestOff) {
            best = each;
            bestOff = off;
        }
    }
    if (best == nullptr) {
        // A part of an entry the new page shows as a field (the apply or clear button of a
        // depth not known until now): the field of that entry.
        const qsizetype dot = name.lastIndexOf(u'.');
        const QString field = dot > 0 ? name.left(dot) + QStringLiteral(".field") : QString();
        return !field.isEmpty() && field != name && carryFocus(field, at);
    }
    best->setFocus(Qt::OtherFocusReason);
    return true;
}

void VizuPathStep::place(const VizuPageState& state) {
    if (state.ctx.defaults && state.ctx.defaults != defaults_) {
        setDefaults(state.ctx.defaults);
    }
    state_ = state;
    // Without the board state there is nothing the board could show or write.
    shown_ = ui() != nullptr ? shows(*state_) : Shows::nothing;
    const auto context = [self = QPointer<VizuPathStep>(this)]() -> const VizuWizardContext* {
        return self && self->state_ ? &self->state_->ctx : nullptr;
    };
    switch (shown_) {
    case Shows::nothing:
        pages_->setCurrentWidget(nothing_);
        break;
    case Shows::atlasCard:
        if (atlasPage_ == nullptr) {
            atlasPageCard_ = new detail::VizuPathAtlasCard(edit_, fix181On(), nullptr);
            atlasPageCard_->bind(context);
            atlasPage_ = scrolling(atlasPageCard_, "vizu.path.atlas", this);
            pages_->addWidget(atlasPage_);
        }
        if (atlasPageSeen_.fresh(state_->ctx.input, std::nullopt)) {
            atlasPageCard_->setInput(state_->ctx.input);
        }
        pages_->setCurrentWidget(atlasPage_);
        break;
    case Shows::repair:
        if (repair_ == nullptr) {
            repair_ = new detail::VizuPathRepair(edit_, ui(), fix181On(), this);
            pages_->addWidget(repair_);
        }
        repair_->setState(
            repairSeen_.fresh(state_->ctx.input, state_->ctx.profile),
            !(state_->shown->input() == state_->ctx.input), state_->ctx.input, state_->ctx.profile,
            state_->shown->result().error.value_or(std::string()), state_->ctx.backdrops);
        pages_->setCurrentWidget(repair_);
        break;
    case Shows::waiting:
        if (waiting_ == nullptr) {
            waiting_ = new QWidget(this);
            waiting_->setObjectName("vizu.path.waiting");
            auto* column = new QVBoxLayout(waiting_);
            column->setContentsMargins(16, 16, 16, 16);
            auto* bar = new QProgressBar(waiting_);
            bar->setRange(0, 0);
            bar->setTextVisible(false);
            column->addWidget(bar);
            column->addWidget(
                plainLabel(q(ostrakel::I18n::text(470)), "vizu.path.waiting.label", waiting_));
            column->addStretch(1);
            pages_->addWidget(waiting_);
        }
        pages_->setCurrentWidget(waiting_);
        break;
    case Shows::noDrawing:
        if (noDrawing_ == nullptr) {
            noDrawing_ = new QWidget(this);
            noDrawing_->setObjectName("vizu.path.noDrawing");
            auto* column = new QVBoxLayout(noDrawing_);
            column->setContentsMargins(16, 16, 16, 16);
            column->addWidget(
                plainLabel(q(ostrakel::I18n::text(2730)), "vizu.path.noDrawing.label", noDrawing_));
            column->addStretch(1);
            pages_->addWidget(noDrawing_);
        }
        pages_->setCurrentWidget(noDrawing_);
        break;
    case Shows::board: {
        // The route mended from the list that asked for it: the board shows its list too, the
        // view the diver was working in, not the drawing.
        const bool fromList = repair_ != nullptr && pages_->currentWidget() == repair_ &&
                              repair_->showsList() && ui() != nullptr && !ui()->fields().pointList;
        showBoard();
        if (fromList) {
            ui()->change([](VizuBoardUI::Fields& f) { f.pointList = true; });
        }
        break;
    }
    }
}

void VizuPathStep::showBoard() {
    const auto& ctx = state_->ctx;
    if (board_ == nullptr) {
        board_ = new QWidget(this);
        board_->setObjectName("vizu.path.page");
        auto* column = new QVBoxLayout(board_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);

        recalc_ = new QProgressBar(board_);
        recalc_->setObjectName("vizu.path.recalc");
        recalc_->setRange(0, 0);
        recalc_->setTextVisible(false);
        recalc_->setFixedHeight(6);
        // The bar comes and goes with every calculation: its room stays, or the whole route
        // would drop under the pointer while the plan is worked out.
        QSizePolicy keep = recalc_->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        recalc_->setSizePolicy(keep);
        column->addWidget(recalc_);

        atlasRow_ = new QWidget(board_);
        atlasRow_->setObjectName("vizu.path.atlas");
        auto* atlasColumn = new QVBoxLayout(atlasRow_);
        atlasColumn->setContentsMargins(0, 0, 0, 0);
        atlasColumn->setSpacing(0);
        auto* header = new QHBoxLayout();
        header->setContentsMargins(8, 0, 8, 0);
        header->setSpacing(6);
        atlasTitle_ = plainLabel(QString(), "vizu.path.atlas.title", atlasRow_);
        QFont semibold = atlasTitle_->font();
        semibold.setWeight(QFont::DemiBold);
        atlasTitle_->setFont(semibold);
        header->addWidget(atlasTitle_, 1);
        atlasToggle_ = new QPushButton(atlasRow_);
        atlasToggle_->setObjectName("vizu.path.atlas.toggle");
        VizuTallPlain::apply(atlasToggle_);
        connect(atlasToggle_, &QPushButton::clicked, this, [this] {
            if (ui() != nullptr) {
                const bool open = !atlasExpanded();
                ui()->change([open](VizuBoardUI::Fields& f) { f.atlasOpen = open; });
            }
        });
        header->addWidget(atlasToggle_);
        atlasColumn->addLayout(header);
        atlasRowCard_ = new detail::VizuPathAtlasCard(edit_, fix181On(), nullptr);
        atlasRowCard_->bind([self = QPointer<VizuPathStep>(this)]() -> const VizuWizardContext* {
            return self && self->state_ ? &self->state_->ctx : nullptr;
        });
        atlasRowScroll_ = scrolling(atlasRowCard_, "vizu.path.atlas.card", atlasRow_);
        atlasRowCard_->installEventFilter(this);
        atlasColumn->addWidget(atlasRowScroll_);
        column->addWidget(atlasRow_);

        depthRow_ = new QWidget(board_);
        depthRowLayout_ = new QVBoxLayout(depthRow_);
        depthRowLayout_->setContentsMargins(8, 0, 8, 0);
        column->addWidget(depthRow_);

        kindRow_ = new QWidget(board_);
        auto* kindBox = new QVBoxLayout(kindRow_);
        kindBox->setContentsMargins(8, detail::kindRowMargin, 8, detail::kindRowMargin);
        kind_ = new VizuRouteKindChooser(ctx.input, ctx.profile, edit_, kindRow_);
        kind_->setObjectName("vizu.path.kind");
        kindBox->addWidget(kind_);
        column->addWidget(kindRow_);

        body_ = new VizuPathBody(ctx, *state_->data, *ui(), state_->actions, defaults_, board_);
        column->addWidget(body_, 1);

        // The open questions come and go with the plan: below the route, their opening and
        // closing moves nothing the diver is working on.
        asks_ = new VizuRouteAsks(ctx, board_);
        column->addWidget(asks_);
        pages_->addWidget(board_);
    } else {
        asks_->setContext(ctx);
        body_->setState(ctx, *state_->data, state_->actions);
        // An edit made in the list just before another page took over never reached it (a
        // depth cleared there): the board comes back drawn from the plan, not as it was left.
        if (pages_->currentWidget() != board_) {
            body_->redrawList();
        }
    }
    recalc_->setVisible(ctx.busy && (!state_->shown || !(state_->shown->input() == ctx.input)));
    refreshAtlasRow(atlasRowSeen_.fresh(ctx.input, std::nullopt));
    if (boardSeen_.fresh(ctx.input, ctx.profile)) {
        refreshDepthRow();
    }
    pages_->setCurrentWidget(board_);
}

void VizuPathStep::refreshAtlasRow(bool inputChanged) {
    const auto& input = state_->ctx.input;
    const bool has = input.vizu && input.vizu->atlasRoute;
    atlasRow_->setVisible(has);
    if (!has) {
        return;
    }
    const auto& route = *input.vizu->atlasRoute;
    const std::string place = route.source.placeName.empty() ? input.name : route.source.placeName;
    QString title = q(VizuUxText::text("ATLAS_ROW", place));
    if (needsAttention(route)) {
        title += QStringLiteral(" \u26A0");
    }
    atlasTitle_->setText(title);
    const bool open = atlasExpanded();
    atlasToggle_->setText(open ? QStringLiteral("\u25BE ") + q(VizuUxText::text("ATLAS_HIDE"))
                               : QStringLiteral("\u25B8 ") + q(VizuUxText::text("ATLAS_SHOW")));
    // The card is redrawn for a new plan or when it opens, not on every change of the board.
    if (open && (inputChanged || !atlasRowScroll_->isVisibleTo(atlasRow_))) {
        atlasRowCard_->setInput(input);
    }
    atlasRowScroll_->setVisible(open);
    if (open) {
        fitAtlasCard();
    }
}

void VizuPathStep::fitAtlasCard() {
    const int width = atlasRowScroll_->viewport()->width();
    const int content = atlasRowCard_->hasHeightForWidth() && width > 0
                            ? atlasRowCard_->heightForWidth(width)
                            : atlasRowCard_->sizeHint().height();
    atlasRowScroll_->setFixedHeight(std::clamp(content, 0, atlasCardMax));
}

bool VizuPathStep::eventFilter(QObject* watched, QEvent* event) {
    // The card is as tall as its content up to its cap, then scrolls.
    if (watched == atlasRowCard_ &&
        (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)) {
        fitAtlasCard();
    }
    return VizuWizardPage::eventFilter(watched, event);
}

void VizuPathStep::refreshDepthRow() {
    const auto& ctx = state_->ctx;
    const auto label = ostrakel::VizuDepths::label(*ctx.input.vizu);
    depthRow_->setVisible(label.has_value());
    kindRow_->setVisible(!label);
    if (!label) {
        kind_->setInput(ctx.input, ctx.profile);
        return;
    }
    // The group's title is fixed when it is made: a new wording needs a new group, which keeps
    // whether the diver had it open.
    if (!depthGroup_ || depthLabel_ != label) {
        if (depthGroup_) {
            depthGroup_->hide();
            depthGroup_->deleteLater();
        }
        depthLabel_ = label;
        depthChoice_ = new VizuDepthChoiceView(ctx.input, edit_, fix181On(), nullptr);
        QFont callout = depthChoice_->font();
        callout.setPointSizeF(callout.pointSizeF() * 0.94);
        depthChoice_->setFont(callout);
        depthGroup_ = disclosureGroup(q(*label), "vizu.path.depthAssumption", depthOpen_,
                                      depthChoice_, depthRow_);
        TabChain::placeSoon(depthGroup_);
        depthRowLayout_->addWidget(depthGroup_);
    } else {
        depthChoice_->setInput(ctx.input);
    }
}

} // namespace trevanor
