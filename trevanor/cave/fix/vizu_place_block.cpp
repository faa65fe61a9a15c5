// The result step's card of what is known about the dive's place.
#include "trevanor/cave/fix/vizu_place_block.hpp"

#include "ostrakel/cave/edit/vizu_fix181.hpp"

#include "trevanor/cave/ux/vizu_ux_parts.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/rich_text.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/cave/route/vizu_place_card.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace trevanor {

using VizuUx::q;

namespace {

constexpr ostrakel::TextId placeTitle{12200};

} // namespace

VizuPlaceBlock::VizuPlaceBlock(VizuWizardContext ctx, QWidget* parent)
    : QWidget(parent), ctx_(std::move(ctx)), outer_(new QVBoxLayout(this)) {
    setObjectName("vizu.result.place");
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    outer_->setContentsMargins(12, 12, 12, 12);
    if (ctx_.defaults) {
        on_ = ostrakel::VizuFix181::isOn(*ctx_.defaults);
    }
    rebuild();
}

void VizuPlaceBlock::setContext(VizuWizardContext ctx) {
    ctx_ = std::move(ctx);
    if (ctx_.defaults) {
        on_ = ostrakel::VizuFix181::isOn(*ctx_.defaults);
    }
    rebuild();
}

void VizuPlaceBlock::setFixOn(bool on) {
    on_ = on;
    rebuild();
}

void VizuPlaceBlock::rebuild() {
    // The app carries no atlas catalogue: the rows fall back to the site and the route's place.
    auto rows = on_ ? ostrakel::VizuFix181Cards::placeRows(ctx_.input, ctx_.siteName, nullptr)
                    : decltype(rows_){};
    if (built_ && rows == rows_) {
        return;
    }
    built_ = true;
    rows_ = std::move(rows);
    setVisible(!rows_.empty());
    auto* column = Rebuild::freshContent(this, outer_, content_);
    column->setSpacing(4);
    if (rows_.empty()) {
        return;
    }
    auto* title = VizuUx::label(q(ostrakel::I18n::text(placeTitle)), content_);
    title->setObjectName("vizu.result.place.title");
    title->setAccessibleDescription(QStringLiteral("header"));
    TextStyles::headline(title);
    column->addWidget(title);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const auto& [label, value] = rows_[i];
        auto* row = new QLabel(content_);
        row->setObjectName(QString("vizu.result.place.%1").arg(i));
        row->setTextFormat(Qt::RichText);
        row->setWordWrap(true);
        row->setText(
            QStringLiteral("<b>%1: </b>%2").arg(richEscaped(q(label)), richEscaped(q(value))));
        row->setAccessibleName(q(label) + QStringLiteral(": ") + q(value));
        column->addWidget(row);
    }
}

void VizuPlaceBlock::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = VizuUx::secondary();
    fill.setAlphaF(0.08f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

} // namespace trevanor
