// The recreational no-stop planner: one nitrox mix, one cylinder and a series of dives on the
// left, each dive's card and the no-stop tables on the right (two tabs on a narrow window).
#include "trevanor/rec/rec_planner_view.hpp"

#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/symbol_icon.hpp"
#include "trevanor/controls/symbols.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/help/help_glossary.hpp"
#include "trevanor/help/help_info.hpp"
#include "trevanor/help/help_required_banner.hpp"
#include "trevanor/help/help_tour.hpp"
#include "trevanor/planner/water_density_field.hpp"
#include "trevanor/rec/rec_dive_card.hpp"
#include "trevanor/rec/rec_ndl_table.hpp"
#include "trevanor/rec/rec_text.hpp"
#include "trevanor/rec/rmv_factor_fields.hpp"
#include "trevanor/state/store_rec.hpp"
#include "trevanor/widgets/cylinder_size_field.hpp"
#include "trevanor/widgets/int_field.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/deco/gas_tools.hpp"
#include "ostrakel/deco/rec_basis.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/docs/no_deco_lines.hpp"
#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/help/help_required.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <span>

namespace trevanor {

using ostrakel::UnitQuantity;
using Format = ostrakel::NumberFieldRules::Format;

namespace {

// Edits the settings and dives of a series and shows a card for each computed dive beside two
// limit tables. The store holds the state: field handlers write through `edit`, and the store's
// signals lead back to `syncEditor` and `rebuildCards`. When a run ends without an error,
// `takeRun` copies its results together with the dives' ids, so cards can stay up, dimmed, while
// the next run is pending. `applyWidth` moves the same two panes between a split row and tabs, so
// both must be built before it is called.
constexpr std::array<int, 5> pickerGases = {21, 28, 32, 36, 40};
// Each pair is the low and then the high gradient factor, so the first one becomes the button
// "40/85".
constexpr std::array<std::pair<int, int>, 4> presets = {{{40, 85}, {35, 75}, {30, 70}, {100, 100}}};

// Callers whose stem contains a row number pass an empty one and call `setStem` again on the
// returned field.
NumField* numField(const QString& label, Format format, int width, const QString& help,
                   double value, const char* stem, QWidget* parent) {
    NumField::Options options;
    options.label = label;
    options.format = std::move(format);
    options.width = width;
    options.help = help;
    auto* field = new NumField(options, value, parent);
    field->setStem(QString::fromLatin1(stem));
    return field;
}

QGroupBox* group(int title, const char* name, QWidget* parent) {
    auto* box = new QGroupBox(Catalog::text(title), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The text is looked up at each call, so dive rows built later take the unit in the language of
// that moment.
QString minutes() {
    return q(ostrakel::I18n::text(35));
}

} // namespace

// `owUi_` is read once here. It decides whether the factor fields and the basis labels are created
// at all, so a later change of the switch does not reach a view that already exists.
RecPlannerView::RecPlannerView(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), owUi_(ostrakel::OwUi::isOn(store.defaults())) {
    setObjectName("page.noDeco");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 4, 8, 4);
    bar->addStretch(1);
    auto* glossary = new HelpGlossaryButton(QStringLiteral("rec.glossary"), this);
    glossary->setToolTip(glossary->text());
    bar->addWidget(glossary);
    outer->addLayout(bar);

    // One page for the split row and one for the tabs. The editor and the results exist once and
    // are moved to the page in use.
    stack_ = new QStackedLayout;
    outer->addLayout(stack_, 1);
    split_ = new QWidget(this);
    splitRow_ = new QHBoxLayout(split_);
    splitRow_->setContentsMargins(0, 0, 0, 0);
    splitRow_->setSpacing(0);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("rec.tabs");
    stack_->addWidget(split_);
    stack_->addWidget(tabs_);

    // `buildEditor` ends by calling `syncEditor`, so the editor is already filled, dive rows
    // included, before the help screen is attached below.
    editor_ = buildEditor();
    results_ = buildResults();
    auto* line = new QFrame(split_);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    divider_ = line;

    HelpScreen::attach(this, {"rec"}, ostrakel::HelpText::Mode::rec,
                       store_.recPlanner().recInput(
                           static_cast<std::int64_t>(store_.recPlanner().rec().dives.size()) - 1));

    connect(&store_, &Store::recChanged, this, [this] {
        syncEditor();
        rebuildCards();
    });
    // The results are copied at the moment the busy flag falls, so the store must have published
    // them by then. After a failed run nothing is copied and `run_` keeps the last good one.
    // `takeRun` has to come before `rebuildCards`, or the cards would be built from the run
    // before.
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        using F = Store::Field;
        if (field == F::recBusy && !store_.recPlanner().recBusy() &&
            !store_.recPlanner().recError()) {
            takeRun();
        }
        // The start of a run also arrives as `recBusy`, and rebuilding then is what dims the cards
        // already shown.
        if (field == F::recBusy || field == F::recResults || field == F::recError) {
            rebuildCards();
        }
    });
    connect(&store_, &Store::unitsChanged, this, [this] {
        syncEditor();
        rebuildCards();
    });
    connect(&store_, &Store::languageChanged, this, [this] {
        syncEditor();
        rebuildCards();
    });
    // A run may have finished before this view existed, and its signal will not come again, so its
    // results are fetched here.
    if (!store_.recPlanner().recBusy() && !store_.recPlanner().recError()) {
        takeRun();
    }
    rebuildCards();
    // Gives the panes a first place before any resize event has arrived; the real width corrects
    // it later.
    applyWidth(1200);
}

