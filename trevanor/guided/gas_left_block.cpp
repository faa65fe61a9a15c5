// What each cylinder uses and keeps after a computed plan or its bailout.
#include "trevanor/guided/gas_left_block.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/guided/guided_ui.hpp"

#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

namespace {

// Rebuilds a column of text entries from the rows and groups the core derives, one entry for each
// group of like cylinders. Each show() call clears the column, fetches the rows and hides the
// block if there are none. The texts come from the core; groupCounted() only swaps the shortage
// phrase inside them for one that counts the whole group. The reserve line's colour and weight
// follow from the pressure left.
QLabel* gasLeftLine(QWidget* parent, const std::string& text) {
    auto* label = new QLabel(q(text), parent);
    label->setWordWrap(true);
    GuidedUi::small(label);
    return label;
}

// The row's volume covers a whole set, so it is divided by the cylinders per set, while the count
// is multiplied by the sets. With 24 L and 2 per set, one set gives 2 cylinders of 12 L and three
// sets give 6. Raising perSet to at least 1 also prevents a division by zero.
ostrakel::GasWords::Fill setFill(const ostrakel::GasRemaining::Row& row, std::int64_t sets) {
    // One cylinder keeps its size as the core's row does, so the phrase found is the row's.
    const std::int64_t perSet = std::max<std::int64_t>(row.perSet, 1);
    return {row.startBar, perSet * std::max<std::int64_t>(sets, 1),
            row.volumeL / static_cast<double>(perSet),
            row.workingPressureBar.value_or(row.startBar)};
}

// Cylinders of one kind share their use evenly, so beyond the fill their need is counted for
// all of them together, as the shortage banner and the technical planner count a twin set:
// "each … 3 cylinders" read as a third figure beside "6 cylinders of 12 L".
std::string groupCounted(const ostrakel::GasRemaining::Group& group, std::string text) {
    const auto& row = group.row;
    // Half a bar of tolerance: from a 200 bar fill, a use of 200.4 leaves the text alone and 230
    // has its phrase replaced.
    if (group.count < 2 || !(row.usedBar > row.startBar + 0.5)) {
        return text;
    }
    // Must come out letter for letter as the core wrote it into the text, since it is searched for
    // below. If it is not found, the text stays as it was.
    const std::string own =
        ostrakel::GasWords::moreForUse(row.usedBar, setFill(row, 1).keeping(row.reserveBar));
    // A rebreather's bailout cylinders are one supply counted one cylinder at a time.
    const std::string all =
        row.sharedSupply ? ostrakel::GasWords::moreForSharedUse(
                               row.usedBar, setFill(row, 1).keeping(row.reserveBar), group.count)
                         : ostrakel::GasWords::moreForUse(
                               row.usedBar, setFill(row, group.count).keeping(row.reserveBar));
    // An empty phrase would be found at position 0 and put the group's phrase in front of the
    // text, hence the check.
    if (const auto at = text.find(own); !own.empty() && at != std::string::npos) {
        text.replace(at, own.size(), all);
    }
    return text;
}

} // namespace

GasLeftBlock::GasLeftBlock(QWidget* parent) : QWidget(parent) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(6);
}

// Hides QWidget::show() for callers of this class; visibility is set here from whether there are
// rows.
void GasLeftBlock::show(const ostrakel::PlanInput& input,
                        const std::optional<ostrakel::PlanResult>& result,
                        ostrakel::GasRemaining::Scenario scenario,
                        const ostrakel::GasRemaining::RowName& name, bool heading) {
    namespace GR = ostrakel::GasRemaining;
    // Deleting a layout item does not delete its widget, so both go, or the old labels would stay
    // on screen.
    while (auto* item = column_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    TabChain::placeSoon(column_);
    // Reset before the early return, so that entryCount() is 0 when there are no rows.
    entries_ = 0;
    const auto rows = GR::rows(input, result, scenario);
    setVisible(!rows.empty());
    if (rows.empty()) {
        return;
    }
    const QString prefix =
        scenario == GR::Scenario::bailout ? QStringLiteral("plan.bailoutGas") : "plan.gasLeft";
    if (heading) {
        auto* head = gasLeftLine(this, GR::heading(input, scenario));
        // A second call does not shrink the text twice, because small() starts from the
        // application font.
        GuidedUi::small(head, true, true);
        head->setObjectName(prefix + ".head");
        column_->addWidget(head);
    }
    for (const auto& group : GR::groups(rows)) {
        const auto& row = group.row;
        auto* entry = new QWidget(this);
        // Entries of different groups share this name, as do their lines, so a lookup by name can
        // match several.
        entry->setObjectName(prefix);
        auto* lines = new QVBoxLayout(entry);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(1);
        const std::string n = GR::groupName(input, rows, group, name);
        auto* title =
            gasLeftLine(entry, group.count < 2 ? n
                                               : ostrakel::I18n::text(ostrakel::GasLeftText::each,
                                                                      group.count, n));
        GuidedUi::small(title, true);
        title->setObjectName(prefix + ".title");
        lines->addWidget(title);
        lines->addWidget(gasLeftLine(entry, groupCounted(group, GR::usedText(row))));
        std::string left = GR::leftText(row);
        if (group.count > 1 && row.breathed) {
            left += " · " + GR::groupLeftText(group);
        }
        auto* leftLine = gasLeftLine(entry, left);
        leftLine->setObjectName(prefix + ".left");
        lines->addWidget(leftLine);
        auto* reserve = gasLeftLine(entry, groupCounted(group, GR::reserveText(row)));
        reserve->setObjectName(prefix + ".reserve");
        // From 200 bar with a 50 bar reserve, using 120 leaves 80 and stays secondary, using 170
        // leaves 30 and turns orange, and using 210 leaves -10 and turns red. Red is tested first
        // because such a row is below its reserve too. The 1e-9 keeps rounding noise from marking
        // a reserve that is met exactly.
        const double leftBar = row.startBar - row.usedBar;
        const double margin = leftBar - row.reserveBar;
        GuidedUi::small(reserve, margin < -1e-9);
        GuidedUi::tone(reserve, leftBar < -1e-9  ? GuidedUi::Tone::red
                                : margin < -1e-9 ? GuidedUi::Tone::orange
                                                 : GuidedUi::Tone::secondary);
        lines->addWidget(reserve);
        QStringList spoken;
        // Read back from the finished layout, so a line added to the entry must go in above this
        // loop to be spoken.
        for (int i = 0; i < lines->count(); ++i) {
            if (auto* label = qobject_cast<QLabel*>(lines->itemAt(i)->widget())) {
                spoken << label->text();
            }
        }
        entry->setAccessibleName(spoken.join(QStringLiteral(", ")));
        column_->addWidget(entry);
        ++entries_;
    }
}

} // namespace trevanor
