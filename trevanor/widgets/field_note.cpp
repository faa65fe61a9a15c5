// What a field refused, shown over the page beside the field so that nothing moves when it
// comes or goes, and the red ring the field keeps while its text stands refused.
#include "trevanor/widgets/field_note.hpp"

#include "trevanor/help/help_tour.hpp"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <optional>
#include <vector>

namespace trevanor {

namespace {

const QColor refusedRed(0xd7, 0x26, 0x1e);
const char* const cardProperty = "trevanor.fieldNoteCard";
constexpr double captionScale = 0.85;
constexpr int noteMargin = 3;

/// Where a group box draws its title: no child of it stands there to be seen as taken.
struct GroupTitle : QGroupBox {
    static QRect of(const QGroupBox* box) {
        if (box->title().isEmpty()) {
            return {};
        }
        QStyleOptionGroupBox option;
        void (QGroupBox::*init)(QStyleOptionGroupBox*) const = &GroupTitle::initStyleOption;
        (box->*init)(&option);
        return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                            box);
    }
};

/// The page a scroll area scrolls, when `widget` is one.
bool isScrolledPage(const QWidget* widget) {
    const QWidget* view = widget->parentWidget();
    const auto* area = view != nullptr ? qobject_cast<QScrollArea*>(view->parentWidget()) : nullptr;
    return area != nullptr && area->widget() == widget;
}

/// `view` (in `page`'s coordinates) less the cards but `ignored` that lie over the scroll area's
/// viewport at its foot or head, as a coach card does: a note under one is never read.
QRect beyondOverlays(const QWidget* page, QRect view, const QWidget* ignored = nullptr) {
    const QWidget* viewport = page->parentWidget();
    const QWidget* area = viewport->parentWidget();
    for (const QObject* child : area->children()) {
        const auto* over = qobject_cast<const QWidget*>(child);
        if (over == nullptr || over == viewport || over == ignored || over->isWindow() ||
            !over->isVisible()) {
            continue;
        }
        const QRect box(page->mapFrom(area, over->pos()), over->size());
        if (!box.intersects(view)) {
            continue;
        }
        // A card kept a few pixels off the edge still takes the view up to it.
        if (box.center().y() >= view.center().y()) {
            view.setBottom(std::max(view.top(), box.top()) - 1);
        } else {
            view.setTop(std::min(view.bottom(), box.bottom()) + 1);
        }
    }
    return view;
}

/// The coach card lying over the viewport of the scroll area `page` is the page of.
HelpTour* coachCard(const QWidget* page) {
    for (QObject* child : page->parentWidget()->parentWidget()->children()) {
        if (auto* tour = qobject_cast<HelpTour*>(child); tour != nullptr && tour->isVisible()) {
            return tour;
        }
    }
    return nullptr;
}

bool holds(const QWidget* outer, const QObject* inner) {
    return inner != nullptr && inner->isWidgetType() &&
           (inner == outer || outer->isAncestorOf(static_cast<const QWidget*>(inner)));
}

} // namespace

FieldNote::FieldNote(QWidget* field) : QLabel(field), field_(field) {
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // It lies over other controls: the press goes to what is under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    QFont caption = font();
    caption.setPointSizeF(caption.pointSizeF() * captionScale);
    setFont(caption);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, refusedRed);
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    setPalette(colours);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(noteMargin);
    hide();
}

void FieldNote::keepWithin(QWidget* card) {
    card->setProperty(cardProperty, true);
}

int FieldNote::roomFor(const QWidget* context, int lines) {
    QFont caption = context->font();
    caption.setPointSizeF(caption.pointSizeF() * captionScale);
    // The box's frame and margin on both sides, and the gap the note keeps from what is above.
    return lines * QFontMetrics(caption).lineSpacing() + 2 * (noteMargin + 1) + 2;
}

QWidget* FieldNote::card() const {
    if (!field_) {
        return nullptr;
    }
    for (QWidget* at = field_->parentWidget(); at != nullptr && !at->isWindow();
         at = at->parentWidget()) {
        if (at->property(cardProperty).toBool()) {
            return at;
        }
    }
    return nullptr;
}

FieldNote::~FieldNote() {
    if (qApp != nullptr) {
        qApp->removeEventFilter(this);
    }
    releaseCard();
}

