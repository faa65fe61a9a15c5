// The equipment tab and its plan defaults section.
#include "trevanor/profile/equipment_tab.hpp"

#include "trevanor/controls/call_later.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/safe_question.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/planner/water_density_field.hpp"
#include "trevanor/profile/kit_editor.hpp"
#include "trevanor/profile/rebreather_fields.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_requests.hpp"
#include "trevanor/widgets/int_field.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/divelog/log_fix181.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace trevanor {

namespace {

using Catalog::text;

// Builds a page that lists the saved equipment kits above a form of plan defaults, both drawn from
// the store. The form keeps no record of its own: an edit copies the stored defaults, changes what
// was edited and saves the whole record, and the store's change signal then brings the fields back
// in line. Those refreshes are queued and set values in place, while the kit rows are thrown away
// and built again. Kits are edited in a sheet and deleted after a question; both open without
// blocking and act on the store through callbacks.
QLabel* gearLabel(const QString& value, QWidget* parent) {
    auto* label = new QLabel(value, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QFrame* gearGroup(QWidget* parent, const char* name) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

NumField* defaultsNumber(int label, double step, double lower, double upper, int digits,
                         std::optional<ostrakel::UnitQuantity> quantity, double value,
                         QWidget* parent, const char* stem) {
    NumField::Options options{.label = text(label), .format = {}, .width = 64, .help = {}};
    options.format.step = step;
    options.format.lower = lower;
    options.format.upper = upper;
    options.format.digits = digits;
    options.format.quantity = quantity;
    auto* field = new NumField(options, value, parent);
    field->setStem(QString::fromLatin1(stem));
    return field;
}

} // namespace

// build() has to run before refresh(), which writes to the fields without checking that they
// exist. The fields are first filled from the same defaults, so the closing refresh() only settles
// them through the path that later changes take.
PlanDefaultsSection::PlanDefaultsSection(Store& store, QWidget* parent)
    : QWidget(parent), store_(store) {
    setObjectName(QString::fromLatin1(EquipmentTab::defaultsAnchor));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    build();
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        // A change of units does two things: the density field is replaced at once, and the queued
        // refresh() below then finds the new one. The other number fields stay and are refreshed
        // where they are.
        if (field == Store::Field::units) {
            placeDensity();
        }
        if (field == Store::Field::planDefaults || field == Store::Field::units) {
            // Queued: the field whose edit saved the defaults is still on the stack.
            QMetaObject::invokeMethod(
                this, [this] { refresh(); }, Qt::QueuedConnection);
        }
    });
    refresh();
}

// Sets one gradient factor and moves the other only as far as needed to keep gfLow at or below
// gfHigh. From 30/70, a low of 40 gives 40/70, a low of 80 gives 80/80 and a high of 20 gives
// 20/20.
ostrakel::PlanDefaults PlanDefaultsSection::withGf(ostrakel::PlanDefaults defaults, bool low,
                                                   int value) {
    if (low) {
        defaults.gfLow = value;
        defaults.gfHigh = std::max<std::int64_t>(defaults.gfHigh, value);
    } else {
        defaults.gfHigh = value;
        defaults.gfLow = std::min<std::int64_t>(defaults.gfLow, value);
    }
    return defaults;
}

// Every edit in this section ends here with a full record read from the store a moment before, so
// a change to one field does not bring back old values of the others.
void PlanDefaultsSection::save(ostrakel::PlanDefaults defaults) {
    store_.kits().savePlanDefaults(defaults);
    // A refused record shows the stored values again.
    if (!(store_.kits().planDefaults() == defaults)) {
        // This runs inside the signal of the edited field. Queueing lets that signal finish before
        // refresh() puts the stored value back into the same field.
        QMetaObject::invokeMethod(
            this, [this] { refresh(); }, Qt::QueuedConnection);
    }
}

