// The wizard's check step: the dive replayed over the board, its verdict and fixes.
#include "trevanor/cave/wizard/vizu_check_step.hpp"

#include "trevanor/cave/board/vizu_board_maps.hpp"
#include "trevanor/cave/line/vizu_line_cards.hpp"
#include "trevanor/cave/playback/vizu_cylinder_gauge.hpp"
#include "trevanor/cave/playback/vizu_playback_driver.hpp"
#include "trevanor/cave/playback/vizu_playback_transport.hpp"
#include "trevanor/cave/ux/vizu_tall_button_styles.hpp"
#include "trevanor/cave/ux/vizu_ux_fix.hpp"
#include "trevanor/cave/wizard/vizu_time_slider.hpp"
#include "trevanor/cave/wizard/vizu_verdict_card.hpp"
#include "trevanor/controls/field_parts.hpp"
#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/controls/vizu_colours.hpp"
#include "trevanor/help/help_why_block.hpp"
#include "trevanor/planner/weights/weights_card.hpp"
#include "trevanor/platform/off_main_run.hpp"
#include "trevanor/state/vizu_ux_drafts.hpp"
#include "trevanor/texts/vizu_playback_text.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/cave/timeline/vizu_through_text.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_plan_depths.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/gas/cylinder_catalog.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/help/help_why.hpp"
#include "ostrakel/store/record_coding.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/util/error.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/platform/work_pool.hpp"

#include <QAccessible>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <utility>

namespace trevanor {

using ostrakel::VizuVerdict::Level;
using Rebuild::q;

namespace {

// Puts a text into the platform's wording with the route kinds' text table. Headlines, fix labels
// and the turn limit all pass through here before they are shown or announced.
std::string display(const std::string& text) {
    return ostrakel::PlatformWording::display(text, ostrakel::VizuRouteKinds::table().text);
}

// Gives the last part of an offer button's object name, such as "vizu.fix.shorter". Two offers of
// one kind share that name, so the `offerId` property is what tells them apart.
const char* kindName(ostrakel::VizuVerdict::FixKind kind) {
    switch (kind) {
    case ostrakel::VizuVerdict::FixKind::turnEarlier:
        return "turnEarlier";
    case ostrakel::VizuVerdict::FixKind::shorter:
        return "shorter";
    case ostrakel::VizuVerdict::FixKind::addStage:
        return "addStage";
    case ostrakel::VizuVerdict::FixKind::gear:
        return "gear";
    }
    return "gear";
}

// A gated verdict offers nothing whatever its colour, and neither do green and unknown. This one
// answer decides both whether the section is shown and whether a search is started.
bool offersFixes(const ostrakel::VizuVerdict::Verdict& verdict) {
    return !verdict.gated && (verdict.level == Level::yellow || verdict.level == Level::red);
}

QLabel* checkCaption(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    TextStyles::caption(label);
    return label;
}

// Gives a message page its margin and takes over the child. The stretch below keeps the child at
// the top instead of centring it in a tall page.
QWidget* padded(QWidget* child, int margin, QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(margin, margin, margin, margin);
    child->setParent(page);
    column->addWidget(child);
    column->addStretch(1);
    return page;
}

// Each record goes through its JSON form to become a log entry. One that cannot be decoded is left
// out, so the result may be shorter than the log.
std::vector<ostrakel::DiveLogEntry> logEntries(const VizuWizardContext& ctx) {
    std::vector<ostrakel::DiveLogEntry> entries;
    entries.reserve(ctx.diveLog.size());
    for (const auto& record : ctx.diveLog) {
        nlohmann::json json;
        ostrakel::RecordCoding<ostrakel::JsonRecord>::encode(record, json);
        try {
            entries.push_back(ostrakel::diveLogEntryFromJson(json, ostrakel::DateCoding::store));
        } catch (const ostrakel::Error&) {
            // A record another build wrote differently counts for nothing in the advice.
        }
    }
    return entries;
}

} // namespace

VizuCheckStep::VizuCheckStep(VizuBoardUI& ui, VizuPageCallbacks callbacks, QWidget* parent)
    : VizuWizardPage(ui, std::move(callbacks), parent), ctx_{ostrakel::PlanInput::sampleTech()},
      search_([](const ostrakel::PlanInput& input, std::int64_t maxPlans) {
          return ostrakel::VizuVerdict::fixes(input, maxPlans);
      }),
      fixRunner_(new OffMainRun(workPool(), this)), playback_(new VizuPlaybackDriver(this)) {
    // The context needs some plan before the first state arrives. Taking the cave plan out of the
    // sample makes it count as a plan without a cave, so the sample is never treated as the
    // diver's own.
    ctx_.input.vizu.reset();
    printer_ = [](const VizuCheckPrint::Job& job, QWidget* owner) {
        VizuCheckPrint::run(job, owner);
    };
    setObjectName("vizu.check");
    build();
}

VizuCheckStep::~VizuCheckStep() = default;

void VizuCheckStep::setFixSearch(FixSearch search) {
    search_ = std::move(search);
}

void VizuCheckStep::setPrinter(Printer printer) {
    printer_ = std::move(printer);
}

void VizuCheckStep::setDefaults(ostrakel::Settings* defaults) {
    defaults_ = defaults;
    updateWeights();
}

// A wide page puts the map and the panel side by side. 1000 × 700 is wide by its width alone, 800
// × 450 because it is a low landscape, and 800 × 600 is not wide.
bool VizuCheckStep::isWide(QSizeF size) {
    return size.width() >= 900 || (size.width() > size.height() && size.height() < 500);
}

// The share drops from one half to 0.42 once there is more room, and 460 is the ceiling. A width
// of 800 gives 400, 1000 gives 420, and 1200 would give 504 and is held at 460.
double VizuCheckStep::panelWidth(QSizeF size) {
    return std::min(size.width() * (size.width() >= 900 ? 0.42 : 0.5), 460.0);
}

// The panel takes the height it needs, at least 120, but the share of the page wins over both. At
// a height of 800 the limit is 496: a measured 300 stays 300, 900 becomes 496 and 40 becomes 120.
// At a height of 200 the limit of 90 applies even though it is below 120.
double VizuCheckStep::panelHeight(QSizeF size, double measured) {
    return std::min(size.height() * (size.height() >= 640 ? 0.62 : 0.45),
                    std::max(120.0, measured));
}

// A lower rank is better, and `verifyFrom` offers a fix only if it lowers the rank. Unknown stands
// level with yellow, so going from red to unknown counts as a gain and going from yellow to
// unknown does not.
int VizuCheckStep::rank(Level level) {
    switch (level) {
    case Level::green:
        return 0;
    case Level::yellow:
        return 1;
    case Level::red:
        return 2;
    case Level::unknown:
        return 1;
    }
    return 1;
}

// Makes every page of the stack once; `setState` later only switches between them. Widgets that
// need board data are not made here but on the first call of `showBoard`.
void VizuCheckStep::build() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    banner_ = new SeverityLine(q(ostrakel::VizuPhotoPlan::Text::text("BANNER")),
                               ostrakel::WarningSeverity::warning, false, this);
    banner_->setObjectName("photoPlanBanner");
    auto* bannerBox = new QWidget(this);
    auto* bannerLayout = new QVBoxLayout(bannerBox);
    bannerLayout->setContentsMargins(12, 4, 12, 4);
    bannerLayout->addWidget(banner_);
    bannerBox->setObjectName("photoPlanBannerBox");
    bannerBox->hide();
    // The banner sits above the stack rather than in a page, so it stays in view for a photo plan
    // whichever content is shown. `setState` shows and hides this box through the banner's parent.
    column->addWidget(bannerBox);

