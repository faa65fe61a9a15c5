// The window's one message bar: the newest notice over the foot of the page, with its own Undo.
#include "trevanor/shell/notice_bar.hpp"

#include "trevanor/controls/foot_bar.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/widgets/slippy_map.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/plural.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

namespace trevanor {

namespace {

using ostrakel::TextId;

/// Where the notice shown stands among those waiting, oldest first: "{0} of {1}".
constexpr TextId noticePosition{28502};
constexpr TextId newerNoticeTip{19843};
constexpr TextId olderNoticeTip{19844};
constexpr TextId noticeUndoText{797};
constexpr TextId showAllText{24650};
constexpr TextId showLessText{24651};
/// The notice shown with how many times it was said while it waited, {1} the notice, {0} the
/// count: beside the text it counts, never beside the count of the others.
constexpr ostrakel::CountedText noticeTimes{TextId{27450}, TextId{27451}, TextId{27452}};
constexpr int noticeEdge = 8;
/// The room an area holds of the bar's, beside any margins of its own.
constexpr const char* roomProperty = "trevanorNoticeRoom";
/// The reach a list's scroll bar has of its own, and the reach the bar gave it.
constexpr const char* naturalProperty = "trevanorNoticeNatural";
constexpr const char* stretchedProperty = "trevanorNoticeStretched";
/// The room the bar keeps at its window's foot, read by the sheets through noticeRoom().
constexpr const char* sheetRoomProperty = "trevanorSheetRoom";

/// A sheet is a window of its own, so its coming and going reach the bar only through the
/// application: the bar then keeps to the room the sheets leave, or takes its lines back.
class SheetWatch : public QObject {
public:
    explicit SheetWatch(QWidget* bar) : QObject(bar), bar_(bar) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) &&
            watched->isWidgetType()) {
            const auto* sheet = static_cast<QWidget*>(watched);
            if (sheet->isWindow() && qobject_cast<const QDialog*>(sheet) != nullptr &&
                sheet->parentWidget() != nullptr &&
                sheet->parentWidget()->window() == bar_->window() && !bar_->isHidden()) {
                QMetaObject::invokeMethod(bar_, "place", Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* bar_;
};

/// The viewport margins are the area's own; the bar only adds its room at the foot.
struct ViewportMargins : QAbstractScrollArea {
    static QMargins of(const QAbstractScrollArea* area) {
        QMargins (QAbstractScrollArea::*getter)() const = &ViewportMargins::viewportMargins;
        return (area->*getter)();
    }
    static void set(QAbstractScrollArea* area, const QMargins& margins) {
        void (QAbstractScrollArea::*setter)(const QMargins&) = &ViewportMargins::setViewportMargins;
        (area->*setter)(margins);
    }
};

/// Not inside the content of another scroll area of `over`: an inner one moves with its page.
bool outermost(const QWidget* area, const QWidget* over) {
    for (const QWidget* up = area->parentWidget(); up && up != over; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(up)) {
            return false;
        }
    }
    return true;
}

} // namespace

NoticeBar::NoticeBar(Store& store, QWidget* over) : QFrame(over), store_(store) {
    setObjectName(QStringLiteral("alert.bar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::AlternateBase));
    setPalette(colours);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    older_ = new QToolButton(this);
    older_->setObjectName(QStringLiteral("alert.bar.older"));
    older_->setText(QStringLiteral("‹"));
    older_->setAutoRaise(true);
    newer_ = new QToolButton(this);
    newer_->setObjectName(QStringLiteral("alert.bar.newer"));
    newer_->setText(QStringLiteral("›"));
    newer_->setAutoRaise(true);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("alert.bar.text"));
    text_->setWordWrap(true);
    text_->setTextFormat(Qt::PlainText);
    more_ = new QLabel(this);
    more_->setObjectName(QStringLiteral("alert.bar.more"));
    more_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    details_ = new QToolButton(this);
    details_->setObjectName(QStringLiteral("alert.bar.details"));
    details_->hide();
    undo_ = new QPushButton(this);
    undo_->setObjectName(QStringLiteral("alert.undo.undo"));
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("alert.bar.ok"));
    // The bar grows up from the window's foot with a notice of more lines: its controls keep
    // to the foot, so stepping between a long notice and a short one moves none of them.
    row->addWidget(older_, 0, Qt::AlignBottom);
    row->addWidget(newer_, 0, Qt::AlignBottom);
    row->addWidget(text_, 1);
    row->addWidget(more_, 0, Qt::AlignBottom);
    row->addWidget(details_, 0, Qt::AlignBottom);
    row->addWidget(undo_, 0, Qt::AlignBottom);
    row->addWidget(ok_, 0, Qt::AlignBottom);
    for (QWidget* control : {static_cast<QWidget*>(older_), static_cast<QWidget*>(newer_),
                             static_cast<QWidget*>(details_), static_cast<QWidget*>(undo_),
                             static_cast<QWidget*>(ok_)}) {
        control->installEventFilter(this);
    }
    connect(older_, &QToolButton::clicked, this, [this] { step(1); });
    connect(newer_, &QToolButton::clicked, this, [this] { step(-1); });
    connect(undo_, &QPushButton::clicked, this, [this] { close(true); });
    connect(ok_, &QPushButton::clicked, this, [this] { close(false); });
    connect(details_, &QToolButton::clicked, this, [this] {
        expanded_ = !expanded_;
        place();
    });
    // Notices are kept as what they say: they read again in the language and units chosen.
    connect(&store_, &Store::languageChanged, this, &NoticeBar::retranslate);
    connect(&store_, &Store::unitsChanged, this, &NoticeBar::retranslate);
    over->installEventFilter(this);
    new SheetWatch(this);
    retranslate();
    hide();
}

void NoticeBar::retranslate() {
    older_->setToolTip(q(ostrakel::I18n::text(olderNoticeTip)));
    newer_->setToolTip(q(ostrakel::I18n::text(newerNoticeTip)));
    undo_->setText(q(ostrakel::I18n::text(noticeUndoText)));
    details_->setText(q(ostrakel::I18n::text(expanded_ ? showLessText : showAllText)));
    // The room the sheets leave at the window's foot: the bar with one line of text.
    const QMargins inside = layout()->contentsMargins();
    const int line = std::max({ok_->sizeHint().height(), undo_->sizeHint().height(),
                               older_->sizeHint().height(), text_->fontMetrics().height()});
    // The count keeps to the foot as the buttons do, but on a line as tall as theirs: a one-line
    // message is centred in that height, and the count with it.
    more_->setMinimumHeight(line);
    setProperty(sheetRoomProperty,
                line + inside.top() + inside.bottom() + 2 * frameWidth() + 2 * noticeEdge);
    if (!isVisible()) {
        return;
    }
    showShown();
}

void NoticeBar::showNotice() {
    if (store_.waiting().empty()) {
        hide();
        return;
    }
    // A new notice is the one to read first.
    fromNewest_ = 0;
    showShown();
}

void NoticeBar::reread() {
    if (!isHidden() || !store_.waiting().empty()) {
        showShown();
    }
}

void NoticeBar::showShown() {
    const auto& notices = store_.waiting();
    if (notices.empty()) {
        hide();
        return;
    }
    fromNewest_ = std::min(fromNewest_, notices.size() - 1);
    const Notice& shown = notices[notices.size() - 1 - fromNewest_];
    const std::string said = shown.said.shown();
    setFullText(q(shown.times > 1
                      ? ostrakel::I18n::text(noticeTimes.of(ostrakel::pluralForm(
                                                 ostrakel::I18n::language(), shown.times)),
                                             static_cast<long long>(shown.times), said)
                      : said));
    // Its place among all waiting, so the diver sees how many lie on either side of it.
    const auto count = static_cast<long long>(notices.size());
    const auto position = count - static_cast<long long>(fromNewest_);
    more_->setText(count > 1 ? q(ostrakel::I18n::text(noticePosition, position, count))
                             : QString());
    more_->setVisible(count > 1);
    // The Undo belongs to the change its notice tells of, and shows with that notice only.
    undo_->setVisible(shown.undo);
    enableControls();
    const bool appearing = isHidden();
    show();
    place();
    if (appearing) {
        keepLast();
    }
}

void NoticeBar::enableControls() {
    const auto count = store_.waiting().size();
    // The arrows keep their room with a single notice, so its text never moves sideways.
    older_->setEnabled(!blocked_ && fromNewest_ + 1 < count);
    newer_->setEnabled(!blocked_ && fromNewest_ > 0);
    for (QWidget* control : {static_cast<QWidget*>(details_), static_cast<QWidget*>(undo_),
                             static_cast<QWidget*>(ok_)}) {
        control->setEnabled(!blocked_);
    }
}

bool NoticeBar::event(QEvent* event) {
    // The window passes these on to its children as a modal comes over it and goes.
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked) {
        blocked_ = event->type() == QEvent::WindowBlocked;
        enableControls();
    }
    return QFrame::event(event);
}