void PlanDefaultsSection::refresh() {
    // Values change in place, so the field being edited keeps its focus.
    const auto& d = store_.kits().planDefaults();
    gfLow_->setValue(static_cast<int>(d.gfLow));
    gfHigh_->setValue(static_cast<int>(d.gfHigh));
    for (auto [field, member] : numbers_) {
        field->refresh();
        field->setValue(d.*member);
    }
    // Checking a radio button from code does not emit clicked, and saving hangs on the group's
    // idClicked, so showing the stored stop depth here does not save the record again.
    const QSignalBlocker block(lastStop_[0]);
    qobject_cast<QRadioButton*>(lastStop_[0])->setChecked(d.lastStopDepth == 3.0);
    qobject_cast<QRadioButton*>(lastStop_[1])->setChecked(d.lastStopDepth == 6.0);
    if (density_ != nullptr) {
        density_->setDensity(d.environment().shownDensity());
    }
}

// Called once from build(), when there is no field yet, and again for each change of units.
// densityBox_ must exist by then, since the new field is added to it.
void PlanDefaultsSection::placeDensity() {
    if (density_ != nullptr) {
        // deleteLater() leaves the old field alive until control is back in the event loop; hiding
        // it keeps the two from showing together until then.
        density_->hide();
        density_->deleteLater();
    }
    // Built for the unit system in force; made anew when it changes.
    density_ =
        new WaterDensityField(store_.kits().planDefaults().environment().shownDensity(), this);
    density_->setObjectName(QStringLiteral("defaults.density"));
    connect(density_, &WaterDensityField::densityEdited, this, [this](double x) {
        auto next = store_.kits().planDefaults();
        // Rounded before the record is handed on, so save() compares the stored defaults with the
        // rounded density and not with the raw input.
        next.waterDensity = ostrakel::WaterDensity::rounded(x);
        save(next);
    });
    densityBox_->addWidget(density_);
    TabChain::placeSoon(density_);
}

