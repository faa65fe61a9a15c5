// Small pieces the cave place screens share: text rows, a two-line row button, the link rule.
#include "trevanor/controls/vizu_place_parts.hpp"

#include "trevanor/controls/field_parts.hpp"
#include "trevanor/controls/text_styles.hpp"

#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QUrl>
#include <QVBoxLayout>

namespace trevanor::VizuPlaceParts {

// Builds wrapping labels for text rows, decides which addresses may become links, and sets two
// such labels into a button that paints itself. The parent passed in owns each label. The button
// takes its sizes from the layout that holds its labels, while its own painting adds just the
// background and the focus frame beneath them.
QLabel* strong(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

QLabel* caption(const QString& text, QWidget* parent, bool plain) {
    auto* label = new QLabel(text, parent);
    TextStyles::caption(label);
    if (!plain) {
        FieldParts::dim(label);
    }
    label->setWordWrap(true);
    return label;
}

QLabel* secondary(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    FieldParts::dim(label);
    label->setWordWrap(true);
    return label;
}

bool linkable(const std::optional<std::string>& url) {
    if (!url || !(url->starts_with("http://") || url->starts_with("https://"))) {
        return false;
    }
    const QUrl parsed(QString::fromStdString(*url), QUrl::StrictMode);
    return parsed.isValid() && !parsed.host().isEmpty();
}

QLabel* linkOrText(const QString& text, const std::optional<std::string>& url, QWidget* parent) {
    auto* label = new QLabel(parent);
    if (linkable(url)) {
        const QUrl target(QString::fromStdString(*url));
        // Both strings go in through one `arg` call: with chained calls, a %20 in the encoded
        // address would be taken for a place marker. Escaping keeps quotes and angle brackets in
        // either string from being read as markup.
        label->setText(
            QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(target.toString(QUrl::FullyEncoded).toHtmlEscaped(), text.toHtmlEscaped()));
        label->setTextFormat(Qt::RichText);
        label->setOpenExternalLinks(true);
        label->setProperty("link", target.toString());
    } else {
        // Set explicitly, because a label left to detect its format could render text that looks
        // like markup.
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
    }
    label->setWordWrap(true);
    return label;
}

} // namespace trevanor::VizuPlaceParts

namespace trevanor {

VizuRowButton::VizuRowButton(const QString& title, const QString& subtitle, QWidget* parent)
    : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(6, 4, 6, 4);
    column_->setSpacing(2);
    title_ = VizuPlaceParts::strong(title, this);
    // The labels cover the button, so they let the mouse through for it to receive the clicks.
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    column_->addWidget(title_);
    subtitle_ = VizuPlaceParts::caption(subtitle, this);
    subtitle_->setAttribute(Qt::WA_TransparentForMouseEvents);
    subtitle_->setVisible(!subtitle.isEmpty());
    column_->addWidget(subtitle_);
    setText(title);
}

QString VizuRowButton::title() const {
    return title_->text();
}

QString VizuRowButton::subtitle() const {
    return subtitle_->text();
}

QSize VizuRowButton::sizeHint() const {
    return column_->sizeHint();
}

QSize VizuRowButton::minimumSizeHint() const {
    return column_->minimumSize();
}

int VizuRowButton::heightForWidth(int width) const {
    return column_->heightForWidth(width);
}

void VizuRowButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // A default QColor is invalid, which below means no background. Checked wins over pressed, and
    // pressed (alpha 45) over hovered (alpha 22).
    QColor fill;
    if (isChecked()) {
        fill = palette().color(QPalette::Highlight);
        fill.setAlpha(60);
    } else if (underMouse() || isDown()) {
        fill = palette().color(QPalette::Highlight);
        fill.setAlpha(isDown() ? 45 : 22);
    }
    if (fill.isValid()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(rect(), 6, 6);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

} // namespace trevanor
