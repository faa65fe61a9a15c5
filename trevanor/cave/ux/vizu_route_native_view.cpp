// Plans a cave dive route over a surveyed network: taps for the entrance and the target,
// primaries, stages per diver and assumed depths; calculated off the main thread.
#include "trevanor/cave/ux/vizu_route_native_view.hpp"

#include "trevanor/cave/ux/vizu_number_field.hpp"
#include "trevanor/cave/ux/vizu_route_result_panel.hpp"
#include "trevanor/cave/ux/vizu_ux_parts.hpp"
#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/disclosure_group.hpp"
#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/controls/vizu_colours.hpp"
#include "trevanor/platform/off_main_run.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/cave/edit/vizu_depth_edit.hpp"
#include "ostrakel/cave/network/vizu_route_plan_place.hpp"
#include "ostrakel/cave/survey/vizu_dry_depths.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <fmt/format.h>

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>

#include <charconv>
#include <chrono>
#include <cmath>

namespace trevanor {

namespace {

using ostrakel::VizuRouteText::text;
namespace RP = ostrakel::VizuRoutePlans;
using ostrakel::UnitQuantity;
using ostrakel::VizuDepthMode;

/// Route calculations of every planner run one at a time, never on the main thread.
QThreadPool& calculator() {
    static QThreadPool* const pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

constexpr std::chrono::milliseconds settle{300};
/// The deepest depth a field takes, in metres.
constexpr double maxDepthM = 300;
/// A plan over a large network still ends well inside this; past it the diver is told.
constexpr std::chrono::seconds patience{60};

std::string stationLabel(const ostrakel::VizuStation& s) {
    const std::string label = s.label();
    return label.empty() ? s.id : label;
}

/// The depth fields' hint: the word and the diver's unit, as the cave screens' number fields
/// title theirs.
QString depthHint() {
    return q(VizuUxText::text("PT_DEPTH")) + QStringLiteral(", ") +
           q(ostrakel::Units::label(UnitQuantity::depth));
}

void caption(QLabel* label) {
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    label->setFont(f);
    label->setWordWrap(true);
}

} // namespace

std::optional<double> VizuRouteNativeView::depthOf(const std::string& typed,
                                                   std::optional<ostrakel::UnitSystem> system) {
    std::size_t a = 0;
    std::size_t b = typed.size();
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (a < b && space(typed[a])) {
        ++a;
    }
    while (b > a && space(typed[b - 1])) {
        --b;
    }
    std::string number = typed.substr(a, b - a);
    std::replace(number.begin(), number.end(), ',', '.');
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || ec != std::errc{} || end != number.data() + number.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    const double metres =
        ostrakel::Units::metricFromDisplay(value, ostrakel::UnitQuantity::depth, system);
    if (!std::isfinite(metres) || metres < 0 || metres > maxDepthM) {
        return std::nullopt;
    }
    return metres;
}

std::string VizuRouteNativeView::shownDepth(double depthM) {
    if (!ostrakel::Units::isImperial()) {
        // To the centimetre: a depth typed in feet reads as the figure typed, not its binary
        // remainder.
        const double shown = std::round(depthM * 100) / 100;
        return ostrakel::I18n::localizeDecimal(
            shown == std::floor(shown) ? fmt::format("{:.1f}", shown) : fmt::format("{}", shown));
    }
    // Whole feet when they read back to the same tenth of a metre the plan keeps, else a tenth
    // of a foot that does (one always does): typed back unchanged, the plan stays as it is.
    const double feet = ostrakel::Units::display(depthM, UnitQuantity::depth);
    const auto tenth = [](double m) { return std::floor(10 * m + 0.5) / 10; };
    const auto readsBack = [&](double shown) {
        const double m = ostrakel::Units::metricFromDisplay(shown, UnitQuantity::depth);
        return m >= 0 && m <= maxDepthM && tenth(m) == tenth(depthM);
    };
    if (readsBack(std::round(feet))) {
        return fmt::format("{:.0f}", std::round(feet));
    }
    for (const double shown :
         {std::round(feet * 10) / 10, std::floor(feet * 10) / 10, std::ceil(feet * 10) / 10}) {
        if (readsBack(shown)) {
            return ostrakel::I18n::localizeDecimal(fmt::format("{:.1f}", shown));
        }
    }
    return ostrakel::I18n::localizeDecimal(fmt::format("{:.1f}", feet));
}

VizuRouteNativeView::Snapshot VizuRouteNativeView::build(const Request& r) {
    Snapshot s{r};
    if (!r.entrance || !r.target) {
        return s;
    }
    if (auto invalid = r.network.validationError()) {
        s.error = std::move(invalid);
        return s;
    }
    const auto entrance = RP::placeEntrance(r.network, r.entrance->x, r.entrance->y, r.options);
    if (const auto* no = std::get_if<RP::PlacedRefused>(&entrance)) {
        s.error = no->text;
        return s;
    }
    const auto& in = std::get<RP::PlacedOk>(entrance);
    const auto target = RP::placeTarget(in.profile, r.target->x, r.target->y, r.options);
    if (const auto* no = std::get_if<RP::PlacedRefused>(&target)) {
        s.error = no->text;
        return s;
    }
    const auto& to = std::get<RP::PlacedOk>(target);
    std::vector<RP::Question> read;
    for (const auto* placed : {&in, &to}) {
        if (placed->question) {
            read.push_back(*placed->question);
        }
    }
    s.result = RP::plan(r.original, to.profile, in.id, to.id, r.options, read);
    return s;
}

VizuRouteNativeView::VizuRouteNativeView(ostrakel::VizuProfile profile, ostrakel::PlanInput input,
                                         Apply apply, QWidget* parent)
    : QWidget(parent), profile_(std::move(profile)), input_(std::move(input)),
      apply_(std::move(apply)), run_(new OffMainRun(calculator(), this)) {
    setObjectName("route.native");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    hint_ = new QLabel(this);
    hint_->setObjectName("route.hint");
    caption(hint_);
    column->addWidget(hint_);
    which_ = new ChoiceChips({{q(text("UI_ENTRANCE")), true}, {q(text("UI_TARGET")), false}}, true,
                             this);
    which_->setObjectName("route.which");
    which_->setStem("route.which");
    connect(which_, &ChoiceChips::selectionWritten, this, [this](const QVariant& v) {
        choosingEntrance_ = v.toBool();
        which_->setSelection(choosingEntrance_);
    });
    column->addWidget(which_);
    canvas_ = new VizuRouteNativeCanvas(this);
    connect(canvas_, &VizuRouteNativeCanvas::tapped, this, &VizuRouteNativeView::tap);
    column->addWidget(canvas_);
    stationsHolder_ = new QVBoxLayout;
    stationsHolder_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(stationsHolder_);

    auto* settings = new QWidget(this);
    settings->setObjectName("route.settings");
    auto* settingsColumn = new QVBoxLayout(settings);
    settingsColumn->setContentsMargins(0, 0, 0, 0);
    auto* primariesRow = new QHBoxLayout;
    primariesLabel_ = new QLabel(settings);
    primaries_ = new QComboBox(settings);
    primaries_->setObjectName("route.primaries");
    for (int i = 0; i < 3; ++i) {
        primaries_->addItem(QString());
    }
    primariesRow->addWidget(primariesLabel_);
    primariesRow->addWidget(primaries_);
    primariesRow->addStretch(1);
    settingsColumn->addLayout(primariesRow);
    connect(primaries_, &QComboBox::activated, this, [this](int index) {
        changed();
        options_.primaries = static_cast<ostrakel::VizuPrimaries>(index);
        schedule();
    });
    cap_ = new VizuCountStepper({.value = 2,
                                 .lo = 1,
                                 .hi = 6,
                                 .id = "route.stageCap",
                                 .onChange =
                                     [this](int v) {
                                         changed();
                                         options_.maxStagesPerDiver = v;
                                         cap_->setValue(v, false);
                                         schedule();
                                     }},
                                settings);
    settingsColumn->addWidget(cap_);
    column->addWidget(settings);

    depthGroup_ = new QWidget(this);
    depthGroup_->setObjectName("route.depths");
    auto* depthColumn = new QVBoxLayout(depthGroup_);
    depthColumn->setContentsMargins(0, 0, 0, 0);
    auto* modeRow = new QHBoxLayout;
    depthLabel_ = new QLabel(depthGroup_);
    depthChoice_ = new QComboBox(depthGroup_);
    depthChoice_->setObjectName("route.depthMode");
    for (int i = 0; i < 3; ++i) {
        depthChoice_->addItem(QString());
    }
    modeRow->addWidget(depthLabel_);
    modeRow->addWidget(depthChoice_);
    modeRow->addStretch(1);
    depthColumn->addLayout(modeRow);
    connect(depthChoice_, &QComboBox::activated, this, [this](int index) {
        changed();
        static constexpr VizuDepthMode modes[] = {VizuDepthMode::points, VizuDepthMode::max,
                                                  VizuDepthMode::avg};
        depthMode_ = modes[std::clamp(index, 0, 2)];
        rebuildDepths();
        schedule();
    });
    depthFields_ = new QVBoxLayout;
    depthFields_->setContentsMargins(0, 0, 0, 0);
    depthColumn->addLayout(depthFields_);
    column->addWidget(depthGroup_);

    status_ = new QWidget(this);
    status_->setObjectName("route.status");
    statusColumn_ = new QVBoxLayout(status_);
    statusColumn_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(status_);

    reset_ = new QPushButton(this);
    reset_->setObjectName("route.reset");
    connect(reset_, &QPushButton::clicked, this, &VizuRouteNativeView::reset);
    auto* resetRow = new QHBoxLayout;
    resetRow->addWidget(reset_);
    resetRow->addStretch(1);
    column->addLayout(resetRow);
    column->addStretch(1);

    syncDepth();
    showTexts();
    schedule();
}

VizuRouteNativeView::~VizuRouteNativeView() {
    // A build under way finishes on the calculator and is dropped; nothing waits for it here.
    run_->cancel();
}

void VizuRouteNativeView::setInputs(ostrakel::VizuProfile profile, ostrakel::PlanInput input) {
    if (!(profile == profile_)) {
        profile_ = std::move(profile);
        entrance_.reset();
        target_.reset();
        choosingEntrance_ = true;
        stationDepths_.clear();
        options_.rejected.clear();
        changed();
        showTexts();
    }
    if (!(input == input_)) {
        input_ = std::move(input);
        syncDepth();
        changed();
        rebuildDepths();
    } else if (shownSystem_ != ostrakel::Units::system()) {
        rebuildDepths();
    }
    schedule();
}

bool VizuRouteNativeView::busy() const {
    return run_->pending();
}

void VizuRouteNativeView::changed() {
    options_.accepted.clear();
    snapshot_.reset();
    selectedStep_.reset();
}

void VizuRouteNativeView::syncDepth() {
    const auto& assumption = input_.vizu ? input_.vizu->depthAssumption : std::nullopt;
    depthMode_ = assumption ? assumption->mode : VizuDepthMode::points;
    // In the diver's units and the language's form, as the diver would type it back.
    depthText_ = {assumption && assumption->depthM ? shownDepth(*assumption->depthM) : "",
                  ostrakel::Units::system()};
}

VizuRouteNativeView::Request VizuRouteNativeView::request() const {
    ostrakel::VizuProfile network = profile_;
    for (auto& s : network.stations) {
        if (s.depthKnown) {
            continue;
        }
        const auto typed = stationDepths_.find(s.id);
        if (typed == stationDepths_.end()) {
            continue;
        }
        if (const auto d = depthOf(typed->second.text, typed->second.system)) {
            s.depthM = *d;
            s.depthKnown = true;
        }
    }
    return Request{ostrakel::VizuDepthEdit::set(input_, depthMode_,
                                                depthOf(depthText_.text, depthText_.system)),
                   std::move(network),
                   entrance_,
                   target_,
                   options_,
                   ostrakel::I18n::language(),
                   ostrakel::Units::isImperial()};
}

const VizuRouteNativeView::Snapshot* VizuRouteNativeView::current() const {
    if (snapshot_ && snapshot_->request == request()) {
        return &*snapshot_;
    }
    return nullptr;
}

void VizuRouteNativeView::tap(VizuRouteXY point) {
    changed();
    options_.rejected.clear();
    if (choosingEntrance_) {
        entrance_ = point;
        target_.reset();
        choosingEntrance_ = false;
    } else {
        target_ = point;
    }
    which_->setSelection(choosingEntrance_);
    schedule();
}

void VizuRouteNativeView::reset() {
    entrance_.reset();
    target_.reset();
    choosingEntrance_ = true;
    options_ = RP::Options{};
    changed();
    which_->setSelection(true);
    primaries_->setCurrentIndex(0);
    cap_->setValue(static_cast<int>(options_.maxStagesPerDiver), false);
    schedule();
}

void VizuRouteNativeView::schedule() {
    Request r = request();
    if (!r.entrance || !r.target) {
        run_->cancel();
        scheduled_.reset();
        rebuildStatus();
        return;
    }
    if (scheduled_ && *scheduled_ == r && (run_->pending() || current())) {
        rebuildStatus();
        return;
    }
    scheduled_ = r;
    run_->start(
        settle, patience, [r](const ostrakel::CancellationToken&) { return build(r); },
        [this](Snapshot s) {
            if (s.request == request()) {
                snapshot_ = std::move(s);
            }
            rebuildStatus();
        },
        [this](const std::exception_ptr& error) {
            Snapshot failed{request()};
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                failed.error = e.what();
            } catch (...) {
                failed.error = text("ERR_NETWORK");
            }
            snapshot_ = std::move(failed);
            rebuildStatus();
        });
    rebuildStatus();
}

void VizuRouteNativeView::showTexts() {
    hint_->setText(q(text("UI_CHECK_HINT")));
    auto* fresh = new ChoiceChips({{q(text("UI_ENTRANCE")), true}, {q(text("UI_TARGET")), false}},
                                  choosingEntrance_, this);
    fresh->setObjectName("route.which");
    fresh->setStem("route.which");
    fresh->setAccessibleName(q(text("UI_TITLE")));
    connect(fresh, &ChoiceChips::selectionWritten, this, [this](const QVariant& v) {
        choosingEntrance_ = v.toBool();
        which_->setSelection(choosingEntrance_);
    });
    delete layout()->replaceWidget(which_, fresh);
    TabChain::placeSoon(fresh);
    which_->deleteLater();
    which_ = fresh;

    primariesLabel_->setText(q(text("UI_PRIMARIES")));
    const char* kinds[] = {"CYL_TWINSET", "CYL_SIDEMOUNT", "CYL_KEEP"};
    for (int i = 0; i < 3; ++i) {
        primaries_->setItemText(i, q(text(kinds[i])));
    }
    primaries_->setCurrentIndex(static_cast<int>(options_.primaries));
    delete cap_;
    cap_ = new VizuCountStepper({.label = q(text("UI_STAGE_CAP") + ":"),
                                 .value = static_cast<int>(options_.maxStagesPerDiver),
                                 .lo = 1,
                                 .hi = 6,
                                 .id = "route.stageCap",
                                 .onChange =
                                     [this](int v) {
                                         changed();
                                         options_.maxStagesPerDiver = v;
                                         cap_->setValue(v, false);
                                         schedule();
                                     }},
                                primariesLabel_->parentWidget());
    TabChain::placeSoon(cap_);
    // The stepper spreads over the row it gets; kept beside its label instead.
    cap_->setMaximumWidth(std::max(320, cap_->sizeHint().width()));
    primariesLabel_->parentWidget()->layout()->addWidget(cap_);
    depthLabel_->setText(q(text("UI_DEPTH_COND")));
    const char* modes[] = {"OPT_DEPTH_POINTS", "OPT_DEPTH_MAX", "OPT_DEPTH_AVG"};
    for (int i = 0; i < 3; ++i) {
        depthChoice_->setItemText(i, q(text(modes[i])));
    }
    reset_->setText(q(text("UI_RESET")));

    if (stations_) {
        stations_->hide();
        stations_->deleteLater();
    }
    auto* body = new QWidget;
    auto* flow = new FlowLayout(6, 4, body);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto& s : profile_.stations) {
        if (!s.x || !s.y) {
            continue;
        }
        auto* b = new QPushButton(q(stationLabel(s)), body);
        b->setObjectName(q("route.station." + s.id));
        const VizuRouteXY at{*s.x, *s.y};
        connect(b, &QPushButton::clicked, this, [this, at] { tap(at); });
        flow->addWidget(b);
    }
    stations_ = disclosureGroup(q(text("UI_ENTRANCE") + " / " + text("UI_TARGET")),
                                "route.stations", stationsOpen_, body, this);
    TabChain::placeSoon(stations_);
    stationsHolder_->addWidget(stations_);
    rebuildDepths();
    rebuildStatus();
}

