// The dive team of a cave plan.
#include "trevanor/cave/vizu_max_editor_team.hpp"

#include "trevanor/cave/vizu_max_field.hpp"
#include "trevanor/controls/field_parts.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/help/help_info.hpp"
#include "trevanor/planner/results/result_widgets.hpp"

#include "ostrakel/cave/team/vizu_max.hpp"
#include "ostrakel/cave/team/vizu_max_edit.hpp"
#include "ostrakel/cave/team/vizu_scrubber.hpp"
#include "ostrakel/caveplan/vizu_max_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace trevanor {

using ostrakel::UnitQuantity;
using ostrakel::VizuDiver;
using Rebuild::q;
namespace Text = ostrakel::VizuMaxText;

namespace {

// Tested when the add button is laid out. Adding the eighth cylinder changes the shape, so the
// fields are rebuilt and the button comes back disabled.
constexpr std::size_t maxCylinders = 8;
// A plain word for the cylinder volume: the Part's number names the diluent elsewhere.
constexpr ostrakel::TextId volumeText{143};
constexpr ostrakel::TextId fillText{464};
constexpr ostrakel::TextId removeCylinderText{11700};

using Catalog::text;

// Returns a reference into the given plan, or to one shared empty list when there is no cave plan
// or no team. The reference is good only as long as that plan is neither replaced nor destroyed.
const std::vector<VizuDiver>& teamOf(const ostrakel::PlanInput& input) {
    static const std::vector<VizuDiver> none;
    return input.vizu && input.vizu->team ? *input.vizu->team : none;
}

/// Whole minutes (toward zero) as an integer; empty for a value no integer holds.
QString wholeMinutes(double minutes) {
    // For example 89.9 gives "89", not "90", so a shown time is never longer than the real one.
    const auto whole = ostrakel::truncatedInt64(minutes);
    return whole ? QString::number(*whole) : QString();
}

// A diver without a name is titled by position counted from one, so the unnamed diver at index 1
// starts with "2 · ". The mode comes from isCCR with the plan, the same test that decides whether
// the scrubber field is laid out.
QString diverTitle(const VizuDiver& diver, std::size_t index, const ostrakel::PlanInput& input) {
    const QString name = diver.name.empty() ? QString::number(index + 1) : q(diver.name);
    return name + QStringLiteral(" · ") +
           (ostrakel::VizuMax::isCCR(diver, input) ? QStringLiteral("CCR") : QStringLiteral("OC")) +
           QStringLiteral(" · RMV ") +
           q(ostrakel::Units::number(diver.sacLpm, UnitQuantity::gasRate)) + QStringLiteral(" ") +
           q(ostrakel::Units::label(UnitQuantity::gasRate));
}

} // namespace

VizuTeamEditor::VizuTeamEditor(const ostrakel::PlanInput& input, VizuMaxEditHook edit,
                               std::set<std::string> open, QWidget* parent)
    : QWidget(parent), input_(input), edit_(std::move(edit)), open_(std::move(open)),
      outer_(new QVBoxLayout(this)) {
    setObjectName("vizuTeam");
    outer_->setContentsMargins(0, 0, 0, 0);
    // The shape is stored before the first layout so that the next setInput compares against what
    // is really on screen.
    shape_ = shapeOf(input_);
    rebuild();
}

// The cylinder's own gas goes in first, so it is offered even when no plan cylinder holds it. With
// own gas A and plan cylinders B, A, B the result is A, B, air; if A already bears the name of
// air, air is not added again.
std::vector<ostrakel::Gas> VizuTeamEditor::gasChoices(const ostrakel::PlanInput& input,
                                                      const ostrakel::Gas& gas) {
    std::vector<ostrakel::Gas> all{gas};
    for (const auto& cylinder : input.cylinders) {
        all.push_back(cylinder.gas);
    }
    all.push_back(ostrakel::Gas::air);
    std::vector<ostrakel::Gas> out;
    std::vector<std::string> names;
    for (const auto& g : all) {
        auto name = g.name();
        // Gases are told apart by name, and the first of a name wins. The linear search keeps the
        // order of insertion, which a set would lose.
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(std::move(name));
            out.push_back(g);
        }
    }
    return out;
}

