// The sheet of one logged dive's recorded profile.
#include "trevanor/log/dive_profile_sheet.hpp"

#include "trevanor/controls/inline_question.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/symbol_icon.hpp"
#include "trevanor/log/dive_log_rows.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/platform/off_main_run.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_garmin.hpp"

#include "ostrakel/deco/planning.hpp"
#include "ostrakel/divelog/profile_coverage.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <chrono>

namespace trevanor {

namespace {

// Shows one logged dive's recorded profile in a dialog and follows the store while it is open. A
// store change leads to refresh(), which gathers what the replay depends on into a Key and starts
// a background run when that key differs from the last one. The result comes back as a Replay,
// which showReplay() turns into the chart's model and the summary labels. The stacked pages stand
// for waiting, drawn and no profile, and contentShown() is emitted when one of the last two is put
// up. Download and removal are handed to the store, and the sheet catches up through the store's
// change signal.
constexpr int titleText = 898;
constexpr int downloadText = 899;
constexpr int removeText = 907;
constexpr int noProfileText = 908;
constexpr int closeText = 420;
constexpr int profileRemoveAskText = 28840;
constexpr int profileRemoveNoteText = 28841;
constexpr int removeCancelText = 579;
constexpr int incompleteText = 29430;
constexpr auto replayTimeout = std::chrono::seconds(20);

// The values are indices into content_, so they must keep the order in which the constructor adds
// the pages: waiting is 0, drawn is 1 and none is 2.
enum Page { waiting, drawn, none };

} // namespace

// Members are initialised in the header's order, and two of them depend on it: run_ is given
// pool_, and chart_ takes content_ as its parent. summaryBox_ has no owner until the constructor
// adds it to the drawn page's column.
DiveProfileSheet::DiveProfileSheet(Store& store, ostrakel::DiveLogEntry entry, QWidget* parent)
    : QDialog(parent), store_(store), entry_(std::move(entry)),
      run_(std::make_unique<OffMainRun>(pool_)), when_(new QLabel(this)),
      content_(new QStackedWidget(this)), chart_(new DiveProfileChart(content_)),
      summaryBox_(new QVBoxLayout), download_(new QPushButton(this)), busy_(new QProgressBar(this)),
      remove_(new QPushButton(this)) {
    setObjectName(QStringLiteral("profileSheet"));
    setWindowTitle(Catalog::text(titleText));
    // With a single thread, tasks queued on this pool run one after another, so two replays do not
    // compete for the processor.
    pool_.setMaxThreadCount(1);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);

    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(Catalog::text(titleText), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    title->setFont(bold);
    titleRow->addWidget(title);
    when_->setObjectName(QStringLiteral("profileSheet.when"));
    // The line holds the site name the diver typed. Without the plain format, QLabel would guess,
    // and could read a name with tags in it as rich text.
    when_->setTextFormat(Qt::PlainText);
    when_->setForegroundRole(QPalette::PlaceholderText);
    titleRow->addWidget(when_, 1);
    column->addLayout(titleRow);

    // A stacked widget takes its minimum size from its largest page, so this blank page keeps the
    // content area at least 640 by 320 before a chart is there to draw.
    auto* wait = new QWidget(content_);
    wait->setMinimumSize(640, 320);
    content_->addWidget(wait);
    auto* shown = new QWidget(content_);
    auto* shownColumn = new QVBoxLayout(shown);
    shownColumn->setContentsMargins(0, 0, 0, 0);
    shownColumn->addWidget(chart_, 1);
    summaryBox_->setSpacing(4);
    shownColumn->addLayout(summaryBox_);
    content_->addWidget(shown);
    auto* noProfile = new QLabel(Catalog::text(noProfileText), content_);
    noProfile->setObjectName(QStringLiteral("profileSheet.none"));
    noProfile->setAlignment(Qt::AlignCenter);
    noProfile->setMinimumSize(480, 120);
    noProfile->setForegroundRole(QPalette::PlaceholderText);
    content_->addWidget(noProfile);
    column->addWidget(content_, 1);

    auto* buttons = new QHBoxLayout;
    download_->setObjectName(QStringLiteral("profileSheet.download"));
    download_->setIcon(symbolIcon("view-refresh"));
    download_->setText(Catalog::text(downloadText));
    // Buttons in a dialog are auto-default unless told otherwise. Download and remove opt out, so
    // Enter goes to the close button and not to one of them.
    download_->setAutoDefault(false);
    connect(download_, &QPushButton::clicked, this,
            [this] { store_.garmin().loadProfiles({entry_}); });
    buttons->addWidget(download_);
    busy_->setObjectName(QStringLiteral("profileSheet.busy"));
    // An empty range of 0 to 0 makes the bar a moving busy sign with no percentage.
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    busy_->setFixedSize(48, 12);
    buttons->addWidget(busy_);
    remove_->setObjectName(QStringLiteral("profileSheet.remove"));
    remove_->setText(Catalog::text(removeText));
    remove_->setAutoDefault(false);
    remove_->setStyleSheet(QStringLiteral("color: #c0392b;"));
    connect(remove_, &QPushButton::clicked, this, &DiveProfileSheet::askRemove);
    buttons->addWidget(remove_);
    buttons->addStretch(1);
    auto* close = new QPushButton(Catalog::text(closeText), this);
    close->setObjectName(QStringLiteral("profileSheet.close"));
    close->setDefault(true);
    close->setAutoDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    column->addLayout(buttons);

    // The four fields in the first group feed currentKey(): the entry, its profile, the saved
    // plans and the deco model. A Garmin change can alter just the buttons here, so it skips the
    // key comparison.
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        switch (field) {
        case Store::Field::log:
        case Store::Field::diveProfiles:
        case Store::Field::saved:
        case Store::Field::tech:
            refresh();
            break;
        case Store::Field::garmin:
            refreshButtons();
            break;
        default:
            break;
        }
    });
    refresh();
    close->setFocus();
}

