// The kit editor sheet.
#include "trevanor/profile/kit_editor.hpp"

#include "trevanor/controls/discard_guard.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/profile/rebreather_fields.hpp"
#include "trevanor/widgets/cylinder_size_field.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "trevanor/widgets/int_field.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/divelog/log_fix181.hpp"
#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

namespace {

using Catalog::text;
using ostrakel::BreathingMode;
using ostrakel::GasRole;

// Edits one equipment kit in a draft and passes it to a callback on Save. Fixed widgets are made
// once in build(), while the cylinder rows are thrown away and made again by rebuildCylinders()
// whenever a cylinder is added or removed or the breathing mode changes. Each widget's handler
// writes its value into draft_, and refresh() then sets visibility, the mode and configuration
// buttons and the Save button from the draft. draft_ is therefore the one state to trust, and
// valid() decides on it both for the button and again in save(). Code that replaces the draft's
// values has to push them back into the fixed fields itself.
constexpr std::size_t kitNameLimit = 120;
// Checked in valid() rather than when adding: a ninth cylinder can be put in, but Save stays
// disabled until one is removed.
constexpr std::size_t kitCylinderLimit = 8;

// Callers give either a unit text or a quantity, not both: the oxygen volume passes a text and no
// quantity, the pressure fields an empty text and UnitQuantity::pressure.
NumField* kitNumber(const QString& label, double step, double lower, double upper,
                    const QString& unit, int digits, int width,
                    std::optional<ostrakel::UnitQuantity> quantity, double value, QWidget* parent,
                    const char* stem) {
    NumField::Options options{.label = label, .format = {}, .width = width, .help = {}};
    options.format.step = step;
    options.format.lower = lower;
    options.format.upper = upper;
    options.format.unit = unit.toStdString();
    options.format.digits = digits;
    options.format.quantity = quantity;
    auto* field = new NumField(options, value, parent);
    field->setStem(QString::fromLatin1(stem));
    return field;
}

QLabel* kitHeader(int id, QWidget* parent) {
    auto* label = new QLabel(text(id), parent);
    label->setTextFormat(Qt::PlainText);
    TextStyles::headline(label);
    return label;
}

/// Two or three exclusive choices shown side by side, as a segmented control would.
QButtonGroup* segments(QHBoxLayout* row, QWidget* parent, const QStringList& titles,
                       const QString& stem) {
    auto* group = new QButtonGroup(parent);
    group->setExclusive(true);
    for (int i = 0; i < titles.size(); ++i) {
        auto* b = new QRadioButton(titles[i], parent);
        b->setObjectName(stem + QStringLiteral(".") + QString::number(i));
        // The button's id is its position in titles. The handlers and refresh() rely on this when
        // they compare with 1 or ask for button(1).
        group->addButton(b, i);
        row->addWidget(b);
    }
    return group;
}

} // namespace

KitEditor::KitEditor(KitDraft draft, OnSave onSave, QWidget* parent)
    : QDialog(parent), draft_(std::move(draft)), onSave_(std::move(onSave)) {
    setObjectName(QStringLiteral("kit.editor"));
    setWindowTitle(text(977));
    // The order matters. build() creates the layout that rebuildCylinders() fills, and refresh()
    // checks the mode and configuration buttons, which build() leaves unselected.
    build();
    rebuildCylinders();
    refresh();
    name_->setFocus();
    // The draft is copied once here and compared by value, so a change that is undone by hand no
    // longer counts. Only the kit and the main flag are compared.
    guard_ = new DiscardGuard(this, [this, opened = draft_] {
        return draft_.kit != opened.kit || draft_.main != opened.main;
    });
}

// The sheet closes only when the guard does not hold it; while it does, the call has no further
// effect.
void KitEditor::reject() {
    if (!guard_->holds()) {
        QDialog::reject();
    }
}

