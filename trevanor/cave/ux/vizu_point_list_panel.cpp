// The points of a cave line as cards of number fields and buttons.
#include "trevanor/cave/ux/vizu_point_list_panel.hpp"

#include "trevanor/cave/ux/vizu_depth_views.hpp"
#include "trevanor/cave/ux/vizu_number_field.hpp"
#include "trevanor/cave/ux/vizu_route_kind_chooser.hpp"
#include "trevanor/cave/ux/vizu_tall_button_styles.hpp"
#include "trevanor/cave/ux/vizu_ux_gear.hpp"
#include "trevanor/cave/ux/vizu_ux_parts.hpp"
#include "trevanor/controls/field_parts.hpp"
#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/help/help_titled_infos.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/cave/edit/vizu_point_list.hpp"
#include "ostrakel/cave/edit/vizu_stage_edit.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/text/units.hpp"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

namespace trevanor {

using ostrakel::PlanInput;
using ostrakel::UnitQuantity;
using VizuUx::q;
namespace PointList = ostrakel::VizuPointList;

namespace {

using Row = PointList::Row;
/// A core edit of one point, given the point's index in the input it is applied to.
using Change = std::function<std::optional<PlanInput>(const PlanInput&, std::int64_t)>;

/// The index of the point `id` in `input`: the host's plan may have changed since the card was
/// drawn, so an edit finds its point again by id rather than trusting the old index.
std::optional<std::int64_t> indexOf(const PlanInput& input, const std::string& id) {
    // An input without a cave has no points, so no id can match.
    if (!input.vizu) {
        return std::nullopt;
    }
    const auto& points = input.vizu->points;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].id == id) {
            return static_cast<std::int64_t>(i);
        }
    }
    return std::nullopt;
}

/// `change` of the point `id` on whatever input the host has then; unchanged when the point is
/// gone or the change is refused there.
VizuUx::Transform onPoint(std::string id, Change change) {
    // The id and the change are owned by the returned function, because it is handed to the host
    // and must not depend on the card that made it.
    return [id = std::move(id), change = std::move(change)](const PlanInput& current) {
        const auto index = indexOf(current, id);
        if (!index) {
            return current;
        }
        // An empty result means the edit was refused; the host then gets its own input back
        // unchanged.
        return change(current, *index).value_or(current);
    };
}

// Fits an edit that returns a plain input to the `Change` shape. Its result is never empty, so
// such an edit never counts as refused.
Change always(std::function<PlanInput(const PlanInput&, std::int64_t)> edit) {
    return [edit = std::move(edit)](const PlanInput& in, std::int64_t index) {
        return std::optional<PlanInput>(edit(in, index));
    };
}

QString uxText(const char* key) {
    return q(VizuUxText::text(key));
}

// Decimals for a number field: 12.0 gives 0 and 12.5 gives 1. A value such as 12.25 also gives 1,
// so the box shows it rounded.
int digitsOf(double value) {
    return std::floor(value) == value ? 0 : 1;
}

// Object names follow the point's position and not its id: the stem "vizu.pt.depth." with index 2
// gives "vizu.pt.depth.2", and the name passes to another point when the order changes.
QString rowId(const char* stem, std::int64_t index) {
    return QString::fromLatin1(stem) + QString::number(index);
}

QPushButton* tall(const QString& text, const QString& id, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(id);
    VizuTallBordered::apply(button);
    return button;
}

// One point's card, drawn from a copy of the input and never refreshed: new values appear when the
// panel builds new cards. Edits leave as transforms that the host runs on its own current input.
// Number fields go through `apply`, which can report a refusal; buttons go through `hand`, which
// cannot. Handlers that outlive the click carry point ids instead of indexes, since positions may
// have shifted by the time the host applies them.
class VizuPointRowCard : public QWidget {
public:
    VizuPointRowCard(const PlanInput& input, Row row, VizuUx::Edit edit,
                     VizuPointListPanel::Pick onPick, QWidget* parent)
        : QWidget(parent), input_(input), row_(std::move(row)), edit_(std::move(edit)),
          onPick_(std::move(onPick)) {
        setObjectName(rowId("vizu.pointRow.", row_.index));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(10, 10, 10, 10);
        column->setSpacing(6);
        // Has to come last: it reads the row, the input and the callbacks, and fills the column
        // set up just above.
        build(column);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = VizuUx::secondary();
        fill.setAlphaF(0.08F);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(path, fill);
    }

private:
    /// Tries the change on the card's input; only an accepted one reaches the host.
    bool apply(const Change& change) {
        // A trial run whose result is thrown away; it only gives the field its yes or no. The
        // change runs again inside the transform on the host's input, where it may still be
        // refused and then leaves the plan as it is.
        if (!change(input_, row_.index)) {
            return false;
        }
        // Without a host callback nothing is sent, yet the answer is still true: it reports that
        // the change fits the card's copy, not that the host stored it.
        if (edit_) {
            edit_(onPoint(row_.id, change));
        }
        return true;
    }

