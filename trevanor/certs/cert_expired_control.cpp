// The expired-card control.
#include "trevanor/certs/cert_expired_control.hpp"

#include "trevanor/certs/cert_dates.hpp"
#include "trevanor/certs/cert_web_text.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/cert/cert_form.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/profile_web_text.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace trevanor {

namespace {

/// Holds a stack of states at the height the tallest needs at the width it is given: the
/// states' own hints guess a narrow width for wrapped text and kept blank lines at any other.
class StatesRoom : public QObject {
public:
    StatesRoom(QWidget* box, QStackedLayout* states, int width)
        : QObject(box), box_(box), states_(states) {
        box->installEventFilter(this);
        // Rebuilt for a new state at the width it already has: the room it takes is the same
        // from the first frame on.
        if (width > 0) {
            fit(width);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == box_ && event->type() == QEvent::Resize) {
            fit(box_->width());
        }
        return false;
    }

private:
    void fit(int width) {
        int room = 0;
        for (int i = 0; i < states_->count(); ++i) {
            QWidget* state = states_->widget(i);
            QLayout* layout = state->layout();
            room = std::max(room, layout != nullptr && layout->hasHeightForWidth()
                                      ? layout->totalHeightForWidth(width)
                                      : state->sizeHint().height());
        }
        if (room > 0 && room != box_->minimumHeight()) {
            box_->setFixedHeight(room);
        }
    }

    QWidget* box_;
    QStackedLayout* states_;
};

/// The width `parent` was given by its layout, or 0 before it was laid out.
int laidWidth(const QWidget* parent) {
    return parent != nullptr && parent->isVisible() && parent->testAttribute(Qt::WA_Resized)
               ? parent->width()
               : 0;
}

} // namespace

