// The pieces the four-section plan pages are built of.
#include "trevanor/guided/four/four_parts.hpp"

#include "trevanor/controls/qt_text.hpp"

#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/docs/menu_three_actions.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

namespace {

// Supplies the building blocks of the four-section pages: a row button in several looks, a rounded
// card, and helpers for texts, headings and back buttons. FourRowButton keeps its texts in child
// labels inside a layout and paints only background, outline and focus ring itself; the look given
// at construction decides margins, fonts, colours and which labels may show. Label colours are
// written into the labels' palettes by recolour, which runs again when the button's palette
// changes. The text helpers read the current language on each call, so pages refresh by calling
// them again.
QFont scaled(const QFont& base, double factor, QFont::Weight weight) {
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * factor);
    font.setWeight(weight);
    return font;
}

// Works on a copy of the label's palette and replaces one role. The colour set this way no longer
// follows the parent's palette, which is why the button has to run recolour after a palette
// change.
void setTone(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QColor secondary(const QWidget* widget) {
    return widget->palette().color(QPalette::PlaceholderText);
}

// These looks show centred text only; setSymbol and setTrailing check this to keep their labels
// hidden.
bool centred(FourRowButton::Look look) {
    return look == FourRowButton::Look::choice || look == FourRowButton::Look::kind;
}

} // namespace

FourRowButton::FourRowButton(Look look, QWidget* parent)
    : QAbstractButton(parent), look_(look), row_(new QHBoxLayout(this)), symbol_(new QLabel(this)),
      title_(new QLabel(this)), subtitle_(new QLabel(this)), trailing_(new QLabel(this)) {
    // Reached by Tab; a click does not leave a focus ring behind.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    // The row under the pointer is drawn lighter, and back when the pointer leaves.
    setAttribute(Qt::WA_Hover);
    // Shrinkable, so that a layout takes the least height as the floor and the height for the
    // given width as the size.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    const bool big = look == Look::hero;
    const bool choice = centred(look);
    row_->setSpacing(big ? 12 : 8);
    switch (look) {
    case Look::plain:
        row_->setContentsMargins(10, 8, 10, 8);
        break;
    case Look::hero:
        row_->setContentsMargins(14, 14, 14, 14);
        break;
    case Look::tinted:
        row_->setContentsMargins(10, 10, 10, 10);
        break;
    case Look::card:
    case Look::choice:
    case Look::framed:
    case Look::kind:
        row_->setContentsMargins(12, 8, 12, 8);
        break;
    }
    const QFont base = QApplication::font();
    symbol_->setFont(scaled(base, big ? 1.7 : 1.15, QFont::Normal));
    symbol_->setMinimumWidth(big ? 28 : 22);
    symbol_->setAlignment(Qt::AlignCenter);
    // The whole chain of || is the condition, and choice is true for the kind look as well. Hero,
    // choice, kind and framed titles thus get the larger demi-bold font, 10.5 pt from a 10 pt
    // base; the others keep the base size.
    title_->setFont(
        scaled(base, choice || big || look == Look::framed ? 1.05 : 1.0,
               choice || big || look == Look::framed ? QFont::DemiBold : QFont::Medium));
    title_->setWordWrap(true);
    subtitle_->setFont(scaled(base, big ? 0.95 : 0.85, QFont::Normal));
    subtitle_->setWordWrap(true);
    trailing_->setFont(scaled(base, 0.95, QFont::DemiBold));
    for (auto* label : {symbol_, title_, subtitle_, trailing_}) {
        // Inside a button a label would take the button's text role and lose its colour.
        label->setForegroundRole(QPalette::WindowText);
        // Presses over the text go to the button itself, not to the label.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Labels start hidden and take no room; each setter shows its own once it has text.
        label->hide();
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(big ? 2 : 1);
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    // The centred looks put only title and subtitle into the layout. The symbol and trailing
    // labels exist for them too but stay out of it, so the setters must not show them.
    if (choice) {
        title_->setAlignment(Qt::AlignCenter);
        subtitle_->setAlignment(Qt::AlignCenter);
        row_->addLayout(texts, 1);
        // This floor is also read back through minimumHeight() in minimumSizeHint and
        // heightForWidth.
        setMinimumHeight(44);
    } else {
        row_->addWidget(symbol_, 0, Qt::AlignVCenter);
        row_->addLayout(texts, 1);
        row_->addWidget(trailing_, 0, Qt::AlignVCenter);
        // The default mark of a row that leads somewhere; callers remove it with an empty text or
        // replace it.
        setTrailing(QStringLiteral("›"));
        if (look == Look::framed) {
            setMinimumHeight(44);
        }
    }
    // Needed for the centred looks, which did not pass through setTrailing and so have no colours
    // yet.
    recolour();
}

void FourRowButton::setSymbol(const QString& symbol) {
    symbol_->setText(symbol);
    symbol_->setVisible(!symbol.isEmpty() && !centred(look_));
}

void FourRowButton::setTitle(const QString& title) {
    title_->setText(title);
    title_->setVisible(!title.isEmpty());
    // The button's own text stays empty, as the title lives in a label, so the name for assistive
    // tools has to be given here.
    setAccessibleName(title);
}

void FourRowButton::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
    subtitle_->setVisible(!subtitle.isEmpty());
    setAccessibleDescription(subtitle);
}

void FourRowButton::setTrailing(const QString& trailing, bool accent) {
    trailing_->setText(trailing);
    trailing_->setVisible(!trailing.isEmpty() && !centred(look_));
    // Remembered, because a later palette change runs recolour again and must arrive at the same
    // choice of colour.
    trailingAccent_ = accent;
    recolour();
}