bool KitEditor::valid(const ostrakel::EquipmentKit& kit) {
    // A rebreather entry is checked whatever the mode is, which is one reason why setMode() clears
    // it for open circuit.
    if (kit.rebreather && !kit.rebreather->isValid()) {
        return false;
    }
    // Trimming is used only for the emptiness test, so a name of three spaces is refused. The
    // length is counted on the name as typed, in graphemes: an accented letter made of two code
    // points counts as one, 120 pass and 121 do not.
    const QString trimmed = q(kit.name).trimmed();
    if (trimmed.isEmpty() || ostrakel::graphemeCount(kit.name) > kitNameLimit) {
        return false;
    }
    if (kit.cylinders.empty() || kit.cylinders.size() > kitCylinderLimit) {
        return false;
    }
    // In CCR mode at least one cylinder must be a diluent; bailout cylinders alone do not make a
    // valid kit.
    if (kit.mode == BreathingMode::ccr &&
        std::none_of(kit.cylinders.begin(), kit.cylinders.end(),
                     [](const auto& c) { return c.role == GasRole::diluent; })) {
        return false;
    }
    // Every mix needs some oxygen, and oxygen plus helium may not exceed the whole. The 1e-9 lets
    // a sum pass that floating-point rounding lifts just above 1, while 0.5 + 0.51 = 1.01 still
    // fails.
    return std::all_of(kit.cylinders.begin(), kit.cylinders.end(), [](const auto& c) {
        return c.gas.fO2 > 0 && c.gas.fO2 + c.gas.fHe <= 1 + 1e-9;
    });
}

