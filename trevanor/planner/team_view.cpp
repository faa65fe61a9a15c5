// The dive team page: each diver's name, breathing rate and cylinders, and the plan's gas
// report for that team.
#include "trevanor/planner/team_view.hpp"

#include "trevanor/controls/field_parts.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/symbols.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_vizu.hpp"
#include "trevanor/widgets/cylinder_size_field.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/team_planning.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace trevanor {

using ostrakel::TeamMember;
using ostrakel::TextId;
using ostrakel::UnitQuantity;
using Rebuild::q;
namespace Units = ostrakel::Units;

namespace {

const QString red = QStringLiteral("color: #d32f2f;");
// Litres are sums and products of doubles, so a supply that equals the need may come out a hair
// below it. This margin keeps such a rounding error from being reported as a shortage.
constexpr double tolerance = 1e-9;

/// How many cylinders a team member's set is made of, read as a plan's cylinder is read.
std::int64_t setCount(const ostrakel::TeamCylinder& c) {
    // setParts takes a plan's cylinder, so a temporary one is made from the team cylinder's gas,
    // volume and start pressure. Its id and role only fill the constructor and go no further than
    // this function.
    const ostrakel::Cylinder asPlanned(ostrakel::Uuid(), c.gas, ostrakel::GasRole::bottom,
                                       c.volumeL, c.startBar, true);
    // The count is at least 1 because rebuild divides the volume by it.
    return std::max<std::int64_t>(ostrakel::GasProposal::setParts(asPlanned).first, 1);
}

// Takes a metric value; the number and its label are asked for with the same quantity, so they
// match whichever units the diver has chosen.
QString withUnit(double metric, UnitQuantity quantity) {
    return q(Units::number(metric, quantity) + " " + Units::label(quantity));
}

// The label wraps because it carries whole sentences. Without `bad` no style is set, and the text
// keeps the colour of the palette.
QLabel* coloured(const QString& words, bool bad, QWidget* parent) {
    auto* label = new QLabel(words, parent);
    label->setWordWrap(true);
    if (bad) {
        label->setStyleSheet(red);
    }
    return label;
}

QGroupBox* group(const QString& title, const char* name, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

// Sets up the frame once: a scroll area holds a page, the page centres a holder, and the holder
// carries outer_. A rebuild changes only what lies inside outer_, so the scroll area stays in
// place.
TeamView::TeamView(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), outer_(new QVBoxLayout) {
    setObjectName("page.team");
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The bar's room is always kept: the team grows by rows, and a bar that came with a
    // notice's room shifted the centred column sideways.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* page = new QWidget(scroll);
    auto* centred = new QHBoxLayout(page);
    auto* holder = new QWidget(page);
    // The column grows with the window up to 900 pixels and stays centred beyond that.
    holder->setMaximumWidth(900);
    // outer_ was created without a parent; this call hands it to the holder, which owns it from
    // here on. It must happen before the first rebuild puts content into it.
    holder->setLayout(outer_);
    centred->addWidget(holder);
    scroll->setWidget(page);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(scroll);

    // An empty team is filled from the plan, and a cave plan has its own way of doing so. This
    // comes before the connections, so the write does not build the page an extra time. It happens
    // only here: a team emptied later on this page stays empty until a diver is added.
    if (store_.kits().team().empty()) {
        const auto& plan = store_.tech();
        store_.kits().setTeam(plan.vizu ? ostrakel::Vizu::defaultTeam(plan)
                                        : ostrakel::TeamPlanning::defaultTeam(plan));
    }
    connect(&store_, &Store::techChanged, this, &TeamView::rebuild);
    connect(&store_, &Store::vizuChanged, this, &TeamView::rebuild);
    connect(&store_, &Store::unitsChanged, this, &TeamView::rebuild);
    connect(&store_, &Store::languageChanged, this, &TeamView::rebuild);
    // This signal reports many kinds of change by field, so anything but the team is passed over.
    // Edits on this page come back through it and redraw the rows.
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        if (field == Store::Field::team) {
            rebuild();
        }
    });
    rebuild();
}

// Finds the diver by id and falls back on the position in the team: a third diver whose name is
// empty or only blanks is shown as "#3". An id that is not in the team is returned as it stands,
// so the row still says something.
QString TeamView::shownName(const std::vector<TeamMember>& team, const std::string& memberId) {
    for (std::size_t i = 0; i < team.size(); ++i) {
        if (team[i].id != memberId) {
            continue;
        }
        const QString name = q(team[i].name).trimmed();
        return name.isEmpty() ? QStringLiteral("#%1").arg(i + 1) : name;
    }
    return q(memberId);
}

