// The cave sheet of a calculated plan and its card over the application state.
#include "trevanor/cards/vizu_sheet_card.hpp"

#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/mail_share.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/symbols.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/platform/off_main_run.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_cert.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_vizu.hpp"
#include "trevanor/state/vizu_passing_target.hpp"
#include "trevanor/state/vizu_ux_drafts.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/nav/vizu_inventory.hpp"
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"
#include "ostrakel/cave/sheet/vizu_inventory_sheet.hpp"
#include "ostrakel/cave/timeline/vizu_advice_check.hpp"
#include "ostrakel/cave/timeline/vizu_what_if.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/cert/cert_check.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <exception>

namespace trevanor {

using namespace ResultWidgets;
using ostrakel::PlanInput;
using ostrakel::WarningSeverity;
namespace Sheet = ostrakel::VizuSheet;

namespace {

QString formatted(int id, const std::string& argument) {
    return qs(ostrakel::I18n::text(id, argument));
}

QLabel* line(const QString& words, QWidget* parent) {
    auto* l = label(words, parent, true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

void semibold(QLabel* l) {
    QFont font = l->font();
    font.setWeight(QFont::DemiBold);
    l->setFont(font);
}

/// A heading over its lines; an empty list leaves out the heading too.
/// `tint` colours every line, or with `passes` only the lines that do not pass.
void block(QVBoxLayout* column, const char* name, int heading,
           const std::vector<std::string>& lines, const QColor* tint, bool bold, QWidget* parent,
           const std::vector<bool>* passes = nullptr) {
    if (lines.empty()) {
        return;
    }
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(3);
    stack->addWidget(headline(text(heading), box));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto* l = line(qs(lines[i]), box);
        // Without `passes` a tint colours each line. With it, a line keeps the normal colour only
        // when its own entry is true, and lines beyond the end of the list are coloured too: three
        // lines with {true, false} colour the second and the third.
        if (tint && !(passes && i < passes->size() && (*passes)[i])) {
            colour(l, *tint);
        }
        if (bold && i == 0) {
            semibold(l);
        }
        stack->addWidget(l);
    }
    column->addWidget(box);
}

// Rethrows the stored exception, since its type and message can only be reached in a catch clause.
// `error` must hold an exception, as rethrowing a null pointer is undefined. Anything not derived
// from std::exception carries no message to read and gets a general text instead.
std::string failureText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return ostrakel::I18n::text(192);
    }
}

} // namespace

// Delegates with the static build() as the builder; the other constructor accepts any function of
// the same shape in its place.
VizuSheetContent::VizuSheetContent(QThreadPool& pool, std::chrono::nanoseconds timeout, Edit edit,
                                   Copy copy, QWidget* parent)
    : VizuSheetContent(pool, timeout, std::move(edit), std::move(copy), &VizuSheetContent::build,
                       parent) {}

VizuSheetContent::VizuSheetContent(QThreadPool& pool, std::chrono::nanoseconds timeout, Edit edit,
                                   Copy copy, Builder builder, QWidget* parent)
    : QWidget(parent), edit_(std::move(edit)), copy_(std::move(copy)), builder_(std::move(builder)),
      timeout_(timeout), run_(new OffMainRun(pool, this)), outer_(new QVBoxLayout(this)) {
    setObjectName("vizuSheet");
    outer_->setContentsMargins(0, 0, 0, 0);
    // No inputs have been set yet, so there is no key and this first pass lays out the waiting
    // row.
    rebuild();
}

VizuSheetContent::~VizuSheetContent() {
    // The callbacks of a run write to sheet_, the keys and failure_. run_ is a child object and is
    // deleted only in the base class destructor, when those members are already gone, so the run
    // has to be cancelled here.
    run_->cancel();
}

// There is a key only when plan and result are set and no calculation or check is running.
// Language and units are read at the time of the call, so the key can change although setInputs()
// receives the same values.
std::optional<VizuSheetContent::Key> VizuSheetContent::currentKey() const {
    if (!input_ || !result_ || !checked_) {
        return std::nullopt;
    }
    return Key{*input_, team_, ostrakel::I18n::language(), ostrakel::Units::isImperial(),
               stageCap_};
}