void NoticeBar::setFullText(const QString& text) {
    if (text != full_) {
        full_ = text;
        expanded_ = false;
    }
    text_->setText(full_);
}

int NoticeBar::fitText(int width, int cap, bool capped) {
    // The bar's own height for that width, frame included: the layout's alone is for the
    // inside of the frame and leaves the last line of a long text cut.
    const auto height = [this, width] {
        return hasHeightForWidth() ? heightForWidth(width) : sizeHint().height();
    };
    text_->setText(full_);
    details_->hide();
    const QStringList lines = full_.split(QLatin1Char('\n'));
    if (height() <= cap) {
        return height();
    }
    if (lines.size() < 2) {
        if (!capped) {
            return height();
        }
        // One paragraph too long for the room a sheet leaves: its first line, cut with an
        // ellipsis, until the sheet goes and the bar shows it whole again.
        const int room = std::max(1, text_->width());
        text_->setText(text_->fontMetrics().elidedText(full_, Qt::ElideRight, room));
        return height();
    }
    // A long report shows whole lines only: as many as the room holds, the rest behind the
    // details button.
    details_->setText(q(ostrakel::I18n::text(expanded_ ? showLessText : showAllText)));
    details_->show();
    // A sheet lies over whatever the bar shows beyond its room: unfolded, it waits for the sheet.
    if (!expanded_ || capped) {
        qsizetype shown = lines.size() - 1;
        text_->setText(lines.first(shown).join(QLatin1Char('\n')));
        while (shown > 1 && height() > cap) {
            --shown;
            text_->setText(lines.first(shown).join(QLatin1Char('\n')));
        }
    }
    return height();
}

