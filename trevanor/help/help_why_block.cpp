// The why block: the reasons behind a verdict, folded to one line, each driver a card link.
#include "trevanor/help/help_why_block.hpp"

#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/help/help_debug.hpp"
#include "trevanor/help/help_info.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

namespace {

struct LevelLook {
    QString glyph;
    QColor colour;
};

LevelLook look(ostrakel::VizuVerdict::Level level, const QWidget* widget) {
    using L = ostrakel::VizuVerdict::Level;
    switch (level) {
    case L::green:
        return {QStringLiteral("✓"), QColor(0x2e, 0x9d, 0x3f)};
    case L::yellow:
        return {QStringLiteral("!"), QColor(0xe0, 0x7a, 0x00)};
    case L::red:
        return {QStringLiteral("✕"), QColor(0xd7, 0x26, 0x1e)};
    case L::unknown:
        return {QStringLiteral("?"), widget->palette().color(QPalette::PlaceholderText)};
    }
    return {QStringLiteral("?"), widget->palette().color(QPalette::PlaceholderText)};
}

QLabel* tinted(const QString& text, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    return label;
}

} // namespace

HelpWhyBlock::HelpWhyBlock(const QString& tag, QWidget* parent)
    : QWidget(parent), tag_(tag), open_(HelpDebug::show() == "why") {
    setObjectName(tag_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    toggle_ = new QPushButton(this);
    toggle_->setObjectName(tag_ + ".toggle");
    toggle_->setFlat(true);
    toggle_->setCursor(Qt::PointingHandCursor);
    toggle_->setMinimumHeight(28);
    toggle_->setStyleSheet(QStringLiteral("text-align: left; color: palette(highlight);"));
    toggle_->setAccessibleName(q(ostrakel::HelpText::text("ui.why_verdict")));
    connect(toggle_, &QPushButton::clicked, this, [this] { setOpen(!open_); });
    column->addWidget(toggle_, 0, Qt::AlignLeft);
    list_ = new QWidget(this);
    rows_ = new QVBoxLayout(list_);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(6);
    column->addWidget(list_);
    rebuild();
}

void HelpWhyBlock::setChain(std::optional<ostrakel::HelpWhy::Chain> chain) {
    if (chain == chain_) {
        return;
    }
    chain_ = std::move(chain);
    rebuild();
}

void HelpWhyBlock::setOpen(bool open) {
    open_ = open;
    rebuild();
}

void HelpWhyBlock::rebuild() {
    const bool any = chain_ && !chain_->items.empty();
    setVisible(any);
    const QString mark = open_ ? QStringLiteral("▾") : QStringLiteral("▸");
    toggle_->setText(mark + " " + q(ostrakel::HelpText::text("ui.why_verdict")));
    toggle_->setAccessibleDescription(mark);
    while (auto* item = rows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    TabChain::placeSoon(rows_);
    list_->setVisible(any && open_);
    if (!any || !open_) {
        return;
    }
    int n = 0;
    for (const auto& item : chain_->items) {
        const auto lk = look(item.level, this);
        auto* row = new QWidget(list_);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* glyph = tinted(lk.glyph, lk.colour, row);
        QFont big = glyph->font();
        big.setPointSizeF(big.pointSizeF() * 1.25);
        big.setBold(true);
        glyph->setFont(big);
        line->addWidget(glyph, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(2);
        auto* group = new QWidget(row);
        group->setObjectName(QStringLiteral("help.why.item.%1").arg(n));
        auto* groupColumn = new QVBoxLayout(group);
        groupColumn->setContentsMargins(0, 0, 0, 0);
        groupColumn->setSpacing(2);
        auto* word = tinted(q(ostrakel::HelpWhy::word(item.level, chain_->vizu)), lk.colour, group);
        QFont bold = word->font();
        bold.setBold(true);
        word->setFont(bold);
        groupColumn->addWidget(word);
        auto* text = new QLabel(q(item.text), group);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        groupColumn->addWidget(text);
        group->setAccessibleName(word->text() + ". " + text->text());
        texts->addWidget(group);
        std::vector<std::string> drivers;
        for (const auto& p : item.params) {
            if (std::find(drivers.begin(), drivers.end(), p) == drivers.end()) {
                drivers.push_back(p);
            }
        }
        if (!drivers.empty()) {
            auto* label =
                new QLabel(q(ostrakel::HelpText::text("ui.drivers", std::string())).trimmed(), row);
            QFont small = label->font();
            small.setPointSizeF(small.pointSizeF() * 0.85);
            label->setFont(small);
            label->setForegroundRole(QPalette::PlaceholderText);
            texts->addWidget(label);
            auto* buttons = new QWidget(row);
            auto* flow = new FlowLayout(4, 4, buttons);
            for (const auto& id : drivers) {
                auto* button =
                    new QPushButton(q(ostrakel::HelpText::text("p." + id + ".title")), buttons);
                button->setObjectName(q("help.why.param." + id));
                button->setMinimumHeight(28);
                connect(button, &QPushButton::clicked, this,
                        [this, id] { openHelpCard(this, id); });
                flow->addWidget(button);
            }
            texts->addWidget(buttons);
        }
        line->addLayout(texts, 1);
        rows_->addWidget(row);
        ++n;
    }
}

} // namespace trevanor