void KitEditor::build() {
    setMinimumSize(640, 520);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    scroll->setWidget(page);
    // There is no sideways scrolling, so refresh() has to keep the sheet at least as wide as the
    // page.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll, 1);
    page_ = page;

    auto* form = new QFormLayout;
    name_ = new QLineEdit(q(draft_.kit.name), page);
    name_->setObjectName(QStringLiteral("kit.editor.name"));
    form->addRow(text(2298), name_);
    auto* modeRow = new QHBoxLayout;
    mode_ = segments(modeRow, page, {QStringLiteral("OC"), QStringLiteral("CCR")},
                     QStringLiteral("kit.editor.mode"));
    modeRow->addStretch(1);
    form->addRow(text(589), modeRow);
    // The label and its buttons share one widget so that refresh() can hide them together. The
    // oxygen row and the rebreather box are wrapped for the same reason.
    configRow_ = new QWidget(page);
    auto* configLayout = new QHBoxLayout(configRow_);
    configLayout->setContentsMargins(0, 0, 0, 0);
    configLayout->addWidget(new QLabel(text(988), configRow_));
    config_ = segments(configLayout, configRow_, {text(989), text(990)},
                       QStringLiteral("kit.editor.config"));
    configLayout->addStretch(1);
    form->addRow(configRow_);
    main_ = new QCheckBox(text(979), page);
    main_->setObjectName(QStringLiteral("kit.editor.main"));
    main_->setChecked(draft_.main);
    form->addRow(QString(), main_);
    column->addLayout(form);

    column->addWidget(kitHeader(194, page));
    cylinders_ = new QVBoxLayout;
    column->addLayout(cylinders_);
    auto* add = new QPushButton(text(430), page);
    add->setObjectName(QStringLiteral("kit.editor.addCylinder"));
    // In a dialog a focused auto-default button answers the Enter key. Turning this off here and
    // on Cancel leaves Enter to Save.
    add->setAutoDefault(false);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(add);
    addRow->addStretch(1);
    column->addLayout(addRow);
    oxygenRow_ = new QWidget(page);
    auto* oxygenLayout = new QHBoxLayout(oxygenRow_);
    oxygenLayout->setContentsMargins(0, 0, 0, 0);
    // Both oxygen fields are created in either mode and only hidden for open circuit, so setMode()
    // can set them without checking whether they exist.
    oxygenVolume_ = kitNumber(text(142), 1, 1, 12, text(98), 1, 48, std::nullopt,
                              draft_.kit.oxygenVolume, oxygenRow_, "kit.editor.o2Volume");
    oxygenPressure_ = kitNumber(QStringLiteral("\u00d7"), 10, 50, 300, QString(), 0, 52,
                                ostrakel::UnitQuantity::pressure, draft_.kit.oxygenPressure,
                                oxygenRow_, "kit.editor.o2Pressure");
    oxygenLayout->addWidget(oxygenVolume_);
    oxygenLayout->addWidget(oxygenPressure_);
    oxygenLayout->addStretch(1);
    column->addWidget(oxygenRow_);

    rebreatherBox_ = new QWidget(page);
    auto* rebreatherLayout = new QVBoxLayout(rebreatherBox_);
    rebreatherLayout->setContentsMargins(0, 0, 0, 0);
    rebreatherLayout->addWidget(kitHeader(1541, rebreatherBox_));
    rebreather_ = new RebreatherFields(draft_.kit.rebreather, rebreatherBox_);
    rebreatherLayout->addWidget(rebreather_);
    column->addWidget(rebreatherBox_);

    column->addWidget(kitHeader(554, page));
    auto* suitRow = new QHBoxLayout;
    auto* suitLabel = new QLabel(text(531), page);
    suit_ = new QComboBox(page);
    suit_->setObjectName(QStringLiteral("kit.editor.suit"));
    suit_->setFocusPolicy(Qt::StrongFocus);
    suit_->addItem(text(532));
    suit_->addItem(text(533));
    // Index 0 is wet and 1 is dry, as in the handler below. The signal is not connected yet, so
    // this does not write to the draft.
    suit_->setCurrentIndex(draft_.kit.suit == ostrakel::SuitType::dry ? 1 : 0);
    undersuit_ = kitNumber(text(535), 50, 0, 1000, text(539), 0, 52, std::nullopt,
                           draft_.kit.undersuitG, page, "kit.editor.undersuit");
    wetsuit_ = kitNumber(text(22103), 1, 0, 12, text(538), 0, 44, std::nullopt,
                         draft_.kit.wetsuitMm, page, "kit.editor.wetsuit");
    suitRow->addWidget(suitLabel);
    suitRow->addWidget(suit_);
    suitRow->addWidget(undersuit_);
    suitRow->addWidget(wetsuit_);
    suitRow->addStretch(1);
    column->addLayout(suitRow);
    // Ballast in the user's unit, stored in kilograms.
    const bool pounds = ostrakel::Units::isImperial();
    // No quantity is given because the conversion is done by hand: weightShown() on the way in,
    // weightRead() in the edit handler on the way back. The limits follow the shown unit, 40 kg
    // being about 88 lb.
    weights_ = kitNumber(
        text(536), 0.5, 0, pounds ? 88 : 40,
        pounds ? q(ostrakel::LogFix181::weightUnit()) : text(537), 1, 52, std::nullopt,
        pounds ? ostrakel::LogFix181::weightShown(draft_.kit.weightsKg) : draft_.kit.weightsKg,
        page, "kit.editor.weights");
    column->addWidget(weights_);
    column->addStretch(1);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 12, 12, 12);
    bar->addStretch(1);
    auto* cancel = new QPushButton(text(579), this);
    cancel->setObjectName(QStringLiteral("kit.editor.cancel"));
    cancel->setAutoDefault(false);
    save_ = new QPushButton(text(578), this);
    save_->setObjectName(QStringLiteral("kit.editor.save"));
    save_->setDefault(true);
    bar->addWidget(cancel);
    bar->addWidget(save_);
    outer->addLayout(bar);

    // reject() is virtual, so the connection reaches KitEditor::reject() and its guard although it
    // names the base class.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    // Runs on every keystroke because the name alone can make the kit valid or invalid, and
    // refresh() updates Save accordingly.
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& typed) {
        draft_.kit.name = typed.toStdString();
        refresh();
    });
    connect(mode_, &QButtonGroup::idClicked, this,
            [this](int id) { setMode(id == 1 ? BreathingMode::ccr : BreathingMode::oc); });
    // No refresh() is needed: neither valid() nor the visibility of a row depends on the
    // configuration.
    connect(config_, &QButtonGroup::idClicked, this, [this](int id) {
        draft_.kit.ocConfiguration = id == 1 ? ostrakel::EquipmentConfiguration::sidemount
                                             : ostrakel::EquipmentConfiguration::backmount;
    });
    connect(main_, &QCheckBox::toggled, this, [this](bool on) { draft_.main = on; });
    connect(add, &QPushButton::clicked, this, [this] { addCylinder(); });
    connect(oxygenVolume_, &NumField::valueEdited, this,
            [this](double v) { draft_.kit.oxygenVolume = v; });
    connect(oxygenPressure_, &NumField::valueEdited, this,
            [this](double v) { draft_.kit.oxygenPressure = v; });
    // The whole value is replaced on each edit, an empty optional included, and refresh() follows
    // because isValid() of the rebreather decides on Save.
    connect(rebreather_, &RebreatherFields::edited, this,
            [this](const std::optional<ostrakel::Rebreather>& r) {
                draft_.kit.rebreather = r;
                refresh();
            });
    // refresh() swaps the undersuit and wetsuit fields. Both values stay in the draft, so going
    // back to the earlier suit shows its number again.
    connect(suit_, &QComboBox::currentIndexChanged, this, [this](int index) {
        draft_.kit.suit = index == 1 ? ostrakel::SuitType::dry : ostrakel::SuitType::wet;
        refresh();
    });
    connect(undersuit_, &NumField::valueEdited, this,
            [this](double v) { draft_.kit.undersuitG = v; });
    connect(wetsuit_, &NumField::valueEdited, this, [this](double v) { draft_.kit.wetsuitMm = v; });
    connect(weights_, &NumField::valueEdited, this, [this](double v) {
        draft_.kit.weightsKg =
            ostrakel::Units::isImperial() ? ostrakel::LogFix181::weightRead(v) : v;
    });
}