    // For buttons, which have no place to show a refusal: the transform goes to the host without a
    // trial run.
    void hand(const VizuUx::Transform& transform) {
        if (edit_) {
            edit_(transform);
        }
    }

    // Fills the card from top to bottom. A row without a distance range or a depth range gets no
    // field for it, so the presence of a range is what makes a value editable here.
    void build(QVBoxLayout* column) {
        const std::int64_t i = row_.index;
        auto* title = VizuUx::label(q(VizuPointList::title(input_, row_)), this);
        title->setObjectName(rowId("vizu.pointRow.", i) + ".title");
        QFont font = title->font();
        font.setWeight(QFont::DemiBold);
        title->setFont(font);
        column->addWidget(title);

        // The value and bounds are in the stored unit; the field converts them for display because
        // a quantity is given. Its callback uses the card, which is also its parent, so the two go
        // away together.
        if (row_.distanceRange) {
            column->addWidget(new VizuNumberField(
                {.label = uxText("PT_DISTANCE"),
                 .value = row_.distanceM,
                 .lower = row_.distanceRange->lower,
                 .upper = row_.distanceRange->upper,
                 .step = 10,
                 .digits = digitsOf(row_.distanceM),
                 .quantity = UnitQuantity::depth,
                 .unit = {},
                 .id = rowId("vizu.pt.distance.", i),
                 .onEmpty = {},
                 .onSet =
                     [this](double value) {
                         return apply([value](const PlanInput& in, std::int64_t index) {
                             return PointList::setDistance(in, index, value);
                         });
                     }},
                this));
        }
        if (row_.depthRange) {
            addDepth(column);
        }
        // Only the card at index 1, the second point, carries the help entries, so they appear
        // once in the list and not on every card.
        if (i == 1) {
            column->addWidget(new HelpTitledInfos({"point_depth", "stages", "jumps"}, this));
        }
        // The helpers below dereference `input_.vizu` without asking again, so this return has to
        // stay ahead of them.
        if (!input_.vizu) {
            return;
        }
        // The buttons get this widget as parent, because the flow layout wraps them inside it; the
        // jump removals further down sit in the card's own column.
        auto* actions = new QWidget(this);
        actions->setObjectName(rowId("vizu.pt.actions.", i));
        auto* flow = new FlowLayout(6, 4, actions);
        flow->setContentsMargins(0, 0, 0, 0);
        addStages(flow, actions);
        addJumpMenu(flow, actions);
        addPointButtons(flow, actions);
        column->addWidget(actions);
        addJumpRemovals(column);
    }

    // Chooses between two depth fields that share the same name and setter. The caller has checked
    // `depthRange`, which is dereferenced here.
    void addDepth(QVBoxLayout* column) {
        const auto set = [this](double value) {
            return apply([value](const PlanInput& in, std::int64_t index) {
                return PointList::setDepth(in, index, value);
            });
        };
        const QString id = rowId("vizu.pt.depth.", row_.index);
        // The plain field is used without a cave, or when the depth is known and the point either
        // has no photo point or has one with a depth value. The other field is used when the depth
        // is not known, and also when it counts as known while the photo point itself holds no
        // value.
        bool plain = !input_.vizu;
        if (input_.vizu && row_.depthKnown) {
            const auto draft = PointList::photoPoint(*input_.vizu, row_.id);
            plain = !draft || draft->depth.v.has_value();
        }
        if (!plain) {
            column->addWidget(new VizuUnknownDepthField(row_.depthRange->lower,
                                                        row_.depthRange->upper, id, set, this));
            return;
        }
        // Committing an empty box clears the depth by the same route as a typed value:
        // `clearDepth` is tried on the card's copy first, and an empty result makes the field
        // refuse the entry.
        column->addWidget(
            new VizuNumberField({.label = uxText("PT_DEPTH"),
                                 .value = row_.depthM,
                                 .lower = row_.depthRange->lower,
                                 .upper = row_.depthRange->upper,
                                 .step = 1,
                                 .digits = digitsOf(row_.depthM),
                                 .quantity = UnitQuantity::depth,
                                 .unit = {},
                                 .id = id,
                                 .onEmpty = [this] { return apply(PointList::clearDepth); },
                                 .onSet = set},
                                this));
    }

