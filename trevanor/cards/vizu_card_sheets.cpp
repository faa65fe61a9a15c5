// The two small contribution sheets of a card: confirming a visit and reporting the card.
#include "trevanor/cards/vizu_card_sheets.hpp"

#include "trevanor/cards/vizu_card_support.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/community/vizu_card_text.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

namespace {

namespace Text = ostrakel::VizuCardText;
constexpr ostrakel::TextId cancelText{579};

QString t(int id) {
    return QString::fromStdString(ostrakel::I18n::text(id));
}

QLabel* title(int id, QWidget* parent) {
    auto* label = new QLabel(t(id), parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.25);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

QLabel* redLine(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setStyleSheet("color: #d02b2b;");
    label->hide();
    return label;
}

QString trimmed(const QString& text) {
    return text.trimmed();
}

} // namespace

VizuCardConfirmSheet::VizuCardConfirmSheet(Store& store, ostrakel::VizuCard card,
                                           std::function<void(const std::string&)> done,
                                           QWidget* parent)
    : QDialog(parent), store_(store), card_(std::move(card)), done_(std::move(done)) {
    setObjectName("vizuCard.confirmSheet");
    setFixedWidth(440);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    column->addWidget(title(Text::confirm, this));
    auto* name = new QLabel(QString::fromStdString(card_.name), this);
    QFont bold = name->font();
    bold.setWeight(QFont::DemiBold);
    name->setFont(bold);
    column->addWidget(name);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(t(Text::confirmDate), this));
    date_ = new QDateEdit(QDate::currentDate(), this);
    date_->setObjectName("vizuCard.confirm.date");
    date_->setCalendarPopup(true);
    date_->setMaximumDate(QDate::currentDate());
    dateRow->addWidget(date_);
    dateRow->addStretch(1);
    column->addLayout(dateRow);
    errorLine_ = redLine(this, "vizuCard.confirm.error");
    column->addWidget(errorLine_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(t(cancelText), this);
    cancel->setObjectName("vizuCard.confirm.cancel");
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    sendButton_ = new QPushButton(this);
    sendButton_->setObjectName("vizuCard.confirm.send");
    sendButton_->setDefault(true);
    connect(sendButton_, &QPushButton::clicked, this, &VizuCardConfirmSheet::send);
    buttons->addWidget(sendButton_);
    column->addLayout(buttons);
    showState();
}

void VizuCardConfirmSheet::showState() {
    sendButton_->setText(t(busy_ ? Text::sending : Text::confirm));
    sendButton_->setEnabled(!busy_);
    errorLine_->setVisible(error_.has_value());
    errorLine_->setText(error_ ? QString::fromStdString(*error_) : QString());
}

void VizuCardConfirmSheet::send() {
    if (busy_) {
        return;
    }
    busy_ = true;
    error_.reset();
    showState();
    const std::string day = VizuCardDates::string(date_->date());
    auto* client = &store_.cardClient();
    QPointer<VizuCardConfirmSheet> self(this);
    // The request finishes even when the sheet was closed meanwhile; success still reaches
    // the card screen.
    store_.inBackground([client, id = card_.id, day] { client->confirmVizuCard(id, day); },
                        [self, done = done_](const std::exception_ptr& error) {
                            if (!error) {
                                if (self) {
                                    self->accept();
                                }
                                if (done) {
                                    done(ostrakel::I18n::text(Text::confirmed));
                                }
                                if (self) {
                                    self->busy_ = false;
                                }
                                return;
                            }
                            if (self) {
                                self->error_ = VizuCardErrors::text(error);
                                self->busy_ = false;
                                self->showState();
                            }
                        });
}

VizuCardReportSheet::VizuCardReportSheet(Store& store, ostrakel::VizuCard card,
                                         std::function<void(const std::string&)> done,
                                         QWidget* parent)
    : QDialog(parent), store_(store), card_(std::move(card)), done_(std::move(done)) {
    setObjectName("vizuCard.reportSheet");
    setFixedWidth(460);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    column->addWidget(title(Text::report, this));
    auto* why = new QLabel(t(Text::reportReason), this);
    why->setWordWrap(true);
    column->addWidget(why);
    reason_ = new QPlainTextEdit(this);
    reason_->setObjectName("vizuCard.report.reason");
    reason_->setMinimumHeight(90);
    reason_->setTabChangesFocus(true);
    connect(reason_, &QPlainTextEdit::textChanged, this, [this] { showState(); });
    column->addWidget(reason_);
    errorLine_ = redLine(this, "vizuCard.report.error");
    column->addWidget(errorLine_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(t(cancelText), this);
    cancel->setObjectName("vizuCard.report.cancel");
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    sendButton_ = new QPushButton(this);
    sendButton_->setObjectName("vizuCard.report.send");
    // A report is never sent by Return.
    sendButton_->setAutoDefault(false);
    sendButton_->setStyleSheet("QPushButton { color: #d02b2b; }");
    connect(sendButton_, &QPushButton::clicked, this, &VizuCardReportSheet::send);
    buttons->addWidget(sendButton_);
    column->addLayout(buttons);
    showState();
}

void VizuCardReportSheet::showState() {
    sendButton_->setText(t(busy_ ? Text::sending : Text::report));
    sendButton_->setEnabled(!busy_ && !trimmed(reason_->toPlainText()).isEmpty());
    errorLine_->setVisible(error_.has_value());
    errorLine_->setText(error_ ? QString::fromStdString(*error_) : QString());
}

void VizuCardReportSheet::send() {
    const QString reason = trimmed(reason_->toPlainText());
    if (busy_ || reason.isEmpty()) {
        return;
    }
    busy_ = true;
    error_.reset();
    showState();
    auto* client = &store_.cardClient();
    QPointer<VizuCardReportSheet> self(this);
    store_.inBackground(
        [client, id = card_.id, text = reason.toStdString()] { client->reportVizuCard(id, text); },
        [self, done = done_](const std::exception_ptr& error) {
            if (!error) {
                if (self) {
                    self->accept();
                }
                if (done) {
                    done(ostrakel::I18n::text(Text::reported));
                }
                if (self) {
                    self->busy_ = false;
                }
                return;
            }
            if (self) {
                self->error_ = VizuCardErrors::text(error);
                self->busy_ = false;
                self->showState();
            }
        });
}

} // namespace trevanor