QWidget* FieldNote::host() const {
    if (!field_) {
        return nullptr;
    }
    for (QWidget* at = field_->parentWidget(); at != nullptr; at = at->parentWidget()) {
        // Scrolled with the page, the note moves with its field at no cost and is cut where
        // the page is.
        if (isScrolledPage(at) || at->isWindow()) {
            return at;
        }
    }
    // A field on its own has nothing to lie over.
    return field_;
}

void FieldNote::say(const QString& text) {
    if (text == said_) {
        return;
    }
    said_ = text;
    if (text.isEmpty()) {
        letGo();
        return;
    }
    setText(text);
    active_ = true;
    QWidget* focus = QApplication::focusWidget();
    leftTo_ = focus != nullptr && !holds(field_, focus) ? focus : nullptr;
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
    if (!focus_) {
        focus_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            // A window losing the focus takes no decision; the diver going on past the
            // control the focus went to from the field does.
            if (now == nullptr || !field_ || holds(field_, now)) {
                return;
            }
            if (!leftTo_) {
                leftTo_ = now;
                place();
            } else if (now != leftTo_) {
                letGo();
            }
        });
    }
    place();
}

void FieldNote::releaseCard() {
    if (givenWay_) {
        givenWay_->keepClearOf(std::nullopt);
    }
    givenWay_ = nullptr;
}

void FieldNote::letGo() {
    active_ = false;
    hide();
    releaseCard();
    if (qApp != nullptr) {
        qApp->removeEventFilter(this);
    }
    disconnect(focus_);
    focus_ = {};
    if (gone_) {
        gone_();
    }
}