    // Adds one button for each cylinder that can be a stage. The button is marked when that stage
    // is dropped at this point, and a click switches the drop on or off.
    void addStages(FlowLayout* flow, QWidget* parent) {
        const auto& cave = *input_.vizu;
        const auto& cylinders = input_.cylinders;
        for (std::size_t n = 0; n < cylinders.size(); ++n) {
            if (!ostrakel::VizuEdit::canBeStage(input_, static_cast<std::int64_t>(n))) {
                continue;
            }
            const auto& cylinder = cylinders[n];
            // The stage is looked up and set by this lowercase text, so the handler does not
            // depend on the cylinder's place in the list.
            const std::string cylinderId = cylinder.id.lowercaseText();
            const auto stage = ostrakel::VizuEdit::stageOf(cave, cylinderId);
            // Needs a stage, a drop point and a match with this row; ids that differ only in case
            // count as equal.
            const bool selected =
                stage && stage->dropPointId &&
                q(*stage->dropPointId).compare(q(row_.id), Qt::CaseInsensitive) == 0;
            const std::string label = VizuUxText::text(
                "PT_STAGE_HERE",
                ostrakel::VizuEdit::stageChoiceName(input_, static_cast<std::int64_t>(n)));
            auto* button = tall(q(label), rowId("vizu.pt.stage.", row_.index), parent);
            VizuUx::mark(button, q(label), selected);
            // What a click will send is fixed when the card is drawn. With a stage dropped at p3,
            // the button on p3's card sends no point and so clears the drop, while the one on p5's
            // card sends p5 and moves it there.
            const std::optional<std::string> drop =
                selected ? std::nullopt : std::optional(row_.id);
            QObject::connect(button, &QPushButton::clicked, this, [this, cylinderId, drop] {
                hand([cylinderId, drop](const PlanInput& in) {
                    return ostrakel::VizuEdit::setStage(in, cylinderId, true, drop);
                });
            });
            flow->addWidget(button);
        }
    }

    // A button whose menu offers every point of the cave except the card's own as the other end of
    // a jump.
    void addJumpMenu(FlowLayout* flow, QWidget* parent) {
        const auto& cave = *input_.vizu;
        auto* jump = new QToolButton(parent);
        jump->setObjectName(rowId("vizu.pt.jump.", row_.index));
        jump->setText(q(ostrakel::PlatformWording::text("JUMP_TO_POINT")) + QStringLiteral(" ▾"));
        jump->setPopupMode(QToolButton::InstantPopup);
        // The label carries its own chevron; Qt's indicator would draw a second one.
        jump->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
        jump->setMinimumHeight(44);
        jump->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The button is the menu's parent because `setMenu` does not take ownership; without a
        // parent the menu would not be deleted along with it.
        auto* menu = new QMenu(jump);
        menu->setObjectName(rowId("vizu.pt.jump.", row_.index) + ".menu");
        const auto n = static_cast<std::int64_t>(cave.points.size());
        for (std::int64_t t = 0; t < n; ++t) {
            if (t == row_.index) {
                continue;
            }
            QString text = q(cave.pointName(t));
            // Counts the points strictly between the two: from index 2 to 5 it is 3 − 1 = 2, in
            // either direction. Neighbours give 0 and get no addition to their name.
            const std::int64_t past = std::llabs(t - row_.index) - 1;
            if (past != 0) {
                text += QStringLiteral(" ") + q(VizuUxText::text("PT_JUMP_OVER", past));
            }
            auto* item = menu->addAction(text);
            // Named after the destination's index, so the same name occurs in the menus of several
            // cards; the menu's own name tells them apart.
            item->setObjectName(rowId("vizu.pt.jumpTo.", t));
            const std::string from = row_.id;
            const std::string to = cave.points[static_cast<std::size_t>(t)].id;
            QObject::connect(item, &QAction::triggered, this, [this, from, to] {
                // Both ends are looked up again in the host's input. If either point is gone, that
                // input is returned unchanged.
                hand([from, to](const PlanInput& in) {
                    const auto a = indexOf(in, from);
                    const auto b = indexOf(in, to);
                    return a && b ? ostrakel::VizuFree::addJump(in, *a, *b, std::nullopt) : in;
                });
            });
        }
        jump->setMenu(menu);
        flow->addWidget(jump);
    }

