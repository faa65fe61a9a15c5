// The line-marking kit a cave plan needs, per diver and for the team, with overrides.
#include "trevanor/cave/ux/vizu_inventory_card.hpp"

#include "trevanor/cave/ux/vizu_number_field.hpp"
#include "trevanor/cave/ux/vizu_tall_button_styles.hpp"
#include "trevanor/controls/field_parts.hpp"
#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/cave/nav/vizu_inventory.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>

namespace trevanor {

using ostrakel::PlanInput;
using VizuUx::q;
namespace Inventory = ostrakel::VizuInventory;

namespace {

QString inventoryText(std::string_view key) {
    return q(ostrakel::VizuInventoryText::text(key));
}

// The two flags are independent. The weight is set on a copy of the font the label has by then, so
// the caption style has to come first for its font to be kept in a bold caption.
QLabel* line(const QString& content, QWidget* parent, bool caption, bool semibold) {
    auto* label = VizuUx::label(content, parent);
    if (caption) {
        TextStyles::caption(label);
    }
    if (semibold) {
        QFont font = label->font();
        font.setWeight(QFont::DemiBold);
        label->setFont(font);
    }
    return label;
}

// Narrows a 64-bit count for the stepper, stopping at the ends of int where a plain cast would
// change the number: 3000000000 is shown as 2147483647. Going through double loses no precision
// for values that fit in an int.
int shown(std::int64_t count) {
    return static_cast<int>(
        ostrakel::clampedInt64(static_cast<double>(count), INT_MIN, INT_MAX, 0));
}

} // namespace

// The card is built entirely from the plan by rebuild(). A press on a stepper or on reset goes out
// through `edit`, and the card shows the outcome when the host sends the changed plan to
// setInput().
VizuInventoryCard::VizuInventoryCard(PlanInput input, VizuUx::Edit edit, QWidget* parent)
    : QWidget(parent), input_(std::move(input)), edit_(std::move(edit)),
      outer_(new QVBoxLayout(this)) {
    setObjectName("vizu.inventory");
    outer_->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

// open_ is not touched, so the steppers stay unfolded while one count after another is changed.
void VizuInventoryCard::setInput(PlanInput input) {
    input_ = std::move(input);
    rebuild();
}

// Makes all the rows again and updates none in place, so pointers to its labels or steppers must
// not be kept across a call. The new rows are parented to content_, which is why freshContent()
// comes first.
void VizuInventoryCard::rebuild() {
    auto* column = Rebuild::freshContent(this, outer_, content_);
    column->setSpacing(6);
    const auto inventory = Inventory::of(input_);
    // A plan without an inventory hides the whole card. The old rows are already replaced by then,
    // so nothing stale is left when a later plan brings the card back.
    setVisible(inventory.has_value());
    if (!inventory) {
        return;
    }
    auto* title = VizuUx::label(q(Inventory::title()), content_);
    TextStyles::headline(title);
    column->addWidget(title);
    auto* divers = line(q(Inventory::diversLine(*inventory)), content_, true, false);
    FieldParts::dim(divers);
    column->addWidget(divers);
    auto* each = line(q(Inventory::perDiverLine(*inventory)), content_, false, true);
    each->setObjectName("vizu.inventory.each");
    column->addWidget(each);
    auto* team = line(q(Inventory::teamLine(*inventory)), content_, false, false);
    team->setObjectName("vizu.inventory.team");
    column->addWidget(team);
    if (inventory->places.empty()) {
        column->addWidget(line(inventoryText("INV_NONE"), content_, true, false));
    }
    for (const auto& place : inventory->places) {
        column->addWidget(
            line(QStringLiteral("• ") + q(Inventory::placeLine(place)), content_, true, false));
    }
    if (const auto recover = Inventory::recoverLine(*inventory)) {
        column->addWidget(line(q(*recover), content_, true, true));
    }
    auto* rule = line(q(Inventory::ruleLine()), content_, true, false);
    FieldParts::dim(rule);
    column->addWidget(rule);
    // True as soon as one count is overridden. It decides both the pencil line here and the reset
    // button below, so the two come and go together.
    const bool edited = !inventory->edited.empty();
    if (edited) {
        auto* mark = line(QStringLiteral("✎ ") + inventoryText("INV_EDITED"), content_, true, true);
        mark->setObjectName("vizu.inventory.edited");
        VizuUx::colour(mark, VizuUx::accent());
        column->addWidget(mark);
    }

    auto* actions = new QWidget(content_);
    auto* flow = new FlowLayout(8, 4, actions);
    auto* toggle = new QPushButton((open_ ? QStringLiteral("▾ ") : QStringLiteral("▸ ")) +
                                       q(ostrakel::I18n::text(2813)),
                                   actions);
    toggle->setObjectName("vizu.inventory.edit");
    VizuTallBordered::apply(toggle);
    // rebuild() runs inside the clicked signal of a button that it replaces, so the old content
    // has to outlive the signal and may not be deleted on the spot.
    connect(toggle, &QPushButton::clicked, this, [this] {
        open_ = !open_;
        rebuild();
    });
    flow->addWidget(toggle);
    if (edited) {
        auto* reset = new QPushButton(inventoryText("INV_RESET"), actions);
        reset->setObjectName("vizu.inventory.reset");
        VizuTallBordered::apply(reset);
        connect(reset, &QPushButton::clicked, this, [this] {
            if (edit_) {
                // The function captures nothing and works on the plan the host passes in, so
                // overrides are removed from the host's current plan and not from the card's copy.
                edit_([](const PlanInput& input) { return Inventory::reset(input); });
            }
        });
        flow->addWidget(reset);
    }
    column->addWidget(actions);

    // While folded, the steppers do not exist at all; they are not merely hidden.
    if (!open_) {
        return;
    }
    struct Stepper {
        const char* key;
        std::int64_t value;
        int lo;
        int hi;
        const char* name;
    };
    const int most = static_cast<int>(Inventory::maxCount);
    // The last column does three jobs: it is the field name given to Inventory::edit(), the name
    // looked up among the edited ones, and the end of the stepper's object name. Renaming an entry
    // therefore changes which override is written. A team has at least one diver and at most four
    // here, while the kit counts may go down to 0.
    const Stepper steppers[] = {
        {"INV_L_DIVERS", inventory->divers, 1, 4, "divers"},
        {"INV_L_JUMP", inventory->perDiver.jumpReels, 0, most, "jumpReels"},
        {"INV_L_GAP", inventory->perDiver.gapSpools, 0, most, "gapSpools"},
        {"INV_L_ARROWS", inventory->perDiver.arrows, 0, most, "arrows"},
        {"INV_L_COOKIES", inventory->perDiver.cookies, 0, most, "cookies"},
    };
    for (const auto& s : steppers) {
        // Copied into a string that the callback can own, as the table is local to this call and
        // the callback runs long after it.
        const std::string field = s.name;
        auto* stepper = new VizuCountStepper(
            {.label = inventoryText(s.key),
             .value = shown(s.value),
             .lo = s.lo,
             .hi = s.hi,
             .edited = inventory->edited.contains(field),
             .id = QStringLiteral("vizu.inventory.") + QLatin1String(s.name),
             .onChange =
                 [this, field](int count) {
                     // `count` is the new total, not a difference: with 3 shown, a press on "+"
                     // sends 4. The stepper's figure follows only when the changed plan comes
                     // back.
                     if (edit_) {
                         edit_([field, count](const PlanInput& input) {
                             return Inventory::edit(input, field, std::int64_t{count});
                         });
                     }
                 }},
            content_);
        column->addWidget(stepper);
    }
}

} // namespace trevanor