void FourRowButton::setBranch(bool branch) {
    auto margins = row_->contentsMargins();
    // Sets the margin outright and does not add to the current one, so repeated calls do not push
    // the row further in. The base of 10 is the plain look's left margin; a branch row gets 32.
    margins.setLeft(10 + (branch ? 22 : 0));
    row_->setContentsMargins(margins);
}

QString FourRowButton::title() const {
    return title_->text();
}

QString FourRowButton::subtitle() const {
    return subtitle_->text();
}

QSize FourRowButton::sizeHint() const {
    return row_->sizeHint();
}

QSize FourRowButton::minimumSizeHint() const {
    // The height follows the width (`heightForWidth`); a wrapped label's own least height is
    // taken at a narrow width and would make the page taller than its rows.
    const QMargins margins = row_->contentsMargins();
    // Room for one title line is the floor. With a 16 pixel line and margins of 8 above and below
    // that is 32, which a framed row raises to its minimum of 44.
    const int line = title_->fontMetrics().height() + margins.top() + margins.bottom();
    return {row_->minimumSize().width(), std::max(line, minimumHeight())};
}

int FourRowButton::heightForWidth(int width) const {
    return std::max(row_->heightForWidth(width), minimumHeight());
}

// The hero row is filled with the accent colour, so its texts are white in graded opacity and
// ignore the palette. An accented trailing text takes the accent colour in any look.
void FourRowButton::recolour() {
    const QColor accentColour = FourParts::accent(this);
    const bool hero = look_ == Look::hero;
    const QColor primary = hero ? QColor(Qt::white) : palette().color(QPalette::WindowText);
    setTone(symbol_, hero ? QColor(Qt::white) : accentColour);
    setTone(title_, primary);
    QColor sub = hero ? QColor(255, 255, 255, 230) : secondary(this);
    setTone(subtitle_, sub);
    QColor trail = hero ? QColor(255, 255, 255, 178) : secondary(this);
    setTone(trailing_, trailingAccent_ ? accentColour : trail);
}

void FourRowButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        // recolour changes the palettes of the labels and not the button's own, so it does not set
        // off this handler again.
        recolour();
    }
    QAbstractButton::changeEvent(event);
}

void FourRowButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accentColour = FourParts::accent(this);
    // The inset of one pixel leaves room for the outer half of the two pixel outline of a checked
    // choice, which would otherwise be cut off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double radius = look_ == Look::hero || look_ == Look::card ? 16 : 12;
    QColor fill = Qt::transparent;
    QColor stroke = Qt::transparent;
    double strokeWidth = 1;
    switch (look_) {
    case Look::plain:
        break;
    case Look::card:
        fill = palette().color(QPalette::Base);
        break;
    case Look::hero:
        fill = accentColour;
        break;
    case Look::tinted:
        fill = accentColour;
        fill.setAlphaF(0.10);
        break;
    case Look::choice:
        if (isChecked()) {
            fill = accentColour;
            fill.setAlphaF(0.18);
            stroke = accentColour;
            strokeWidth = 2;
        } else {
            fill = palette().color(QPalette::Base);
        }
        break;
    case Look::framed:
    case Look::kind:
        fill = palette().color(QPalette::Base);
        stroke = accentColour;
        stroke.setAlphaF(0.25);
        break;
    }
    if (isDown() || underMouse()) {
        // A touch of the text colour shows the press and the pointer over the row.
        QColor over = palette().color(QPalette::WindowText);
        over.setAlphaF(isDown() ? 0.12 : 0.05);
        // The look's own fill is painted first, then fill becomes the thin overlay for the common
        // drawing below. Without this first pass the overlay would replace the background while
        // the pointer is over the row. The outline is drawn once, with the second pass.
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, radius, radius);
        fill = over;
    }
    // A fully transparent stroke means the look has no outline, so no pen is used.
    painter.setPen(stroke.alpha() > 0 ? QPen(stroke, strokeWidth) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, radius, radius);
    if (hasFocus()) {
        painter.setPen(QPen(accentColour, 2, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // The focus ring sits two pixels further in, and its radius shrinks by the same amount, 12
        // to 10 for most looks, so its corners run parallel to the outer shape.
        painter.drawRoundedRect(box.adjusted(2, 2, -2, -2), radius - 2, radius - 2);
    }
}

FourCard::FourCard(int spacing, QWidget* parent) : QFrame(parent), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(12, 12, 12, 12);
    column_->setSpacing(spacing);
}

// Draws the whole card without calling the QFrame version, so a frame style set on the card would
// not appear.
void FourCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

namespace FourParts {

QString nav(const char* id) {
    return q(ostrakel::FourSectionNav::text(id, ostrakel::I18n::language()));
}

// Searches a different table from nav, so an id has to go to the function whose table holds it.
QString menu(const char* id) {
    return q(ostrakel::MenuThreeActions::text(id, ostrakel::I18n::language()));
}

QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(scaled(QApplication::font(), 0.95, QFont::DemiBold));
    label->setWordWrap(true);
    setTone(label, secondary(label));
    label->setAccessibleName(text);
    // Marks the label as a heading for assistive tools; a caller that wants only the style clears
    // this again.
    label->setAccessibleDescription(QStringLiteral("heading"));
    return label;
}

QAbstractButton* backButton(const QString& text, const QString& objectName, QWidget* parent) {
    // The arrow belongs to the visible text only. A caller that later changes the text must add it
    // again and set the accessible name separately.
    auto* button = new QPushButton(QStringLiteral("‹ ") + text, parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setMinimumHeight(32);
    button->setCursor(Qt::PointingHandCursor);
    button->setAccessibleName(text);
    // Maximum keeps the button from growing wider than its text needs, even in a wide column.
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return button;
}

QColor accent(const QWidget* widget) {
    return widget->palette().color(QPalette::Highlight);
}

} // namespace FourParts

} // namespace trevanor