void PlanDefaultsSection::build() {
    const auto& d = store_.kits().planDefaults();
    QWidget* page = this;
    auto* column = column_;
    auto* header = gearLabel(text(982), page);
    TextStyles::headline(header);
    column->addWidget(header);

    auto* gfRow = new QHBoxLayout;
    // Captures by reference, which holds only because both calls happen inside build(). The row
    // shows low first, then high, in the order of those calls.
    const auto gf = [&](bool low) {
        auto* field = new IntField(
            IntField::Options{.label = low ? Catalog::text(30552) : Catalog::text(30553),
                              .lower = 5,
                              .upper = 100,
                              .unit = QStringLiteral("%"),
                              .help = {}},
            static_cast<int>(low ? d.gfLow : d.gfHigh), page);
        field->setStem(low ? QStringLiteral("defaults.gfLow") : QStringLiteral("defaults.gfHigh"));
        // This handler outlives build(), so it copies `low` and reads the defaults from the store
        // at the time of the edit instead of using `d`.
        connect(field, &IntField::valueEdited, this,
                [this, low](int v) { save(withGf(store_.kits().planDefaults(), low, v)); });
        (low ? gfLow_ : gfHigh_) = field;
        gfRow->addWidget(field);
    };
    gf(true);
    gf(false);
    auto* tip = new QToolButton(page);
    tip->setObjectName(QStringLiteral("defaults.gfTip"));
    tip->setText(QStringLiteral("\u24D8"));
    tip->setAutoRaise(true);
    tip->setToolTip(text(818) + QStringLiteral("\n") + text(816));
    connect(tip, &QToolButton::clicked, this,
            [this] { QMessageBox::information(this, text(818), text(816)); });
    gfRow->addWidget(tip);
    gfRow->addStretch(1);
    column->addLayout(gfRow);

    using Member = double ostrakel::PlanDefaults::*;
    // Ties a field to one member of the defaults in both directions: numbers_ lets refresh() write
    // the stored value into the field, and the handler writes an edit back. Setting the descent
    // rate to 20 copies the stored defaults, puts 20 into descentRate and saves, with all other
    // members as they were.
    const auto bind = [this](NumField* field, Member member) {
        numbers_.emplace_back(field, member);
        connect(field, &NumField::valueEdited, this, [this, member](double v) {
            auto next = store_.kits().planDefaults();
            next.*member = v;
            save(next);
        });
    };
    auto* gasRow = new QHBoxLayout;
    auto* bottom = defaultsNumber(204, 0.1, 1.0, 1.6, 1, std::nullopt, d.bottomPpO2, page,
                                  "defaults.bottomPpO2");
    auto* deco =
        defaultsNumber(205, 0.1, 1.0, 1.6, 1, std::nullopt, d.decoPpO2, page, "defaults.decoPpO2");
    auto* end = defaultsNumber(984, 1, 10, 60, 0, ostrakel::UnitQuantity::depth, d.endLimit, page,
                               "defaults.endLimit");
    bind(bottom, &ostrakel::PlanDefaults::bottomPpO2);
    bind(deco, &ostrakel::PlanDefaults::decoPpO2);
    bind(end, &ostrakel::PlanDefaults::endLimit);
    gasRow->addWidget(bottom);
    gasRow->addWidget(deco);
    gasRow->addWidget(end);
    gasRow->addStretch(1);
    column->addLayout(gasRow);

    auto* rateRow = new QHBoxLayout;
    auto* descent = defaultsNumber(44, 1, 5, 30, 0, ostrakel::UnitQuantity::speed, d.descentRate,
                                   page, "defaults.descentRate");
    auto* ascent = defaultsNumber(46, 1, 3, 18, 0, ostrakel::UnitQuantity::speed, d.ascentRate,
                                  page, "defaults.ascentRate");
    bind(descent, &ostrakel::PlanDefaults::descentRate);
    bind(ascent, &ostrakel::PlanDefaults::ascentRate);
    rateRow->addWidget(descent);
    rateRow->addWidget(ascent);
    rateRow->addStretch(1);
    column->addLayout(rateRow);

    auto* stopRow = new QHBoxLayout;
    stopRow->addWidget(gearLabel(text(453), page));
    auto* stops = new QButtonGroup(page);
    // Pairs each button's text with the depth it stores; the position is also the button's id, so
    // a click on id 1 saves 6.0. refresh() compares against its own literals 3.0 and 6.0, so a
    // depth changed here must be changed there as well.
    const std::array<std::pair<int, double>, 2> options{{{454, 3.0}, {203, 6.0}}};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(text(options[static_cast<std::size_t>(i)].first), page);
        b->setObjectName(QStringLiteral("defaults.lastStop.%1").arg(i));
        b->setChecked(d.lastStopDepth == options[static_cast<std::size_t>(i)].second);
        stops->addButton(b, i);
        lastStop_[static_cast<std::size_t>(i)] = b;
        stopRow->addWidget(b);
    }
    connect(stops, &QButtonGroup::idClicked, this, [this, options](int id) {
        auto next = store_.kits().planDefaults();
        next.lastStopDepth = options[static_cast<std::size_t>(id)].second;
        save(next);
    });
    stopRow->addStretch(1);
    column->addLayout(stopRow);

    // A layout of its own keeps the place between the stop row and the footer, so a density field
    // made later lands there and not at the end of the column.
    densityBox_ = new QVBoxLayout;
    column->addLayout(densityBox_);
    placeDensity();
    auto* footer = gearLabel(text(985), page);
    TextStyles::note(footer);
    column->addWidget(footer);
}