void KitEditor::rebuildCylinders() {
    // takeAt() hands the layout item to the caller, who must delete it, but not the widget inside.
    // The widget goes through deleteLater() because a rebuild may be running while one of its
    // signals is still being handled.
    while (auto* item = cylinders_->takeAt(0)) {
        if (auto* w = item->widget()) {
            w->deleteLater();
        }
        delete item;
    }
    TabChain::placeSoon(cylinders_);
    const bool ccr = draft_.kit.mode == BreathingMode::ccr;
    for (std::size_t i = 0; i < draft_.kit.cylinders.size(); ++i) {
        const auto& cylinder = draft_.kit.cylinders[i];
        // The names follow the position, so they are renumbered at each rebuild: after cylinder 0
        // is removed, the former "kit.editor.cyl1" is "kit.editor.cyl0". The handlers use the
        // cylinder's id instead.
        const QString stem = QStringLiteral("kit.editor.cyl%1").arg(i);
        auto* row = new QWidget;
        row->setObjectName(stem);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* role = new QComboBox(row);
        role->setObjectName(stem + QStringLiteral(".role"));
        role->setFocusPolicy(Qt::StrongFocus);
        // The order must match the two items added below, since the handler turns the combo index
        // back into a role through this array.
        const std::array<GasRole, 2> roles = ccr ? std::array{GasRole::diluent, GasRole::bailout}
                                                 : std::array{GasRole::bottom, GasRole::deco};
        role->addItem(ccr ? text(168) : text(45));
        role->addItem(ccr ? text(875) : text(212));
        // A role that is not the second of the pair is shown as the first, without changing the
        // draft.
        role->setCurrentIndex(cylinder.role == roles[1] ? 1 : 0);
        // The draft holds fractions and the field whole percent: 0.32 appears as 32, and a finer
        // fraction is rounded for display only.
        auto* o2 =
            new IntField(IntField::Options{.label = QStringLiteral("O\u2082"),
                                           .lower = 1,
                                           .upper = 100,
                                           .unit = QStringLiteral("%"),
                                           .help = {}},
                         ostrakel::NumberFieldRules::roundedWhole(cylinder.gas.fO2 * 100), row);
        o2->setStem(stem + QStringLiteral(".o2"));
        auto* he =
            new IntField(IntField::Options{.label = QStringLiteral("He"),
                                           .lower = 0,
                                           .upper = 99,
                                           .unit = QStringLiteral("%"),
                                           .help = {}},
                         ostrakel::NumberFieldRules::roundedWhole(cylinder.gas.fHe * 100), row);
        he->setStem(stem + QStringLiteral(".he"));
        // A set is sized per cylinder ("2 × 12 L"), as the plan's cylinder editor sizes it.
        const auto [count, each] = ostrakel::GasProposal::setParts(cylinder);
        // The field shows the size of one cylinder of the set, with the count in its label, while
        // the draft keeps the volume of the whole set. The litres handler below converts back.
        auto* size = new CylinderSizeField(
            CylinderSizeField::Options{.label = CylinderSizeField::countMark(count),
                                       .lowerLitres = 1,
                                       .upperLitres = 40,
                                       .width = 48,
                                       .help = {}},
            each.volumeL, each.sizePressureBar(), row);
        size->setStem(stem + QStringLiteral(".size"));
        auto* fill =
            kitNumber(CylinderSizeField::fillMark(), 10, 30, 300, QString(), 0, 52,
                      ostrakel::UnitQuantity::pressure, cylinder.startPressureBar, row, "");
        fill->setStem(stem + QStringLiteral(".fill"));
        auto* remove = new QToolButton(row);
        remove->setObjectName(stem + QStringLiteral(".remove"));
        remove->setText(QStringLiteral("\u2296"));
        remove->setAutoRaise(true);
        remove->setStyleSheet(QStringLiteral("color: #d12f2f;"));
        remove->setToolTip(text(556));
        layout->addWidget(role);
        layout->addWidget(o2);
        layout->addWidget(he);
        layout->addWidget(size);
        layout->addWidget(fill);
        layout->addWidget(remove);
        layout->addStretch(1);
        cylinders_->addWidget(row);
        const auto id = cylinder.id;
        // Looks the cylinder up by id at the time of the edit, because positions shift when
        // another one is removed. If it is gone, nullopt makes the handlers do nothing, which also
        // covers a row still waiting for deletion.
        const auto at = [this, id]() -> std::optional<std::size_t> {
            for (std::size_t k = 0; k < draft_.kit.cylinders.size(); ++k) {
                if (draft_.kit.cylinders[k].id == id) {
                    return k;
                }
            }
            return std::nullopt;
        };
        connect(role, &QComboBox::currentIndexChanged, this, [this, at, roles](int index) {
            if (const auto k = at(); k && index >= 0) {
                draft_.kit.cylinders[*k].role = roles[static_cast<std::size_t>(index)];
                refresh();
            }
        });
        // Both fields are written back since the setter may have changed both gases. With helium
        // at 45, typing 60 for oxygen lowers helium to 40.
        connect(o2, &IntField::valueEdited, this, [this, at, o2, he](int v) {
            if (const auto k = at()) {
                setOxygenPercent(*k, v);
                he->setValue(ostrakel::NumberFieldRules::roundedWhole(
                    draft_.kit.cylinders[*k].gas.fHe * 100));
                o2->setValue(ostrakel::NumberFieldRules::roundedWhole(
                    draft_.kit.cylinders[*k].gas.fO2 * 100));
            }
        });
        // The mirror case: with oxygen at 50, typing 70 for helium lowers oxygen to 30.
        connect(he, &IntField::valueEdited, this, [this, at, o2, he](int v) {
            if (const auto k = at()) {
                setHeliumPercent(*k, v);
                he->setValue(ostrakel::NumberFieldRules::roundedWhole(
                    draft_.kit.cylinders[*k].gas.fHe * 100));
                o2->setValue(ostrakel::NumberFieldRules::roundedWhole(
                    draft_.kit.cylinders[*k].gas.fO2 * 100));
            }
        });
        // The number typed is for one cylinder, so it is multiplied by the count of the set: 10
        // litres in a set of two is stored as 20. The count is worked out from the cylinder as it
        // was before the change.
        connect(size, &CylinderSizeField::litresEdited, this, [this, at](double litres) {
            if (const auto k = at()) {
                auto& c = draft_.kit.cylinders[*k];
                c.volumeL = litres * static_cast<double>(ostrakel::GasProposal::setParts(c).first);
            }
        });
        // setParts() works from the whole cylinder, fill included, so the count and the size of
        // each part are asked for again after a new pressure and shown in the size field of the
        // same row.
        connect(fill, &NumField::valueEdited, this, [this, at, size](double bar) {
            if (const auto k = at()) {
                auto& c = draft_.kit.cylinders[*k];
                c.startPressureBar = bar;
                const auto [parts, one] = ostrakel::GasProposal::setParts(c);
                size->setLabel(CylinderSizeField::countMark(parts));
                size->setValue(one.volumeL, one.sizePressureBar());
            }
        });
        // The position is looked up at the click and carried into the queued call, which deletes
        // the row after this handler has returned.
        connect(remove, &QToolButton::clicked, this, [this, at] {
            if (const auto k = at()) {
                // Queued: the button pressed lives in the row that goes.
                const std::size_t index = *k;
                QMetaObject::invokeMethod(
                    this, [this, index] { removeCylinder(index); }, Qt::QueuedConnection);
            }
        });
    }
}