    stack_ = new QStackedWidget(this);
    stack_->setObjectName("vizu.check.content");
    column->addWidget(stack_, 1);

    empty_ = new QWidget(stack_);
    stack_->addWidget(empty_);

    error_ = new SeverityLine(QString(), ostrakel::WarningSeverity::danger, false);
    error_->setObjectName("vizu.check.error");
    errorPage_ = padded(error_, 12, stack_);
    stack_->addWidget(errorPage_);

    auto* working = new QWidget;
    auto* workingRow = new QVBoxLayout(working);
    workingRow->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QProgressBar(working);
    // An empty range makes the bar run as a busy sign, since no progress is known.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumWidth(200);
    workingRow->addWidget(bar);
    workingRow->addWidget(new QLabel(Catalog::text(470), working));
    working->setObjectName("vizu.check.working");
    workingPage_ = padded(working, 16, stack_);
    stack_->addWidget(workingPage_);

    auto* noData = new QLabel(Catalog::text(2805));
    noData->setObjectName("vizu.check.noBoard");
    noData->setWordWrap(true);
    noDataPage_ = padded(noData, 16, stack_);
    stack_->addWidget(noDataPage_);

    split_ = new QWidget(stack_);
    split_->setObjectName("vizu.check.split");
    // A plain box layout is used because `arrange` turns its direction at run time. Only the map
    // gets a stretch, so the panel keeps the size set for it and the map takes the rest.
    splitLayout_ = new QBoxLayout(QBoxLayout::LeftToRight, split_);
    splitLayout_->setContentsMargins(0, 0, 0, 0);
    splitLayout_->setSpacing(0);
    mapBox_ = new QWidget(split_);
    mapBox_->setObjectName("vizu.map");
    auto* mapColumn = new QVBoxLayout(mapBox_);
    mapColumn->setContentsMargins(8, 0, 8, 0);
    mapColumn->setSpacing(2);
    splitLayout_->addWidget(mapBox_, 1);
    splitLayout_->addWidget(buildPanel());
    split_->installEventFilter(this);
    stack_->addWidget(split_);
    stack_->setCurrentWidget(empty_);
}