EquipmentTab::EquipmentTab(Store& store, QWidget* parent) : QWidget(parent), store_(store) {
    setObjectName(QStringLiteral("equipment.tab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("equipment.scroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll_);
    auto* centre = new QHBoxLayout(page);
    auto* column = new QVBoxLayout;
    column->setSpacing(14);
    auto* holder = new QWidget(page);
    holder->setMaximumWidth(760);
    holder->setLayout(column);
    // The stretches 1, 100 and 1 give the holder nearly all the width until it reaches its maximum
    // of 760; the rest then goes to the sides. Margins aside, a page 1000 wide leaves 240, about
    // 120 on each side.
    centre->addStretch(1);
    centre->addWidget(holder, 100);
    centre->addStretch(1);
    scroll_->setWidget(page);
    outer->addWidget(scroll_);

    auto* kitsGroup = gearGroup(holder, "equipment.kits");
    auto* kitsColumn = new QVBoxLayout(kitsGroup);
    auto* kitsHeader = gearLabel(text(977), kitsGroup);
    TextStyles::headline(kitsHeader);
    kitsColumn->addWidget(kitsHeader);
    // Holds nothing but the kit rows, so rebuildKits() can empty it completely without touching
    // the header, the add button or the footer.
    kits_ = new QVBoxLayout;
    kitsColumn->addLayout(kits_);
    auto* add = new QPushButton(QStringLiteral("+ ") + text(980), kitsGroup);
    add->setObjectName(QStringLiteral("equipment.addKit"));
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(add);
    addRow->addStretch(1);
    kitsColumn->addLayout(addRow);
    auto* footer = gearLabel(text(981), kitsGroup);
    TextStyles::note(footer);
    kitsColumn->addWidget(footer);
    column->addWidget(kitsGroup);
    connect(add, &QPushButton::clicked, this, [this] { edit(newKitDraft()); });

    auto* rebreatherGroup = gearGroup(holder, "equipment.rebreatherGroup");
    auto* rebreatherColumn = new QVBoxLayout(rebreatherGroup);
    rebreatherColumn->addWidget(new MyRebreatherSection(store_, rebreatherGroup));
    column->addWidget(rebreatherGroup);

    auto* defaultsGroup = gearGroup(holder, "equipment.defaultsGroup");
    auto* defaultsColumn = new QVBoxLayout(defaultsGroup);
    defaults_ = new PlanDefaultsSection(store_, defaultsGroup);
    defaultsColumn->addWidget(defaults_);
    column->addWidget(defaultsGroup);
    column->addStretch(1);

    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        // A row shows more than its kit: the main mark comes from the plan defaults, the apply
        // button depends on the mode in the tech state, and the texts and sizes follow language
        // and units. A change to any of these therefore rebuilds the rows.
        switch (field) {
        case Store::Field::equipment:
        case Store::Field::planDefaults:
        case Store::Field::tech:
        case Store::Field::language:
        case Store::Field::units:
            rebuildKits();
            break;
        case Store::Field::scrollToPlanDefaults:
            // While the tab is hidden the request is left standing in the store, and showEvent()
            // picks it up when the tab appears.
            if (isVisible()) {
                scrollToDefaultsIfAsked();
            }
            break;
        default:
            break;
        }
    });
    rebuildKits();
}

void EquipmentTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    scrollToDefaultsIfAsked();
}

// Only a dry suit shows its undersuit; any other suit type takes the wetsuit text with wetsuitMm,
// which a newly added type would do as well.
QString EquipmentTab::suitLine(const ostrakel::EquipmentKit& kit) {
    const auto whole = [](double v) { return ostrakel::NumberFieldRules::roundedWhole(v); };
    const std::string suit = kit.suit == ostrakel::SuitType::dry
                                 ? ostrakel::I18n::text(543, whole(kit.undersuitG))
                                 : ostrakel::I18n::text(542, whole(kit.wetsuitMm));
    return q(suit + ", " + ostrakel::LogFix181::weightText(kit.weightsKg));
}