// Stores the inputs, then compares their key with the build under way and with the last finished
// one; only a key that matches neither starts work. Switching from metres to imperial, for
// example, changes just `imperial`, which is enough to start a new build and show the waiting row
// until it ends.
void VizuSheetContent::setInputs(const PlanInput& input,
                                 const std::optional<ostrakel::Vizu::VizuResult>& result,
                                 bool checked,
                                 const std::optional<std::vector<ostrakel::TeamMember>>& team,
                                 std::optional<std::int64_t> stageCap) {
    input_ = input;
    result_ = result;
    checked_ = checked;
    team_ = team;
    stageCap_ = stageCap;
    const auto key = currentKey();
    if (!key) {
        run_->cancel();
        // Forgotten together with the cancelled run. If it stayed, the same key coming back would
        // look as if its build were still under way, and no new one would start. sheet_ and
        // sheetKey_ are kept, so a finished sheet reappears at once when its inputs return.
        runningKey_.reset();
    } else if (!(runningKey_ && *runningKey_ == *key) && !(sheetKey_ && *sheetKey_ == *key)) {
        // A failed build sets sheetKey_ as well, so a refresh with unchanged inputs does not try
        // it again; it takes a different key to get here.
        startBuild(*key);
    }
    rebuild();
}

void VizuSheetContent::startBuild(const Key& key) {
    // Set before the run starts, so that further setInputs() calls with the same key find it and
    // leave the build alone.
    runningKey_ = key;
    // The result is present because a key exists only with one. It is copied, like the key and the
    // builder, so the work in the pool uses neither `this` nor members that setInputs() may
    // overwrite in the meantime.
    const auto result = *result_;
    run_->start(
        std::chrono::milliseconds(0), timeout_,
        [key, result, builder = builder_](const ostrakel::CancellationToken&) {
            return builder(key, result);
        },
        [this, key](Sheet::Sheet sheet) {
            runningKey_.reset();
            sheet_ = std::move(sheet);
            // This is the key the build was started for, which need not be the current one any
            // more. shownSheet() compares the two, so a sheet for other inputs is not put on
            // screen.
            sheetKey_ = key;
            failure_.reset();
            rebuild();
        },
        [this, key](std::exception_ptr error) {
            runningKey_.reset();
            // sheetKey_ is about to name the failed inputs. An earlier sheet left in place would
            // then pass in shownSheet() as the sheet for them.
            sheet_.reset();
            sheetKey_ = key;
            failure_ = failureText(error);
            rebuild();
        });
}

Sheet::Sheet VizuSheetContent::build(const Key& key, const ostrakel::Vizu::VizuResult& result) {
    std::optional<ostrakel::VizuStageAdvisor::StageAdvice> advice;
    std::optional<ostrakel::VizuWhatIf::Table> whatIf;
    // A failed calculation still gets its sheet, without advice or what-if table.
    if (!result.error) {
        // The advice the cave screen shows: the layout whose applied plan passes its checks.
        advice = ostrakel::VizuAdviceCheck::advise(key.input, key.team, std::nullopt, key.stageCap)
                     .advice;
        // A result without an error that is not marked as checked still gets the advice, but no
        // what-if table.
        if (result.checked) {
            whatIf = ostrakel::VizuWhatIf::table(key.input, &result, key.team);
        }
    }
    // Titled with the plan's name as the screens show it, in the units of the moment.
    PlanInput named = key.input;
    named.name = ostrakel::PlanCodes::shownName(key.input);
    // Advice, team and table are handed over as pointers, null where there is none. The first and
    // the last point to locals of this function and are valid for this call only.
    return Sheet::build(named, result, advice ? &*advice : nullptr, key.team ? &*key.team : nullptr,
                        true, whatIf ? &*whatIf : nullptr);
}

// The pointer leads into sheet_, so it must not be kept: the next build to finish replaces the
// sheet, and one that fails destroys it.
const Sheet::Sheet* VizuSheetContent::shownSheet() const {
    const auto key = currentKey();
    if (sheet_ && key && sheetKey_ && *sheetKey_ == *key) {
        return &*sheet_;
    }
    return nullptr;
}