// Lays out the panel from top to bottom. The verdict card, the no-line banner, the decompression
// card, the slider and the weights are made later; each has an empty layout here that holds its
// place, so the order does not depend on when they appear.
QWidget* VizuCheckStep::buildPanel() {
    panel_ = new QScrollArea(split_);
    panel_->setObjectName("vizu.panel");
    panel_->setWidgetResizable(true);
    panel_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panel_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    panel_->setBackgroundRole(QPalette::AlternateBase);
    panel_->setAutoFillBackground(true);
    panelBody_ = new QWidget;
    panelBody_->setObjectName("vizu.panel.body");
    panelBody_->setBackgroundRole(QPalette::AlternateBase);
    panelBody_->setAutoFillBackground(true);
    auto* rows = new QVBoxLayout(panelBody_);
    rows->setContentsMargins(10, 6, 10, 6);
    rows->setSpacing(6);
    // The filter learns from the body's layout requests that its content has changed height, which
    // `arrange` needs for the panel of a narrow page.
    panelBody_->installEventFilter(this);

    // 1: verdict and undo.
    verdictRow_ = new QHBoxLayout;
    verdictRow_->setSpacing(6);
    undo_ = new QToolButton(panelBody_);
    undo_->setObjectName("vizu.check.undo");
    undo_->setText(QStringLiteral("↶"));
    undo_->setAccessibleName(Catalog::text(2793));
    undo_->setToolTip(Catalog::text(2793));
    undo_->setMinimumSize(44, 44);
    // The callback is looked up in `ctx_` at the click, so the button uses the one from the latest
    // state without being connected again.
    connect(undo_, &QToolButton::clicked, this, [this] {
        if (ctx_.undo) {
            ctx_.undo();
        }
    });
    verdictRow_->addWidget(undo_, 0, Qt::AlignTop);
    rows->addLayout(verdictRow_);

    // 2: no-line banner.
    noLineBox_ = new QVBoxLayout;
    noLineBox_->setContentsMargins(0, 0, 0, 0);
    rows->addLayout(noLineBox_);

    // 3: action buttons.
    auto* flowBox = new QWidget(panelBody_);
    flowBox->setObjectName("vizu.check.actions");
    auto* flow = new FlowLayout(4, 4, flowBox);
    // The helper refers to locals of this method and is used only while it runs. Each connection
    // owns its `act`, so the buttons do not depend on those locals afterwards.
    auto button = [&](const QString& label, const char* name, std::function<void()> act) {
        auto* b = new QPushButton(label, flowBox);
        b->setObjectName(QString::fromLatin1(name));
        VizuTallPlain::apply(b);
        connect(b, &QPushButton::clicked, this, [act = std::move(act)] { act(); });
        flow->addWidget(b);
        return b;
    };
    button(QStringLiteral("▸ ") + Catalog::text(2802), "vizu.details", [this] {
        if (callbacks().onDetails) {
            callbacks().onDetails();
        }
    });
    button(QStringLiteral("▸ ") + q(ostrakel::VizuExtraText::text("WI_BUTTON")), "vizu.whatif.open",
           [this] {
               if (callbacks().onWhatIf) {
                   callbacks().onWhatIf();
               }
           });
    // Without a font that draws the printer sign, a box would stand in its place.
    const bool printerSign = QFontMetrics(font()).inFontUcs4(0x1F5A8);
    print_ = button((printerSign ? QStringLiteral("🖨 ") : QString()) +
                        q(VizuPlaybackText::text("PRINT")),
                    "vizu.print", [this] { printPlan(); });
    rows->addWidget(flowBox);

    // 4: line decompression card.
    decoBox_ = new QVBoxLayout;
    decoBox_->setContentsMargins(0, 0, 0, 0);
    rows->addLayout(decoBox_);

    // 5: explanation.
    why_ = new HelpWhyBlock("help.why", panelBody_);
    rows->addWidget(why_);

    // 6: turn limit.
    turnLimit_ = new QLabel(panelBody_);
    turnLimit_->setObjectName("vizu.turnLimit");
    turnLimit_->setWordWrap(true);
    turnLimit_->setTextFormat(Qt::PlainText);
    TextStyles::caption(turnLimit_);
    QFont semibold = turnLimit_->font();
    semibold.setWeight(QFont::DemiBold);
    turnLimit_->setFont(semibold);
    rows->addWidget(turnLimit_);

    // 7: full check running.
    checking_ = new QWidget(panelBody_);
    checking_->setObjectName("vizu.check.checking");
    auto* checkingRow = new QHBoxLayout(checking_);
    checkingRow->setContentsMargins(0, 0, 0, 0);
    checkingRow->setSpacing(6);
    auto* spinner = new QProgressBar(checking_);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(40, 10);
    checkingRow->addWidget(spinner);
    auto* checkingText = checkCaption(Catalog::text(1718), "vizu.check.checkingText", checking_);
    FieldParts::dim(checkingText);
    checkingRow->addWidget(checkingText, 1);
    rows->addWidget(checking_);

    // 8–10: playback, slider, cylinders.
    transport_ = new VizuPlaybackTransport(*ui(), *playback_, panelBody_);
    rows->addWidget(transport_);
    sliderBox_ = new QVBoxLayout;
    sliderBox_->setContentsMargins(0, 0, 0, 0);
    rows->addLayout(sliderBox_);
    cylinders_ = new QScrollArea(panelBody_);
    cylinders_->setObjectName("vizu.cylinders");
    // A pane too narrow for every gauge scrolls them sideways rather than cutting the last off.
    cylinders_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    cylinders_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cylinders_->setFrameShape(QFrame::NoFrame);
    cylinders_->setWidgetResizable(true);
    cylinders_->setBackgroundRole(QPalette::AlternateBase);
    rows->addWidget(cylinders_);

    // 11: fix offers.
    fixBox_ = new QWidget(panelBody_);
    fixBox_->setObjectName("vizu.fixSection");
    fixColumn_ = new QVBoxLayout(fixBox_);
    fixColumn_->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(fixBox_);

    // 12: weights.
    weightsBox_ = new QVBoxLayout;
    weightsBox_->setContentsMargins(0, 0, 0, 0);
    rows->addLayout(weightsBox_);

    // 13: the note of an applied fix.
    noteRow_ = new QWidget(panelBody_);
    noteRow_->setObjectName("vizu.fix.noteRow");
    auto* noteLayout = new QHBoxLayout(noteRow_);
    noteLayout->setContentsMargins(0, 0, 0, 0);
    noteLayout->setSpacing(8);
    note_ = checkCaption(QString(), "vizu.fix.note", noteRow_);
    noteLayout->addWidget(note_, 1);
    noteUndo_ = new QPushButton(Catalog::text(797), noteRow_);
    noteUndo_->setObjectName("vizu.fix.undo");
    VizuTallPlain::apply(noteUndo_);
    // The note speaks of the applied fix, so it is dropped together with the change it describes.
    connect(noteUndo_, &QPushButton::clicked, this, [this] {
        if (ctx_.undo) {
            ctx_.undo();
        }
        fixNote_.reset();
        refreshNote();
    });
    noteLayout->addWidget(noteUndo_);
    noteRow_->hide();
    rows->addWidget(noteRow_);
    rows->addStretch(1);

    panel_->setWidget(panelBody_);
    return panel_;
}