void VizuRouteNativeView::rebuildDepths() {
    const bool unknown = std::any_of(profile_.stations.begin(), profile_.stations.end(),
                                     [](const ostrakel::VizuStation& s) { return !s.depthKnown; });
    depthGroup_->setVisible(unknown);
    const int modeIndex =
        depthMode_ == VizuDepthMode::points ? 0 : (depthMode_ == VizuDepthMode::max ? 1 : 2);
    depthChoice_->setCurrentIndex(modeIndex);
    while (QLayoutItem* item = depthFields_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    TabChain::placeSoon(depthFields_);
    if (!unknown) {
        return;
    }
    followUnits();
    const QString unit = q(ostrakel::Units::label(ostrakel::UnitQuantity::depth));
    const QString range = q(VizuUxText::text(
        "FIELD_RANGE", ostrakel::Units::number(0, UnitQuantity::depth),
        ostrakel::Units::number(maxDepthM, UnitQuantity::depth), unit.toStdString()));
    const QString refused = q(VizuUxText::text("FIELD_INVALID", range.toStdString()));
    const auto field = [this, range, refused](const QString& placeholder, const Typed& value,
                                              const QString& name,
                                              std::function<void(const Typed&)> store) {
        auto* box = new QWidget(depthGroup_);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        auto* edit = new QLineEdit(q(value.text), box);
        edit->setObjectName(name);
        edit->setPlaceholderText(placeholder);
        edit->setAccessibleName(placeholder);
        edit->setToolTip(range);
        edit->setMaximumWidth(260);
        column->addWidget(edit);
        // The allowed range stands under the field, and the same line says when the typed
        // text is not taken: the line is always there, so nothing moves as it turns red.
        auto* note = new QLabel(box);
        note->setObjectName(name + QStringLiteral(".note"));
        TextStyles::caption(note);
        column->addWidget(note);
        const auto showNote = [note, range, refused](const QString& typed) {
            const bool bad = !typed.trimmed().isEmpty() && !depthOf(typed.toStdString());
            note->setText(bad ? refused : range);
            VizuUx::colour(note, bad ? VizuUx::red() : VizuUx::secondary());
        };
        showNote(edit->text());
        connect(edit, &QLineEdit::textEdited, this, [this, store, showNote](const QString& t) {
            changed();
            store({t.toStdString(), ostrakel::Units::system()});
            showNote(t);
            schedule();
        });
        depthFields_->addWidget(box);
    };
    if (depthMode_ == VizuDepthMode::points && ostrakel::VizuDryDepths::isDry(profile_)) {
        // A dry survey says why every station asks for a depth, and can fill them all from
        // the drop below the entrance; the filled depths stay editable.
        auto* why =
            new QLabel(q(ostrakel::I18n::text(ostrakel::VizuDryDepths::whyText)), depthGroup_);
        why->setObjectName("route.dryWhy");
        why->setWordWrap(true);
        depthFields_->addWidget(why);
        if (const auto dropped = ostrakel::VizuDryDepths::assumedDrop(profile_)) {
            auto* assume = new QPushButton(
                q(ostrakel::I18n::text(ostrakel::VizuDryDepths::assumeText)), depthGroup_);
            assume->setObjectName("route.assumeDrop");
            connect(assume, &QPushButton::clicked, this, [this, filled = *dropped] {
                changed();
                for (const auto& s : filled.stations) {
                    const auto* was = profile_.station(s.id);
                    if (was && !was->depthKnown && s.depthKnown) {
                        stationDepths_[s.id] = {
                            ostrakel::I18n::localizeDecimal(fmt::format(
                                "{:.1f}", ostrakel::Units::display(s.depthM, UnitQuantity::depth))),
                            ostrakel::Units::system()};
                    }
                }
                // Out of the click: the button is among the fields rebuilt.
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        rebuildDepths();
                        schedule();
                    },
                    Qt::QueuedConnection);
            });
            depthFields_->addWidget(assume, 0, Qt::AlignLeading);
        }
    }
    if (depthMode_ == VizuDepthMode::points) {
        for (const auto& s : profile_.stations) {
            if (s.depthKnown) {
                continue;
            }
            const auto typed = stationDepths_.find(s.id);
            const std::string id = s.id;
            field(q(stationLabel(s)) + QStringLiteral(" \u00B7 ") + depthHint(),
                  typed == stationDepths_.end() ? Typed{"", ostrakel::Units::system()}
                                                : typed->second,
                  q("route.depth." + s.id), [this, id](const Typed& t) { stationDepths_[id] = t; });
        }
    } else {
        field(depthHint(), depthText_, "route.depth", [this](const Typed& t) { depthText_ = t; });
    }
}