std::string VizuSheetContent::sheetText(const PlanInput& input, const Sheet::Sheet& sheet) {
    return ostrakel::VizuInventorySheet::sheetText(input, sheet);
}

// Tries the possible contents in a fixed order: the sheet for the current key, the calculation's
// error, the failure of the build, and last the waiting row. The sheet comes first because a
// failed calculation gets one too; its error line only fills the place until that sheet is ready.
void VizuSheetContent::rebuild() {
    auto* column = Rebuild::freshContent(this, outer_, content_);
    column->setSpacing(10);
    const auto key = currentKey();
    if (const auto* sheet = shownSheet()) {
        layoutSheet(column, *sheet);
        return;
    }
    if (input_ && result_ && result_->error) {
        auto* l = new SeverityLine(qs(VizuUxDrafts::errorWords(*input_, *result_->error)),
                                   WarningSeverity::danger, false, content_);
        l->setObjectName("vizuSheet.error");
        column->addWidget(l);
        return;
    }
    // A build that failed for the shown inputs says so instead of waiting for ever.
    if (failure_ && key && sheetKey_ && *sheetKey_ == *key) {
        auto* l = new SeverityLine(qs(*failure_), WarningSeverity::danger, false, content_);
        l->setObjectName("vizuSheet.failed");
        column->addWidget(l);
        return;
    }
    auto* waiting = new QWidget(content_);
    waiting->setObjectName("vizuSheet.waiting");
    auto* row = new QHBoxLayout(waiting);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* spinner = new QProgressBar(waiting);
    // An equal minimum and maximum of 0 makes a QProgressBar a busy indicator without a
    // percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(48);
    row->addWidget(spinner);
    row->addWidget(caption(text(1718), waiting), 1);
    column->addWidget(waiting);
}