// Takes over the new state, picks the page to show and, for a board, draws it, starts the fix
// search if its key changed, announces a changed verdict and rewinds the dive. The order matters:
// `showBoard` sets `fixesShown_`, which the search's refresh reads, and the rewind may lead back
// into this method.
void VizuCheckStep::setState(const VizuPageState& state) {
    if (!ui()) {
        // The board state outlives every page; without it there is nothing to draw on.
        return;
    }
    // A state without settings keeps the ones already held.
    if (state.ctx.defaults && state.ctx.defaults != defaults_) {
        setDefaults(state.ctx.defaults);
    }
    ctx_ = state.ctx;
    data_ = state.data;
    actions_ = state.actions;
    line_ = state.line;

    const bool cave = ctx_.input.vizu.has_value();
    const bool photo = cave && ctx_.input.vizu->photoPlan.has_value();
    if (auto* box = banner_->parentWidget()) {
        box->setVisible(photo);
    }

    // The first match wins. No cave plan comes before everything, and a route error hides a board
    // that may still be at hand. Without board data, a shown result means there is nothing to
    // draw, while no result yet means the calculation is still running.
    Content next = Content::board;
    if (!cave) {
        next = Content::none;
    } else if (state.shown && state.shown->result().error) {
        next = Content::error;
        error_->setText(q(VizuUxDrafts::routeError(ctx_.input, *state.shown->result().error)));
    } else if (!data_) {
        next = state.shown ? Content::noData : Content::working;
    }
    // Forgetting the headline also means that the first verdict after the board returns is not
    // announced as a change.
    if (next != Content::board) {
        // The fix task lives only while the board content is shown.
        stopFixes();
        headline_.reset();
    }
    content_ = next;
    switch (next) {
    case Content::none:
        stack_->setCurrentWidget(empty_);
        return;
    case Content::error:
        stack_->setCurrentWidget(errorPage_);
        return;
    case Content::working:
        stack_->setCurrentWidget(workingPage_);
        return;
    case Content::noData:
        stack_->setCurrentWidget(noDataPage_);
        return;
    case Content::board:
        break;
    }

    const auto verdict = ostrakel::VizuVerdict::shown(data_->track, data_->result);
    stack_->setCurrentWidget(split_);
    showBoard(*data_, verdict);

    // Fresh states arrive often, also when only the board time moves. The key holds what the
    // offers depend on, including the language their labels are written in, so that a running
    // search is kept as long as none of it changes.
    const FixKey key{data_->input, data_->result.checked, ostrakel::I18n::language(),
                     !offersFixes(verdict)};
    if (!fixKey_ || !(*fixKey_ == key)) {
        fixKey_ = key;
        startFixes(*data_, verdict);
    }

    // For assistive technologies only: the card already shows the new verdict, and a message
    // on every change would stop the diver at each edit.
    if (headline_ && *headline_ != verdict.headline) {
        const QString words =
            q(ostrakel::PlatformWording::verdictWord(verdict) + ". " + display(verdict.headline));
        setProperty("announced", words);
        setAccessibleDescription(words);
        QAccessibleEvent event(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
    }
    headline_ = verdict.headline;

    // A new plan or a newly checked result starts the dive over; done last, since moving
    // the board time makes the host hand in fresh state again.
    const bool restart = (playedInput_ && !(*playedInput_ == data_->input)) ||
                         (playedChecked_ && *playedChecked_ != data_->result.checked);
    // Both values are stored before the time is changed. The state that comes back from that
    // change then finds them equal; otherwise it would ask for another restart and the calls would
    // never end.
    playedInput_ = data_->input;
    playedChecked_ = data_->result.checked;
    if (restart) {
        playback_->pause();
        if (auto* board = ui()) {
            board->change([](VizuBoardUI::Fields& f) { f.t = 0; });
        }
    }
}

// Brings every part of the board page up to date with one verdict. Parts made here for the first
// time are kept and later only given new data, except those that are cheaper to replace when their
// input differs.
void VizuCheckStep::showBoard(const VizuBoardData& board,
                              const ostrakel::VizuVerdict::Verdict& verdict) {
    if (!maps_) {
        maps_ = new VizuBoardMaps(board, *ui(), VizuBoardMode::view, actions_, "view", mapBox_);
        maps_->setAccessibleName(QStringLiteral("vizu.map"));
        mapBox_->layout()->addWidget(maps_);
    } else {
        maps_->setData(board);
    }

    updateVerdictCard(board, verdict);
    undo_->setEnabled(ctx_.canUndo);

    // The banner is bound to the plan it was made with, so it is replaced when the plan changes
    // and left alone when only the time or the result does. Deleting the null pointer of the first
    // round does nothing.
    if (!noLineInput_ || !(*noLineInput_ == ctx_.input)) {
        noLineInput_ = ctx_.input;
        delete noLine_;
        noLine_ = new VizuNoLineBanner(ctx_.input, panelBody_);
        noLineBox_->addWidget(noLine_);
    }

    // Printing is not offered in the line flow, and elsewhere it waits for a checked result;
    // `printPlan` tests that again itself.
    print_->setVisible(!line_);
    print_->setEnabled(board.result.checked);

    if (line_) {
        if (!deco_) {
            deco_ = new VizuLineDecoCard(board.input, board.result, panelBody_);
            decoBox_->addWidget(deco_);
        } else {
            deco_->setState(board.input, board.result);
        }
    }
    if (deco_) {
        // The card decides itself whether it is drawn; out of the line flow it is not placed.
        if (!line_) {
            deco_->setVisible(false);
        }
    }

    why_->setChain(ostrakel::HelpWhy::vizu(board.result));

    const auto limit = ostrakel::VizuRouteKinds::checkLine(board.input, board.result);
    turnLimit_->setVisible(limit.has_value());
    turnLimit_->setText(q(limit ? display(*limit) : std::string()));

    checking_->setVisible(ctx_.checking);

    transport_->setDive(board.track, board.total, board.input);
    if (!slider_) {
        slider_ = new VizuTimeSlider(
            board, *ui(), [this] { playback_->pause(); }, panelBody_);
        sliderBox_->addWidget(slider_);
    } else {
        slider_->setData(board);
    }
    updateCylinders(board);

    const bool fixesShown = offersFixes(verdict);
    // Only the switch between offering and not offering is handled here. New offers within a shown
    // section are drawn by the search and its checks.
    if (fixesShown != fixesShown_) {
        fixesShown_ = fixesShown;
        refreshFixes();
    }
    updateWeights();
    refreshNote();
    // Comes last because the panel height is measured from the content that was just updated.
    arrange();
}

// The card is replaced rather than updated, so it is kept while nothing it shows has changed. The
// verdict is compared directly; the reason and the number of assumptions are read back from
// properties set on the card. No reason and an empty reason count as the same.
void VizuCheckStep::updateVerdictCard(const VizuBoardData& board,
                                      const ostrakel::VizuVerdict::Verdict& verdict) {
    auto reason = VizuUxFix::dangerReason(verdict, board.result);
    std::vector<ostrakel::PlanWarning> assumptions;
    if (ctx_.input.vizu) {
        assumptions = ostrakel::VizuDepths::warnings(*ctx_.input.vizu);
    }
    if (verdictCard_ && verdictCard_->verdict() == verdict &&
        verdictCard_->property("reason").toString() == q(reason.value_or("")) &&
        verdictCard_->property("assumptions").toInt() == static_cast<int>(assumptions.size())) {
        return;
    }
    delete verdictCard_;
    verdictCard_ = new VizuVerdictCard(verdict, true, reason, assumptions, panelBody_);
    TabChain::placeSoon(verdictCard_);
    verdictCard_->setProperty("reason", q(reason.value_or("")));
    verdictCard_->setProperty("assumptions", static_cast<int>(assumptions.size()));
    // Position 0 keeps the card to the left of the undo button, and the stretch gives it all the
    // width the button leaves.
    verdictRow_->insertWidget(0, verdictCard_, 1);
}

// The gauges are made anew for the board's present moment on each call. Handing the new strip to
// the scroll area deletes the previous one together with its gauges.
void VizuCheckStep::updateCylinders(const VizuBoardData& board) {
    auto* strip = new QWidget;
    strip->setBackgroundRole(QPalette::AlternateBase);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    for (const auto& c : board.track.shown(board.state)) {
        auto* gauge = new VizuCylinderGauge(board.track, board.vizu, c, strip);
        gauge->setProperty("index", static_cast<qlonglong>(c.index));
        row->addWidget(gauge);
    }
    row->addStretch(1);
    cylinders_->setWidget(strip);
    // The bar's room is kept whether it shows or not, so the panel below never moves with it.
    cylinders_->setFixedHeight(strip->sizeHint().height() +
                               cylinders_->horizontalScrollBar()->sizeHint().height());
}

// The card needs the settings, with cylinders switched on there, a callback for logging and the
// board page in view. If one of these is missing it is hidden but kept, so it can come back
// without being built again.
void VizuCheckStep::updateWeights() {
    const bool on = defaults_ && ostrakel::Cylinders::isOn(*defaults_) && ctx_.logWithWeights &&
                    content_ == Content::board;
    if (!on) {
        if (weights_) {
            weights_->hide();
        }
        return;
    }
    // Decoding the whole dive log is the costly part, so it is skipped while both the plan and the
    // log are the same as last time.
    if (weights_ && weightsInput_ && *weightsInput_ == ctx_.input && weightsLog_ == ctx_.diveLog) {
        weights_->show();
        return;
    }
    weightsInput_ = ctx_.input;
    weightsLog_ = ctx_.diveLog;
    if (!weights_) {
        weights_ = new WeightsCard(
            ctx_.input, logEntries(ctx_), *defaults_, false,
            [this](const WeightsCard::Change& change) {
                if (ctx_.edit) {
                    // The change is captured by value because the edit may run after this callback
                    // has returned. It is applied to a copy, since the edit receives the plan as
                    // read-only and expects a new one back.
                    ctx_.edit([change](const ostrakel::PlanInput& plan) {
                        auto copy = plan;
                        change(copy);
                        return copy;
                    });
                }
            },
            [this](double kilograms) {
                if (ctx_.logWithWeights) {
                    ctx_.logWithWeights(kilograms);
                }
            },
            panelBody_);
        weights_->setObjectName("vizu.check.weights");
        weightsBox_->addWidget(weights_);
    } else {
        weights_->setPlan(ctx_.input, logEntries(ctx_));
    }
    weights_->show();
}

// Prints what the board shows, taken from `data_` as a copy, so plan, result and track belong
// together. Any standard exception on the way ends as text in an alert instead of leaving this
// click handler.
void VizuCheckStep::printPlan() {
    if (!data_ || !data_->result.checked) {
        return;
    }
    const std::string name = ostrakel::PlanCodes::shownName(data_->input);
    // The document keeps the name as it is, even when blank; only the print job's title gets a
    // substitute word. Without a board state there is no plan id, so the job carries no photos.
    VizuCheckPrint::Job job{data_->input,
                            data_->result,
                            data_->track,
                            name,
                            VizuCheckPrint::jobTitle(name),
                            VizuCheckPrint::backdrops(ui() ? ui()->fields().planId : std::nullopt,
                                                      actions_.backdrops.get())};
    try {
        if (printer_) {
            printer_(job, this);
        }
        return;
    } catch (const std::exception& e) {
        printNote_ = e.what();
    }
    // One alert is made at the first failure and used again for later ones, so the connection that
    // clears the note is made only once.
    if (!printAlert_) {
        printAlert_ = new QMessageBox(QMessageBox::Warning, QString(), QString(),
                                      QMessageBox::NoButton, this);
        printAlert_->setObjectName("vizu.print.alert");
        printAlert_->addButton(Catalog::text(229), QMessageBox::RejectRole);
        // However the alert goes away, the note goes with it.
        connect(printAlert_, &QMessageBox::finished, this, [this] { printNote_.reset(); });
    }
    printAlert_->setWindowTitle(q(VizuPlaybackText::text("PRINT")));
    printAlert_->setText(q(VizuPlaybackText::text("PRINT")));
    printAlert_->setInformativeText(q(printNote_.value_or("")));
    // `open` does not wait: the method returns while the alert is still up, which is why its text
    // is kept in a member and cleared on `finished`.
    printAlert_->open();
}

// Two things call for a new arrangement: the page got another size, or the panel's content asks
// for a new layout. The events are only watched and still go on to their widgets.
bool VizuCheckStep::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == split_ && event->type() == QEvent::Resize) ||
        (watched == panelBody_ && event->type() == QEvent::LayoutRequest)) {
        arrange();
    }
    return VizuWizardPage::eventFilter(watched, event);
}