// Joins the enabled cylinders into one line, and gives an empty text when none is enabled. The
// separator depends on the text so far and not on the index, so a disabled first cylinder leaves
// no dot at the start.
QString EquipmentTab::cylinderLine(const ostrakel::EquipmentKit& kit) {
    std::string out;
    for (const auto& cylinder : kit.cylinders) {
        if (!cylinder.enabled) {
            continue;
        }
        const double litres = cylinder.volumeL;
        if (!out.empty()) {
            out += " \u00b7 ";
        }
        out += cylinder.gas.name();
        out += ' ';
        // An imperial cylinder size is the gas held at a given pressure, so it cannot be worked
        // out without a start pressure; such a cylinder falls back to its volume in litres.
        if (ostrakel::Units::isImperial() && cylinder.startPressureBar > 0) {
            out += ostrakel::NumberFieldRules::cylinderSizeText(litres, cylinder.startPressureBar);
        } else {
            // Whole volumes drop the decimal: 12.0 is shown as 12, while 11.1 keeps one digit.
            // Infinity equals its own floor, so without the finite check it would pass as whole.
            const bool whole = std::isfinite(litres) && std::floor(litres) == litres;
            out += whole ? ostrakel::I18n::number(litres)
                         : ostrakel::I18n::decimal(litres, ostrakel::Digits(1));
            out += ' ';
            out += ostrakel::I18n::text(98);
        }
    }
    return q(out);
}

void EquipmentTab::rebuildKits() {
    // takeAt() hands over the layout item but not the widget, which still belongs to the group, so
    // each is disposed of separately. The old row is hidden because it lives on until the event
    // loop runs.
    while (auto* item = kits_->takeAt(0)) {
        if (auto* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    TabChain::placeSoon(kits_);
    auto* group = kits_->parentWidget();
    const auto& kits = store_.equipment();
    if (kits.empty()) {
        auto* none = gearLabel(text(991), group);
        none->setObjectName(QStringLiteral("equipment.noKits"));
        TextStyles::note(none);
        kits_->addWidget(none);
    }
    const auto planMode = store_.tech().settings.mode;
    for (std::size_t i = 0; i < kits.size(); ++i) {
        const auto& kit = kits[i];
        auto* row = new QWidget(group);
        row->setObjectName(QStringLiteral("equipment.kit%1").arg(i));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 4, 0, 4);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(2);
        auto* first = new QHBoxLayout;
        auto* name = gearLabel(q(kit.name), row);
        name->setObjectName(QStringLiteral("equipment.kit.name"));
        TextStyles::headline(name);
        first->addWidget(name);
        if (store_.kits().planDefaults().mainKitId == kit.id) {
            auto* main = gearLabel(text(978), row);
            main->setObjectName(QStringLiteral("equipment.kit.main"));
            TextStyles::caption(main);
            main->setStyleSheet(QStringLiteral("color: palette(highlight); font-weight: 600;"));
            first->addWidget(main);
        }
        auto* config = gearLabel(q(kit.configurationLabel(false)), row);
        TextStyles::note(config);
        first->addWidget(config);
        first->addStretch(1);
        lines->addLayout(first);
        auto* summary = gearLabel(cylinderLine(kit), row);
        TextStyles::note(summary);
        lines->addWidget(summary);
        auto* suit = gearLabel(suitLine(kit), row);
        suit->setObjectName(QStringLiteral("equipment.kit.suit"));
        TextStyles::note(suit);
        lines->addWidget(suit);
        layout->addLayout(lines, 1);
        auto* editButton = new QPushButton(text(619), row);
        editButton->setObjectName(QStringLiteral("equipment.kit.edit"));
        auto* apply = new QPushButton(text(759), row);
        apply->setObjectName(QStringLiteral("equipment.kit.apply"));
        // A kit can be applied only while its mode matches the one in the tech state. A tech
        // change rebuilds the rows, which keeps this current.
        apply->setEnabled(kit.mode == planMode);
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("equipment.kit.delete"));
        remove->setText(QStringLiteral("\u2715"));
        remove->setAutoRaise(true);
        remove->setToolTip(text(556));
        layout->addWidget(editButton, 0, Qt::AlignTop);
        layout->addWidget(apply, 0, Qt::AlignTop);
        layout->addWidget(remove, 0, Qt::AlignTop);
        kits_->addWidget(row);
        // The handlers copy the kit, because `kits` refers to the store's own list, which may
        // change while the row is still there. Whether it is the main kit is looked up at the
        // click.
        connect(editButton, &QPushButton::clicked, this, [this, kit] { edit(editDraft(kit)); });
        connect(apply, &QPushButton::clicked, this, [this, kit] {
            // Applying a kit can make the store report a change, and rebuildKits() would then
            // discard this row while its button is still handling the click. Queued, it runs after
            // the click has returned.
            QMetaObject::invokeMethod(
                this, [this, kit] { store_.kits().applyEquipment(kit); }, Qt::QueuedConnection);
        });
        connect(remove, &QToolButton::clicked, this, [this, kit] { askDelete(kit); });
    }
}

