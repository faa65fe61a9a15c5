// The large buttons the Plan pane's start screens and menus are made of.
#include "trevanor/guided/start/start_buttons.hpp"

#include "trevanor/cave/ux/vizu_ux_parts.hpp"
#include "trevanor/controls/layout_sized.hpp"
#include "trevanor/controls/text_styles.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace trevanor::StartButtons {

namespace {

// Glyphs of the common symbol fonts standing in for the platform's symbol images.
constexpr std::array<std::pair<std::string_view, std::string_view>, 32> startGlyphs = {{
    {"plus.circle", "⊕"},
    {"plus.circle.fill", "⊕"},
    {"arrow.uturn.forward.circle", "↪"},
    {"doc.text", "🗎"},
    {"mountain.2", "⛰"},
    {"doc.badge.clock", "◷"},
    {"chevron.right", "›"},
    {"chevron.left", "‹"},
    {"figure.open.water.swim", "≋"},
    {"slider.horizontal.3", "≡"},
    {"book.closed", "✎"},
    {"book", "✎"},
    {"wrench.and.screwdriver", "⚒"},
    {"person.crop.circle", "☺"},
    {"gearshape", "⚙"},
    {"water.waves", "≈"},
    {"chart.xyaxis.line", "↗"},
    {"arrow.triangle.2.circlepath", "↻"},
    {"list.bullet.indent", "☷"},
    {"person.3", "⚇"},
    {"function", "∑"},
    {"person.text.rectangle", "▤"},
    {"airplane.departure", "✈"},
    {"map", "⚑"},
    {"square.and.arrow.down", "⇩"},
    {"info.circle", "ℹ"},
    {"checkmark.seal", "✓"},
    {"circle", "○"},
    {"arrow.uturn.backward", "↩"},
    {"exclamationmark.triangle", "⚠"},
    {"clock", "◷"},
    {"folder", "▭"},
}};

/// The card's corner radius and inner margin.
constexpr int cardRadius = 16;
// Pixels kept free around the symbol, the texts and the chevron, the same on all four sides.
constexpr int cardMargin = 14;

/// A push button drawn as a card, sized by its labels, which let the clicks through.
class CardButton : public LayoutSized<QPushButton> {
public:
    // Title and subtitle wrap, so the card's height depends on the width it is given. The size
    // policy says so, and lets the card stretch sideways to fill its column.
    explicit CardButton(QWidget* parent) : LayoutSized<QPushButton>(parent) {
        setFlat(true);
        // Hover tracking makes Qt repaint the button when the pointer enters or leaves.
        // paintEvent() reads underMouse(), so without it the hover tint could appear late or
        // linger.
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

protected:
    // Replaces the style's drawing altogether: the base class is not called, so a text or icon set
    // on the button itself would not appear. What the card shows comes from the child labels,
    // painted over this background.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette& pal = palette();
        QColor fill = pal.color(QPalette::Base);
        const QColor mark = pal.color(QPalette::Highlight);
        // Pressed is tested before hovered because the pointer is normally over a button while it
        // is held down; the other way round the stronger tint would not be seen.
        if (isDown()) {
            fill = blend(fill, mark, 0.22);
        } else if (underMouse()) {
            fill = blend(fill, mark, 0.10);
        }
        QPainterPath path;
        // The inset of 1 leaves room for the focus ring. Its pen is 2 wide and centred on the
        // path, so on a card 300 wide the path runs from 1 to 299 and the ring from 0 to 300, with
        // nothing clipped.
        path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), cardRadius, cardRadius);
        painter.fillPath(path, fill);
        if (hasFocus()) {
            painter.setPen(QPen(pal.color(QPalette::Highlight), 2));
            painter.drawPath(path);
        }
    }

private:
    // Mixes channel by channel: a share of 0 gives `a`, a share of 1 gives `b`. With red at 1.0 in
    // `a` and 0.0 in `b`, a share of 0.22 gives 0.78. Alpha is not mixed, so the result is opaque.
    static QColor blend(const QColor& a, const QColor& b, double share) {
        return QColor::fromRgbF(static_cast<float>(a.redF() * (1 - share) + b.redF() * share),
                                static_cast<float>(a.greenF() * (1 - share) + b.greenF() * share),
                                static_cast<float>(a.blueF() * (1 - share) + b.blueF() * share));
    }
};

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Plan and draft names are the user's own text, never markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    // Pointer events pass to the card beneath, so pressing on the title or the symbol counts as
    // pressing the button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Scales from the label's present font, so repeated calls multiply: 1.6 applied twice gives 2.56.