// Whatever rebuild() reads to decide which widgets exist or how they are labelled has to be in the
// shape. Something left out would stay stale on screen, because setInput would then only run the
// updaters.
VizuTeamEditor::Shape VizuTeamEditor::shapeOf(const ostrakel::PlanInput& input) {
    Shape shape;
    for (const auto& diver : teamOf(input)) {
        // The mode is stored as isCCR resolves it against the plan, not as the diver's raw field,
        // so a change in the plan that alters the result also triggers a new layout.
        shape.divers.push_back(
            {diver.id, ostrakel::VizuMax::isCCR(diver, input), diver.cylinders.size()});
    }
    shape.dpv = input.vizu && input.vizu->dpv;
    // Language and units are read from global state, not from the plan. Labels are written once
    // during layout, so a switch of either has to count as a different shape.
    shape.language = ostrakel::I18n::language();
    shape.imperial = ostrakel::Units::isImperial();
    return shape;
}

void VizuTeamEditor::setInput(const ostrakel::PlanInput& input) {
    // The plan is replaced before the updaters run, because they look their diver up in input_.
    // Pointers obtained earlier from diver() or teamOf(input_) must not be used after this.
    input_ = input;
    Shape shape = shapeOf(input_);
    if (shape == shape_) {
        for (const auto& update : updaters_) {
            update();
        }
        return;
    }
    shape_ = std::move(shape);
    rebuild();
}

// Returns a pointer into input_, or null when the diver is gone. Handlers therefore keep the id
// and look the diver up afresh instead of storing the pointer.
const VizuDiver* VizuTeamEditor::diver(const std::string& id) const {
    const auto& team = teamOf(input_);
    const auto at = std::ranges::find(team, id, &VizuDiver::id);
    return at == team.end() ? nullptr : &*at;
}

void VizuTeamEditor::setDiver(const std::string& id, std::function<bool(VizuDiver&)> change) {
    edit_([id, change = std::move(change)](const ostrakel::PlanInput& plan) {
        // The list is copied here, so the plan passed in stays untouched. Handing that plan back
        // as it is means that nothing changed.
        auto team = teamOf(plan);
        const auto at = std::ranges::find(team, id, &VizuDiver::id);
        if (at == team.end()) {
            return plan;
        }
        // The change works on a separate copy that replaces the diver only after both checks pass,
        // so a refused edit leaves no half-changed diver in the list.
        VizuDiver changed = *at;
        if (!change(changed) || !changed.isValid()) {
            return plan;
        }
        *at = std::move(changed);
        return ostrakel::VizuMaxEdit::setTeam(plan, team);
    });
}

void VizuTeamEditor::rebuild() {
    // The updaters hold raw pointers to widgets of the old content, so they are dropped before
    // that content is replaced. The new rows then register their own.
    updaters_.clear();
    auto* column = Rebuild::freshContent(this, outer_, content_);
    const auto& team = teamOf(input_);
    if (team.empty()) {
        auto* empty = ResultWidgets::label(text(Text::uiTeamEmpty), content_, true);
        empty->setObjectName("vizuTeam.empty");
        FieldParts::dim(empty);
        column->addWidget(empty);
    }
    for (std::size_t i = 0; i < team.size(); ++i) {
        column->addWidget(diverBox(i, content_));
    }
    auto* add = new QPushButton(text(Text::uiTeamAdd), content_);
    add->setObjectName("vizuTeam.add");
    // The button goes dead at the team limit; adding or removing a diver changes the shape, so
    // this is evaluated again.
    add->setEnabled(team.size() < static_cast<std::size_t>(VizuDiver::max));
    connect(add, &QPushButton::clicked, this, [this] {
        edit_([](const ostrakel::PlanInput& p) { return ostrakel::VizuMaxEdit::addDiver(p); });
    });
    column->addWidget(helped(add, "team"), 0, Qt::AlignLeft);
    auto* share = new QLabel(text(Text::uiTeamShare), content_);
    share->setObjectName("vizuTeam.note");
    TextStyles::note(share);
    column->addWidget(share);
}