// The pressure is optional; without one the text is the litres alone, with no equals sign.
QString TeamView::minGasText(double litres, std::optional<double> bar) {
    // A minimum rounded down would leave the diver short of the gas the ascent needs.
    QString value = q(Units::formatUp(litres, UnitQuantity::gasVolume));
    if (bar) {
        value += QStringLiteral(" = ") + q(Units::formatUp(*bar, UnitQuantity::pressure));
    }
    return value;
}

QString TeamView::turnText(double bar) {
    // The bar value is first converted to the diver's unit and only then passed to turnShown. In
    // the other order the figure would be adjusted in bar, and the conversion could turn it into
    // an uneven number of psi.
    const double shown =
        ostrakel::TeamPlanning::turnShown(Units::display(bar, UnitQuantity::pressure));
    const auto whole = ostrakel::roundedInt64(shown);
    // No integer came out of the number, so a dash is shown in place of a false figure.
    if (!whole) {
        return QStringLiteral("—");
    }
    return QString::number(*whole) + QStringLiteral(" ") + q(Units::label(UnitQuantity::pressure));
}

// Takes the cylinders of the first diver in the team the plan would give by default, with the same
// choice between a cave plan and others as in the constructor. The caller gets its own copy, empty
// when there is no default team.
std::vector<ostrakel::TeamCylinder> TeamView::planCylinders(const ostrakel::PlanInput& plan) {
    const auto team =
        plan.vizu ? ostrakel::Vizu::defaultTeam(plan) : ostrakel::TeamPlanning::defaultTeam(plan);
    return team.empty() ? std::vector<ostrakel::TeamCylinder>{} : team.front().cylinders;
}

// Changes one diver in a copy of the team and hands the whole copy back, so the store sees one
// finished change. The field handlers go through here and pass an index, since a reference into
// the team would not outlast the next setTeam.
void TeamView::writeMember(std::size_t index, const std::function<void(TeamMember&)>& change) {
    auto team = store_.kits().team();
    // A row of a member removed since writes nothing.
    if (index >= team.size()) {
        return;
    }
    change(team[index]);
    store_.kits().setTeam(std::move(team));
}