void VizuRouteNativeView::followUnits() {
    const auto system = ostrakel::Units::system();
    const auto follow = [system](Typed& typed) {
        if (typed.system == system) {
            return;
        }
        if (const auto metres = depthOf(typed.text, typed.system)) {
            typed.text = shownDepth(*metres);
        }
        typed.system = system;
    };
    follow(depthText_);
    for (auto& [id, typed] : stationDepths_) {
        follow(typed);
    }
    shownSystem_ = system;
}

void VizuRouteNativeView::rebuildStatus() {
    const Snapshot* shown = current();
    VizuRouteNativeCanvas::Input in;
    in.profile = shown && shown->result ? shown->result->network : profile_;
    if (shown && shown->result) {
        in.route = shown->result->route;
        in.steps = shown->result->steps;
    }
    in.selected = selectedStep_;
    in.entrance = entrance_;
    in.target = target_;
    canvas_->setInput(std::move(in));

    if (statusBody_) {
        statusBody_->hide();
        statusBody_->deleteLater();
        statusBody_ = nullptr;
    }
    auto* body = new QWidget(status_);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (shown) {
        if (shown->error) {
            auto* e = new QLabel(q(*shown->error), body);
            e->setObjectName("route.refusal");
            e->setWordWrap(true);
            QPalette p = e->palette();
            p.setColor(QPalette::WindowText, VizuColours::red.in(palette()));
            e->setPalette(p);
            column->addWidget(e);
        }
        if (shown->result) {
            VizuRouteResultPanel::Actions actions{
                .moveTarget =
                    [this](VizuRouteXY to) {
                        changed();
                        target_ = to;
                        schedule();
                    },
                .accept =
                    [this](const std::string& id) {
                        options_.accepted.push_back(id);
                        schedule();
                    },
                .removeLink =
                    [this](const std::string& key) {
                        changed();
                        options_.rejected.push_back(key);
                        schedule();
                    },
                .selectStep =
                    [this](std::int64_t order) {
                        selectedStep_ = order;
                        rebuildStatus();
                    },
                .open =
                    [this] {
                        const Snapshot* now = current();
                        if (now && now->result &&
                            VizuRouteResultPanel::ready(*now->result, options_)) {
                            apply_(now->result->input, now->result->built.value_or(""));
                        }
                    }};
            column->addWidget(
                new VizuRouteResultPanel(*shown->result, options_, selectedStep_, actions, body));
        }
    } else if (entrance_ && target_) {
        auto* progress = new QProgressBar(body);
        progress->setObjectName("route.progress");
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        progress->setMaximumHeight(6);
        column->addWidget(progress);
    }
    statusColumn_->addWidget(body);
    statusBody_ = body;
    TabChain::placeSoon(statusBody_);
}

void VizuRouteNativeView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        showTexts();
        schedule();
    }
}

} // namespace trevanor