void NoticeBar::step(int towardsOlder) {
    const auto count = store_.waiting().size();
    if (towardsOlder > 0 && fromNewest_ + 1 < count) {
        ++fromNewest_;
    } else if (towardsOlder < 0 && fromNewest_ > 0) {
        --fromNewest_;
    }
    showShown();
}

void NoticeBar::close(bool undo) {
    const auto count = store_.waiting().size();
    if (fromNewest_ >= count) {
        hide();
        return;
    }
    const std::size_t index = count - 1 - fromNewest_;
    // The next newer one, else the newest left, follows at once.
    if (fromNewest_ > 0) {
        --fromNewest_;
    }
    if (store_.waiting()[index].undo) {
        store_.settleUndo(undo);
    } else {
        store_.dismissNotice(index);
    }
    showShown();
}

namespace {

/// A stop of Tab: shown, enabled and taking Tab.
bool tabStop(const QWidget* widget) {
    return widget->isVisible() && widget->isEnabled() &&
           (widget->focusPolicy() & Qt::TabFocus) != 0 && widget->focusProxy() == nullptr;
}

} // namespace

void NoticeBar::keepLast() {
    QWidget* top = window();
    std::vector<QWidget*> mine;
    for (QWidget* w = top->nextInFocusChain(); w != top; w = w->nextInFocusChain()) {
        if (isAncestorOf(w)) {
            mine.push_back(w);
        }
    }
    QWidget* last = top->previousInFocusChain();
    while (last != top && isAncestorOf(last)) {
        last = last->previousInFocusChain();
    }
    if (last == top || mine.empty()) {
        return;
    }
    for (QWidget* w : mine) {
        QWidget::setTabOrder(last, w);
        last = w;
    }
}

void NoticeBar::handBack() {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || !isAncestorOf(focus)) {
        return;
    }
    QWidget* top = window();
    QWidget* first = focus;
    while (first->previousInFocusChain() != top && isAncestorOf(first->previousInFocusChain())) {
        first = first->previousInFocusChain();
    }
    for (QWidget* w = first->previousInFocusChain(); w != first && w != focus;
         w = w->previousInFocusChain()) {
        if (w != top && !isAncestorOf(w) && w->window() == top && tabStop(w)) {
            w->setFocus(Qt::BacktabFocusReason);
            return;
        }
    }
}

