// The card of actions on one route point of the path board.
#include "trevanor/cave/wizard/vizu_point_menu.hpp"

#include "trevanor/cave/ux/vizu_route_kind_chooser.hpp"
#include "trevanor/cave/ux/vizu_tall_button_styles.hpp"
#include "trevanor/cave/ux/vizu_ux_parts.hpp"
#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/help/help_info.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/cave/edit/vizu_stage_edit.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/text_case.hpp"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace trevanor {

namespace {

using VizuUx::q;
using Transform = VizuBoardActions::Transform;

// The host may have moved on (an undo, another plan) since this card was drawn: an edit meant
// for one point must not land on whichever point now holds its index.
Transform guarded(std::string pointId, std::int64_t index, Transform transform) {
    // The check runs when the host applies the edit, not when the button is pressed, and it uses
    // the id and index the card was drawn with. If the card was drawn for point "b" at index 2 and
    // index 2 now holds "c", the ids differ and the plan comes back unchanged. A point that merely
    // moved to another index is not searched for, so its edit is dropped too.
    return [pointId = std::move(pointId), index,
            transform = std::move(transform)](const ostrakel::PlanInput& input) {
        // The order matters: the plan must have a cave and the index must be in range before the
        // point is read. Ids are compared without regard to case.
        if (!input.vizu || index < 0 ||
            static_cast<std::size_t>(index) >= input.vizu->points.size() ||
            ostrakel::lowerCased(input.vizu->points[static_cast<std::size_t>(index)].id) !=
                ostrakel::lowerCased(pointId)) {
            return input;
        }
        return transform(input);
    };
}

} // namespace

// The card keeps its own copy of the board data and draws from that, so a later plan change does
// not alter what it shows. The outer layout has to exist before the closing `rebuild()`, which
// adds the content to it.
VizuPointMenu::VizuPointMenu(VizuBoardData board, VizuBoardUI& ui, VizuBoardActions actions,
                             int index, bool pointsEditable, QWidget* parent)
    : QWidget(parent), data_(std::move(board)), ui_(&ui), actions_(std::move(actions)),
      index_(index), pointsEditable_(pointsEditable) {
    setObjectName("vizu.pointMenu");
    setAttribute(Qt::WA_TranslucentBackground);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 84));
    shadow->setBlurRadius(4);
    shadow->setOffset(0, 0);
    setGraphicsEffect(shadow);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The board state changes with every step of the time cursor; only the jump slot shows it.
    connect(&ui, &VizuBoardUI::changed, this, [this] {
        if (ui_ && ui_->fields().jumpFrom.has_value() != jumpShown_) {
            rebuild();
        }
    });
    rebuild();
}

// Depths in the plan are in metres, so the imperial step is 3 ft written in metres: 3 × 0.3048 =
// 0.9144.
double VizuPointMenu::depthStep() {
    return ostrakel::Units::isImperial() ? 0.9144 : 1.0;
}

// With a translucent background Qt fills nothing behind the card, so the rounded panel is drawn
// here. The inset of one pixel keeps the smoothed edge inside the widget.
void VizuPointMenu::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::Window);
    fill.setAlphaF(0.92F);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
    painter.fillPath(path, fill);
}

// Needs `content_` to be set, since the button becomes its child and goes away with it at the next
// rebuild. The caller places the button in a layout.
QAbstractButton* VizuPointMenu::act(const QString& title, const QString& id,
                                    std::function<void()> action) {
    auto* button = new QPushButton(title, content_);
    VizuTallBordered::apply(button);
    button->setObjectName(id);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    connect(button, &QPushButton::clicked, button, [action = std::move(action)] { action(); });
    return button;
}