void VizuCheckStep::arrange() {
    const QSizeF size = split_->size();
    // Before the first layout there is no area to share out, and any figures taken from it would
    // be meaningless.
    if (size.isEmpty()) {
        return;
    }
    const double measured = panelBody_->sizeHint().height();
    // A body that reports no height for the moment leaves the last good measure in place, so the
    // panel does not collapse to its minimum.
    if (measured > 0) {
        panelHeight_ = measured;
    }
    // A fixed size sets both the minimum and the maximum, so the limits left over from the other
    // direction have to be lifted first. Without that, a panel turned from below the map to its
    // side would keep its old fixed height.
    if (isWide(size)) {
        splitLayout_->setDirection(QBoxLayout::LeftToRight);
        panel_->setMinimumHeight(0);
        panel_->setMaximumHeight(QWIDGETSIZE_MAX);
        panel_->setFixedWidth(static_cast<int>(panelWidth(size)));
    } else {
        splitLayout_->setDirection(QBoxLayout::TopToBottom);
        panel_->setMinimumWidth(0);
        panel_->setMaximumWidth(QWIDGETSIZE_MAX);
        panel_->setFixedHeight(static_cast<int>(panelHeight(size, panelHeight_)));
    }
}

// Cancelling reaches only the search. Raising the run number also makes the answers of full checks
// already under way drop themselves. With the key gone, the next board starts a new search even
// for the same plan.
void VizuCheckStep::stopFixes() {
    ++fixRun_;
    fixRunner_->cancel();
    fixKey_.reset();
}