bool NoticeBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        place();
    }
    // A page opened after the notice came would lie over it: the bar goes back on top once the
    // page is made.
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded && isVisible()) {
        QMetaObject::invokeMethod(this, "place", Qt::QueuedConnection);
    }
    if (watched != parentWidget() && event->type() == QEvent::FocusIn &&
        isAncestorOf(static_cast<QWidget*>(watched))) {
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::MouseFocusReason:
        case Qt::ShortcutFocusReason:
            keysBrought_ = true;
            break;
        case Qt::ActiveWindowFocusReason:
            // The window raised again gives the keys back where the diver left them.
            if (!keysBrought_) {
                emit keysStrayed();
            }
            break;
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason:
        case Qt::OtherFocusReason:
        case Qt::NoFocusReason:
            keysBrought_ = false;
            emit keysStrayed();
            break;
        }
    }
    if (watched != parentWidget() && event->type() == QEvent::FocusOut) {
        const QWidget* next = QApplication::focusWidget();
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
            (next == nullptr || !isAncestorOf(next))) {
            keysBrought_ = false;
        }
    }
    // A page or scroll area shown, hidden or moved after the notice came (a page is shown only
    // after it was added) needs its room anew.
    if (watched != parentWidget()) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            if (!isHidden() && !placeQueued_) {
                placeQueued_ = true;
                QMetaObject::invokeMethod(this, "place", Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void NoticeBar::place() {
    placeQueued_ = false;
    auto* over = parentWidget();
    if (!over) {
        return;
    }
    // One place on every page: the page's whole width within the same edges, whatever scrolls
    // under it; a scroll bar under it is cut short above it instead (see makeRoom).
    const int width = std::max(0, over->width() - 2 * noticeEdge);
    // While a sheet lies over the page the bar keeps to the room the sheets leave free.
    int cap = std::max(over->height() / 3, 1);
    const bool sheet = sheetOpen();
    if (sheet) {
        cap = std::max(1, std::min(cap, property(sheetRoomProperty).toInt() - 2 * noticeEdge));
    }
    const int height =
        std::min(fitText(width, cap, sheet), std::max(0, over->height() - 2 * noticeEdge));
    // A page's own buttons at its foot stay free to press.
    int bottom = over->height();
    for (const auto* foot : over->findChildren<QWidget*>()) {
        if (foot->isVisible() && isFootBar(foot)) {
            bottom = std::min(bottom, foot->mapTo(over, QPoint(0, 0)).y());
        }
    }
    setGeometry(noticeEdge, std::max(0, bottom - height - noticeEdge), width, height);
    raise();
    makeRoom();
    placeCoaches();
}

bool NoticeBar::sheetOpen() const {
    const QWidget* window = this->window();
    for (const auto* top : QApplication::topLevelWidgets()) {
        if (top != window && top->isVisible() && top->parentWidget() != nullptr &&
            top->parentWidget()->window() == window && qobject_cast<const QDialog*>(top)) {
            return true;
        }
    }
    return false;
}

void NoticeBar::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    makeRoom();
    placeCoaches();
}

void NoticeBar::makeRoom() {
    auto* over = parentWidget();
    const bool covering = over && !isHidden();
    std::vector<QScrollArea*> areas;
    for (const auto& held : roomed_) {
        if (held) {
            areas.push_back(held.data());
        }
    }
    if (covering) {
        for (auto* page : over->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (page != this) {
                page->installEventFilter(this);
            }
        }
        for (auto* area : over->findChildren<QScrollArea*>()) {
            area->installEventFilter(this);
            if (std::find(areas.begin(), areas.end(), area) == areas.end()) {
                areas.push_back(area);
            }
        }
    }
    const QRect bar = geometry();
    shortenScrollBars(covering);
    for (auto* area : areas) {
        int target = 0;
        // A dialog's scroll area lies in its own window, not under the bar.
        if (covering && area->isVisible() && area->window() == over->window() &&
            outermost(area, over)) {
            const QRect box(area->mapTo(over, QPoint(0, 0)), area->size());
            if (box.left() < bar.right() && bar.left() < box.right() && box.top() < bar.top()) {
                target = std::clamp(box.bottom() + 1 - bar.top(), 0, box.height() / 2);
            }
        }
        setRoom(area, target);
    }
    std::erase_if(roomed_, [](const QPointer<QScrollArea>& held) {
        return !held || held->property(roomProperty).toInt() == 0;
    });
    // A page's blank gives up what its area's room holds: the reach stays what it was.
    fitNoticeRooms(window(), covering ? bar.height() + 2 * noticeEdge : 0);

    std::vector<QAbstractItemView*> views;
    for (const auto& held : listed_) {
        if (held) {
            views.push_back(held.data());
        }
    }
    if (covering) {
        for (auto* view : over->findChildren<QAbstractItemView*>()) {
            view->installEventFilter(this);
            if (std::find(views.begin(), views.end(), view) == views.end()) {
                views.push_back(view);
            }
        }
    }
    for (auto* view : views) {
        int target = 0;
        if (covering && view->isVisible() && view->window() == over->window() &&
            outermost(view, over)) {
            const QRect box(view->mapTo(over, QPoint(0, 0)), view->size());
            if (box.left() < bar.right() && bar.left() < box.right() && box.top() < bar.top()) {
                target = std::clamp(box.bottom() + 1 - bar.top(), 0, box.height() / 2);
            }
        }
        setListRoom(view, target);
    }
    std::erase_if(listed_, [](const QPointer<QAbstractItemView>& held) {
        return !held || !held->property(stretchedProperty).isValid();
    });

    // A map does not scroll: the controls at its foot move up clear of the bar instead.
    for (auto* map : over->findChildren<SlippyMap*>()) {
        int target = 0;
        if (covering && map->isVisible() && map->window() == over->window()) {
            map->installEventFilter(this);
            const QRect box(map->mapTo(over, QPoint(0, 0)), map->size());
            if (box.left() < bar.right() && bar.left() < box.right() && box.top() < bar.top()) {
                target = std::max(0, box.bottom() + 1 - bar.top());
            }
        }
        map->setFootRoom(target);
    }
}

namespace {

/// How far the rows of `view` reach down from the top of its content.
int contentHeight(const QAbstractItemView* view) {
    if (const auto* table = qobject_cast<const QTableView*>(view)) {
        return table->verticalHeader()->length();
    }
    const QAbstractItemModel* model = view->model();
    const int rows = model ? model->rowCount(view->rootIndex()) : 0;
    if (rows == 0) {
        return 0;
    }
    return view->visualRect(model->index(rows - 1, 0, view->rootIndex())).bottom() + 1 +
           view->verticalScrollBar()->value();
}

/// The reach `room` pixels more of `view`'s rows need beyond the view's own `natural` reach.
int extraReach(const QAbstractItemView* view, int natural, int room) {
    const int viewport = view->viewport()->height();
    const int hidden = natural > 0 ? room : std::max(0, contentHeight(view) - (viewport - room));
    if (view->verticalScrollMode() == QAbstractItemView::ScrollPerPixel) {
        return hidden;
    }
    // Scrolled a row at a time: as many rows as cover the hidden part.
    const QAbstractItemModel* model = view->model();
    const int rows = model ? model->rowCount(view->rootIndex()) : 0;
    if (rows == 0) {
        return 0;
    }
    int row = 0;
    if (const auto* table = qobject_cast<const QTableView*>(view)) {
        row = table->rowHeight(rows - 1);
    } else {
        row = view->sizeHintForRow(rows - 1);
    }
    row = std::max(row, 1);
    return std::clamp((hidden + row - 1) / row, 0, std::max(0, rows - 1 - natural));
}

} // namespace

void NoticeBar::setListRoom(QAbstractItemView* view, int target) {
    const bool held = std::find(listed_.begin(), listed_.end(), view) != listed_.end();
    if (!held && target == 0) {
        return;
    }
    view->setProperty(roomProperty, target);
    if (!held) {
        listed_.emplace_back(view);
        connect(view->verticalScrollBar(), &QScrollBar::rangeChanged, this,
                &NoticeBar::listScrolled, Qt::UniqueConnection);
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this,
                &NoticeBar::listScrolled, Qt::UniqueConnection);
    }
    stretch(view);
}