void KitEditor::refresh() {
    // The sheet is as wide as its widest row: nothing hides beyond its right edge.
    page_->adjustSize();
    // The 24 pixels are added to the page's wanted width, with 640 as the floor: a page of 700
    // makes the minimum 724, one of 600 leaves it at 640.
    setMinimumWidth(std::max(640, page_->sizeHint().width() + 24));
    const bool ccr = draft_.kit.mode == BreathingMode::ccr;
    // setChecked() does not emit idClicked, so setting the buttons from the draft does not call
    // setMode() or the configuration handler.
    mode_->button(ccr ? 1 : 0)->setChecked(true);
    config_
        ->button(draft_.kit.ocConfiguration == ostrakel::EquipmentConfiguration::sidemount ? 1 : 0)
        ->setChecked(true);
    // The configuration belongs to open circuit, the oxygen cylinder and the rebreather to CCR, so
    // exactly one side is shown. Hidden fields keep their values.
    configRow_->setVisible(!ccr);
    oxygenRow_->setVisible(ccr);
    rebreatherBox_->setVisible(ccr);
    const bool dry = draft_.kit.suit == ostrakel::SuitType::dry;
    undersuit_->setVisible(dry);
    wetsuit_->setVisible(!dry);
    // The last word on Save: a handler that changes anything valid() looks at has to end in
    // refresh().
    save_->setEnabled(valid(draft_.kit));
}