QWidget* VizuTeamEditor::diverBox(std::size_t index, QWidget* parent) {
    // Edits and lookups go by id, while the index only serves the object names and the number in
    // the title. A changed order of divers is a changed shape, so the index cannot go stale.
    const std::string id = teamOf(input_)[index].id;
    const QString stem = QStringLiteral("vizuTeam.diver.%1").arg(index);
    auto* box = new QWidget(parent);
    box->setObjectName(stem);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* toggle = new QToolButton(box);
    toggle->setObjectName(stem + ".toggle");
    toggle->setCheckable(true);
    toggle->setAutoRaise(true);
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The unfolded ids live in the editor and not in the widgets, so a diver stays unfolded when
    // adding a cylinder, say, rebuilds all the rows.
    const bool unfolded = open_.count(id) > 0;
    toggle->setChecked(unfolded);
    toggle->setArrowType(unfolded ? Qt::DownArrow : Qt::RightArrow);
    column->addWidget(toggle, 0, Qt::AlignLeft);
    auto* body = diverFields(id, box);
    body->setObjectName(stem + ".fields");
    body->setVisible(unfolded);
    column->addWidget(body);
    connect(toggle, &QToolButton::toggled, this, [this, id, toggle, body](bool on) {
        if (on) {
            open_.insert(id);
        } else {
            open_.erase(id);
        }
        body->setVisible(on);
        toggle->setArrowType(on ? Qt::DownArrow : Qt::RightArrow);
    });
    // The title repeats the name, mode and rate, so it is registered as an updater and follows
    // edits made in the fields below it.
    const auto title = [this, id, index, toggle] {
        if (const auto* d = diver(id)) {
            toggle->setText(diverTitle(*d, index, input_));
        }
    };
    title();
    updaters_.push_back(title);
    return box;
}