    // The row's flags decide which of the three point buttons exist; nothing is shown disabled.
    void addPointButtons(FlowLayout* flow, QWidget* parent) {
        const std::int64_t i = row_.index;
        if (row_.canTarget) {
            auto* target = tall(q(ostrakel::I18n::text(2800)), rowId("vizu.pt.target.", i), parent);
            // The lookup by id happens when the host runs the transform, so the button acts on the
            // same point even if others were added or removed before it.
            QObject::connect(target, &QPushButton::clicked, this, [this] {
                hand(onPoint(row_.id, always(ostrakel::VizuEdit::makeTargetAt)));
                pickNone();
            });
            flow->addWidget(target);
        }
        if (row_.canRemove) {
            auto* remove = tall(q(ostrakel::I18n::text(2717)), rowId("vizu.pt.remove.", i), parent);
            VizuUx::colour(remove, VizuUx::red());
            QObject::connect(remove, &QPushButton::clicked, this, [this] {
                hand(onPoint(row_.id, always(ostrakel::VizuFree::remove)));
                pickNone();
            });
            flow->addWidget(remove);
        }
        // Adding a point leaves the host's pick alone, unlike the two buttons above.
        if (row_.canAddAfter) {
            auto* add = new QPushButton(uxText("PT_ADD_AFTER"), parent);
            add->setObjectName(rowId("vizu.pt.add.", i));
            QObject::connect(add, &QPushButton::clicked, this,
                             [this] { hand(onPoint(row_.id, always(PointList::addPointAfter))); });
            flow->addWidget(add);
        }
        // The chips receive the host callback itself, so their edits do not pass through `hand` or
        // `apply`.
        if (PointList::editable(*input_.vizu)) {
            for (auto* chip : VizuSameAsChips::make(*input_.vizu, i, edit_, parent)) {
                flow->addWidget(chip);
            }
        }
    }

    // Lists only the manual jumps that start at this point. A jump from A to C therefore has its
    // removal button on A's card and none on C's.
    void addJumpRemovals(QVBoxLayout* column) {
        const auto& cave = *input_.vizu;
        if (!cave.manualJumps) {
            return;
        }
        for (const auto& jump : *cave.manualJumps) {
            if (q(jump.fromPointId).compare(q(row_.id), Qt::CaseInsensitive) != 0) {
                continue;
            }
            // A negative index means the destination is not among the cave's points; such a jump
            // has no name to show and gets no button.
            const auto k = cave.pointIndex(jump.toPointId);
            if (k < 0) {
                continue;
            }
            // The name is built from the row's index alone, so several removal buttons on one card
            // share it.
            auto* button =
                tall(QStringLiteral("✕ ") +
                         q(VizuUxText::text("PT_JUMP_REMOVE", row_.name, cave.pointName(k))),
                     rowId("vizu.pt.jumpRemove.", row_.index), this);
            // The jump is removed by its id, which stays right when other jumps were added or
            // removed since the card was drawn.
            const std::string id = jump.id;
            QObject::connect(button, &QPushButton::clicked, this, [this, id] {
                hand([id](const PlanInput& in) { return ostrakel::VizuFree::removeJump(in, id); });
            });
            column->addWidget(button);
        }
    }

    // Reports an empty pick to the host, if it listens. The target and remove buttons do this
    // after handing over their edit.
    void pickNone() {
        if (onPick_) {
            onPick_(std::nullopt);
        }
    }

    PlanInput input_;
    Row row_;
    VizuUx::Edit edit_;
    VizuPointListPanel::Pick onPick_;
};

} // namespace

// The cards get a body widget of their own beneath the header, so `rebuild` can replace them
// without touching the header. The closing stretch keeps a short list at the top. `rebuild` comes
// last because it needs `column_`.
VizuPointListPanel::VizuPointListPanel(PlanInput input, VizuUx::Edit edit, Pick onPick,
                                       QWidget* header, QWidget* parent)
    : QWidget(parent), input_(std::move(input)), edit_(std::move(edit)), onPick_(std::move(onPick)),
      header_(header) {
    setObjectName("vizu.pointList");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, topMargin, 0, 6);
    outer->setSpacing(headerGap);
    if (header_) {
        // A null header is allowed and leaves no gap. A given one becomes the panel's child and is
        // destroyed with it.
        header_->setParent(this);
        outer->addWidget(header_);
    }
    auto* body = new QWidget(this);
    column_ = new QVBoxLayout(body);
    column_->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(body);
    outer->addStretch(1);
    rebuild();
}

// The cards are not compared with the new input: all of them are built again, which is how an edit
// accepted by the host becomes visible here.
void VizuPointListPanel::setInput(PlanInput input) {
    input_ = std::move(input);
    rebuild();
}

// Everything added below has `content_` as its parent, so one call replaces the hint and the cards
// together.
void VizuPointListPanel::rebuild() {
    auto* column = Rebuild::freshContent(column_->parentWidget(), column_, content_);
    column->setSpacing(8);
    // An input without a cave counts as not editable and gets the second hint.
    const bool editable = input_.vizu && PointList::editable(*input_.vizu);
    auto* hint = VizuUx::label(uxText(editable ? "PT_LIST_HINT" : "PT_LIST_HINT_ATLAS"), content_);
    hint->setObjectName("vizu.pointList.hint");
    TextStyles::caption(hint);
    FieldParts::dim(hint);
    column->addWidget(hint);
    // Each row is moved into its card, while the input is copied into every one, so a card keeps
    // valid data even after `input_` is replaced.
    for (auto& row : PointList::rows(input_)) {
        column->addWidget(new VizuPointRowCard(input_, std::move(row), edit_, onPick_, content_));
    }
}

} // namespace trevanor