// The destructor body runs before the members go, so the run is cancelled and its thread has
// finished while run_ and pool_ still exist.
DiveProfileSheet::~DiveProfileSheet() {
    run_->cancel();
    pool_.waitForDone();
}

bool DiveProfileSheet::pending() const {
    return run_->pending();
}

// Reads the inputs afresh from the store. The plan stays empty when the entry names none or when
// no saved plan has that id any more; the replay then leaves the plan's line empty.
DiveProfileSheet::Key DiveProfileSheet::currentKey() const {
    Key key;
    key.entry = entry_;
    key.profile = store_.diveLog().diveProfileFor(entry_);
    key.model = store_.tech().settings.model;
    if (entry_.planId) {
        for (const auto& plan : store_.saved()) {
            if (plan.id == *entry_.planId) {
                key.plan = plan;
                break;
            }
        }
    }
    return key;
}

// The heading and buttons are redone on each call, as that is cheap; the replay is started again
// only past the key comparison. The entry is updated first because the heading, the key, the
// download and the removal all read entry_.
void DiveProfileSheet::refresh() {
    // The entry as the log holds it now; a deleted one stays as it was shown.
    for (const auto& e : store_.diveLog().logEntries()) {
        if (e.id == entry_.id) {
            entry_ = e;
            break;
        }
    }
    QString when = DiveLogRows::dateText(entry_.date);
    if (!entry_.site.empty()) {
        when += QStringLiteral(" · ") + q(entry_.site);
    }
    when_->setText(when);
    refreshButtons();

    auto key = currentKey();
    // Many store changes end here. Saving some other plan, for instance, leaves key.plan as it
    // was, so the chart stays and no run is started.
    if (key_ && *key_ == key) {
        return;
    }
    // Set before the run starts, so a further change signal with the same inputs does not start it
    // again. It also stays set after a failure, so a failed replay is tried again once an input
    // changes, not on each signal.
    key_ = key;
    // When the profile is gone, the run for the earlier inputs is cancelled first, so that its
    // result does not arrive after the no-profile page is up.
    if (!key.profile) {
        run_->cancel();
        replay_.reset();
        summaryLines_.clear();
        content_->setCurrentIndex(Page::none);
        emit contentShown();
        return;
    }
    // A chart already drawn stays in view while its successor is computed, for example after a
    // change of deco model. The blank page is for a sheet with no replay to show.
    if (!replay_) {
        content_->setCurrentIndex(Page::waiting);
    }
    // The work owns its copy of the key and touches neither the sheet nor the store, so changes
    // made meanwhile cannot alter its inputs. Members and widgets are left to the two callbacks.
    run_->start(
        std::chrono::milliseconds(0), replayTimeout,
        [key = std::move(key)](const ostrakel::CancellationToken&) {
            Replay replay;
            // The profile can be read without a check, as refresh() has already returned for a key
            // that has none.
            replay.analysis = DiveLogState::analyse(*key.profile, key.entry, key.model);
            if (key.plan) {
                // The plan's own profile, also when its calculation reports an error.
                replay.plan = ostrakel::Planning::plan(*key.plan).profile();
            }
            return replay;
        },
        [this](Replay replay) {
            replay_ = std::move(replay);
            showReplay();
        },
        [this](std::exception_ptr) {
            replay_.reset();
            content_->setCurrentIndex(Page::none);
            emit contentShown();
        });
}