// Draws the page anew: the plan's name, a box for each diver, the button that adds one, and the
// report.
void TeamView::rebuild() {
    QVBoxLayout* column = Rebuild::freshContent(this, outer_, content_);
    const ostrakel::PlanInput& plan = store_.tech();
    // The team is copied, so the references to divers and cylinders used below stay valid for the
    // whole build.
    const std::vector<TeamMember> team = store_.kits().team();

    auto* planBox = group({}, "team.plan", content_);
    auto* planForm = new QFormLayout(planBox);
    auto* planName = new QLabel(q(ostrakel::PlanCodes::shownName(plan)), planBox);
    planName->setObjectName("team.plan.name");
    planForm->addRow(q(ostrakel::I18n::text(TextId{909})), planName);
    auto* footer = new QLabel(q(ostrakel::I18n::text(TextId{1259})), planBox);
    TextStyles::note(footer);
    footer->setWordWrap(true);
    planForm->addRow(footer);
    column->addWidget(planBox);

    for (std::size_t i = 0; i < team.size(); ++i) {
        const TeamMember& member = team[i];
        // Object names count from 0 while the title counts from 1: the first diver's box is
        // "team.member.0" and its title ends in 1.
        const QString stem = QStringLiteral("team.member.%1").arg(i);
        auto* box = new QGroupBox(
            q(ostrakel::I18n::text(TextId{1249})) + QStringLiteral(" %1").arg(i + 1), content_);
        box->setObjectName(stem);
        auto* rows = new QVBoxLayout(box);
        auto* first = new QHBoxLayout;
        auto* name = new QLineEdit(q(member.name), box);
        name->setObjectName(stem + ".name");
        name->setPlaceholderText(q(ostrakel::I18n::text(TextId{1249})));
        name->setFixedWidth(200);
        // The end of editing is also signalled when Return is pressed on an unchanged name.
        // Comparing with the stored name avoids a needless write and the rebuild it brings. The
        // index is tested first, because the team may have become shorter since the row was built.
        connect(name, &QLineEdit::editingFinished, this, [this, i, name] {
            const std::string typed = name->text().toStdString();
            if (i < store_.kits().team().size() && store_.kits().team()[i].name != typed) {
                writeMember(i, [&](TeamMember& m) { m.name = typed; });
            }
        });
        first->addWidget(name);
        NumField::Options rmv;
        rmv.label = QStringLiteral("RMV");
        rmv.format.lower = 5;
        rmv.format.upper = 60;
        rmv.format.quantity = UnitQuantity::gasRate;
        rmv.width = 52;
        // The field starts from sacLpm and its edited value is stored there unchanged, so the
        // limits 5 and 60 are in that same measure whatever unit is shown.
        auto* sac = new NumField(rmv, member.sacLpm, box);
        sac->setStem(stem + ".rmv");
        connect(sac, &NumField::valueEdited, this, [this, i](double value) {
            writeMember(i, [value](TeamMember& m) { m.sacLpm = value; });
        });
        first->addWidget(sac);
        first->addStretch(1);
        auto* remove = new QToolButton(box);
        remove->setObjectName(stem + ".delete");
        remove->setIcon(symbolIcon(Symbol::minusCircle, QColor(Qt::red)));
        remove->setAutoRaise(true);
        // Erasing moves the later divers down by one: with the first of three removed, the old
        // second is now at index 0. The indices held by the other rows are right again only after
        // the rebuild. The bounds test matters because erasing at or past the end is undefined.
        connect(remove, &QToolButton::clicked, this, [this, i] {
            auto next = store_.kits().team();
            if (i < next.size()) {
                next.erase(next.begin() + static_cast<std::ptrdiff_t>(i));
                store_.kits().setTeam(std::move(next));
            }
        });
        first->addWidget(remove);
        rows->addLayout(first);

        for (std::size_t j = 0; j < member.cylinders.size(); ++j) {
            const auto& cylinder = member.cylinders[j];
            // The cylinder's index is added to the diver's stem, so the second cylinder of the
            // first diver is "team.member.0.cyl.1" and its fields stay distinct from everyone
            // else's.
            const QString cylStem = stem + QStringLiteral(".cyl.%1").arg(j);
            auto* row = new QHBoxLayout;
            auto* gas = new QLabel(q(cylinder.gas.name()), box);
            gas->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
            gas->setFixedWidth(90);
            row->addWidget(gas);
            CylinderSizeField::Options sizeOptions;
            sizeOptions.lowerLitres = 0.1;
            sizeOptions.upperLitres = 50;
            sizeOptions.width = 56;
            // A set is sized per cylinder ("2 × 12 L"), as the plan's cylinder editor sizes it.
            const auto count = setCount(cylinder);
            sizeOptions.label = CylinderSizeField::countMark(count);
            // volumeL holds the whole set, the field a single cylinder: a pair with 24 L in total
            // is shown as 12.
            auto* size = new CylinderSizeField(
                sizeOptions, cylinder.volumeL / static_cast<double>(count), cylinder.startBar, box);
            size->setStem(cylStem + ".size");
            // The reverse of the division above: 15 typed for a pair is stored as 30. The count is
            // worked out again from the cylinder as stored, before its volume changes, so it does
            // not rest on a count from the time of the build.
            connect(size, &CylinderSizeField::litresEdited, this, [this, i, j](double litres) {
                writeMember(i, [&](TeamMember& m) {
                    if (j < m.cylinders.size()) {
                        auto& c = m.cylinders[j];
                        c.volumeL = litres * static_cast<double>(setCount(c));
                    }
                });
            });
            row->addWidget(size);
            NumField::Options fill;
            fill.label = CylinderSizeField::fillMark();
            fill.format.step = 10;
            fill.format.lower = 1;
            fill.format.upper = 400;
            fill.format.quantity = UnitQuantity::pressure;
            fill.width = 60;
            auto* start = new NumField(fill, cylinder.startBar, box);
            start->setStem(cylStem + ".start");
            // Only the pressure is replaced; the set's total volume stays. Both the diver and the
            // cylinder are looked up again by index, and a missing one leaves nothing changed.
            connect(start, &NumField::valueEdited, this, [this, i, j](double bar) {
                writeMember(i, [&](TeamMember& m) {
                    if (j < m.cylinders.size()) {
                        m.cylinders[j].startBar = bar;
                    }
                });
            });
            row->addWidget(start);
            // The stage mark is offered for cave plans only. As with any box here, its state is
            // set before the signal is connected, so building the row writes nothing.
            if (plan.vizu) {
                auto* stage = new QCheckBox(q(ostrakel::I18n::text(TextId{1664})), box);
                stage->setObjectName(cylStem + ".stage");
                stage->setChecked(cylinder.stage);
                connect(stage, &QCheckBox::toggled, this, [this, i, j](bool on) {
                    writeMember(i, [&](TeamMember& m) {
                        if (j < m.cylinders.size()) {
                            m.cylinders[j].stage = on;
                        }
                    });
                });
                row->addWidget(stage);
            }
            row->addStretch(1);
            rows->addLayout(row);
        }
        auto* fromPlan = new QPushButton(q(ostrakel::I18n::text(TextId{1251})), box);
        fromPlan->setObjectName(stem + ".planCylinders");
        // The plan is read at the click, not at the build. The diver's whole cylinder list is
        // replaced, with edited sizes, pressures and stage marks, while the name and breathing
        // rate stay.
        connect(fromPlan, &QPushButton::clicked, this, [this, i] {
            const auto cylinders = planCylinders(store_.tech());
            writeMember(i, [&](TeamMember& m) { m.cylinders = cylinders; });
        });
        auto* last = new QHBoxLayout;
        last->addWidget(fromPlan);
        last->addStretch(1);
        rows->addLayout(last);
        column->addWidget(box);
    }

    auto* add =
        new QPushButton(QStringLiteral("+ ") + q(ostrakel::I18n::text(TextId{1250})), content_);
    add->setObjectName("team.add");
    // A new diver starts with the plan's bottom breathing rate and cylinders; the rest is left as
    // TeamMember's own defaults give it. The diver goes to the end, so the indices of those before
    // stay the same.
    connect(add, &QPushButton::clicked, this, [this] {
        auto next = store_.kits().team();
        TeamMember member;
        member.sacLpm = store_.tech().settings.sacBottom;
        member.cylinders = planCylinders(store_.tech());
        next.push_back(std::move(member));
        store_.kits().setTeam(std::move(next));
    });
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(add);
    addRow->addStretch(1);
    column->addLayout(addRow);
    // The report goes in before the stretch, which takes up the spare height and keeps the boxes
    // together at the top.
    addReport(column);
    column->addStretch(1);
}

