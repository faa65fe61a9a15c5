// The coach tour of a help screen over a scroll area.
#include "trevanor/help/help_tour.hpp"

#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/help/help_info.hpp"
#include "trevanor/help/help_tour_store.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

namespace {

QString ui(const char* key) {
    return q(ostrakel::HelpText::text(key));
}

constexpr int maxWidth = 640;
constexpr int outerInset = 8;

} // namespace

HelpTour::HelpTour(ostrakel::Settings& defaults, QScrollArea* area)
    : QFrame(area), defaults_(defaults), area_(area), stepLine_(new QLabel(this)),
      title_(new QLabel(this)), text_(new QLabel(this)), skip_(new QPushButton(this)),
      back_(new QPushButton(this)), next_(new QPushButton(this)) {
    setObjectName("help.tour");
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#help\\.tour { border: 1px solid palette(highlight); "
                                 "border-radius: 14px; background: palette(window); }"));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 84));
    setGraphicsEffect(shadow);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    auto* block = new QWidget(this);
    block->setObjectName("help.tour.text");
    auto* lines = new QVBoxLayout(block);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    TextStyles::caption(stepLine_);
    TextStyles::headline(title_);
    title_->setWordWrap(true);
    title_->setAccessibleDescription(QStringLiteral("header"));
    text_->setWordWrap(true);
    for (auto* label : {stepLine_, title_, text_}) {
        label->setParent(block);
        lines->addWidget(label);
    }
    column->addWidget(block);

    auto* row = new QWidget(this);
    auto* flow = new FlowLayout(6, 4, row);
    skip_->setObjectName("help.tour.skip");
    back_->setObjectName("help.tour.back");
    next_->setObjectName("help.tour.next");
    next_->setDefault(true);
    for (auto* button : {skip_, back_, next_}) {
        button->setParent(row);
        button->setMinimumHeight(28);
        flow->addWidget(button);
    }
    column->addWidget(row, 0, Qt::AlignRight);

    connect(skip_, &QPushButton::clicked, this, [this] {
        // Skipping puts the card away and nothing else: the focus leaves the card for its area
        // before the card hides (else it passes on to a field of the page, which scrolls into
        // view), and the page keeps the place the diver left it at.
        const QPointer<QScrollArea> held = area_;
        const int at = held ? held->verticalScrollBar()->value() : 0;
        if (held && isAncestorOf(QApplication::focusWidget())) {
            held->setFocus(Qt::OtherFocusReason);
        }
        // Every open tour hears the notice and reloads its snapshot.
        HelpTourStore::skipAll(defaults_);
        if (held) {
            held->verticalScrollBar()->setValue(at);
        }
    });
    connect(back_, &QPushButton::clicked, this, [this] {
        i_ = std::max(0, i_ - 1);
        refresh();
    });
    connect(next_, &QPushButton::clicked, this, [this] {
        const auto step = shown();
        if (step && i_ >= int(step->count) - 1) {
            HelpTourStore::markSeen(defaults_, screen_);
            reload();
            return;
        }
        ++i_;
        refresh();
    });
    connect(&HelpTourStore::notices(), &HelpTourStore::resetNote, this, &HelpTour::reload);
    viewport_ = area->viewport();
    viewport_->installEventFilter(this);
    seen_ = HelpTourStore::seen(defaults_);
    setVisible(false);
}

void HelpTour::setScreen(const std::string& screen, bool enabled) {
    if (screen != screen_) {
        screen_ = screen;
        i_ = 0;
        lastStep_.reset();
        seen_ = HelpTourStore::seen(defaults_);
    }
    enabled_ = enabled;
    refresh();
}

std::optional<ostrakel::HelpText::TourStep> HelpTour::shown() const {
    if (!enabled_ || HelpTourStore::suppressed()) {
        return std::nullopt;
    }
    const auto steps =
        ostrakel::HelpText::Catalog::shared().tour(screen_, ostrakel::I18n::language());
    if (steps.empty() || !ostrakel::HelpTours::shouldShow(screen_, seen_)) {
        return std::nullopt;
    }
    return steps[std::size_t(std::clamp(i_, 0, int(steps.size()) - 1))];
}

void HelpTour::reload() {
    seen_ = HelpTourStore::seen(defaults_);
    i_ = 0;
    refresh();
}