// Temperatures, model and mode are taken from key_, the inputs the replay was started with, and
// not from the store, which may have moved on. Without a replay or a profile nothing is changed.
void DiveProfileSheet::showReplay() {
    if (!replay_ || !key_ || !key_->profile) {
        return;
    }
    chart_->setModel(DiveProfileChartModel::build(replay_->analysis, replay_->plan,
                                                  key_->profile->c, key_->entry.minTempC));
    summaryLines_ = diveProfileSummary(replay_->analysis, key_->model, key_->entry.mode);
    // The chart shows what was recorded; the entry keeps the dive's own figures.
    if (ostrakel::profileIncomplete(*key_->profile, key_->entry)) {
        // Put in front so that it is read before the replay's own lines. It also shifts the
        // numbered object names: this line becomes summary.0 and the ceiling line moves to
        // summary.1.
        summaryLines_.insert(summaryLines_.begin(), {ostrakel::I18n::text(incompleteText),
                                                     DiveProfileSummaryLine::Tone::warning});
    }
    // takeAt() hands over the layout item, which does not own its label, so both are deleted, the
    // label first because it is reached through the item.
    while (auto* item = summaryBox_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    using Tone = DiveProfileSummaryLine::Tone;
    int n = 0;
    for (const auto& line : summaryLines_) {
        auto* label = new QLabel(q(line.text), this);
        label->setObjectName(QStringLiteral("profileSheet.summary.%1").arg(n++));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        switch (line.tone) {
        case Tone::warning:
            ResultWidgets::colour(label, ResultWidgets::Colours::orange);
            break;
        case Tone::good:
            ResultWidgets::colour(label, ResultWidgets::Colours::green);
            break;
        case Tone::callout:
            break;
        case Tone::caption: {
            // Scaled from the label's own font, so a 10 point font gives captions of 8.5 points.
            QFont small = label->font();
            small.setPointSizeF(small.pointSizeF() * 0.85);
            label->setFont(small);
            label->setForegroundRole(QPalette::PlaceholderText);
            break;
        }
        }
        summaryBox_->addWidget(label);
    }
    // The page is switched and the signal sent last, when the chart and summary() already agree
    // with the replay.
    content_->setCurrentIndex(Page::drawn);
    emit contentShown();
}

void DiveProfileSheet::askRemove() {
    // One question at a time. The QPointer turns null when the question is destroyed, so a later
    // click can ask again.
    if (removeAsk_ && removeAsk_->isVisible()) {
        return;
    }
    // Asked inside the sheet: a recorded profile cannot be made again from the log.
    auto* question = new InlineQuestion(this, Catalog::text(profileRemoveAskText),
                                        Catalog::text(profileRemoveNoteText));
    question->setObjectName(QStringLiteral("profileSheet.removeAsk"));
    auto* keep = question->addButton(Catalog::text(removeCancelText));
    keep->setObjectName(QStringLiteral("profileSheet.removeAsk.keep"));
    keep->setAutoDefault(true);
    auto* yes = question->addButton(Catalog::text(removeText));
    yes->setObjectName(QStringLiteral("profileSheet.removeAsk.remove"));
    // The button is compared by address only. An answer other than the remove button changes
    // nothing, and entry_ is read when the answer comes, not when the question was put.
    connect(question, &InlineQuestion::answered, this, [this, yes](QPushButton* button) {
        if (button == yes) {
            store_.diveLog().removeDiveProfile(entry_);
        }
    });
    removeAsk_ = question;
    question->ask();
    // The keep button takes the focus, so Enter or Space pressed in haste leaves the profile in
    // place.
    keep->setFocus(Qt::OtherFocusReason);
}

// Download and remove exclude each other. A dive without a Garmin id and without a profile shows
// neither. The busy state is that of the store's whole Garmin side, so an import started elsewhere
// shows here too.
void DiveProfileSheet::refreshButtons() {
    const bool hasProfile = store_.diveLog().hasDiveProfile(entry_.id);
    const bool busy = store_.garmin().busy();
    download_->setVisible(entry_.garminActivityId.has_value() && !hasProfile);
    download_->setEnabled(!busy);
    busy_->setVisible(busy);
    remove_->setVisible(hasProfile);
}

} // namespace trevanor