// Starts a new run and clears what the last one found. `fixes_` has two empty forms: no value
// means the search is still going, and an empty list means it is done without offers.
void VizuCheckStep::startFixes(const VizuBoardData& board,
                               const ostrakel::VizuVerdict::Verdict& verdict) {
    const std::uint64_t run = ++fixRun_;
    fixRunner_->cancel();
    fixes_.reset();
    verifying_ = false;
    candidates_.clear();
    verified_.clear();
    gear_.clear();
    if (!offersFixes(verdict)) {
        fixes_.emplace();
        refreshFixes();
        return;
    }
    refreshFixes();
    const Level level = verdict.level;
    // The search runs off the main thread, so it gets its own copies of the plan and the search
    // function and touches no member. The result handlers carry the run number with them to
    // recognise a result that comes too late.
    fixRunner_->start(
        std::chrono::milliseconds(0), std::chrono::nanoseconds::max(),
        [input = board.input, search = search_](const ostrakel::CancellationToken&) {
            return search ? search(input, fixBudget) : std::vector<ostrakel::VizuVerdict::Fix>{};
        },
        [this, run, input = board.input, level](std::vector<ostrakel::VizuVerdict::Fix> list) {
            gotCandidates(run, input, level, std::move(list));
        },
        [this, run, input = board.input, level](const std::exception_ptr&) {
            // A search that fails offers what an empty one does.
            gotCandidates(run, input, level, {});
        });
}