void HelpTour::refresh() {
    const auto step = shown();
    const std::optional<std::string> anchor = step ? step->anchor : std::nullopt;
    if (area_) {
        if (auto* screen = HelpScreen::of(area_)) {
            screen->setHighlight(anchor);
        }
    }
    if (!step) {
        marked_.clear();
        anchor_.reset();
        lastStep_.reset();
        setVisible(false);
        return;
    }
    stepLine_->setText(q(ostrakel::HelpText::text("ui.tour_step", step->index, step->count)));
    title_->setText(q(step->title));
    text_->setText(q(step->text));
    skip_->setText(ui("ui.tour_skip"));
    back_->setText(ui("ui.tour_back"));
    back_->setVisible(i_ >= 1);
    const bool last = i_ >= int(step->count) - 1;
    next_->setText(ui(last ? "ui.tour_done" : "ui.tour_next"));
    setVisible(true);
    place();
    raise();
    markShown();
    if (lastStep_ && *lastStep_ != step->index) {
        announce(*step);
    }
    lastStep_ = step->index;
    if (anchor != anchor_) {
        anchor_ = anchor;
        // The first step does not scroll.
        if (anchor && i_ > 0) {
            scrollTo(*anchor);
        }
    }
}

void HelpTour::announce(const ostrakel::HelpText::TourStep& step) {
    const QString text = q(step.title) + QStringLiteral(". ") + q(step.text);
    setAccessibleDescription(text);
    QAccessibleEvent event(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
    emit announced(text);
}

void HelpTour::markShown() {
    // Stored as seen the moment it is on screen (a page built but not open has not shown it);
    // the snapshot keeps it there until it is finished.
    if (!isVisible() || marked_ == screen_) {
        return;
    }
    marked_ = screen_;
    HelpTourStore::markSeen(defaults_, screen_);
}

void HelpTour::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    if (shown()) {
        // The area may have been resized while its page was hidden: place the card afresh.
        place();
        markShown();
    }
}

void HelpTour::place() {
    if (!area_) {
        return;
    }
    // Over the viewport only: the scroll bar stays usable beside the card.
    const QRect box = area_->viewport()->geometry();
    const int width = std::min(maxWidth, box.width() - 2 * outerInset);
    if (width <= 0) {
        return;
    }
    const int height = std::min(
        heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height(), box.height() / 2);
    const int left = box.left() + (box.width() - width) / 2;
    int bottom = box.bottom();
    // The window's notice bar (found by name: the shell stands above this layer) and the card
    // never cover each other; the bar places the card again when it comes, goes or moves.
    if (auto* bar = window()->findChild<QWidget*>(QStringLiteral("alert.bar"));
        bar && bar->isVisible()) {
        const QRect barBox(area_->mapFrom(window(), bar->mapTo(window(), QPoint(0, 0))),
                           bar->size());
        if (barBox.left() < left + width && left < barBox.right() && barBox.top() <= bottom) {
            bottom = std::max(box.top() + height - 1, barBox.top() - 1);
        }
    }
    QRect card(left, bottom - outerInset - height + 1, width, height);
    if (keptClear_ && card.intersects(*keptClear_)) {
        const QRect head(left, box.top() + outerInset, width, height);
        if (!head.intersects(*keptClear_)) {
            card = head;
        }
    }
    setGeometry(card);
}

void HelpTour::keepClearOf(std::optional<QRect> box) {
    if (box == keptClear_) {
        return;
    }
    keptClear_ = box;
    if (box) {
        place();
        return;
    }
    // Let go as the note goes, which may be while its page and this card's area are being
    // destroyed: the card goes back once that is done, if it is still there.
    QMetaObject::invokeMethod(this, &HelpTour::place, Qt::QueuedConnection);
}

void HelpTour::scrollTo(const std::string& anchor) {
    if (!area_ || !area_->widget()) {
        return;
    }
    const QString name = q("help.info." + anchor);
    for (auto* button : area_->widget()->findChildren<HelpInfo*>(name)) {
        if (button->isVisibleTo(area_->widget())) {
            area_->ensureWidgetVisible(button, 0, area_->viewport()->height() / 2);
            return;
        }
    }
}

bool HelpTour::eventFilter(QObject* watched, QEvent* event) {
    // The viewport's own resize: the area's reaches this filter before the area has laid out
    // its viewport, so the card would be placed in the old box.
    if (watched == viewport_.data() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show) && !isHidden()) {
        place();
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace trevanor