// Fills the lower part of the page from one call to TeamPlanning::report. An error stands in place
// of the gas boxes; otherwise a closed circuit plan gets its bailout and any other plan its
// minimum gas and turn pressures. The cave box depends on the plan alone and appears even beside
// an error, the list of issues only without one.
void TeamView::addReport(QVBoxLayout* column) {
    const ostrakel::PlanInput& plan = store_.tech();
    const std::vector<TeamMember> team = store_.kits().team();
    const auto report = ostrakel::TeamPlanning::report(plan, team, 1.0);
    if (report.error) {
        auto* error = coloured(q(*report.error), true, content_);
        error->setObjectName("team.report.error");
        column->addWidget(error);
    } else if (plan.settings.mode == ostrakel::BreathingMode::ccr) {
        auto* box = group(q(ostrakel::I18n::text(TextId{1255})), "team.bailout", content_);
        auto* lines = new QVBoxLayout(box);
        for (const auto& gas : report.bailout) {
            // A gas turns red when the team's litres fall short of the need by more than the
            // tolerance: 999 against 1000 is marked, 1000 against 1000 is not.
            auto* line =
                coloured(q(ostrakel::I18n::text(
                             TextId{1256}, gas.gas,
                             withUnit(gas.requiredL, UnitQuantity::gasVolume).toStdString(),
                             withUnit(gas.teamL, UnitQuantity::gasVolume).toStdString())),
                         gas.teamL < gas.requiredL - tolerance, box);
            line->setObjectName(QStringLiteral("team.bailout.") + q(gas.gas));
            lines->addWidget(line);
            for (const auto& member : team) {
                // A diver who carries none of this gas has no entry in the map and is listed with
                // 0 litres, not left out.
                const auto found = gas.perMemberL.find(member.id);
                const double litres = found == gas.perMemberL.end() ? 0 : found->second;
                // Each diver is measured against the full need, not a share of it. With 1000 L
                // required and 1200 L in the team, the line above stays plain, yet a diver with
                // 600 L gets the second of the two texts.
                auto* each = new QLabel(
                    shownName(team, member.id) + QStringLiteral(": ") +
                        withUnit(litres, UnitQuantity::gasVolume) + QStringLiteral(" — ") +
                        q(ostrakel::I18n::text(litres >= gas.requiredL - tolerance ? TextId{1257}
                                                                                   : TextId{1258})),
                    box);
                TextStyles::caption(each);
                lines->addWidget(each);
            }
        }
        column->addWidget(box);
    } else {
        auto* box = group(
            q(report.switchM > 0
                  ? ostrakel::I18n::text(
                        TextId{1252}, withUnit(report.bottomM, UnitQuantity::depth).toStdString(),
                        withUnit(report.switchM, UnitQuantity::depth).toStdString())
                  : ostrakel::I18n::text(
                        TextId{24253},
                        withUnit(report.bottomM, UnitQuantity::depth).toStdString())),
            "team.minGas", content_);
        auto* rows = new QFormLayout(box);
        // Whether the gas suffices is decided in the report; the page only turns that answer into
        // red, so no limit is computed a second time here.
        for (const auto& gas : report.minGas) {
            rows->addRow(shownName(team, gas.memberId),
                         coloured(minGasText(gas.litres, gas.bar), !gas.sufficient, box));
        }
        column->addWidget(box);
        // Turn pressures have a box only when the report gives a time for turning.
        if (report.turnMinutes) {
            // The minutes are rounded down, so 23.8 is announced as 23 and the diver is never told
            // a later turn than was worked out. A value no integer can hold becomes a dash.
            const auto minutes = ostrakel::truncatedInt64(std::floor(*report.turnMinutes));
            auto* turns =
                group(q(ostrakel::I18n::text(
                          TextId{1253}, minutes ? std::to_string(*minutes) : std::string("—"),
                          withUnit(report.bottomM, UnitQuantity::depth).toStdString())),
                      "team.turns", content_);
            auto* turnRows = new QFormLayout(turns);
            // A diver without a turn pressure keeps a row with a dash, so nobody seems to be
            // missing from the team.
            for (const auto& turn : report.turns) {
                auto* value = new QLabel(
                    turn.turnBar ? q(ostrakel::I18n::text(TextId{1254},
                                                          turnText(*turn.turnBar).toStdString()))
                                 : QStringLiteral("—"),
                    turns);
                turnRows->addRow(shownName(team, turn.memberId), value);
            }
            column->addWidget(turns);
        }
    }

    if (plan.vizu) {
        auto* box = group(q(ostrakel::I18n::text(TextId{1714})), "team.vizu", content_);
        auto* lines = new QVBoxLayout(box);
        // The cave result is computed apart from the gas report and may not be there yet. The page
        // then shows a busy bar, and vizuChanged rebuilds it with what has come in.
        const auto& result = store_.vizu().vizuResult();
        if (!result) {
            auto* busy = new QProgressBar(box);
            // An equal minimum and maximum of 0 makes Qt show a bar that moves without stating any
            // progress.
            busy->setRange(0, 0);
            busy->setMaximumWidth(120);
            lines->addWidget(busy);
        } else if (result->error) {
            lines->addWidget(
                coloured(q(ostrakel::VizuFormatter::routeErrorText(*result->error)), true, box));
        } else {
            const auto matching = ostrakel::VizuFormatter::matchingLines(plan, *result);
            // Without matching lines a dim dash fills the box, which would otherwise look
            // unfinished; the loop after it then adds nothing.
            if (matching.empty()) {
                auto* none = new QLabel(QStringLiteral("—"), box);
                FieldParts::dim(none);
                lines->addWidget(none);
            }
            for (const auto& line : matching) {
                lines->addWidget(new QLabel(q(line), box));
            }
        }
        column->addWidget(box);
    }

    // After an error nothing was assessed, so the box is left out; an empty issue list would
    // otherwise be drawn as a green tick.
    if (!report.error) {
        auto* box = group({}, "team.issues", content_);
        auto* lines = new QVBoxLayout(box);
        if (report.issues.empty()) {
            auto* ok =
                new QLabel(QStringLiteral("✓ ") + q(ostrakel::I18n::text(TextId{1260})), box);
            ok->setObjectName("team.issues.none");
            ok->setStyleSheet(QStringLiteral("color: #2e7d32;"));
            lines->addWidget(ok);
        }
        // Issues are whole sentences in the report's order, so each label wraps. Orange sets them
        // apart from the red of a shortage or an error.
        for (const auto& issue : report.issues) {
            auto* line = new QLabel(QStringLiteral("⚠ ") + q(issue), box);
            line->setWordWrap(true);
            line->setStyleSheet(QStringLiteral("color: #e67e00;"));
            lines->addWidget(line);
        }
        column->addWidget(box);
    }
}

} // namespace trevanor
