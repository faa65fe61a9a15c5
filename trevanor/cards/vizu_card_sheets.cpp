// The two small contribution sheets of a card: confirming a visit and reporting the card.
#include "trevanor/cards/vizu_card_sheets.hpp"

#include "trevanor/cards/vizu_card_support.hpp"
#include "trevanor/controls/discard_guard.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_cards.hpp"
#include "trevanor/texts/date_forms.hpp"

#include "ostrakel/caveplan/vizu_card_text.hpp"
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
// Builds two dialogs that each send one request about a card, one with a visit date and one with a
// written reason. A derived constructor adds its rows to the shared column, calls `addButtons`,
// then `showState`, which needs the widgets made there. A press on Send goes through the derived
// `send` to `sendRequest`, which runs the call in the background and comes back with success or an
// error. `busy_` and `error_` carry that progress, and `showSendState` turns them into the look of
// the button and the red line.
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

QLabel* redLine(QWidget* parent, const QString& name) {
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

// Does not call `showState`: it is pure virtual here, and the Send button does not exist until
// `addButtons` has run.
VizuCardRequestSheet::VizuCardRequestSheet(Store& store, ostrakel::VizuCard card,
                                           std::function<void(const std::string&)> done, int width,
                                           ostrakel::TextId titleId, QWidget* parent)
    : QDialog(parent), store_(store), card_(std::move(card)), done_(std::move(done)) {
    setFixedWidth(width);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(20, 20, 20, 20);
    column_->setSpacing(12);
    column_->addWidget(title(titleId, this));
}

// A stem of "vizuCard.report" names the widgets "vizuCard.report.error", "vizuCard.report.cancel"
// and "vizuCard.report.send". Send stays without a label until the first `showState`.
void VizuCardRequestSheet::addButtons(const char* stem) {
    const auto name = [stem](const char* last) {
        return QString::fromLatin1(stem) + QLatin1Char('.') + QLatin1String(last);
    };
    errorLine_ = redLine(this, name("error"));
    column_->addWidget(errorLine_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(t(cancelText), this);
    cancel->setObjectName(name("cancel"));
    // Buttons in a dialog are auto-default unless told otherwise, so without this Return could
    // press Cancel.
    cancel->setAutoDefault(false);
    // `reject` is virtual, so a sheet that overrides it also decides what Cancel does.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    sendButton_ = new QPushButton(this);
    sendButton_->setObjectName(name("send"));
    connect(sendButton_, &QPushButton::clicked, this, [this] { send(); });
    buttons->addWidget(sendButton_);
    column_->addLayout(buttons);
}

void VizuCardRequestSheet::showSendState(ostrakel::TextId idleText, bool ready) {
    sendButton_->setText(t(busy_ ? Text::sending : idleText));
    sendButton_->setEnabled(!busy_ && ready);
    errorLine_->setVisible(error_.has_value());
    errorLine_->setText(error_ ? QString::fromStdString(*error_) : QString());
}

// Does not test `busy_` itself; each `send` must do so first, or two requests could overlap. The
// old error is cleared before the redraw, so a retry starts without the red line.
void VizuCardRequestSheet::sendRequest(std::function<void()> request, ostrakel::TextId thanks) {
    busy_ = true;
    error_.reset();
    showState();
    QPointer<VizuCardRequestSheet> self(this);
    // The request finishes even when the sheet was closed meanwhile; success still reaches
    // the card screen.
    store_.inBackground(std::move(request),
                        [self, done = done_, thanks](const std::exception_ptr& error) {
                            // The callback touches widgets, so it has to run on the GUI thread.
                            // `done` is captured as a copy because the sheet, and `done_` with it,
                            // may be gone by now.
                            if (!error) {
                                if (self) {
                                    self->accept();
                                }
                                if (done) {
                                    done(ostrakel::I18n::text(thanks));
                                }
                                // Checked a second time because closing the sheet or running
                                // `done` may have destroyed it.
                                if (self) {
                                    self->busy_ = false;
                                }
                                return;
                            }
                            if (self) {
                                self->error_ = VizuCardErrors::text(error);
                                // Cleared before `showState`, which would otherwise keep Send
                                // disabled and block a retry.
                                self->busy_ = false;
                                self->showState();
                            }
                        });
}

VizuCardConfirmSheet::VizuCardConfirmSheet(Store& store, ostrakel::VizuCard card,
                                           std::function<void(const std::string&)> done,
                                           QWidget* parent)
    : VizuCardRequestSheet(store, std::move(card), std::move(done), 440, Text::confirm, parent) {
    setObjectName("vizuCard.confirmSheet");
    auto* name = new QLabel(QString::fromStdString(card_.name), this);
    QFont bold = name->font();
    bold.setWeight(QFont::DemiBold);
    name->setFont(bold);
    column_->addWidget(name);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(t(Text::confirmDate), this));
    date_ = new QDateEdit(QDate::currentDate(), this);
    date_->setObjectName("vizuCard.confirm.date");
    date_->setCalendarPopup(true);
    DateForms::setUp(*date_, false);
    // The limit is the day on which the sheet was built, so a later visit date cannot be picked.
    date_->setMaximumDate(QDate::currentDate());
    dateRow->addWidget(date_);
    dateRow->addStretch(1);
    column_->addLayout(dateRow);
    addButtons("vizuCard.confirm");
    sendButton_->setDefault(true);
    showState();
}

void VizuCardConfirmSheet::showState() {
    // Always ready, since a date edit holds a date from the start; only a running request disables
    // Send.
    showSendState(Text::confirm, true);
}

void VizuCardConfirmSheet::send() {
    if (busy_) {
        return;
    }
    // The lambda takes the client pointer, the id and the finished date text, never `this`,
    // because it may still run after the sheet has closed. The client must outlive the request.
    auto* client = &store_.cards().cardClient();
    sendRequest([client, id = card_.id,
                 day = VizuCardDates::string(date_->date())] { client->confirmVizuCard(id, day); },
                Text::confirmed);
}

VizuCardReportSheet::VizuCardReportSheet(Store& store, ostrakel::VizuCard card,
                                         std::function<void(const std::string&)> done,
                                         QWidget* parent)
    : VizuCardRequestSheet(store, std::move(card), std::move(done), 460, Text::report, parent) {
    setObjectName("vizuCard.reportSheet");
    auto* why = new QLabel(t(Text::reportReason), this);
    why->setWordWrap(true);
    column_->addWidget(why);
    reason_ = new QPlainTextEdit(this);
    reason_->setObjectName("vizuCard.report.reason");
    reason_->setMinimumHeight(90);
    // Tab moves on to the buttons instead of typing a tab into the reason.
    reason_->setTabChangesFocus(true);
    // Connected before the buttons exist, so the text must not be changed in this constructor
    // until `addButtons` has returned.
    connect(reason_, &QPlainTextEdit::textChanged, this, [this] { showState(); });
    column_->addWidget(reason_);
    addButtons("vizuCard.report");
    // A report is never sent by Return.
    sendButton_->setAutoDefault(false);
    sendButton_->setStyleSheet("QPushButton { color: #d02b2b; }");
    showState();
    // Only a reason with something besides white space counts as input worth guarding.
    guard_ = new DiscardGuard(this, [this] { return !trimmed(reason_->toPlainText()).isEmpty(); });
}

// Closing stops here while the guard holds. A successful send closes through `accept` instead, so
// the text still in the field does not keep the sheet open.
void VizuCardReportSheet::reject() {
    if (!guard_->holds()) {
        QDialog::reject();
    }
}

void VizuCardReportSheet::showState() {
    showSendState(Text::report, !trimmed(reason_->toPlainText()).isEmpty());
}

void VizuCardReportSheet::send() {
    const QString reason = trimmed(reason_->toPlainText());
    // Repeats the test that enables the button, so a direct call to this public method cannot send
    // a blank reason either.
    if (busy_ || reason.isEmpty()) {
        return;
    }
    auto* client = &store_.cards().cardClient();
    sendRequest(
        [client, id = card_.id, text = reason.toStdString()] { client->reportVizuCard(id, text); },
        Text::reported);
}

} // namespace trevanor