// Needs input_ to be set, as the error words, the inventory and the shared text all read it.
// rebuild() guarantees this by calling here only with a sheet from shownSheet(), which requires a
// current key.
void VizuSheetContent::layoutSheet(QVBoxLayout* column, const Sheet::Sheet& sheet) {
    QWidget* parent = content_;
    auto* title = line(qs(sheet.title), parent);
    title->setObjectName("vizuSheet.title");
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.25);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    column->addWidget(title);

    if (sheet.source) {
        auto* source = new SeverityLine(qs(*sheet.source), WarningSeverity::info, true, parent);
        source->setObjectName("vizu-sheet-source");
        column->addWidget(source);
    }

    std::vector<std::string> route;
    if (sheet.routeWords) {
        route.push_back(*sheet.routeWords);
    }
    for (const auto& run : sheet.runs) {
        std::string joined;
        for (const auto& cell : run) {
            // Empty cells are skipped before the separator is added, so no doubled or leading dots
            // appear: "A", "", "B" becomes "A · B".
            if (cell.empty()) {
                continue;
            }
            if (!joined.empty()) {
                joined += " \u00b7 ";
            }
            joined += cell;
        }
        route.push_back(std::move(joined));
    }
    block(column, "vizuSheet.route", 1873, route, nullptr, false, parent);

    // Copied because the sheet is const. The spools line joins the jumps under one heading, which
    // therefore also appears when there are spools but no jumps.
    auto nav = sheet.jumps;
    if (sheet.spools) {
        nav.push_back(*sheet.spools);
    }
    block(column, "vizuSheet.nav", 1874, nav, nullptr, false, parent);

    std::vector<std::string> turn;
    if (sheet.rule) {
        turn.push_back(*sheet.rule);
    }
    for (const auto& l : sheet.turn) {
        // When the turn fails, these entries go through errorWords() with the plan to become
        // readable text; otherwise they are shown as they are. The rule before them and the
        // limiting diver after them are added unchanged in both cases.
        turn.push_back(!sheet.turnOk ? VizuUxDrafts::errorWords(*input_, l) : l);
    }
    if (sheet.limitingDiver) {
        turn.push_back(*sheet.limitingDiver);
    }
    // No `passes` list is given, so a failed turn colours the whole block red, the rule included.
    // The semibold first line is the rule where the sheet has one.
    block(column, "vizuSheet.turn", 1875, turn, sheet.turnOk ? nullptr : &Colours::red, true,
          parent);
    // A supply that reaches the target is not red because the bailout or the turn falls short.
    block(column, "vizuSheet.ccr", 1876, sheet.ccr, sheet.ccrOk ? nullptr : &Colours::red, false,
          parent, &sheet.ccrPasses);

    auto stages = sheet.stages;
    if (sheet.deco) {
        stages.push_back(*sheet.deco);
    }
    block(column, "vizuSheet.stages", 1877, stages, nullptr, false, parent);

    if (!sheet.levelIssues.empty() || !sheet.advisories.empty()) {
        auto* box = new QWidget(parent);
        box->setObjectName("vizuSheet.issues");
        auto* stack = new QVBoxLayout(box);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(3);
        stack->addWidget(headline(text(1878), box));
        for (const auto& issue : sheet.levelIssues) {
            stack->addWidget(new SeverityLine(qs(issue), WarningSeverity::warning, false, box));
        }
        for (const auto& advisory : sheet.advisories) {
            stack->addWidget(new SeverityLine(qs(advisory), WarningSeverity::info, false, box));
        }
        column->addWidget(box);
    }

    auto assumptions = sheet.assumptions;
    if (sheet.sensitivity) {
        assumptions.push_back(*sheet.sensitivity);
    }
    block(column, "vizuSheet.assumptions", 1879, assumptions, nullptr, false, parent);

    // Unlike block(), this takes the heading as finished words and adds the box even if nothing
    // follows, so callers check for content first.
    const auto headed = [&](const char* name, const std::string& heading) {
        auto* box = new QWidget(parent);
        box->setObjectName(name);
        auto* stack = new QVBoxLayout(box);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(3);
        stack->addWidget(headline(qs(heading), box));
        column->addWidget(box);
        return std::pair{box, stack};
    };
    if (!sheet.whatIf.empty()) {
        auto [box, stack] = headed("vizu.sheet.whatif", ostrakel::VizuExtraText::text("WI_TITLE"));
        for (const auto& l : sheet.whatIf) {
            stack->addWidget(line(qs(l), box));
        }
    }
    // Worked out here from the plan and not taken from the built sheet. Both belong together
    // because the sheet on screen was built for a key holding this same input_.
    if (const auto inventory = ostrakel::VizuInventory::of(*input_)) {
        auto [box, stack] = headed("vizu.sheet.inventory", ostrakel::VizuInventory::title());
        const auto lines = ostrakel::VizuInventory::lines(*inventory);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            auto* l = line(qs(lines[i]), box);
            // The kit per diver and for the whole team are what gets packed.
            if (i == 1 || i == 2) {
                semibold(l);
            }
            stack->addWidget(l);
        }
    }

    auto* actions = new QWidget(parent);
    actions->setObjectName("vizuSheet.actions");
    auto* flow = new FlowLayout(8, 4, actions);
    flow->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const QString& words, const char* name) {
        auto* b = new QPushButton(words, actions);
        b->setObjectName(name);
        flow->addWidget(b);
        return b;
    };
    if (sheet.sixthSuggested) {
        connect(button(text(1955), "vizuSheet.sixth"), &QPushButton::clicked, this, [this] {
            // The change is a function that is applied to whatever plan the edit callback passes
            // in at the click, not to the plan this sheet was built from.
            edit_([](const PlanInput& plan) {
                return ostrakel::VizuEdit::update(plan, [](ostrakel::VizuPlan& cave) {
                    cave.turnRule = ostrakel::TurnRule::sixth;
                    // Cleared with the change of rule, so that no fraction set earlier stays in
                    // the plan beside the new rule.
                    cave.turnFraction.reset();
                });
            });
        });
    }
    // Leaves out the button for a missing, zero or negative distance, and for NaN, which fails the
    // comparison too.
    if (sheet.farthestM && *sheet.farthestM > 0) {
        const double farthest = *sheet.farthestM;
        auto* b =
            button(formatted(1956, ostrakel::VizuFormat::metres(farthest)), "vizuSheet.farthest");
        connect(b, &QPushButton::clicked, this, [this, farthest] {
            // Looked up at the click and not during layout, so a mover set after the sheet was
            // laid out is still used.
            if (moveTarget_) {
                moveTarget_(farthest);
                return;
            }
            edit_([farthest](const PlanInput& plan) {
                return ostrakel::VizuEdit::makeTarget(plan, farthest);
            });
        });
    }
    // Made once per layout and captured by value, so sharing and copying give the same words even
    // if the sheet is replaced later.
    const QString body = qs(sheetText(*input_, sheet));
    const QString subject = qs(sheet.title);
    auto* share = button(text(1957), "vizuSheet.share");
    connect(share, &QPushButton::clicked, this,
            [share, subject, body] { MailShare::send(share, subject, body); });
    auto* copy = button(text(1958), "vizuSheet.copy");
    // copied_ belongs to the widget and not to the button, so the tick is still there when a
    // rebuild creates a new button.
    copy->setIcon(copied_ ? symbolIcon(Symbol::checkmark, palette().color(QPalette::ButtonText))
                          : QIcon::fromTheme(QStringLiteral("edit-copy")));
    connect(copy, &QPushButton::clicked, this, [this, copy, body] {
        copy_(body.toStdString());
        copied_ = true;
        copy->setIcon(symbolIcon(Symbol::checkmark, palette().color(QPalette::ButtonText)));
    });
    column->addWidget(actions);

    auto* footer = line(text(1880), parent);
    footer->setObjectName("vizuSheet.footer");
    TextStyles::note(footer);
    column->addWidget(footer);
}