void VizuCheckStep::gotCandidates(std::uint64_t run, const ostrakel::PlanInput& input, Level level,
                                  std::vector<ostrakel::VizuVerdict::Fix> list) {
    // A newer run has started or the board has gone since, so this list belongs to a state no
    // longer shown.
    if (run != fixRun_) {
        return;
    }
    candidates_ = std::move(list);
    // The plan and the level the search started from are kept for the checks, which must measure
    // each fix against them even if `ctx_` moves on.
    fixInput_ = input;
    fixLevel_ = level;
    bool others = false;
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        if (candidates_[i].kind == ostrakel::VizuVerdict::FixKind::gear) {
            // Gear fixes carry no new plan to check, so they are offered at once and without a
            // resulting level. The id of an offer is its place in `candidates_`.
            gear_.push_back({static_cast<int>(i), candidates_[i], std::nullopt});
        } else {
            others = true;
        }
    }
    fixes_ = gear_;
    verifying_ = others;
    refreshFixes();
    verifyFrom(run, 0);
}

// Checks the candidates one after another: each call starts at most one full check, whose answer
// calls this again with the next index. With gear, shorter and addStage in the list, index 0 is
// skipped, 1 and 2 are checked, and index 3 ends the run and takes the verifying line away.
void VizuCheckStep::verifyFrom(std::uint64_t run, std::size_t index) {
    while (index < candidates_.size() &&
           candidates_[index].kind == ostrakel::VizuVerdict::FixKind::gear) {
        ++index;
    }
    if (index >= candidates_.size()) {
        verifying_ = false;
        refreshFixes();
        return;
    }
    const auto& fix = candidates_[index];
    std::optional<ostrakel::PlanInput> changed;
    try {
        if (fix.apply) {
            changed = fix.apply(*fixInput_);
        }
    } catch (const std::exception&) {
        // A fix that cannot be made on this plan is not offered.
    }
    // A fix that gives no plan is passed over. Without a full check the rest is passed over in the
    // same way, so the run still reaches its end and `verifying_` is cleared.
    if (!changed || !ctx_.fullCheck) {
        verifyFrom(run, index + 1);
        return;
    }
    // The handler captures the index and not the reference `fix`, because a newer run may have
    // replaced the list by the time the answer comes. The run number is therefore tested before
    // the index is used.
    ctx_.fullCheck(*changed, this,
                   [this, run, index](std::optional<ostrakel::Vizu::VizuResult> result) {
                       if (run != fixRun_) {
                           return;
                       }
                       if (result) {
                           // A result that yields no track cannot be judged, so its fix is not
                           // offered.
                           if (auto track = ostrakel::VizuTrack::of(*result)) {
                               const auto after = ostrakel::VizuVerdict::shown(*track, *result);
                               // The fix has to be a real step down from the starting level. Red
                               // to yellow is offered; yellow to yellow or to unknown is not.
                               if (rank(after.level) < rank(fixLevel_)) {
                                   verified_.push_back(
                                       {static_cast<int>(index), candidates_[index], after.level});
                               }
                           }
                           // The list is put together afresh each time, so checked fixes stand in
                           // the order of the candidates and the gear offers come after them, even
                           // though those were shown first.
                           auto offers = verified_;
                           offers.insert(offers.end(), gear_.begin(), gear_.end());
                           fixes_ = std::move(offers);
                           refreshFixes();
                       }
                       // Goes on when the check gave no result too, so one failed check does not
                       // hold up the remaining candidates.
                       verifyFrom(run, index + 1);
                   });
}

