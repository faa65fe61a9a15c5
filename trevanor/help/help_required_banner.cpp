// The band that lists the inputs a plan still lacks, with a way to each missing input.
#include "trevanor/help/help_required_banner.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/platform/off_main_run.hpp"

#include "ostrakel/help/help_text.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

using Rebuild::q;

namespace {

// Keeps a coloured band in step with the needs computed for a plan. setInput() and setKey() both
// lead to refresh(), which compares everything the list depends on with the last request and
// starts a background run only if something differs. The result lands in needs_, rebuild() derives
// rows_ from it and recreates the widgets, and a summary is announced. A click passes its row
// number to go(), which looks it up in rows_, so the widgets and rows_ must always be replaced
// together.
constexpr auto computeTimeout = std::chrono::nanoseconds(20'000'000'000);
const QColor red{0xd7, 0x26, 0x1e};
const QColor yellow{0xe0, 0xa8, 0x00};

// Strips spaces and tabs at both ends only: for " a b " first is 1 and last is 3, so three
// characters remain, "a b". Text made up of nothing else gives an empty string.
QString trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return q(text.substr(first, last - first + 1));
}

} // namespace

HelpRequiredBanner::HelpRequiredBanner(QThreadPool& pool, std::string key, Compute compute,
                                       std::function<void(const Need&)> onGo,
                                       std::function<bool(const Need&)> opensCard, QWidget* parent)
    : QFrame(parent), key_(std::move(key)), compute_(std::move(compute)), onGo_(std::move(onGo)),
      opensCard_(std::move(opensCard)), run_(new OffMainRun(pool, this)),
      column_(new QVBoxLayout(this)) {
    setObjectName("help.required");
    column_->setContentsMargins(10, 6, 10, 6);
    column_->setSpacing(2);
    // The band starts hidden and computes nothing until setInput() or setKey() is called.
    hide();
}

HelpRequiredBanner::~HelpRequiredBanner() {
    // Cancelled here because the result callback uses members that are already destroyed by the
    // time the QObject base deletes its children.
    run_->cancel();
}

void HelpRequiredBanner::setInput(const std::optional<ostrakel::PlanInput>& input) {
    input_ = input;
    refresh();
}

void HelpRequiredBanner::setKey(std::string key) {
    key_ = std::move(key);
    refresh();
}

// With one blocking need among three, only that one is returned; with none, all three are. The
// result never mixes blocking and other needs.
std::vector<HelpRequiredBanner::Need> HelpRequiredBanner::shown(const std::vector<Need>& needs) {
    std::vector<Need> blocking;
    std::copy_if(needs.begin(), needs.end(), std::back_inserter(blocking),
                 [](const Need& need) { return need.blocking; });
    return blocking.empty() ? needs : blocking;
}

void HelpRequiredBanner::refresh() {
    // Language and unit system are read afresh on each call, so a change of either makes the key
    // differ even if plan and host key are the same.
    Key key{input_, key_, ostrakel::I18n::language(), ostrakel::Units::isImperial()};
    if (runningKey_ && *runningKey_ == key) {
        return;
    }
    // Stored before the run starts, so that a second call with the same values does not restart a
    // run still under way.
    runningKey_ = key;
    if (!input_) {
        // A run for the previous plan is cancelled first, as its result no longer belongs to the
        // band. The list is then cleared directly, without announced() being emitted.
        run_->cancel();
        if (!needs_.empty()) {
            needs_.clear();
            rebuild();
        }
        return;
    }
    // No start delay, and a limit of 20'000'000'000 ns, which is 20 seconds.
    run_->start(
        std::chrono::milliseconds(0), computeTimeout,
        [plan = *input_, compute = compute_](const ostrakel::CancellationToken&) {
            return compute(plan);
        },
        [this](std::vector<Need> needs) {
            // An unchanged list keeps its widgets, and with them the keyboard focus, and is not
            // announced a second time.
            if (needs == needs_) {
                return;
            }
            needs_ = std::move(needs);
            rebuild();
            if (const auto summary = ostrakel::HelpRequired::summary(needs_)) {
                const QString text = q(*summary);
                // Assistive technology reads the alert with the banner's new description.
                setAccessibleDescription(text);
                QAccessibleEvent event(this, QAccessible::Alert);
                QAccessible::updateAccessibility(&event);
                emit announced(text);
            }
        },
        // The rule reports nothing as an error; a failed run leaves the list as it was.
        [](std::exception_ptr) {});
}