QWidget* VizuTeamEditor::diverFields(const std::string& id, QWidget* parent) {
    // The id must belong to a diver in input_, as the pointer is used without a test; diverBox
    // takes it from that same list. The reference serves only while the fields are built, and the
    // handlers below capture the id instead.
    const VizuDiver& d = *diver(id);
    // The distance from the start of the list gives the position: the third diver yields 2, and
    // the names begin with the same "vizuTeam.diver.2" that diverBox uses.
    const auto index = static_cast<std::size_t>(&d - teamOf(input_).data());
    const QString stem = QStringLiteral("vizuTeam.diver.%1").arg(index);
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 0, 0, 0);
    column->setSpacing(6);

    auto* name = new QLineEdit(q(d.name), box);
    name->setObjectName(stem + ".name");
    name->setPlaceholderText(text(Text::uiTeamName));
    name->setAccessibleName(text(Text::uiTeamName));
    connect(name, &QLineEdit::textEdited, this, [this, id, name](const QString& typed) {
        // The limit counts graphemes, so an accented letter or an emoji made of several code
        // points is not split. Pasting 45 letters leaves the first 40 in the field and in the
        // plan.
        const std::string cut = ostrakel::firstGraphemes(typed.toStdString(), 40);
        if (q(cut) != typed) {
            // setText does not emit textEdited, so writing the shortened name back does not enter
            // this handler again.
            name->setText(q(cut));
        }
        setDiver(id, [cut](VizuDiver& v) {
            v.name = cut;
            return true;
        });
    });
    column->addWidget(name);
    updaters_.push_back([this, id, name] {
        const auto* now = diver(id);
        // A field with focus is left alone, since setText would move the cursor to the end in the
        // middle of typing. Another source's change to the name shows at the first refresh after
        // the focus has left.
        if (now && !name->hasFocus() && name->text() != q(now->name)) {
            name->setText(q(now->name));
        }
    });

    auto* modeRow = new QHBoxLayout();
    auto* modeLabel = new QLabel(text(Text::uiTeamMode), box);
    modeLabel->setWordWrap(true);
    modeRow->addWidget(modeLabel, 1);
    // The group is exclusive by default, so checking one of the two buttons releases the other.
    auto* modes = new QButtonGroup(box);
    const std::pair<ostrakel::BreathingMode, QString> choices[] = {
        {ostrakel::BreathingMode::oc, QStringLiteral("OC")},
        {ostrakel::BreathingMode::ccr, QStringLiteral("CCR")}};
    for (const auto& [mode, word] : choices) {
        auto* button = new QPushButton(word, box);
        button->setObjectName(stem + (mode == ostrakel::BreathingMode::ccr ? ".ccr" : ".oc"));
        button->setCheckable(true);
        modes->addButton(button);
        modeRow->addWidget(button);
        // clicked comes from the user and not from setChecked, so the updater below can set the
        // buttons without sending an edit back.
        connect(button, &QPushButton::clicked, this, [this, id, mode] {
            setDiver(id, [mode](VizuDiver& v) {
                v.mode = mode;
                return true;
            });
        });
        const bool ccrButton = mode == ostrakel::BreathingMode::ccr;
        const auto check = [this, id, button, ccrButton] {
            if (const auto* now = diver(id)) {
                // Going from OC to CCR, the OC button is updated first and ignores the false,
                // because an exclusive group keeps its checked button. The CCR button then takes
                // the true and releases OC, so the pair ends up right in either direction.
                button->setChecked(ostrakel::VizuMax::isCCR(*now, input_) == ccrButton);
            }
        };
        check();
        updaters_.push_back(check);
    }
    column->addLayout(modeRow);

    auto* sac = new VizuMaxField(
        {.label = QStringLiteral("RMV, ") + q(ostrakel::Units::label(UnitQuantity::gasRate)),
         .quantity = UnitQuantity::gasRate,
         // Whole cubic feet per minute would hide the rate.
         .digits = ostrakel::Units::isImperial() ? 2 : 0,
         .lower = 5,
         .upper = 60},
        d.sacLpm,
        [this, id](std::optional<double> v) {
            setDiver(id, [v](VizuDiver& diver) {
                // A diver must have a rate, so an emptied field keeps the stored one instead of
                // clearing it.
                diver.sacLpm = v.value_or(diver.sacLpm);
                return true;
            });
        },
        box);
    sac->setStem(stem + ".sac");
    column->addWidget(sac);
    updaters_.push_back([this, id, sac] {
        if (const auto* now = diver(id)) {
            sac->setValue(now->sacLpm);
        }
    });

    auto* heading = new QLabel(text(Text::uiTeamCyl), box);
    TextStyles::caption(heading);
    QFont bold = heading->font();
    bold.setWeight(QFont::DemiBold);
    heading->setFont(bold);
    FieldParts::dim(heading);
    column->addWidget(heading);
    for (std::size_t j = 0; j < d.cylinders.size(); ++j) {
        // The row gets the number of cylinders it is drawn with, which its edits later compare
        // with the plan.
        column->addWidget(cylinderRow(id, j, d.cylinders.size(), box));
    }
    auto* addCylinder = new QPushButton(text(Text::uiTeamAddCyl), box);
    addCylinder->setObjectName(stem + ".addCylinder");
    addCylinder->setEnabled(d.cylinders.size() < maxCylinders);
    connect(addCylinder, &QPushButton::clicked, this, [this, id] {
        setDiver(id, [](VizuDiver& v) {
            ostrakel::TeamCylinder next;
            if (!v.cylinders.empty()) {
                // A further cylinder copies the last one: after a 12 L stage cylinder at 200 bar
                // comes another of the same gas, 12 L and 200 bar, but not marked as a stage. The
                // first cylinder of a diver has the defaults of TeamCylinder.
                next = v.cylinders.back();
            }
            next.stage = false;
            v.cylinders.push_back(next);
            return true;
        });
    });
    column->addWidget(addCylinder, 0, Qt::AlignLeft);

    // The resolved mode is part of the shape, so this field appears or goes with the rebuild that
    // a change of mode causes.
    if (ostrakel::VizuMax::isCCR(d, input_)) {
        auto* scrubber = new VizuMaxField(
            {.label = text(Text::uiScrubber),
             .digits = 0,
             .optional = true,
             .placeholder = wholeMinutes(ostrakel::VizuMax::scrubberMinutes(input_)),
             .lower = 10,
             .upper = 1000},
            d.scrubberMin,
            [this, id](std::optional<double> v) {
                setDiver(id, [v](VizuDiver& diver) {
                    // An empty field is stored as no value, unlike the rate above. The placeholder
                    // then shows the time derived from the plan.
                    diver.scrubberMin = v;
                    return true;
                });
            },
            box);
        scrubber->setStem(stem + ".scrubber");
        column->addWidget(scrubber);
        updaters_.push_back([this, id, scrubber] {
            if (const auto* now = diver(id)) {
                scrubber->setValue(now->scrubberMin);
                // The placeholder depends on the plan and not on this diver, so it has to be
                // refreshed even when the diver's own value is unchanged.
                scrubber->setPlaceholder(wholeMinutes(ostrakel::VizuMax::scrubberMinutes(input_)));
            }
        });
    }
    // Only the presence of the scooter is in the shape. A new burn time keeps the rows and reaches
    // the placeholder through the updater.
    if (input_.vizu && input_.vizu->dpv) {
        auto* burn = new VizuMaxField(
            {.label = text(Text::uiTeamDpv),
             .digits = 0,
             .optional = true,
             .placeholder = wholeMinutes(input_.vizu->dpv->burnMin),
             .lower = 5,
             .upper = 1000},
            d.dpvBurnMin,
            [this, id](std::optional<double> v) {
                setDiver(id, [v](VizuDiver& diver) {
                    diver.dpvBurnMin = v;
                    return true;
                });
            },
            box);
        burn->setStem(stem + ".dpvBurn");
        column->addWidget(burn);
        updaters_.push_back([this, id, burn] {
            const auto* now = diver(id);
            // The scooter is tested again because the updater reads the current input_, not the
            // plan the field was laid out with.
            if (now && input_.vizu && input_.vizu->dpv) {
                burn->setValue(now->dpvBurnMin);
                burn->setPlaceholder(wholeMinutes(input_.vizu->dpv->burnMin));
            }
        });
    }
    auto* remove = new QPushButton(text(Text::uiTeamRemove), box);
    remove->setObjectName(stem + ".remove");
    QPalette destructive = remove->palette();
    destructive.setColor(QPalette::ButtonText, ResultWidgets::Colours::red);
    remove->setPalette(destructive);
    connect(remove, &QPushButton::clicked, this, [this, id] {
        // The transform carries only the id, so the diver is sought in the plan at the time it
        // runs, whatever position the diver has by then.
        edit_([id](const ostrakel::PlanInput& p) {
            return ostrakel::VizuMaxEdit::removeDiver(p, id);
        });
    });
    column->addWidget(remove, 0, Qt::AlignLeft);
    return box;
}