// The font has to be sized in points, as pointSizeF() answers -1 for one sized in pixels.
void scaleFont(QLabel* label, double factor) {
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * factor);
    label->setFont(font);
}

QPushButton* card(std::string_view symbol, const QString& title, const QString& subtitle,
                  std::function<void()> action, QWidget* parent) {
    auto* button = new CardButton(parent);
    // The button has no text of its own, only child labels, so assistive tools get the title and
    // subtitle from here.
    button->setAccessibleName(title);
    button->setAccessibleDescription(subtitle);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(cardMargin, cardMargin, cardMargin, cardMargin);
    row->setSpacing(12);

    auto* icon = plainLabel(glyph(symbol), button);
    icon->setObjectName(QStringLiteral("start.symbol"));
    scaleFont(icon, 1.6);
    VizuUx::colour(icon, VizuUx::accent());
    // A square minimum gives narrow and wide glyphs the same column, so the titles of stacked
    // cards line up. It is measured after scaleFont(), since the height must be that of the
    // enlarged font.
    icon->setMinimumWidth(icon->fontMetrics().height());
    icon->setAlignment(Qt::AlignCenter);
    row->addWidget(icon, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* head = plainLabel(title, button);
    head->setObjectName(QStringLiteral("start.title"));
    head->setWordWrap(true);
    TextStyles::headline(head);
    texts->addWidget(head);
    // No label is made for an empty subtitle; an empty one would still take a line and the spacing
    // above it.
    if (!subtitle.isEmpty()) {
        auto* sub = plainLabel(subtitle, button);
        sub->setObjectName(QStringLiteral("start.subtitle"));
        sub->setWordWrap(true);
        VizuUx::colour(sub, VizuUx::secondary());
        texts->addWidget(sub);
    }
    // The texts are the one part of the row with a stretch, so they take the spare width and push
    // the chevron to the right edge.
    row->addLayout(texts, 1);

    auto* chevron = plainLabel(glyph("chevron.right"), button);
    scaleFont(chevron, 1.4);
    VizuUx::colour(chevron, VizuUx::secondary());
    row->addWidget(chevron, 0, Qt::AlignVCenter);

    // The connection owns the moved action and goes with the button. An empty action is allowed
    // and the click then does nothing; calling an empty std::function would throw.
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] {
        if (action) {
            action();
        }
    });
    return button;
}

} // namespace

// Compares whole names in table order, so "person" does not find "person.3".
QString glyph(std::string_view symbol) {
    for (const auto& [name, text] : startGlyphs) {
        if (name == symbol) {
            return VizuUx::q(text);
        }
    }
    return QStringLiteral("•");
}

// `page` must not have a layout yet, because this installs one. The returned holder has none: the
// caller gives it its own and adds the content there.
QWidget* centredColumn(QWidget* page) {
    constexpr int columnWidth = 760;
    constexpr int pageMargin = 16;
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(pageMargin, pageMargin, pageMargin, pageMargin);
    auto* row = new QHBoxLayout;
    auto* holder = new QWidget(page);
    holder->setMaximumWidth(columnWidth);
    holder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The column takes the width up to its widest; the margins share what is left.
    row->addStretch(1);
    // The large stretch lets the column win nearly all the width until its maximum stops it. On a
    // page 1000 wide, 968 remain inside the margins; the column takes 760 and the other 208 are
    // split into 104 on each side.
    row->addWidget(holder, 1000);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);
    return holder;
}

QPushButton* big(std::string_view symbol, const QString& title, const QString& subtitle,
                 std::function<void()> action, QWidget* parent) {
    return card(symbol, title, subtitle, std::move(action), parent);
}

VizuPlanStartButtons::Big builder() {
    return [](const QString& title, const QString& subtitle, const QString& symbol,
              const QString& id, std::function<void()> action, QWidget* parent) -> QWidget* {
        // Holds the UTF-8 bytes that the string_view below points into, so it has to live until
        // big() returns. The view is used only to look up the glyph and is not kept.
        const QByteArray name = symbol.toUtf8();
        QPushButton* button =
            big(std::string_view(name.constData(), static_cast<std::size_t>(name.size())), title,
                subtitle, std::move(action), parent);
        button->setObjectName(id);
        return button;
    };
}

} // namespace trevanor::StartButtons