CertExpiredControl::CertExpiredControl(const ostrakel::DiverCertification& card, bool switchOn,
                                       std::function<void(bool)> onSet, QWidget* parent,
                                       bool inPlace)
    : QWidget(parent) {
    setObjectName(QStringLiteral("cert.expired"));
    // Dates that contradict each other are refused beside the expiry: offering to use such a
    // card past its expiry would read as a way round the refusal.
    const bool refused = card.expiresBeforeIssue();
    shown_ = switchOn && !refused && card.isExpired(ostrakel::Date::now());
    // In a list a valid card keeps no room. A sheet keeps the room for a date moved into the
    // past, and says in it how long the card is valid.
    if (!shown_ && !(inPlace && switchOn)) {
        hide();
        return;
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* stackBox = new QWidget(this);
    column->addWidget(stackBox);
    // Every state is built and stacked, so the control takes the room of the largest in
    // each: asking (in a sheet), accepting or withdrawing moves no row or column under the
    // pointer.
    auto* states = new QStackedLayout(stackBox);
    states->setContentsMargins(0, 0, 0, 0);
    const auto page = [stackBox] {
        auto* widget = new QWidget(stackBox);
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
        return widget;
    };
    const auto rowOf = [](QWidget* widget) {
        auto* row = new QHBoxLayout(widget);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        return row;
    };

    auto* offered = page();
    auto* offeredRow = rowOf(offered);
    // The offer says what it is about: a bare "Use anyway" read as a way past whatever stood
    // above it.
    auto* offerText = new QLabel(certWebText("cpExpiredAcceptTitle"), offered);
    offerText->setObjectName(QStringLiteral("cert.expired.offer"));
    offerText->setTextFormat(Qt::PlainText);
    auto* accept = new QPushButton(certWebText("cpExpiredAccept"), offered);
    accept->setObjectName(QStringLiteral("cert.expired.accept"));
    offerText->setBuddy(accept);
    offerText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    offerText->setMinimumHeight(accept->sizeHint().height());
    // At the top of the room: a question opening under the offer moves it nowhere.
    offeredRow->addWidget(offerText, 0, Qt::AlignTop);
    offeredRow->addWidget(accept, 0, Qt::AlignTop);
    offeredRow->addStretch(1);

    auto* accepted = page();
    auto* acceptedRow = rowOf(accepted);
    auto* line = new QLabel(q(ostrakel::CertForm::acceptedLine()), accepted);
    line->setObjectName(QStringLiteral("cert.expired.line"));
    TextStyles::note(line);
    acceptedRow->addWidget(line, 1, Qt::AlignTop);
    auto* undo = new QPushButton(certWebText("cpExpiredUndo"), accepted);
    undo->setObjectName(QStringLiteral("cert.expired.undo"));
    undo->setFlat(true);
    connect(undo, &QPushButton::clicked, this, [onSet] { onSet(false); });
    acceptedRow->addWidget(undo, 0, Qt::AlignTop);

    states->addWidget(offered);
    states->addWidget(accepted);

    // The question is asked here, never in a box over the screen, and takes the offer's place
    // in the kept room: the row keeps its height and its column its width, and a second click
    // where the offer was does not accept the card.
    auto* asking = page();
    asking->setObjectName(QStringLiteral("cert.expired.confirm"));
    auto* askColumn = new QVBoxLayout(asking);
    askColumn->setContentsMargins(0, 0, 0, 0);
    askColumn->setSpacing(4);
    auto* question = new QLabel(certWebText("cpExpiredAcceptText"), asking);
    question->setObjectName(QStringLiteral("cert.expired.confirm.text"));
    question->setTextFormat(Qt::PlainText);
    question->setWordWrap(true);
    askColumn->addWidget(question);
    auto* answers = new QHBoxLayout;
    answers->setSpacing(6);
    auto* yes = new QPushButton(certWebText("cpExpiredAccept"), asking);
    yes->setObjectName(QStringLiteral("cert.expired.confirm.accept"));
    auto* no = new QPushButton(certWebText("cpDelCancel"), asking);
    no->setObjectName(QStringLiteral("cert.expired.confirm.cancel"));
    answers->addWidget(yes);
    answers->addWidget(no);
    answers->addStretch(1);
    askColumn->addLayout(answers);
    states->addWidget(asking);
    const auto ask = [this, states, offered, asking](bool on) {
        states->setCurrentWidget(on ? asking : offered);
        emit roomChanged();
    };
    connect(accept, &QPushButton::clicked, this, [ask, no] {
        ask(true);
        // The safe answer holds the focus: a second Enter does not accept the card.
        no->setFocus(Qt::TabFocusReason);
    });
    connect(yes, &QPushButton::clicked, this, [onSet] { onSet(true); });
    connect(no, &QPushButton::clicked, this, [ask, accept] {
        ask(false);
        accept->setFocus(Qt::TabFocusReason);
    });
    if (!shown_) {
        auto* valid = page();
        auto* validColumn = new QVBoxLayout(valid);
        validColumn->setContentsMargins(0, 0, 0, 0);
        validColumn->setSpacing(4);
        // Refused dates get no line of their own: the refusal beside the expiry says it all.
        auto* state =
            new QLabel(refused ? QString()
                       : card.expirationDate
                           ? q(ostrakel::I18n::text(
                                 622, CertDates::shortText(*card.expirationDate).toStdString()))
                           : q(ostrakel::I18n::text(2469)),
                       valid);
        state->setObjectName(QStringLiteral("cert.expired.valid"));
        state->setTextFormat(Qt::PlainText);
        validColumn->addWidget(state);
        // The room kept for the question would stand blank under the line: it says instead
        // what an expiry will mean for the plans, in the question's own type, so the two take
        // about the same room in every language.
        if (!refused) {
            auto* meaning = new QLabel(q(ostrakel::I18n::text(28800)), valid);
            meaning->setObjectName(QStringLiteral("cert.expired.valid.note"));
            meaning->setTextFormat(Qt::PlainText);
            meaning->setWordWrap(true);
            validColumn->addWidget(meaning);
        }
        validColumn->addStretch(1);
        states->addWidget(valid);
        states->setCurrentWidget(valid);
        new StatesRoom(stackBox, states, laidWidth(parent));
        return;
    }
    states->setCurrentWidget(card.expiredAccepted == true ? accepted : offered);
    if (inPlace) {
        new StatesRoom(stackBox, states, laidWidth(parent));
    }
}

} // namespace trevanor