void KitEditor::setMode(BreathingMode mode) {
    // Clicking the mode that is already chosen must stop here, or the user's cylinders would be
    // replaced by the sample's.
    if (mode == draft_.kit.mode) {
        return;
    }
    const auto sample = mode == BreathingMode::ccr ? ostrakel::PlanInput::sampleCCR()
                                                   : ostrakel::PlanInput::sampleTech();
    // The new mode starts from a sample plan's kit, and only the id, name, suit and weight values
    // are carried over. Cylinders, oxygen values and configuration come from the capture, so
    // switching to CCR and back does not restore the earlier cylinders. The main flag lives
    // outside the kit and is unaffected.
    auto next = ostrakel::EquipmentKit::captured(sample);
    next.id = draft_.kit.id;
    next.name = draft_.kit.name;
    next.suit = draft_.kit.suit;
    next.wetsuitMm = draft_.kit.wetsuitMm;
    next.undersuitG = draft_.kit.undersuitG;
    next.weightsKg = draft_.kit.weightsKg;
    // The rebreather box is hidden for open circuit, so an entry left here could block Save
    // through valid() with nothing on screen to correct.
    if (mode != BreathingMode::ccr) {
        next.rebreather.reset();
    }
    draft_.kit = std::move(next);
    // These widgets outlive the switch and still show the old kit, so they are set by hand. The
    // suit and weight fields need nothing because their values were carried over.
    oxygenVolume_->setValue(draft_.kit.oxygenVolume);
    oxygenPressure_->setValue(draft_.kit.oxygenPressure);
    rebreather_->setRebreather(draft_.kit.rebreather);
    rebuildCylinders();
    refresh();
}