// The content does not hold the store: its edit callback passes the store's plan of that moment
// through the change and gives the outcome to setTech(). This card hands plan, result and team
// back only through refresh(). The callbacks keep a reference to `store`, which must outlive the
// card.
VizuSheetCard::VizuSheetCard(Store& store, QWidget* parent)
    : QWidget(parent), store_(store),
      content_(new VizuSheetContent(
          store.calcPool(), store.timing().checkTimeout,
          [&store](const auto& transform) { store.setTech(transform(store.tech())); },
          [](const std::string& words) {
              if (auto* clipboard = QGuiApplication::clipboard()) {
                  clipboard->clear();
                  clipboard->setText(QString::fromStdString(words));
              }
          },
          this)) {
    setObjectName("vizuSheetCard");
    // A child of the card, like content_, so the raw pointer captured below needs no owner of its
    // own.
    auto* passing = new VizuPassingTarget(store_, this);
    content_->setMoveTarget([passing](double limitM) { passing->moveWithin(limitM); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(content_);
    const auto later = [this] { refresh(); };
    connect(&store_, &Store::vizuChanged, this, later);
    connect(&store_, &Store::techChanged, this, later);
    // Units and language are not passed to setInputs(), but currentKey() reads them, so a plain
    // refresh is enough to get a sheet in the new ones.
    connect(&store_, &Store::unitsChanged, this, later);
    connect(&store_, &Store::languageChanged, this, later);
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        using F = Store::Field;
        // Other fields are ignored, which spares the copies of plan, result and team that each
        // refresh makes.
        if (field == F::team || field == F::certifications || field == F::certCheckUser ||
            field == F::vizuBusy || field == F::vizuChecking || field == F::vizuResult) {
            refresh();
        }
    });
    refresh();
}

void VizuSheetCard::refresh() {
    const auto& members = store_.kits().team();
    std::optional<std::vector<ostrakel::TeamMember>> team;
    // An empty team is passed as none, so that having no team has a single form in the key and
    // build() hands the sheet a null team.
    if (!members.empty()) {
        team = members;
    }
    // While a calculation or check runs, `checked` is false: the content then has no key and
    // cancels its build. The refresh after both have ended brings the key back.
    content_->setInputs(
        store_.tech(), store_.vizu().vizuResult(),
        !store_.vizu().vizuBusy() && !store_.vizu().vizuChecking(), team,
        ostrakel::CertCheck::vizuStageCap(store_.cert().checkOn(), store_.cert().caps()));
}

} // namespace trevanor