KitDraft EquipmentTab::newKitDraft() const {
    auto kit = ostrakel::EquipmentKit::captured(store_.tech());
    // A new id of its own keeps the kit apart from the saved ones when it reaches upsertKit(). The
    // draft is marked as main only when no kit is saved yet.
    kit.id = ostrakel::Uuid::random();
    kit.name.clear();
    return KitDraft{std::move(kit), store_.equipment().empty()};
}

KitDraft EquipmentTab::editDraft(const ostrakel::EquipmentKit& kit) const {
    return KitDraft{kit, store_.kits().planDefaults().mainKitId == kit.id};
}

KitEditor* EquipmentTab::editor() const {
    return qobject_cast<KitEditor*>(editor_.data());
}

void EquipmentTab::edit(const KitDraft& draft) {
    // One sheet at a time: an open one is rejected first, which drops its unsaved input. open()
    // below returns at once, so saving happens later through the callback.
    if (auto* open = editor()) {
        open->reject();
    }
    auto* sheet = new KitEditor(
        draft,
        [this](const ostrakel::EquipmentKit& kit, bool main) {
            store_.kits().upsertKit(kit, main);
        },
        this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    editor_ = sheet;
    sheet->open();
}

void EquipmentTab::askDelete(const ostrakel::EquipmentKit& kit) {
    const QString title = q(ostrakel::I18n::text(761, kit.name));
    auto* box = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("equipment.deleteConfirm"));
    // The kit's name is part of the question, and automatic format detection could read markup in
    // it as rich text.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    auto* yes = box->addButton(text(556), QMessageBox::DestructiveRole);
    yes->setObjectName(QStringLiteral("equipment.deleteConfirm.delete"));
    auto* no = box->addButton(text(801), QMessageBox::RejectRole);
    no->setObjectName(QStringLiteral("equipment.deleteConfirm.cancel"));
    defaultToSafeAnswer(*box);
    // Only the delete button acts; cancelling or closing the box leaves the kit alone. The kit is
    // copied because this function has returned by the time the answer comes.
    connect(box, &QMessageBox::buttonClicked, this, [this, yes, kit](QAbstractButton* button) {
        if (button == yes) {
            store_.kits().deleteKit(kit);
        }
    });
    box->open();
}

void EquipmentTab::scrollToDefaultsIfAsked() {
    if (!store_.requests().scrollToPlanDefaults()) {
        return;
    }
    // Cleared before the pause, so one request scrolls once. If clearing it makes the store report
    // a change, the nested call finds no request and returns.
    store_.requests().setScrollToPlanDefaults(false);
    // The pause lets the tab switch and the layout settle first.
    QPointer<EquipmentTab> self(this);
    callLater(*this, std::chrono::milliseconds(300), [self] {
        if (self) {
            // The position is that of the frame around the section, measured in the scrolled page
            // and not in the viewport, so it does not depend on how far the page is scrolled now.
            // The scroll bar limits the value to its own range.
            self->scroll_->verticalScrollBar()->setValue(
                self->defaults_->parentWidget()->mapTo(self->scroll_->widget(), QPoint(0, 0)).y());
        }
    });
}

} // namespace trevanor