// The fresh id is what the row's handlers later search for. A new cylinder is 50 percent oxygen
// without helium, as bailout in CCR and as deco gas otherwise, so adding one does not supply a
// missing diluent.
void KitEditor::addCylinder() {
    const bool ccr = draft_.kit.mode == BreathingMode::ccr;
    draft_.kit.cylinders.emplace_back(
        ostrakel::Uuid::random(), ostrakel::Gas(0.5, 0.0), ccr ? GasRole::bailout : GasRole::deco,
        11.1,
        // The round fill of the diver's units: 3000 psi, not
        // 200 bar read as 2901 psi.
        ostrakel::Units::roundDefault(ostrakel::Units::defaultFillBar,
                                      ostrakel::UnitQuantity::pressure),
        true);
    rebuildCylinders();
    refresh();
}

// The call arrives queued, so the index is checked again against the list as it is now. The last
// cylinder may be removed too; valid() then keeps Save disabled until another is added.
void KitEditor::removeCylinder(std::size_t index) {
    if (index >= draft_.kit.cylinders.size()) {
        return;
    }
    draft_.kit.cylinders.erase(draft_.kit.cylinders.begin() + static_cast<std::ptrdiff_t>(index));
    rebuildCylinders();
    refresh();
}

// The gas being typed wins and helium gives way. From 0.18 oxygen and 0.45 helium, 60 percent
// gives 0.6 + 0.45 = 1.05, so helium becomes 0.4. At 100 percent helium drops to 0.
void KitEditor::setOxygenPercent(std::size_t index, int percent) {
    if (index >= draft_.kit.cylinders.size()) {
        return;
    }
    auto& gas = draft_.kit.cylinders[index].gas;
    gas.fO2 = std::clamp(percent, 1, 100) / 100.0;
    if (gas.fO2 + gas.fHe > 1) {
        gas.fHe = 1 - gas.fO2;
    }
    refresh();
}

// Here oxygen gives way: from 0.5 oxygen, 70 percent helium leaves 0.3. The cap of 99 keeps oxygen
// from being pushed to 0, which valid() would refuse.
void KitEditor::setHeliumPercent(std::size_t index, int percent) {
    if (index >= draft_.kit.cylinders.size()) {
        return;
    }
    auto& gas = draft_.kit.cylinders[index].gas;
    gas.fHe = std::clamp(percent, 0, 99) / 100.0;
    if (gas.fO2 + gas.fHe > 1) {
        gas.fO2 = 1 - gas.fHe;
    }
    refresh();
}

// Checks the draft again, so an invalid kit does not reach the callback even if this is called
// other than by the button. The callback may be empty and returns nothing that is looked at: the
// sheet closes either way, through accept() and thus without the discard question.
void KitEditor::save() {
    if (!valid(draft_.kit)) {
        return;
    }
    if (onSave_) {
        onSave_(draft_.kit, draft_.main);
    }
    accept();
}

} // namespace trevanor