void NoticeBar::stretch(QAbstractItemView* view) {
    QScrollBar* scroll = view->verticalScrollBar();
    const QVariant stretched = view->property(stretchedProperty);
    // A reach the view set itself is its own: the rows changed, or its size.
    if (!stretched.isValid() || stretched.toInt() != scroll->maximum()) {
        view->setProperty(naturalProperty, scroll->maximum());
    }
    const int natural = view->property(naturalProperty).toInt();
    const int room = view->property(roomProperty).toInt();
    // Reach no longer needed goes only as far as the scroll place stays, as for the pages.
    const int wanted = room > 0 ? natural + extraReach(view, natural, room)
                                : std::max(natural, std::min(scroll->maximum(), scroll->value()));
    if (room == 0 && wanted == natural) {
        view->setProperty(stretchedProperty, QVariant());
    } else {
        view->setProperty(stretchedProperty, wanted);
    }
    if (wanted != scroll->maximum()) {
        scroll->setMaximum(wanted);
    }
}

void NoticeBar::listScrolled() {
    // Called while the view lays itself out: its own reach comes first, the room after it, before
    // the scroll place is held to the reach.
    for (const auto& view : listed_) {
        if (view && view->verticalScrollBar() == sender()) {
            stretch(view.data());
            return;
        }
    }
}

