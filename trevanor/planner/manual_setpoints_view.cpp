// The editor of the technical plan's manual rebreather setpoint changes.
#include "trevanor/planner/manual_setpoints_view.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/symbols.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/model/plan_settings_edits.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace trevanor {

namespace Edits = ostrakel::PlanSettingsEdits;
using ostrakel::TextId;
using ostrakel::I18n::text;
using Rebuild::q;

namespace {

/// A setpoint of the preset with the language's decimal sign.
std::string presetSetpoint(double setpoint) {
    // One decimal place: 1.3 reads "1.3" or "1,3", depending on the language.
    return ostrakel::I18n::decimal(setpoint, ostrakel::Digits{1});
}

constexpr TextId setpointTitle{1327};
constexpr TextId setpointOff{1363};
constexpr TextId setpointOn{1326};
constexpr TextId addChange{1328};
constexpr TextId depthLabel{1329};
constexpr TextId setpointLabel{1330};

// A missing list and an empty list both count as 0, so both show as off.
std::size_t rowsOf(const ostrakel::PlanInput& plan) {
    return plan.settings.manualSetpoints ? plan.settings.manualSetpoints->size() : 0;
}

} // namespace

// Edits go out through the store's plan and come back as techChanged, so the view keeps no copy of
// the setpoints. That signal leads to refresh(), which leaves the fields standing where it can.
// Units and language need rebuild(), because the captions and formatted numbers are made there.
ManualSetpointsView::ManualSetpointsView(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(0, 0, 0, 0);
    setObjectName("plan.setpoints");
    connect(&store_, &Store::techChanged, this, &ManualSetpointsView::refresh);
    connect(&store_, &Store::unitsChanged, this, &ManualSetpointsView::rebuild);
    connect(&store_, &Store::languageChanged, this, &ManualSetpointsView::rebuild);
    rebuild();
}

// Writes the settings one after another, each as its own plan change, so the order counts and the
// last one is what remains. The plan is fetched again for each write, which keeps its parts
// outside the settings as they are at that moment; the settings are replaced whole.
void ManualSetpointsView::writeSettings(const std::vector<ostrakel::PlanSettings>& writes) {
    for (const ostrakel::PlanSettings& settings : writes) {
        ostrakel::PlanInput plan = store_.tech();
        plan.settings = settings;
        store_.setTech(std::move(plan));
    }
}

