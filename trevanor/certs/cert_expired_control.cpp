// The expired-card control.
#include "trevanor/certs/cert_expired_control.hpp"

#include "trevanor/certs/cert_dates.hpp"
#include "trevanor/certs/cert_web_text.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/cert/cert_form.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/profile_web_text.hpp"
#include "ostrakel/text/text_id.hpp"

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

/// A card without an expiry: its own wording, not the gas proposal's.
constexpr ostrakel::TextId stillValid{28900};

/// Wraps only when its column is narrower than its line: a wrapping label would otherwise ask
/// for less than one line's width and break a two-word offer beside ample room.
class OfferLabel final : public QLabel {
public:
    using QLabel::QLabel;
    QSize sizeHint() const override {
        QSize hint = QLabel::sizeHint();
        const QMargins margins = contentsMargins();
        hint.setWidth(std::max(hint.width(), fontMetrics().horizontalAdvance(text()) +
                                                 margins.left() + margins.right() + 1));
        return hint;
    }
};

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

    // The offer says what it is about: a bare "Use anyway" read as a way past whatever stood
    // above it. It wraps, so a narrow column keeps the button whole.
    const auto offerLine = [](QWidget* owner, const QPushButton* beside) {
        auto* label = new OfferLabel(certWebText("cpExpiredAcceptTitle"), owner);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setMinimumHeight(beside->sizeHint().height());
        return label;
    };

    auto* offered = page();
    auto* offeredRow = rowOf(offered);
    auto* accept = new QPushButton(certWebText("cpExpiredAccept"), offered);
    accept->setObjectName(QStringLiteral("cert.expired.accept"));
    auto* offerText = offerLine(offered, accept);
    offerText->setObjectName(QStringLiteral("cert.expired.offer"));
    offerText->setBuddy(accept);
    // At the top of the room: the question opening under the offer moves it nowhere.
    offeredRow->addWidget(offerText, 0, Qt::AlignTop);
    offeredRow->addWidget(accept, 0, Qt::AlignTop);
    offeredRow->addStretch(1);

    auto* accepted = page();
    auto* acceptedRow = rowOf(accepted);
    auto* line = new QLabel(q(ostrakel::CertForm::acceptedLine()), accepted);
    line->setObjectName(QStringLiteral("cert.expired.line"));
    line->setWordWrap(true);
    TextStyles::note(line);
    acceptedRow->addWidget(line, 1, Qt::AlignTop);
    auto* undo = new QPushButton(certWebText("cpExpiredUndo"), accepted);
    undo->setObjectName(QStringLiteral("cert.expired.undo"));
    undo->setFlat(true);
    connect(undo, &QPushButton::clicked, this, [onSet] { onSet(false); });
    acceptedRow->addWidget(undo, 0, Qt::AlignTop);

    states->addWidget(offered);
    states->addWidget(accepted);

    // The question is asked here, never in a box over the screen, in the room kept below the
    // offer: the offer's line stays, Cancel takes the offer's button's place, and the answer
    // that accepts lies below, so a second click where the offer was cancels.
    auto* asking = page();
    asking->setObjectName(QStringLiteral("cert.expired.confirm"));
    auto* askColumn = new QVBoxLayout(asking);
    askColumn->setContentsMargins(0, 0, 0, 0);
    askColumn->setSpacing(4);
    auto* no = new QPushButton(certWebText("cpDelCancel"), asking);
    no->setObjectName(QStringLiteral("cert.expired.confirm.cancel"));
    auto* askTop = new QHBoxLayout;
    askTop->setSpacing(offeredRow->spacing());
    askTop->addWidget(offerLine(asking, accept), 0, Qt::AlignTop);
    askTop->addWidget(no, 0, Qt::AlignTop);
    askTop->addStretch(1);
    askColumn->addLayout(askTop);
    // Both in one place take one size.
    const int buttonWidth = std::max(accept->sizeHint().width(), no->sizeHint().width());
    accept->setFixedWidth(buttonWidth);
    no->setFixedWidth(buttonWidth);
    auto* question = new QLabel(certWebText("cpExpiredAcceptText"), asking);
    question->setObjectName(QStringLiteral("cert.expired.confirm.text"));
    question->setTextFormat(Qt::PlainText);
    question->setWordWrap(true);
    askColumn->addWidget(question);
    auto* yes = new QPushButton(certWebText("cpExpiredAccept"), asking);
    yes->setObjectName(QStringLiteral("cert.expired.confirm.accept"));
    if (inPlace) {
        // A sheet has the width: the answer that accepts stands beside Cancel, so the room
        // kept for the question is no taller than the valid card's line and note.
        askTop->insertWidget(askTop->count() - 1, yes, 0, Qt::AlignTop);
    } else {
        auto* answers = new QHBoxLayout;
        answers->addWidget(yes);
        answers->addStretch(1);
        askColumn->addLayout(answers);
    }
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
                           : q(ostrakel::I18n::text(stillValid)),
                       valid);
        state->setObjectName(QStringLiteral("cert.expired.valid"));
        state->setTextFormat(Qt::PlainText);
        // In the offer's place and of its height: the note below stands where the question
        // would.
        state->setMinimumHeight(accept->sizeHint().height());
        state->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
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
