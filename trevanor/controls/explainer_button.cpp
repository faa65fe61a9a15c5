// A button that opens a sheet explaining a plan in plain words.
#include "trevanor/controls/explainer_button.hpp"

#include "trevanor/controls/symbols.hpp"

#include "ostrakel/cave/team/vizu_emergency.hpp"
#include "ostrakel/docs/plan_explainer.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace trevanor {

namespace {

constexpr ostrakel::TextId explainTitle{1349};

} // namespace

ExplainerButton::ExplainerButton(std::function<ostrakel::PlanInput()> input, QWidget* parent)
    : QPushButton(parent), input_(std::move(input)) {
    setText(QString::fromStdString(ostrakel::I18n::text(explainTitle)));
    setIcon(symbolIcon(Symbol::infoCircle, palette().color(QPalette::ButtonText)));
    connect(this, &QPushButton::clicked, this, &ExplainerButton::openSheet);
}

bool ExplainerButton::isOpen() const {
    return sheet_ && sheet_->isVisible();
}

void ExplainerButton::openSheet() {
    if (isOpen()) {
        return;
    }
    const QString title = QString::fromStdString(ostrakel::I18n::text(explainTitle));
    auto* sheet = new QDialog(window());
    sheet->setObjectName("explain.sheet");
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setWindowTitle(title);
    sheet->setMinimumSize(380, 420);
    auto* outer = new QVBoxLayout(sheet);

    auto* heading = new QLabel(title, sheet);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);
    outer->addWidget(heading);

    auto* scroll = new QScrollArea(sheet);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setSpacing(10);
    const ostrakel::PlanInput input = input_();
    const std::vector<std::string> cave = ostrakel::VizuMaxExplain::paragraphs(input);
    for (const std::string& paragraph : ostrakel::PlanExplainer::paragraphs(input, cave)) {
        auto* text = new QLabel(QString::fromStdString(paragraph), body);
        text->setObjectName("explain.paragraph");
        text->setWordWrap(true);
        text->setTextFormat(Qt::PlainText);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(text);
    }
    column->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    auto* buttons = new QDialogButtonBox(sheet);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("explain.ok");
    connect(buttons, &QDialogButtonBox::accepted, sheet, &QDialog::accept);
    outer->addWidget(buttons);
    sheet_ = sheet;
    sheet->open();
}

} // namespace trevanor