// The editor takes 42 % of the width within bounds: 1000 gives 420, 800 gives 336 and is raised to
// 380, 1200 gives 504 and is cut to 480.
int RecPlannerView::editorWidth(int width) {
    return std::clamp(static_cast<int>(std::lround(0.42 * width)), 380, 480);
}

void RecPlannerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyWidth(event->size().width());
}

// The editor's width follows each resize, but the panes are moved only when the width crosses
// `wideFrom`. Without the early return, every step of dragging the window edge would take the
// layout apart and put it together again.
void RecPlannerView::applyWidth(int width) {
    const bool wide = width >= wideFrom;
    if (wide) {
        editor_->setFixedWidth(editorWidth(width));
    } else {
        // `setFixedWidth` sets both the minimum and the maximum, so both have to be released
        // before the editor can fill a tab.
        editor_->setMinimumWidth(0);
        editor_->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    // `placed_` makes the first call go through even when `wide` happens to equal the initial
    // value of `wide_`.
    if (placed_ && wide == wide_) {
        return;
    }
    placed_ = true;
    wide_ = wide;
    if (wide) {
        // `removeTab` does not delete the page, so the editor and the results live on and can be
        // added to the row.
        while (tabs_->count() > 0) {
            tabs_->removeTab(0);
        }
        splitRow_->addWidget(editor_);
        splitRow_->addWidget(divider_);
        splitRow_->addWidget(results_, 1);
        // Pages taken out of a tab widget can be left hidden, and adding them to a layout does not
        // undo that, so they are shown explicitly.
        editor_->show();
        results_->show();
        divider_->show();
        stack_->setCurrentWidget(split_);
    } else {
        // The panes leave the row's layout before the tab widget takes them as pages. The divider
        // has no place in the tabs; it stays a child of `split_` and is hidden until the window is
        // wide again.
        splitRow_->removeWidget(editor_);
        splitRow_->removeWidget(divider_);
        splitRow_->removeWidget(results_);
        divider_->hide();
        tabs_->addTab(editor_, Catalog::text(110));
        tabs_->addTab(results_, Catalog::text(402));
        stack_->setCurrentWidget(tabs_);
    }
}

// `change` runs on a copy and is finished before the store receives anything, so the store does
// not see a half-made edit. It is called at once and not kept, which lets callers capture local
// values by reference.
void RecPlannerView::edit(const std::function<void(RecState&)>& change) {
    RecState state = store_.recPlanner().rec();
    change(state);
    store_.recPlanner().setRec(std::move(state));
}

// Creates the fixed fields once, with their starting values and handlers. The dive rows are left
// to `syncEditor` at the end, which finds `rowIds_` different from the ids in the state and has
// them built.
QWidget* RecPlannerView::buildEditor() {
    auto* holder = new QWidget(this);
    holder->setObjectName("rec.editor");
    auto* outer = new QVBoxLayout(holder);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Reads the store at each call, so a help card opened later gets the series as it is then.
    // With two dives the index is 1, the last dive.
    const auto last = [this] {
        return store_.recPlanner().recInput(
            static_cast<std::int64_t>(store_.recPlanner().rec().dives.size()) - 1);
    };
    banner_ = new HelpRequiredBanner(
        store_.calcPool(), std::string(),
        [](const ostrakel::PlanInput& plan) { return ostrakel::HelpRequired::plan(plan); }, {}, {},
        holder);
    banner_->setInput(last());
    connect(banner_, &HelpRequiredBanner::cardRequested, this, [this, last](const QString& id) {
        openHelpCard(this, id.toStdString(), ostrakel::HelpText::Mode::rec, last());
    });
    auto* band = new QVBoxLayout;
    band->setContentsMargins(8, 4, 8, 0);
    band->addWidget(banner_);
    outer->addLayout(band);

    auto* scroll = new QScrollArea(holder);
    scroll->setObjectName("rec.editor.scroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The column wraps to the editor's width instead of scrolling sideways.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll, 1);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(12);
    // The content's layout is already in place here; Qt needs it set before the widget is handed
    // to the scroll area.
    scroll->setWidget(content);
    auto* tour = new HelpTour(store_.defaults(), scroll);
    tour->setScreen("rec", true);

    const RecState& state = store_.recPlanner().rec();

    // The gas, the cylinder and the breathing rate.
    auto* gasBox = group(94, "rec.section.gas", content);
    auto* gasColumn = new QVBoxLayout(gasBox);
    auto* pickRow = new QHBoxLayout;
    auto* pickLabel = new QLabel(Catalog::text(83), gasBox);
    gas_ = new QComboBox(gasBox);
    gas_->setObjectName("rec.gas");
    // Leaves out focus by mouse wheel, which a combo box accepts by default, so scrolling the
    // column does not move the focus here.
    gas_->setFocusPolicy(Qt::StrongFocus);
    for (int o2 : pickerGases) {
        // The percentage travels as item data and the handler reads that, so `syncEditor` can
        // rename the entries without changing what they select.
        gas_->addItem(o2 == 21 ? Catalog::text(95) : QStringLiteral("EAN%1").arg(o2), o2);
    }
    // `activated` is sent only for a choice made by the user. The `setCurrentIndex` in
    // `syncEditor` therefore does not write back to the store and start a loop.
    connect(gas_, &QComboBox::activated, this, [this](int index) {
        const int o2 = gas_->itemData(index).toInt();
        edit([o2](RecState& s) { s.gasO2 = o2; });
    });
    pickRow->addWidget(pickLabel);
    pickRow->addWidget(gas_);
    pickRow->addStretch(1);
    gasColumn->addLayout(pickRow);
    // Takes any whole percentage from 21 to 40, including mixes the picker lacks; 30, for example,
    // leaves the picker without a selection.
    o2_ = new IntField({.label = Catalog::text(403),
                        .lower = 21,
                        .upper = 40,
                        .unit = QStringLiteral("%"),
                        .help = QStringLiteral("gas_o2")},
                       static_cast<int>(state.gasO2), gasBox);
    o2_->setStem("rec.o2");
    connect(o2_, &IntField::valueEdited, this,
            [this](int o2) { edit([o2](RecState& s) { s.gasO2 = o2; }); });
    gasColumn->addWidget(o2_);
    gasLine_ = new QLabel(gasBox);
    gasLine_->setObjectName("rec.gasLine");
    gasLine_->setWordWrap(true);
    TextStyles::note(gasLine_);
    gasColumn->addWidget(gasLine_);
    auto* cylRow = new FlowLayout(8, 6);
    cylinder_ = new CylinderSizeField({.label = Catalog::text(RecText::cylinder),
                                       .lowerLitres = 3,
                                       .upperLitres = 30,
                                       .width = 52,
                                       .help = QStringLiteral("cyl_volume")},
                                      state.cylinderL, state.pressureBar, gasBox);
    cylinder_->setStem("rec.cylinder");
    connect(cylinder_, &CylinderSizeField::litresEdited, this,
            [this](double litres) { edit([litres](RecState& s) { s.cylinderL = litres; }); });
    pressure_ =
        numField({}, {.step = 10, .lower = 50, .upper = 300, .quantity = UnitQuantity::pressure},
                 52, QStringLiteral("cyl_pressure"), state.pressureBar, "rec.pressure", gasBox);
    connect(pressure_, &NumField::valueEdited, this,
            [this](double bar) { edit([bar](RecState& s) { s.pressureBar = bar; }); });
    cylRow->addWidget(cylinder_);
    cylRow->addWidget(pressure_);
    gasColumn->addLayout(cylRow);
    sac_ = numField(QStringLiteral("RMV"),
                    {.step = 1, .lower = 5, .upper = 50, .quantity = UnitQuantity::gasRate}, 52,
                    QStringLiteral("sac_bottom"), state.sac, "rec.sac", gasBox);
    connect(sac_, &NumField::valueEdited, this,
            [this](double rate) { edit([rate](RecState& s) { s.setRate(rate); }); });
    gasColumn->addWidget(sac_);
    // `factors_` is created only here, so later code tests the pointer before using it.
    if (owUi_) {
        factors_ = new RmvFactorFields(state.sacBottomFactor.value_or(RmvFactorFields::bottomRule),
                                       state.sacDecoFactor.value_or(RmvFactorFields::decoRule),
                                       state.sac, gasBox);
        // The planners' own defaults are stored as no factor at all.
        connect(factors_, &RmvFactorFields::bottomEdited, this, [this](double factor) {
            edit([factor](RecState& s) {
                s.sacBottomFactor = factor == RmvFactorFields::bottomRule
                                        ? std::nullopt
                                        : std::optional<double>(factor);
            });
        });
        connect(factors_, &RmvFactorFields::decoEdited, this, [this](double factor) {
            edit([factor](RecState& s) {
                s.sacDecoFactor = factor == RmvFactorFields::decoRule
                                      ? std::nullopt
                                      : std::optional<double>(factor);
            });
        });
        gasColumn->addWidget(factors_);
    }
    column->addWidget(gasBox);

    // The dives of the series.
    auto* divesBox = group(90, "rec.section.dives", content);
    auto* divesColumn = new QVBoxLayout(divesBox);
    auto* rowsOuter = new QVBoxLayout;
    // Only the rows go into this inner layout, so clearing it for a rebuild leaves the add button
    // below in place.
    diveRows_ = rowsOuter;
    divesColumn->addLayout(rowsOuter);
    add_ = new QPushButton(symbolIcon("list-add"), Catalog::text(404), divesBox);
    add_->setObjectName("rec.addDive");
    connect(add_, &QPushButton::clicked, this, [this] {
        // The count is tested again on the state being edited, besides the button's enabled flag,
        // so the series cannot grow past `maxDives` from here. The fresh id matters because rows,
        // handlers and cards find their dive by it.
        edit([](RecState& s) {
            if (s.dives.size() < RecState::maxDives) {
                s.dives.push_back(RecDive{ostrakel::Uuid::random(), 18, 15, 60});
            }
        });
    });
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(add_);
    addRow->addStretch(1);
    divesColumn->addLayout(addRow);
    column->addWidget(divesBox);

    // The model and the water.
    auto* modelBox = group(101, "rec.section.model", content);
    auto* modelColumn = new QVBoxLayout(modelBox);
    auto* gfRow = new FlowLayout(12, 6);
    gfLow_ = new IntField({.label = Catalog::text(30552),
                           .lower = 10,
                           .upper = 100,
                           .unit = QStringLiteral("%"),
                           .help = QStringLiteral("gf_low")},
                          static_cast<int>(state.gfLow), modelBox);
    gfLow_->setStem("rec.gfLow");
    connect(gfLow_, &IntField::valueEdited, this,
            [this](int gf) { edit([gf](RecState& s) { s.gfLow = gf; }); });
    gfHigh_ = new IntField({.label = Catalog::text(30553),
                            .lower = 10,
                            .upper = 100,
                            .unit = QStringLiteral("%"),
                            .help = QStringLiteral("gf_high")},
                           static_cast<int>(state.gfHigh), modelBox);
    gfHigh_->setStem("rec.gfHigh");
    connect(gfHigh_, &IntField::valueEdited, this,
            [this](int gf) { edit([gf](RecState& s) { s.gfHigh = gf; }); });
    gfRow->addWidget(gfLow_);
    gfRow->addWidget(gfHigh_);
    modelColumn->addLayout(gfRow);
    auto* presetRow = new FlowLayout(6, 6);
    for (const auto& [low, high] : presets) {
        auto* preset = new QPushButton(QStringLiteral("%1/%2").arg(low).arg(high), modelBox);
        preset->setObjectName(QStringLiteral("rec.preset.%1-%2").arg(low).arg(high));
        // Plain copies for the lambda, as capturing a structured binding directly is not accepted
        // by every C++ standard and compiler.
        const int lo = low;
        const int hi = high;
        connect(preset, &QPushButton::clicked, this, [this, lo, hi] {
            // Two writes, as two edits would be: the first run is overtaken by the second.
            edit([lo](RecState& s) { s.gfLow = lo; });
            edit([hi](RecState& s) { s.gfHigh = hi; });
        });
        presetRow->addWidget(preset);
    }
    modelColumn->addLayout(presetRow);
    altitude_ = numField(Catalog::text(102),
                         {.step = 100, .lower = 0, .upper = 4000, .quantity = UnitQuantity::depth},
                         56, QStringLiteral("altitude"), state.altitudeM, "rec.altitude", modelBox);
    connect(altitude_, &NumField::valueEdited, this,
            [this](double m) { edit([m](RecState& s) { s.altitudeM = m; }); });
    modelColumn->addWidget(altitude_);
    density_ = new WaterDensityField(state.densityForField(), modelBox);
    density_->setObjectName("rec.density");
    connect(density_, &WaterDensityField::densityEdited, this,
            [this](double kgL) { edit([kgL](RecState& s) { s.setDensityForField(kgL); }); });
    modelColumn->addWidget(density_);
    column->addWidget(modelBox);
    column->addStretch(1);

    // Must follow the creation of every field above, because `syncEditor` writes to all of them.
    syncEditor();
    return holder;
}

// Throws away all rows and makes them again. `syncEditor` calls this only when the list of ids has
// changed, since otherwise a field would be destroyed while the user is typing in it. `rows_`
// holds plain pointers to the row widgets' children, so it is emptied along with them.
void RecPlannerView::buildDiveRows() {
    Rebuild::clear(diveRows_);
    const RecState& state = store_.recPlanner().rec();
    rowIds_.clear();
    rows_.clear();
    QWidget* parent = diveRows_->parentWidget();
    for (std::size_t i = 0; i < state.dives.size(); ++i) {
        const RecDive& dive = state.dives[i];
        rowIds_.push_back(dive.id);
        // The handlers keep the id and not the index, so an edit reaches the right dive whatever
        // its position in the series is by then.
        const ostrakel::Uuid id = dive.id;
        const QString stem = QStringLiteral("rec.dive.%1").arg(i);
        // `f` can be captured by reference because `edit` runs its function before returning. The
        // closure itself holds only `this` and the id, so each connection below can keep its own
        // copy.
        const auto change = [this, id](const std::function<void(RecDive&)>& f) {
            edit([&f, id](RecState& s) {
                for (RecDive& d : s.dives) {
                    if (d.id == id) {
                        f(d);
                    }
                }
            });
        };
        auto* row = new QWidget(parent);
        row->setObjectName(stem);
        DiveRow fields;
        auto* column = new QVBoxLayout(row);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        // The first dive follows no other and has no interval field; its pointer stays null and
        // `syncEditor` tests for that.
        if (i >= 1) {
            // Only the second dive's interval carries the help key, so the key belongs to one
            // field however long the series is. The depth and time fields do the same with the
            // first row.
            auto* interval = numField(
                Catalog::text(91),
                {.step = 15, .lower = 0, .upper = 1440, .unit = minutes().toStdString()}, 56,
                i == 1 ? QStringLiteral("prev_dive") : QString(), dive.surfaceIntervalMin, "", row);
            interval->setStem(stem + ".interval");
            connect(interval, &NumField::valueEdited, this, [change](double value) {
                change([value](RecDive& d) { d.surfaceIntervalMin = value; });
            });
            column->addWidget(interval);
            fields.interval = interval;
        }
        auto* line = new FlowLayout(6, 4);
        auto* number = new QLabel(QStringLiteral("№%1").arg(i + 1), row);
        QFont bold = number->font();
        bold.setBold(true);
        number->setFont(bold);
        number->setFixedWidth(30);
        line->addWidget(number);
        auto* depth =
            numField({}, {.step = 1, .lower = 3, .upper = 60, .quantity = UnitQuantity::depth}, 52,
                     i == 0 ? QStringLiteral("depth") : QString(), dive.depthM, "", row);
        depth->setStem(stem + ".depth");
        connect(depth, &NumField::valueEdited, this,
                [change](double value) { change([value](RecDive& d) { d.depthM = value; }); });
        auto* time =
            numField({}, {.step = 5, .lower = 1, .upper = 300, .unit = minutes().toStdString()}, 52,
                     i == 0 ? QStringLiteral("bottom_time") : QString(), dive.durationMin, "", row);
        time->setStem(stem + ".time");
        connect(time, &NumField::valueEdited, this,
                [change](double value) { change([value](RecDive& d) { d.durationMin = value; }); });
        auto* remove = new QPushButton(row);
        remove->setObjectName(stem + ".remove");
        remove->setFlat(true);
        remove->setIcon(symbolIcon(Symbol::minusCircle, RecText::red, 16));
        remove->setToolTip(q(ostrakel::I18n::text(RecText::removeDive)));
        // The series keeps at least one dive. The handler tests the count again on the state it
        // edits, so the rule does not depend on the button alone.
        remove->setEnabled(state.dives.size() > 1);
        connect(remove, &QPushButton::clicked, this, [this, id] {
            edit([id](RecState& s) {
                if (s.dives.size() > 1) {
                    std::erase_if(s.dives, [id](const RecDive& d) { return d.id == id; });
                }
            });
        });
        fields.depth = depth;
        fields.time = time;
        line->addWidget(depth);
        line->addWidget(time);
        line->addWidget(remove);
        column->addLayout(line);
        if (owUi_) {
            auto* basis = new QLabel(row);
            basis->setObjectName(stem + ".basis");
            TextStyles::note(basis);
            column->addWidget(basis);
            fields.basis = basis;
        }
        // Pushed in the order of the dives, as `syncEditor` pairs `rows_[i]` with `dives[i]`.
        rows_.push_back(fields);
        diveRows_->addWidget(row);
    }
}

// Brings every field, the help banner and the help screen in line with the store. It runs after
// edits and after a change of units or language, so it has to cope with values that have not
// changed.
void RecPlannerView::syncEditor() {
    const RecState& state = store_.recPlanner().rec();
    // A mix the picker does not offer, such as 30, gives index -1, which shows no selection
    // instead of a wrong one.
    const auto index = std::find(pickerGases.begin(), pickerGases.end(), state.gasO2);
    gas_->setCurrentIndex(index == pickerGases.end()
                              ? -1
                              : static_cast<int>(std::distance(pickerGases.begin(), index)));
    // The entries are renamed here because a change of language also leads to this method.
    for (int i = 0; i < gas_->count(); ++i) {
        const int o2 = gas_->itemData(i).toInt();
        gas_->setItemText(i, o2 == 21 ? Catalog::text(95) : QStringLiteral("EAN%1").arg(o2));
    }
    o2_->setValue(static_cast<int>(state.gasO2));
    cylinder_->setValue(state.cylinderL, state.pressureBar);
    cylinder_->refresh();
    pressure_->setValue(state.pressureBar);
    pressure_->refresh();
    if (factors_) {
        // In imperial units the rate takes the decimals the factors' line writes it with beside
        // its product: 0.706 cu ft/min, not 0.71, above "0.706 × 1.5 = 1.06".
        const double factor = state.sacBottomFactor.value_or(RmvFactorFields::bottomRule);
        // Set ahead of the value and the refresh, so both work with the new number of decimals. In
        // metric units `nullopt` takes back what an earlier imperial setting left.
        sac_->setImperialDigits(ostrakel::Units::isImperial()
                                    ? std::optional<int>(ostrakel::GasRule::baseDigits(
                                          state.sac, std::span<const double>(&factor, 1)))
                                    : std::nullopt);
    }
    sac_->setValue(state.sac);
    sac_->refresh();
    if (factors_) {
        factors_->setValues(state.sacBottomFactor.value_or(RmvFactorFields::bottomRule),
                            state.sacDecoFactor.value_or(RmvFactorFields::decoRule), state.sac);
    }
    gfLow_->setValue(static_cast<int>(state.gfLow));
    gfHigh_->setValue(static_cast<int>(state.gfHigh));
    altitude_->setValue(state.altitudeM);
    altitude_->refresh();
    density_->setDensity(state.densityForField());

    // Compares the ids in order, so adding, removing or reordering dives rebuilds the rows, while
    // a new depth or time leaves the ids equal and the rows standing. This has to come before the
    // loop below, which relies on one row for each dive.
    std::vector<ostrakel::Uuid> ids;
    ids.reserve(state.dives.size());
    for (const auto& dive : state.dives) {
        ids.push_back(dive.id);
    }
    if (ids != rowIds_) {
        buildDiveRows();
    }
    for (std::size_t i = 0; i < state.dives.size(); ++i) {
        const RecDive& dive = state.dives[i];
        const DiveRow& row = rows_[i];
        if (row.interval) {
            row.interval->setValue(dive.surfaceIntervalMin);
            row.interval->refresh();
        }
        row.depth->setValue(dive.depthM);
        row.depth->refresh();
        row.time->setValue(dive.durationMin);
        row.time->refresh();
        if (QLabel* basis = row.basis) {
            const auto text = ostrakel::RecBasis::line(dive.depthM, dive.durationMin,
                                                       state.timeBasis, state.descentRate);
            // When there is no text for these values the label is emptied and hidden, so it takes
            // up no line in the row.
            basis->setText(text ? q(*text) : QString());
            basis->setVisible(text.has_value());
        }
    }
    add_->setEnabled(state.dives.size() < RecState::maxDives);
    add_->setText(Catalog::text(404));
    // The help key of the add button points at the repeat dive only while there is none.
    add_->setProperty("helpKey", state.dives.size() == 1 ? QStringLiteral("prev_dive") : QString());
    refreshGasLine();
    const auto last =
        store_.recPlanner().recInput(static_cast<std::int64_t>(state.dives.size()) - 1);
    banner_->setInput(last);
    // The call from `buildEditor` comes before the constructor attaches the help screen, hence the
    // test for null.
    if (auto* screen = HelpScreen::of(this)) {
        screen->set({"rec"}, ostrakel::HelpText::Mode::rec, last);
    }
}

void RecPlannerView::refreshGasLine() {
    const RecState& state = store_.recPlanner().rec();
    // The state holds whole percent and the gas wants fractions, so 32 becomes 0.32; the second
    // figure, helium, is 0.
    const ostrakel::Gas gas(static_cast<double>(state.gasO2) / 100.0, 0);
    const auto env = state.env();
    const auto system = ostrakel::Units::system();
    const auto mod = [&](double ppO2) -> ostrakel::TextArg {
        // The gas tools' figure, cut once in the unit shown. The text converts metres itself,
        // so in feet it gets the cut figure back in metres, which converts to itself; whole
        // metres cut first would read fewer feet than the tools.
        const double shown = ostrakel::GasTools::modIn(gas, ppO2, env, system, 0);
        switch (system) {
        case ostrakel::UnitSystem::metric:
            return RecText::whole(shown);
        case ostrakel::UnitSystem::imperial:
            // With 111 ft shown, the text receives about 33.83 m, which it converts back to 111
            // ft.
            return ostrakel::Units::metricFromDisplay(shown, ostrakel::UnitQuantity::depth, system);
        }
        // Reached only for a value outside the two enumerators, which is then treated as metric.
        return RecText::whole(shown);
    };
    // The depths for oxygen pressures of 1.4 and 1.6 bar. With 32 % they lie where the ambient
    // pressure is 4.375 and 5 bar.
    std::string text = ostrakel::I18n::text(96, mod(1.4), mod(1.6));
    if (owUi_) {
        text += " · " + ostrakel::NoDecoLines::rmvLine(recSettings(state));
    }
    gasLine_->setText(q(text));
}

// The cards get an inner layout of their own above the tables, so `rebuildCards` can replace them
// without disturbing the tables. The table for the next dive is kept in a member because its
// visibility depends on the run.
QWidget* RecPlannerView::buildResults() {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("rec.results");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    cardColumn_ = new QVBoxLayout;
    cardColumn_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(cardColumn_);
    column->addWidget(new RecNdlTable(store_, false, content));
    nextTable_ = new RecNdlTable(store_, true, content);
    column->addWidget(nextTable_);
    column->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

// Pairs results with dives by position and stores the ids beside them; from then on the cards are
// matched by id. This holds only if the series in the store is the one the run was made for, which
// is why it is called when a run has just ended or none is pending. The generation goes up with
// each copy.
void RecPlannerView::takeRun() {
    Run run;
    run.results = store_.recPlanner().recResults();
    run.ndls = store_.recPlanner().recNdls();
    run.gasMax = store_.recPlanner().recGasMax();
    run.minIntervals = store_.recPlanner().recMinIntervals();
    for (const auto& dive : store_.recPlanner().rec().dives) {
        run.ids.push_back(dive.id);
    }
    run.generation = ++generation_;
    run_ = std::move(run);
}

// True only when there are earlier results to show and a new run is pending. Before the first
// finished run there are no cards to dim.
bool RecPlannerView::showingOlderRun() const {
    return run_ && store_.recPlanner().recBusy();
}

// Called from a card with the minutes it offers. If the dive has been removed in the meantime no
// id matches and no time is changed.
void RecPlannerView::setBottomTime(const ostrakel::Uuid& dive, std::int64_t minutes) {
    edit([&dive, minutes](RecState& s) {
        for (RecDive& d : s.dives) {
            if (d.id == dive) {
                d.durationMin = static_cast<double>(minutes);
            }
        }
    });
}

// Replaces all cards at once. The figures come from `run_`, while the dive, its position and the
// settings come from the state of now, so during a pending run a card can show an edited depth
// beside the previous run's figures.
void RecPlannerView::rebuildCards() {
    // Fetched before anything else, because the new cards and their object name need the fresh
    // `cards_`.
    QVBoxLayout* column = Rebuild::freshContent(cardColumn_->parentWidget(), cardColumn_, cards_);
    column->setSpacing(12);
    cards_->setObjectName("rec.cards");
    const RecState& state = store_.recPlanner().rec();
    const bool older = showingOlderRun();
    if (run_) {
        const Run& run = *run_;
        for (std::size_t i = 0; i < run.results.size() && i < run.ids.size(); ++i) {
            // A card needs its dive: a result whose dive was removed since shows nothing.
            const auto found = std::find_if(state.dives.begin(), state.dives.end(),
                                            [&](const RecDive& d) { return d.id == run.ids[i]; });
            if (found == state.dives.end()) {
                continue;
            }
            RecCardData in(run.results[i]);
            // The position in the series of now, which can differ from `i`. If the first of three
            // dives was removed, the second one's result still has `i` = 1 but its index is 0.
            in.index = std::distance(state.dives.begin(), found);
            in.dive = *found;
            // The run's lists may be shorter than the results. A missing limit becomes 0, which
            // the card reads as no limit given, and the two optional figures stay empty.
            in.ndl = i < run.ndls.size() ? run.ndls[i] : 0;
            in.gasMax = i < run.gasMax.size() ? run.gasMax[i] : std::nullopt;
            in.minInterval = i < run.minIntervals.size() ? run.minIntervals[i] : std::nullopt;
            in.state = state;
            in.resultCount = run.results.size();
            in.minIntervalCount = run.minIntervals.size();
            // Looks at the neighbour within the run and not in the edited series, since that is
            // the dive this result was computed after. The first result has none and gets false.
            in.previousClean = i >= 1 && !run.results[i - 1].error.has_value();
            in.owUi = owUi_;
            in.gasMaxSwitch = ostrakel::NoDecoLines::isOn(store_.defaults());
            in.whyInput = store_.recPlanner().recInput(in.index);
            const ostrakel::Uuid id = found->id;
            // The card's callback holds the id, so it still sets the right dive if the order
            // changes before the button is pressed.
            auto* card = new RecDiveCard(
                in, [this, id](std::int64_t m) { setBottomTime(id, m); }, cards_);
            // Marks which copied run the card was built from. The cast picks an integer type that
            // QVariant can hold directly.
            card->setProperty("generation", static_cast<qulonglong>(run.generation));
            if (older) {
                // A Qt graphics effect can belong to one widget only, and that widget takes
                // ownership, so each card gets its own.
                auto* dim = new QGraphicsOpacityEffect(card);
                dim->setOpacity(0.45);
                card->setGraphicsEffect(dim);
                card->setProperty("older", true);
            }
            column->addWidget(card);
        }
    }
    // A next dive needs a series before it, so its table stays hidden until some run has given a
    // result. It then remains visible during later runs, as `run_` is kept.
    nextTable_->setVisible(run_ && !run_->results.empty());
}

} // namespace trevanor
