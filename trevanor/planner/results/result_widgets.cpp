// Small shared pieces of the result tabs.
#include "trevanor/planner/results/result_widgets.hpp"

#include "trevanor/controls/foot_bar.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/physics/vpmb_params.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLayout>
#include <QWidget>

namespace trevanor::ResultWidgets {

// Builds the plain-text labels, foot rows and other parts the result tabs share. The caption and
// headline start from the same wrapped label and then add a style; colours go through the palette,
// and a caption takes its colour from the parent once, when it is made.
QLabel* label(const QString& text, QWidget* parent, bool wrap) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(wrap);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QHBoxLayout* footRow(QLayout* column, QWidget* parent) {
    auto* bar = new QWidget(parent);
    // The prefix comes from the parent, so the parent needs its object name before this call.
    bar->setObjectName(parent->objectName() + QStringLiteral(".buttons"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bar);
    keepNoticesAbove(bar);
    return row;
}

// Searches the widget that holds the row's layout, so it reaches only buttons already added there;
// a built plan also clears the old tooltip.
void offerOnlyBuilt(QHBoxLayout* row, bool built) {
    for (auto* button : row->parentWidget()->findChildren<QAbstractButton*>()) {
        button->setEnabled(built);
        button->setToolTip(built ? QString() : text(ostrakel::TextId{notBuiltText}));
    }
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* l = label(text, parent, true);
    TextStyles::caption(l);
    colour(l, secondary(parent));
    return l;
}

QLabel* headline(const QString& text, QWidget* parent) {
    auto* l = label(text, parent, true);
    TextStyles::headline(l);
    return l;
}

void colour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    // Sets the role for the active, inactive and disabled groups alike.
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QColor secondary(const QWidget* widget) {
    return widget ? widget->palette().color(QPalette::PlaceholderText) : QColor(Qt::gray);
}

void clear(QLayout* layout) {
    // Taking from position 0 until null empties the layout. A nested layout is its own item, so it
    // is emptied first and then goes with the delete below.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            delete w;
        } else if (QLayout* inner = item->layout()) {
            clear(inner);
        }
        delete item;
    }
    TabChain::placeSoon(layout);
}

QFont monospaced(const QFont& base) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(base.pointSizeF());
    return font;
}

ostrakel::PlanResult emptyResult() {
    return ostrakel::PlanResult("", {}, 0, 0, 0, 0, 0, 0, 0, 0, {}, 0, 0, {}, {},
                                ostrakel::TissueState(1.01325, 0.0627, ostrakel::VPMBParams()), {},
                                {}, std::nullopt);
}

} // namespace trevanor::ResultWidgets