void ManualSetpointsView::rebuild() {
    // The rows point to widgets of the content about to be replaced, so they are dropped first.
    rows_.clear();
    QVBoxLayout* column = Rebuild::freshContent(this, column_, content_);

    auto* heading = new QLabel(q(text(setpointTitle)), content_);
    TextStyles::headline(heading);
    column->addWidget(heading);

    // This reference serves the drawing only. The click and edit handlers below fetch the plan
    // again, since it may have changed by the time they run.
    const auto& settings = store_.tech().settings;
    chips_ = new ChoiceChips(
        {{q(text(setpointOff)), false},
         {q(text(setpointOn, presetSetpoint(1.3), presetSetpoint(1.5), Edits::depthText(21))),
          true}},
        rowsOf(store_.tech()) > 0, content_);
    chips_->setStem("plan.setpoints.mode");
    connect(chips_, &ChoiceChips::selectionWritten, this, [this](const QVariant& value) {
        if (value.toBool()) {
            // Switching on may take several writes in sequence, while switching off is a single
            // one and is wrapped in a list to go the same way.
            writeSettings(Edits::manualSetpointsOn(store_.tech().settings));
        } else {
            writeSettings({Edits::manualSetpointsOff(store_.tech().settings)});
        }
    });
    column->addWidget(chips_);

    const std::size_t count = settings.manualSetpoints ? settings.manualSetpoints->size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const ostrakel::ManualSetpoint& row = (*settings.manualSetpoints)[i];
        auto* line = new QHBoxLayout;
        // The limits are in metres: 3 to 150 in steps of 3. The quantity marks the number as a
        // depth for the field, while the value passed in and taken back is depthM.
        auto* depth = new NumField({.label = q(text(depthLabel)),
                                    .format = {.step = 3,
                                               .lower = 3,
                                               .upper = 150,
                                               .digits = 0,
                                               .quantity = ostrakel::UnitQuantity::depth},
                                    .width = 64},
                                   row.depthM, content_);
        // Names count from zero, so the first row has plan.setpoints.0.depth, and removing a row
        // renumbers those after it.
        depth->setStem(QStringLiteral("plan.setpoints.%1.depth").arg(i));
        auto* setpoint =
            new NumField({.label = q(text(setpointLabel)),
                          .format = {.step = 0.1, .lower = 0.5, .upper = 1.6, .digits = 1},
                          .width = 64},
                         row.setpoint, content_);
        setpoint->setStem(QStringLiteral("plan.setpoints.%1.setpoint").arg(i));
        auto* remove = new QToolButton(content_);
        remove->setObjectName(QStringLiteral("plan.setpoints.%1.remove").arg(i));
        remove->setAutoRaise(true);
        remove->setIcon(symbolIcon(Symbol::minusCircle, QColor(0xd7, 0x26, 0x1e)));
        remove->setToolTip(QStringLiteral("−"));
        remove->setAccessibleName(QStringLiteral("−"));
        line->addWidget(depth);
        line->addWidget(setpoint);
        line->addWidget(remove, 0, Qt::AlignVCenter);
        line->addStretch(1);
        column->addLayout(line);
        // Made for each row whatever its text is, so that refresh() can put in a new text without
        // building the row again.
        auto* warning =
            new SeverityLine(q(Edits::manualSetpointWarning(row, settings.decoSetpoint)),
                             ostrakel::WarningSeverity::warning, false, content_);
        column->addWidget(warning);
        rows_.push_back({depth, setpoint, warning});

        // Changes one row in a fresh copy of the plan. It keeps the index rather than a reference,
        // because each write replaces the plan. The bounds test covers an edit that arrives after
        // the list has shrunk: with i = 2 and two rows left, it is dropped.
        const auto edit = [this, i](auto change) {
            ostrakel::PlanInput plan = store_.tech();
            if (!plan.settings.manualSetpoints || i >= plan.settings.manualSetpoints->size()) {
                return;
            }
            change((*plan.settings.manualSetpoints)[i]);
            store_.setTech(std::move(plan));
        };
        connect(depth, &NumField::valueEdited, this,
                [edit](double v) { edit([v](ostrakel::ManualSetpoint& r) { r.depthM = v; }); });
        connect(setpoint, &NumField::valueEdited, this,
                [edit](double v) { edit([v](ostrakel::ManualSetpoint& r) { r.setpoint = v; }); });
        // The shorter list no longer matches rows_, so the refresh that follows rebuilds the view
        // and gives the remaining rows new indexes.
        connect(remove, &QToolButton::clicked, this, [this, i] {
            writeSettings(Edits::removeManualSetpoint(store_.tech().settings, i));
        });
    }

    add_ = new QPushButton(q(text(addChange)), content_);
    add_->setObjectName("plan.setpoints.add");
    // Hidden rather than left out, so add_ exists after each rebuild and refresh() can switch it
    // without a null test.
    add_->setVisible(Edits::canAddManualSetpoint(settings));
    connect(add_, &QPushButton::clicked, this, [this] {
        // No value means that no row can be added, and the plan is left alone.
        if (const auto added = Edits::addManualSetpoint(store_.tech().settings)) {
            writeSettings({*added});
        }
    });
    column->addWidget(add_, 0, Qt::AlignLeft);
}

// Updates the widgets in place while the number of rows is unchanged, so a field being typed in is
// not replaced under the diver's hands. Two rows on screen against three in the plan lead to a
// rebuild instead.
void ManualSetpointsView::refresh() {
    const auto& settings = store_.tech().settings;
    if (rowsOf(store_.tech()) != rows_.size()) {
        rebuild();
        return;
    }
    chips_->setSelection(!rows_.empty());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // The list can be dereferenced here: the loop body runs only if rows_ is not empty, and
        // the equal count above then means the list is present.
        const ostrakel::ManualSetpoint& row = (*settings.manualSetpoints)[i];
        rows_[i].depth->setValue(row.depthM);
        rows_[i].setpoint->setValue(row.setpoint);
        // The warning also depends on the decompression setpoint, so it is renewed even if the row
        // itself has not changed.
        rows_[i].warning->setText(q(Edits::manualSetpointWarning(row, settings.decoSetpoint)));
    }
    add_->setVisible(Edits::canAddManualSetpoint(settings));
}

} // namespace trevanor