void VizuPointMenu::rebuild() {
    if (content_ != nullptr) {
        // A button of the old card may be the one whose press led here.
        content_->hide();
        // `deleteLater` waits for the event loop, so a pressed button outlives its own `clicked`
        // signal; a plain delete would destroy it while the signal is still being delivered.
        content_->deleteLater();
        content_ = nullptr;
    }
    const auto& cave = data_.vizu;
    // An index outside the route, an empty route or a board state that is gone hides the whole
    // card and leaves `content_` null.
    if (index_ < 0 || static_cast<std::size_t>(index_) >= cave.points.size() || !ui_) {
        setVisible(false);
        return;
    }
    content_ = new QWidget(this);
    TabChain::placeSoon(content_);
    layout()->addWidget(content_);
    // This reference points into `data_` and is good only during the rebuild. The button handlers
    // therefore capture copies of the id and index, and nothing of the card itself, which may be
    // replaced while they run.
    const auto& point = cave.points[static_cast<std::size_t>(index_)];
    const std::int64_t index = index_;
    const auto edit = actions_.edit;
    QPointer<VizuBoardUI> ui = ui_;
    // The one way from this card to the plan: each edit is wrapped with the point's id and index,
    // and without an edit callback the press does nothing.
    const auto apply = [edit, id = point.id, index](Transform transform) {
        if (edit) {
            edit(guarded(id, index, std::move(transform)));
        }
    };

    auto* stack = new QVBoxLayout(content_);
    stack->setContentsMargins(6, 4, 6, 4);
    stack->setSpacing(4);

    auto* header = new QHBoxLayout();
    header->setSpacing(6);
    // An unknown depth shows the unset text and is not marked as assumed, even if `depthAssumed`
    // is set.
    std::string depth = point.depthKnown
                            ? ostrakel::Units::number(point.depthM, ostrakel::UnitQuantity::depth) +
                                  " " + ostrakel::Units::label(ostrakel::UnitQuantity::depth)
                            : ostrakel::VizuPhotoPlan::Text::text("DEPTH_UNSET");
    if (point.depthKnown && point.depthAssumed) {
        depth = VizuUxText::text("DEPTH_ASSUMED", depth);
    }
    auto* title = new QLabel(q(cave.pointAt(index) + " · " + depth), content_);
    title->setObjectName("vizu.menu.title");
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    QFont bold = title->font();
    bold.setPointSizeF(bold.pointSizeF() * 0.88);
    bold.setBold(true);
    title->setFont(bold);
    title->setContentsMargins(4, 0, 0, 0);
    header->addWidget(title, 1, Qt::AlignVCenter);
    if (pointsEditable_) {
        header->addWidget(new HelpInfo("point_depth", content_), 0, Qt::AlignVCenter);
    }
    auto* close = new QToolButton(content_);
    close->setObjectName("vizu.menu.close");
    close->setText(QStringLiteral("\u2715"));
    close->setAutoRaise(true);
    close->setMinimumSize(44, 44);
    close->setAccessibleName(q(ostrakel::I18n::text(2801)));
    close->setToolTip(close->accessibleName());
    // Closing only clears the selection and a started jump in the shared board state; the card
    // does not hide itself here.
    connect(close, &QToolButton::clicked, close, [ui] {
        if (ui) {
            ui->change([](VizuBoardUI::Fields& f) {
                f.selected.reset();
                f.jumpFrom.reset();
            });
        }
    });
    header->addWidget(close, 0, Qt::AlignVCenter);
    stack->addLayout(header);

    auto* flow = new FlowLayout(6, 4);
    flow->setContentsMargins(0, 0, 0, 2);
    if (pointsEditable_) {
        // Depth grows downwards, so "shallower" passes the negative step: -1.0 in metric units,
        // -0.9144 in imperial.
        const double step = depthStep();
        flow->addWidget(act(QStringLiteral("▲ ") + q(ostrakel::I18n::text(2798)),
                            "vizu.menu.shallower", [apply, index, step] {
                                apply([index, step](const ostrakel::PlanInput& in) {
                                    return ostrakel::VizuEdit::shiftDepth(in, index, -step);
                                });
                            }));
        flow->addWidget(act(QStringLiteral("▼ ") + q(ostrakel::I18n::text(2797)),
                            "vizu.menu.deeper", [apply, index, step] {
                                apply([index, step](const ostrakel::PlanInput& in) {
                                    return ostrakel::VizuEdit::shiftDepth(in, index, step);
                                });
                            }));
        flow->addWidget(act(q(VizuUxText::text("PT_DEPTH_TYPE")), "vizu.menu.depth", [ui, index] {
            if (ui) {
                ui->change(
                    [index](VizuBoardUI::Fields& f) { f.depthFor = static_cast<int>(index); });
            }
        }));
    }

    bool anyStage = false;
    for (std::size_t i = 0; i < data_.input.cylinders.size(); ++i) {
        if (!ostrakel::VizuEdit::canBeStage(data_.input, static_cast<std::int64_t>(i))) {
            continue;
        }
        anyStage = true;
        const auto& cylinder = data_.input.cylinders[i];
        const std::string cylinderId = cylinder.id.lowercaseText();
        const auto stage = ostrakel::VizuEdit::stageOf(cave, cylinderId);
        // True when this cylinder is already dropped at this very point, which marks its button
        // and turns the press into the opposite choice.
        const bool here =
            stage && stage->dropPointId &&
            ostrakel::lowerCased(*stage->dropPointId) == ostrakel::lowerCased(point.id);
        const QString text =
            q(VizuUxText::text("PT_STAGE_HERE", ostrakel::VizuEdit::stageChoiceName(
                                                    data_.input, static_cast<std::int64_t>(i))));
        // With the stage dropped at "a", the card of "b" passes "b" as the drop point, while the
        // card of "a" passes none.
        const std::optional<std::string> drop =
            here ? std::nullopt : std::optional<std::string>(point.id);
        // The cylinder is captured by id, not by its place in the list: the guard checks only the
        // route point, so a changed cylinder list would otherwise go unnoticed.
        auto* button = act(text, "vizu.menu.stage", [apply, cylinderId, drop] {
            apply([cylinderId, drop](const ostrakel::PlanInput& in) {
                return ostrakel::VizuEdit::setStage(in, cylinderId, true, drop);
            });
        });
        VizuUx::mark(button, text, here, true);
        flow->addWidget(button);
    }
    if (anyStage) {
        flow->addWidget(new HelpInfo("stages", content_));
    }

    // Remembers which jump button this card carries, for the `changed` handler to compare with.
    // Only the presence counts: a jump start going from point 2 to point 4 does not redraw the
    // card.
    jumpShown_ = ui_->fields().jumpFrom.has_value();
    if (jumpShown_) {
        flow->addWidget(act(q(ostrakel::I18n::text(2739)), "vizu.menu.jumpCancel", [ui] {
            if (ui) {
                ui->change([](VizuBoardUI::Fields& f) { f.jumpFrom.reset(); });
            }
        }));
    } else {
        flow->addWidget(act(q(ostrakel::I18n::text(2799)), "vizu.menu.jump", [ui, index] {
            if (ui) {
                ui->change(
                    [index](VizuBoardUI::Fields& f) { f.jumpFrom = static_cast<int>(index); });
            }
        }));
    }
    flow->addWidget(new HelpInfo("jumps", content_));

    const auto count = static_cast<std::int64_t>(cave.points.size());
    // Only inner points qualify: of five points, indexes 1 to 3 get the button, and a route of two
    // points has none.
    if (cave.kind() == ostrakel::VizuRouteKind::outAndBack && index > 0 && index < count - 1) {
        flow->addWidget(act(q(ostrakel::I18n::text(2800)), "vizu.menu.target", [apply, ui, index] {
            apply([index](const ostrakel::PlanInput& in) {
                return ostrakel::VizuEdit::makeTargetAt(in, index);
            });
            if (ui) {
                ui->change([](VizuBoardUI::Fields& f) { f.selected.reset(); });
            }
        }));
    }
    if (pointsEditable_) {
        // The chips make their own edits, so they get `apply` as their way out and fall under the
        // same id check as the buttons.
        const VizuUx::Edit chipsEdit = [apply](const VizuUx::Transform& t) { apply(t); };
        for (auto* chip : VizuSameAsChips::make(cave, index, chipsEdit, content_)) {
            flow->addWidget(chip);
        }
        // The first point cannot be removed, and a route needs at least three points for the
        // button, so that two remain afterwards.
        if (index > 0 && count >= 3) {
            flow->addWidget(
                act(q(ostrakel::I18n::text(2717)), "vizu.menu.remove", [apply, ui, index] {
                    apply([index](const ostrakel::PlanInput& in) {
                        return ostrakel::VizuFree::remove(in, index);
                    });
                    // `jumpFrom` holds an index, which could name another point once this one is
                    // gone, so it is cleared along with the selection.
                    if (ui) {
                        ui->change([](VizuBoardUI::Fields& f) {
                            f.selected.reset();
                            f.jumpFrom.reset();
                        });
                    }
                }));
        }
    }
    stack->addLayout(flow);
}

} // namespace trevanor