// Builds the whole section anew from `fixes_`, `verifying_` and `fixesShown_`. It shows either the
// searching line, the verifying line with the offers so far, or the finished list.
void VizuCheckStep::refreshFixes() {
    if (fixContent_) {
        // An offer's button may be the sender of this rebuild: it goes later, but out of the
        // page at once, so nothing finds the old offers any more.
        fixContent_->hide();
        fixContent_->setParent(nullptr);
        fixContent_->deleteLater();
        fixContent_ = nullptr;
    }
    QVBoxLayout* column = Rebuild::freshContent(fixBox_, fixColumn_, fixContent_);
    fixBox_->setVisible(fixesShown_);
    if (!fixesShown_) {
        return;
    }
    // Read only after the call above, which is handed `fixContent_` along with the box and its
    // column; all the new widgets belong under this content.
    QWidget* host = fixContent_;
    if (!fixes_) {
        auto* working = checkCaption(Catalog::text(2804), "vizu.fix.working", host);
        FieldParts::dim(working);
        column->addWidget(working);
        return;
    }
    // While checks are running, more offers may still come, so nothing is said yet about finding
    // none. Afterwards the line appears when only gear offers are left, and for an empty list as
    // well, because `all_of` holds there.
    if (verifying_) {
        auto* verifying =
            checkCaption(q(VizuUxText::text("FIX_VERIFYING")), "vizu.fix.verifying", host);
        FieldParts::dim(verifying);
        column->addWidget(verifying);
    } else if (std::all_of(fixes_->begin(), fixes_->end(), [](const VizuFixOffer& offer) {
                   return offer.fix.kind == ostrakel::VizuVerdict::FixKind::gear;
               })) {
        column->addWidget(checkCaption(Catalog::text(2780), "vizu.fix.none", host));
    }
    auto* list = new QWidget(host);
    list->setObjectName("vizu.fixes");
    auto* offers = new QVBoxLayout(list);
    offers->setContentsMargins(0, 0, 0, 0);
    offers->setSpacing(6);
    for (const auto& offer : *fixes_) {
        auto* button = new QPushButton(list);
        button->setObjectName(QStringLiteral("vizu.fix.") +
                              QString::fromLatin1(kindName(offer.fix.kind)));
        button->setProperty("offerId", offer.id);
        auto* label = new QVBoxLayout(button);
        label->setContentsMargins(10, 6, 10, 6);
        label->setSpacing(2);
        auto* title = new QLabel(q(display(offer.fix.label)), button);
        title->setObjectName("vizu.fix.label");
        title->setWordWrap(true);
        title->setTextFormat(Qt::PlainText);
        QFont font = title->font();
        font.setWeight(QFont::DemiBold);
        title->setFont(font);
        // The labels lie on top of the button, so they let the mouse through; a press on the words
        // is then a press on the button.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->addWidget(title);
        if (offer.after) {
            auto* after = checkCaption(
                q(ostrakel::I18n::text(2779, ostrakel::VizuVerdict::word(*offer.after))),
                "vizu.fix.after", button);
            after->setAttribute(Qt::WA_TransparentForMouseEvents);
            label->addWidget(after);
        }
        // A push button takes its size from its own text, and this one has none. The height is
        // therefore taken from the labels inside it, with 36 as the least.
        button->setMinimumHeight(std::max(36, label->sizeHint().height()));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
        // The offer is captured by value, because `fixes_` is replaced whenever another check
        // succeeds.
        connect(button, &QPushButton::clicked, this, [this, offer] { choose(offer); });
        offers->addWidget(button);
    }
    column->addWidget(list);
}

// A gear offer opens the gear through the host and changes nothing itself, so it leaves no note.
// The other kinds hand their `apply` to the edit, and the note then offers to undo it. The edit
// may rebuild the offers, which is why the pressed button has to live on until this returns.
void VizuCheckStep::choose(const VizuFixOffer& offer) {
    if (offer.fix.kind == ostrakel::VizuVerdict::FixKind::gear) {
        if (callbacks().onGear) {
            callbacks().onGear();
        }
        return;
    }
    if (ctx_.edit && offer.fix.apply) {
        ctx_.edit(offer.fix.apply);
    }
    fixNote_ = ostrakel::I18n::text(2781);
    refreshNote();
}

// The note and its undo button depend on different things: the row follows the note, while the
// button follows whether an undo is possible at the moment. It is called with each new board, so
// the button stays current while the note remains.
void VizuCheckStep::refreshNote() {
    noteRow_->setVisible(fixNote_.has_value());
    note_->setText(q(fixNote_.value_or("")));
    QPalette palette = note_->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
    note_->setPalette(palette);
    noteUndo_->setVisible(ctx_.canUndo);
}

} // namespace trevanor