void FieldNote::place() {
    if (placing_) {
        return;
    }
    placing_ = true;
    QWidget* page = host();
    if (page != nullptr && page != parentWidget()) {
        setParent(page);
    }
    // Hidden with its field; a window not yet shown shows it with the field.
    if (!active_ || page == nullptr || (page != field_ && !field_->isVisibleTo(page))) {
        hide();
        releaseCard();
        placing_ = false;
        return;
    }
    QRect view = page->rect();
    if (page != field_ && isScrolledPage(page)) {
        const QWidget* viewport = page->parentWidget();
        view &= QRect(page->mapFrom(viewport, QPoint(0, 0)), viewport->size());
    }
    // Inside a card the note never crosses the card's edge onto its title or its neighbour.
    const QWidget* within = page != field_ ? card() : nullptr;
    if (within != nullptr && page->isAncestorOf(within)) {
        view &= QRect(within->mapTo(page, QPoint(0, 0)), within->size());
    } else {
        within = nullptr;
    }
    QRect row =
        page == field_ ? field_->rect() : QRect(field_->mapTo(page, QPoint(0, 0)), field_->size());
    // A field scrolled out of view takes its note with it: kept at the view's edge, the note
    // would speak of a field the diver cannot see and lie over the rows now there. It comes
    // back when the field does.
    if (!view.intersects(row)) {
        hide();
        releaseCard();
        placing_ = false;
        return;
    }
    // The row is the field's line across what holds it, with what stands beside it (the next
    // field of a pair): a note as wide takes fewer lines, so covers less of what follows.
    if (page != field_ && field_->parentWidget() != nullptr) {
        const QWidget* holder = field_->parentWidget();
        const QRect inside = holder->contentsRect();
        row.setRight(std::max(row.right(), holder->mapTo(page, QPoint(inside.right(), 0)).x()));
        const int middle = row.center().y();
        for (QObject* child : field_->parentWidget()->children()) {
            auto* beside = qobject_cast<QWidget*>(child);
            if (beside == nullptr || beside == field_ || beside == this || !beside->isVisible()) {
                continue;
            }
            const QRect other(beside->mapTo(page, QPoint(0, 0)), beside->size());
            if (other.top() <= middle && other.bottom() >= middle &&
                other.height() <= row.height() * 2) {
                row.setLeft(std::min(row.left(), other.left()));
                row.setRight(std::max(row.right(), other.right()));
            }
        }
    }
    // What the diver may read or press on the page: the note never lies over it where the
    // page has a free place beside the field.
    struct Taken {
        QRect box;
        /// A control the diver presses or types in weighs more hidden than a line of text.
        long long weight;
    };
    std::vector<Taken> taken;
    int rowEnd = row.left();
    for (QWidget* other : page->findChildren<QWidget*>()) {
        if (other == this || !other->isVisibleTo(page) || other->width() <= 0 ||
            dynamic_cast<FieldRing*>(other) != nullptr ||
            other->metaObject() == &QWidget::staticMetaObject ||
            other->metaObject() == &QFrame::staticMetaObject) {
            continue;
        }
        const auto* label = qobject_cast<QLabel*>(other);
        if (label != nullptr && label->text().isEmpty() && label->pixmap().isNull()) {
            continue;
        }
        // A spin or date box draws its arrows around its own line edit: the box is the control.
        const bool spinBox = qobject_cast<QAbstractSpinBox*>(other) != nullptr;
        bool leaf = true;
        for (QObject* child : spinBox ? QObjectList() : other->children()) {
            const auto* inner = qobject_cast<QWidget*>(child);
            if (inner != nullptr && !inner->isWindow() && inner->isVisibleTo(page) &&
                dynamic_cast<const FieldRing*>(inner) == nullptr) {
                leaf = false;
                break;
            }
        }
        if (const auto* group = qobject_cast<const QGroupBox*>(other)) {
            const QRect title = GroupTitle::of(group);
            if (!title.isEmpty()) {
                taken.push_back({title.translated(group->mapTo(page, QPoint(0, 0))), 1LL});
            }
        }
        if (!leaf) {
            continue;
        }
        QRect box(other->mapTo(page, QPoint(0, 0)), other->size());
        if (label != nullptr && label->pixmap().isNull()) {
            // A short text hides only where its words are, not the whole width it is given.
            const int words = std::min(
                box.width(), label->fontMetrics().horizontalAdvance(label->text()) +
                                 2 * (label->margin() + label->indent() + label->frameWidth()));
            const Qt::Alignment along = label->alignment() & Qt::AlignHorizontal_Mask;
            const int left = along & Qt::AlignRight     ? box.right() + 1 - words
                             : along & Qt::AlignHCenter ? box.center().x() - words / 2
                                                        : box.left();
            box = QRect(left, box.top(), words, box.height());
        }
        if (box.top() <= row.bottom() && box.bottom() >= row.top() && box.left() >= row.left() &&
            box.right() <= row.right()) {
            rowEnd = std::max(rowEnd, box.right() + 1);
        }
        taken.push_back({box, other->focusPolicy() == Qt::NoFocus ? 1LL : 8LL});
    }
    const auto fits = [&](const QRect& place) {
        return place.top() >= view.top() && place.bottom() <= view.bottom() &&
               place.left() >= view.left() && place.right() <= view.right();
    };
    // A narrow row still gets a readable line; never wider than what the diver sees.
    const int least = fontMetrics().averageCharWidth() * 32;
    const int width = std::max(1, std::min(std::max(row.width(), least), view.width()));
    const int height = heightForWidth(width);
    // A coach card lying over the view hides a note under it: the note keeps to the part it
    // leaves, where that holds it (a field under the card still has its note in the view).
    HelpTour* tour = page != field_ && isScrolledPage(page) ? coachCard(page) : nullptr;
    QRect past = view;
    if (page != field_ && isScrolledPage(page)) {
        if (const QRect readable = beyondOverlays(page, view, tour); readable.height() >= height) {
            past = readable;
        }
        if (const QRect readable = beyondOverlays(page, view); readable.height() >= height) {
            view = readable;
        }
    }
    const QRect trimmed = view;
    const int x =
        std::clamp(row.left(), view.left(), std::max(view.left(), view.right() + 1 - width));
    const int gap = 2;
    const int below = row.bottom() + 1 + gap;
    const int above = row.top() - gap - height;
    // Beside the row's last control, where a form leaves its right side free: within what
    // holds the field first, then out to the view's edge.
    const int besideLeft = rowEnd + 4 * gap;
    const int readable = fontMetrics().averageCharWidth() * 16;
    std::vector<QRect> places{QRect(x, below, width, height)};
    if (within == nullptr) {
        places.emplace_back(x, above, width, height);
    }
    // In a card the note reads below its field, never beside or above it.
    for (const int right :
         within != nullptr ? std::vector<int>{} : std::vector<int>{row.right(), view.right()}) {
        const int wide = right + 1 - besideLeft;
        if (wide >= readable) {
            places.emplace_back(besideLeft, row.top(), wide, heightForWidth(wide));
        }
    }
    // The first free place; on a crowded page the one that hides least (text before controls),
    // never the control the diver went on to.
    const QWidget* focus = QApplication::focusWidget();
    const QRect focused =
        focus != nullptr && focus != field_ && page->isAncestorOf(focus) && !holds(field_, focus)
            ? QRect(focus->mapTo(page, QPoint(0, 0)), focus->size())
            : QRect();
    const auto hidden = [&](const QRect& place) {
        long long area = focused.intersects(place) ? 1LL << 40 : 0;
        for (const Taken& other : taken) {
            const QRect both = other.box & place;
            area += other.weight * both.width() * both.height();
        }
        return area;
    };
    std::optional<QRect> chosen;
    long long fewest = 0;
    const auto consider = [&](const std::vector<QRect>& list) {
        for (const QRect& place : list) {
            if (!fits(place)) {
                continue;
            }
            const long long area = hidden(place);
            if (!chosen || area < fewest) {
                chosen = place;
                fewest = area;
            }
            if (area == 0) {
                return;
            }
        }
    };
    const auto search = [&] {
        chosen.reset();
        fewest = 0;
        consider(places);
        if (chosen && fewest == 0) {
            return;
        }
        // Beside the row every place hides something: a title or the result the diver is
        // reading is no place for it either. The nearest gap a few rows off, under or over
        // what stands there, hides nothing; nearer gaps are tried first.
        // A card keeps room for its notes at its foot: all of it is within reach.
        const int reach = within != nullptr ? view.height() : 8 * std::max(row.height(), height);
        std::vector<QRect> further;
        for (const Taken& other : taken) {
            if (other.box.bottom() > row.bottom() && other.box.bottom() <= row.bottom() + reach) {
                further.emplace_back(x, other.box.bottom() + 1 + gap, width, height);
            }
            if (within == nullptr && other.box.top() < row.top() &&
                other.box.top() >= row.top() - reach) {
                further.emplace_back(x, other.box.top() - gap - height, width, height);
            }
        }
        const auto away = [&row](const QRect& place) {
            return place.top() > row.bottom() ? place.top() - row.bottom()
                                              : row.top() - place.bottom();
        };
        std::sort(further.begin(), further.end(),
                  [&away](const QRect& a, const QRect& b) { return away(a) < away(b); });
        std::optional<QRect> near = chosen;
        const long long nearHidden = fewest;
        chosen.reset();
        consider(further);
        // Only a place that hides nothing is worth the distance.
        if (!chosen || fewest > 0) {
            chosen = near;
            fewest = nearHidden;
        }
    };
    search();
    // Every place the coach card leaves hides a control or a text: the card gives way to the
    // first place that hides nothing under it, as the note is what the diver must read now.
    const std::optional<QRect> left = chosen;
    const long long leftHidden = fewest;
    if (tour != nullptr && trimmed != past && (!chosen || fewest > 0)) {
        view = past;
        search();
        if (chosen && fewest == 0) {
            givenWay_ = tour;
        }
    }
    if (givenWay_ && chosen && (givenWay_ != tour || fewest > 0)) {
        releaseCard();
    }
    if (givenWay_ && chosen) {
        const QWidget* area = page->parentWidget()->parentWidget();
        const QRect kept = chosen->united(row);
        const QRect inArea(page->mapTo(area, kept.topLeft()), kept.size());
        givenWay_->keepClearOf(inArea);
        // A view too low for the card at its head: it stays, and the note keeps clear of it.
        if (givenWay_->geometry().intersects(inArea)) {
            releaseCard();
        }
    }
    if (!givenWay_ && view != trimmed) {
        view = trimmed;
        chosen = left;
        fewest = leftHidden;
    }
    if (chosen) {
        setGeometry(*chosen);
    } else {
        // A view too small for any: under the row, kept inside the view.
        setGeometry(x,
                    std::clamp(below, view.top(), std::max(view.top(), view.bottom() + 1 - height)),
                    width, height);
    }
    raise();
    show();
    placing_ = false;
}

bool FieldNote::eventFilter(QObject* watched, QEvent* event) {
    if (!active_ || !field_) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (watched->isWidgetType()) {
            const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            if (!QRect(field_->mapToGlobal(QPoint(0, 0)), field_->size()).contains(at)) {
                letGo();
            }
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
        if (watched != this && watched->isWidgetType() &&
            holds(static_cast<QWidget*>(watched), field_)) {
            place();
        }
        break;
    default:
        break;
    }
    return false;
}

FieldRing::FieldRing(QWidget* edit) : QWidget(edit) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(edit->rect());
    edit->installEventFilter(this);
    hide();
}

bool FieldRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return false;
}

void FieldRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(refusedRed, 2));
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}

} // namespace trevanor