// The id must be in input_ and j below that diver's number of cylinders, since the initial values
// are read below without a null test.
QWidget* VizuTeamEditor::cylinderRow(const std::string& id, std::size_t j, std::size_t count,
                                     QWidget* parent) {
    const auto index = static_cast<std::size_t>(diver(id) - teamOf(input_).data());
    const QString stem = QStringLiteral("vizuTeam.diver.%1.cylinder.%2").arg(index).arg(j);
    // The row's edits hold while the diver keeps the cylinders it was drawn with.
    const auto setCylinder = [this, id, j,
                              count](std::function<void(ostrakel::TeamCylinder&)> change) {
        setDiver(id, [j, count, change](VizuDiver& v) {
            // Cylinders have no id, only a position. If the row for index 1 was drawn with three
            // cylinders and the plan now has two, index 1 may be a different cylinder, so the edit
            // is dropped. A swap that keeps the count is not noticed here.
            if (v.cylinders.size() != count || j >= count) {
                return false;
            }
            change(v.cylinders[j]);
            return true;
        });
    };
    // Looks the cylinder up in the current plan on every call and gives null when the diver or the
    // position is gone, so updaters can skip a row that no longer fits.
    const auto cylinder = [this, id, j]() -> const ostrakel::TeamCylinder* {
        const auto* d = diver(id);
        return d && j < d->cylinders.size() ? &d->cylinders[j] : nullptr;
    };

    auto* box = new QWidget(parent);
    box->setObjectName(stem);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 2, 0, 2);
    column->setSpacing(4);
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    auto* gas = new QToolButton(box);
    gas->setObjectName(stem + ".gas");
    gas->setPopupMode(QToolButton::InstantPopup);
    QFont gasFont = ResultWidgets::monospaced(gas->font());
    gasFont.setBold(true);
    gas->setFont(gasFont);
    auto* menu = new QMenu(gas);
    gas->setMenu(menu);
    // The menu is filled again on each refresh because its choices include the plan's cylinder
    // gases, and a change of those is not part of the shape. The first call also sets the button's
    // text.
    const auto fillGas = [this, gas, menu, cylinder, setCylinder] {
        const auto* c = cylinder();
        if (!c) {
            return;
        }
        gas->setText(q(c->gas.name()));
        menu->clear();
        for (const auto& choice : gasChoices(input_, c->gas)) {
            auto* item = menu->addAction(q(choice.name()));
            // The choice is captured by value, because the list it comes from is gone once the
            // menu has been filled.
            connect(item, &QAction::triggered, this, [setCylinder, choice] {
                setCylinder([choice](ostrakel::TeamCylinder& t) { t.gas = choice; });
            });
        }
    };
    fillGas();
    updaters_.push_back(fillGas);
    row->addWidget(gas);
    row->addStretch(1);
    row->addSpacing(8);
    auto* stage = new QCheckBox(text(Text::uiTeamStage), box);
    stage->setObjectName(stem + ".stage");
    stage->setChecked(cylinder()->stage);
    // As with the mode buttons, clicked is used so that setChecked in the updater does not cause
    // an edit.
    connect(stage, &QCheckBox::clicked, this, [setCylinder](bool on) {
        setCylinder([on](ostrakel::TeamCylinder& t) { t.stage = on; });
    });
    updaters_.push_back([stage, cylinder] {
        if (const auto* c = cylinder()) {
            stage->setChecked(c->stage);
        }
    });
    row->addWidget(stage);
    auto* remove = new QToolButton(box);
    remove->setObjectName(stem + ".remove");
    remove->setText(QStringLiteral("⊖"));
    remove->setAutoRaise(true);
    remove->setToolTip(text(removeCylinderText));
    remove->setAccessibleName(text(removeCylinderText));
    connect(remove, &QToolButton::clicked, this, [this, id, j, count] {
        setDiver(id, [j, count](VizuDiver& v) {
            // The same count test as in setCylinder guards the removal; it is repeated because
            // this change acts on the whole list and not on one cylinder. A second click reaching
            // an already shortened list therefore removes nothing.
            if (v.cylinders.size() != count || j >= count) {
                return false;
            }
            v.cylinders.erase(v.cylinders.begin() + static_cast<std::ptrdiff_t>(j));
            return true;
        });
    });
    row->addWidget(remove);
    column->addLayout(row);

    // The field shows volumeL, so with imperial units the label is a fixed L instead of the unit
    // used for gas volumes.
    const QString litres = ostrakel::Units::isImperial()
                               ? QStringLiteral("L")
                               : q(ostrakel::Units::label(UnitQuantity::gasVolume));
    auto* volume = new VizuMaxField(
        {.label = text(volumeText) + QStringLiteral(", ") + litres,
         .digits = 1,
         .lower = 0.1,
         .upper = 50},
        cylinder()->volumeL,
        [setCylinder](std::optional<double> v) {
            // A cylinder must have a volume, so clearing the field sends no edit and the stored
            // volume stays until a number is entered. The pressure below works the same way.
            if (v) {
                setCylinder([v](ostrakel::TeamCylinder& t) { t.volumeL = *v; });
            }
        },
        box);
    volume->setStem(stem + ".volume");
    column->addWidget(volume);
    auto* fill = new VizuMaxField(
        {.label = text(fillText) + QStringLiteral(", ") +
                  q(ostrakel::Units::label(UnitQuantity::pressure)),
         .quantity = UnitQuantity::pressure,
         .digits = 0,
         .lower = 1,
         .upper = 400},
        cylinder()->startBar,
        [setCylinder](std::optional<double> v) {
            if (v) {
                setCylinder([v](ostrakel::TeamCylinder& t) { t.startBar = *v; });
            }
        },
        box);
    fill->setStem(stem + ".pressure");
    column->addWidget(fill);
    // One updater serves both fields, so volume and pressure are taken from the same cylinder in a
    // single lookup.
    updaters_.push_back([volume, fill, cylinder] {
        if (const auto* c = cylinder()) {
            volume->setValue(c->volumeL);
            fill->setValue(c->startBar);
        }
    });
    return box;
}

} // namespace trevanor