void NoticeBar::shortenScrollBars(bool covering) {
    auto* over = parentWidget();
    std::vector<QAbstractScrollArea*> areas;
    if (covering) {
        for (auto* area : over->findChildren<QAbstractScrollArea*>()) {
            if (area->isVisible() && area->window() == over->window()) {
                areas.push_back(area);
            }
        }
    }
    const QRect bar = geometry();
    std::vector<const QWidget*> cut;
    for (auto* area : areas) {
        const QRect box(area->mapTo(over, QPoint(0, 0)), area->size());
        // An area wholly under the bar keeps its scroll bar as it is: nothing of it is left
        // above the bar to hold one.
        const int least = 2 * style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
        const int covered = box.intersects(bar) && box.top() < bar.top()
                                ? std::min(box.bottom() + 1 - bar.top(), box.height() - least)
                                : 0;
        if (covered <= 0) {
            continue;
        }
        auto held = std::find_if(spares_.begin(), spares_.end(),
                                 [area](const Spare& spare) { return spare.area == area; });
        if (held == spares_.end()) {
            auto* spare = new QWidget();
            spare->setObjectName(QStringLiteral("alert.bar.spare"));
            area->addScrollBarWidget(spare, Qt::AlignBottom);
            // Inside an area that scrolls with its page it moves under the bar as the page does.
            for (QWidget* up = area->parentWidget(); up && up != over; up = up->parentWidget()) {
                if (auto* outer = qobject_cast<QAbstractScrollArea*>(up)) {
                    connect(outer->verticalScrollBar(), &QScrollBar::valueChanged, this,
                            &NoticeBar::scrolled, Qt::UniqueConnection);
                }
            }
            spares_.push_back({area, spare});
            held = std::prev(spares_.end());
        }
        held->spare->setFixedHeight(covered);
        held->spare->show();
        cut.push_back(held->spare.data());
    }
    // A scroll bar no longer under the bar has its whole length again.
    for (auto& spare : spares_) {
        if (spare.spare && std::find(cut.begin(), cut.end(), spare.spare.data()) == cut.end()) {
            spare.spare->hide();
        }
    }
    std::erase_if(spares_, [](const Spare& spare) { return !spare.area || !spare.spare; });
}

void NoticeBar::setRoom(QScrollArea* area, int target) {
    const int had = area->property(roomProperty).toInt();
    int room = target;
    if (target < had) {
        // Taking room back shortens the content's reach: only as far as the scroll place
        // stays, so the page does not slide under the pointer when the notice goes.
        // At the top nothing can slide: all of it goes back.
        const QScrollBar* scroll = area->verticalScrollBar();
        if (scroll->value() > 0) {
            room = std::max(target, had - std::max(0, scroll->maximum() - scroll->value()));
        }
    }
    if (room == had) {
        return;
    }
    QMargins margins = ViewportMargins::of(area);
    margins.setBottom(std::max(0, margins.bottom() - had + room));
    // Kept first: the new margins lay the area out at once, and a scroll place clamped there
    // comes back here through `scrolled` to read it.
    area->setProperty(roomProperty, room);
    ViewportMargins::set(area, margins);
    if (room > 0 && std::find(roomed_.begin(), roomed_.end(), area) == roomed_.end()) {
        roomed_.emplace_back(area);
        // Room kept after the notice went is given back as the diver scrolls up.
        connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &NoticeBar::scrolled,
                Qt::UniqueConnection);
    }
}

void NoticeBar::scrolled() {
    // Room kept after the notice went is given back as the diver scrolls up.
    if (isHidden()) {
        makeRoom();
    } else if (!placeQueued_) {
        // An inner scroll area moved under the bar with its page.
        placeQueued_ = true;
        QMetaObject::invokeMethod(this, "place", Qt::QueuedConnection);
    }
}

void NoticeBar::placeCoaches() {
    for (auto* coach : window()->findChildren<QWidget*>(QStringLiteral("help.tour"))) {
        if (coach->isVisible()) {
            QMetaObject::invokeMethod(coach, "place", Qt::QueuedConnection);
        }
    }
}

} // namespace trevanor
