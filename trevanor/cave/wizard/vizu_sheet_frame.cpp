// The frame of the cave wizard's sheets: a title, one close button and the content.
#include "trevanor/cave/wizard/vizu_sheet_frame.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/sheet_fit.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace trevanor {

using Rebuild::q;

namespace {

constexpr ostrakel::TextId closeText{420};

} // namespace

VizuSheetFrame::VizuSheetFrame(std::optional<QString> title, std::optional<QString> closeTitle,
                               std::function<void()> close, QWidget* parent)
    : QDialog(parent), close_(std::move(close)), title_(new QLabel(this)),
      closeButton_(new QPushButton(this)), body_(new QVBoxLayout) {
    setObjectName("vizu.sheet");
    title_->setObjectName("vizu.sheet.title");
    TextStyles::headline(title_);
    title_->setText(title.value_or(QString()));
    title_->setVisible(!title_->text().isEmpty());
    setWindowTitle(title_->text());
    closeButton_->setObjectName("vizu.sheet.close");
    closeButton_->setText(closeTitle.value_or(q(ostrakel::I18n::text(closeText))));
    closeButton_->setDefault(true);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 10, 12, 10);
    bar->addWidget(title_, 1);
    bar->addStretch(0);
    bar->addWidget(closeButton_);
    column->addLayout(bar);
    body_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(body_, 1);

    // Fitted to the room its window leaves, measured again as that room changes.
    new SheetFitter(this, {minWidth, idealWidth, minHeight, idealHeight});
}

void VizuSheetFrame::setContent(QWidget* content) {
    if (content_ == content) {
        return;
    }
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    content_ = content;
    if (content_) {
        content_->setParent(this);
        body_->addWidget(content_, 1);
        content_->show();
    }
}

void VizuSheetFrame::done(int result) {
    const bool wasOpen = isVisible();
    QDialog::done(result);
    if (wasOpen && close_) {
        close_();
    }
}

} // namespace trevanor