void HelpRequiredBanner::go(int index) {
    if (index < 0 || index >= static_cast<int>(rows_.size())) {
        return;
    }
    // Copied, not referenced: onGo_ may change the input, and the rebuild that follows would
    // replace rows_ while the need is still in use.
    const Need need = rows_[static_cast<std::size_t>(index)];
    if (!need.paramId) {
        return;
    }
    if (onGo_) {
        onGo_(need);
    }
    // Asked only after onGo_ has run. Without an opensCard_ function each row that has a parameter
    // requests its card.
    if (!opensCard_ || opensCard_(need)) {
        card_ = need.paramId;
        emit cardRequested(q(*need.paramId));
    }
}

void HelpRequiredBanner::rebuild() {
    while (auto* item = column_->takeAt(0)) {
        if (auto* widget = item->widget()) {
            // Deletion is deferred because a rebuild can be triggered from the click of one of
            // these rows. Hiding removes the old row from view at once.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands over the layout item, which does not own its widget, so the two are
        // released separately.
        delete item;
    }
    TabChain::placeSoon(column_);
    rows_ = shown(needs_);
    if (rows_.empty()) {
        hide();
        return;
    }
    const bool blocking =
        std::any_of(rows_.begin(), rows_.end(), [](const Need& need) { return need.blocking; });
    const QColor colour = blocking ? red : yellow;
    setProperty("level", blocking ? QStringLiteral("red") : QStringLiteral("yellow"));
    // The dot in the object name is escaped, as a style sheet would otherwise read ".required" as
    // a class selector. The alpha of 31 out of 255 gives a tint of about 12 percent.
    setStyleSheet(QStringLiteral("#help\\.required { background: rgba(%1, %2, %3, 31); "
                                 "border-radius: 10px; }")
                      .arg(colour.red())
                      .arg(colour.green())
                      .arg(colour.blue()));

    auto* title = new QLabel((blocking ? QStringLiteral("✕ ") : QStringLiteral("! ")) +
                                 trimmed(ostrakel::HelpText::text("ui.required", std::string())),
                             this);
    title->setObjectName("help.required.title");
    title->setWordWrap(true);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    column_->addWidget(title);

    const QString goTo = q(ostrakel::HelpText::text("ui.go_to"));
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Need& need = rows_[i];
        const QString name = QStringLiteral("help.required.%1").arg(i);
        const QString bullet = QStringLiteral("• ") + q(need.text);
        if (need.paramId) {
            // A push button does not wrap its own text, so the text sits in a label inside it. The
            // button itself has no text and needs the accessible name set below.
            auto* row = new QPushButton(this);
            row->setObjectName(name);
            row->setFlat(true);
            row->setCursor(Qt::PointingHandCursor);
            row->setMinimumHeight(28);
            row->setAccessibleName(q(need.text));
            row->setAccessibleDescription(goTo);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(6);
            auto* label = new QLabel(bullet, row);
            label->setWordWrap(true);
            // Without this the label would be the target of the mouse, and a click on the text
            // might not reach the button.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->addWidget(label, 1);
            line->addSpacing(4);
            auto* goLabel = new QLabel(goTo + QStringLiteral(" ›"), row);
            goLabel->setObjectName(name + QStringLiteral(".go"));
            QFont goFont = goLabel->font();
            goFont.setWeight(QFont::DemiBold);
            goLabel->setFont(goFont);
            goLabel->setStyleSheet(QStringLiteral("color: palette(highlight);"));
            goLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->addWidget(goLabel);
            // The label wraps: the button takes the height the text needs.
            row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
            connect(row, &QPushButton::clicked, this,
                    [this, index = static_cast<int>(i)] { go(index); });
            column_->addWidget(row);
        } else {
            auto* label = new QLabel(bullet, this);
            label->setObjectName(name);
            label->setWordWrap(true);
            label->setMinimumHeight(28);
            column_->addWidget(label);
        }
    }
    show();
}

} // namespace trevanor
