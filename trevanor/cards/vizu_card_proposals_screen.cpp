// The signed-in user's proposals to the community cave cards.
#include "trevanor/cards/vizu_card_proposals_screen.hpp"

#include "trevanor/cards/vizu_card_support.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_cards.hpp"
#include "trevanor/texts/date_forms.hpp"

#include "ostrakel/caveplan/vizu_card_text.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace trevanor {

namespace {

namespace Text = ostrakel::VizuCardText;
// Fetches the user's card proposals in the background and redraws the whole column from the
// sign-in state, error_ and items_. A load clears the error, redraws and starts the request; the
// answer then sets either the items or the error and redraws again. The worker lambda uses just
// the client and a shared answer, so members and widgets are left to the completion lambda.
constexpr ostrakel::TextId retryText{1180};

QString t(int id) {
    return QString::fromStdString(ostrakel::I18n::text(id));
}

QLabel* secondary(const QString& text, QWidget* parent, const char* name) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

VizuCardProposalsScreen::VizuCardProposalsScreen(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), column_(new QVBoxLayout(this)) {
    setObjectName("vizuCard.proposals");
    column_->setContentsMargins(16, 12, 16, 12);
    // Gives the screen its content when nobody is signed in, since no load follows in that case.
    rebuild();
    if (store_.cards().cardContributions()) {
        load();
    }
}

// Items of an earlier load stay in items_ until a new answer replaces them. A repeated load
// therefore goes on showing the old list while it runs, and if it fails the error is drawn in
// place of that list.
void VizuCardProposalsScreen::load() {
    error_.reset();
    rebuild();
    // Both lambdas share the answer, so the worker still has a place to write when the screen is
    // closed before the request ends.
    auto answer = std::make_shared<std::vector<ostrakel::VizuCardProposal>>();
    auto* client = &store_.cards().cardClient();
    // Turns null when the screen is destroyed, which lets the completion lambda drop a late answer
    // before it touches a member.
    QPointer<VizuCardProposalsScreen> self(this);
    store_.inBackground([client, answer] { *answer = client->myVizuCardProposals(); },
                        [self, answer](const std::exception_ptr& error) {
                            if (!self) {
                                return;
                            }
                            if (error) {
                                self->error_ = VizuCardErrors::text(error);
                            } else {
                                self->items_ = std::move(*answer);
                            }
                            self->rebuild();
                        });
}

void VizuCardProposalsScreen::rebuild() {
    Rebuild::clear(column_);
    // The order of the tests sets what wins: the sign-in line over an error, and an error over a
    // list still held. An absent items_ means that no answer has come yet, while an empty list is
    // an answer without proposals and gets its own line.
    if (!store_.cards().cardContributions()) {
        column_->addWidget(secondary(t(Text::signIn), this, "vizuCard.proposals.signIn"));
    } else if (error_) {
        column_->addWidget(
            secondary(QString::fromStdString(*error_), this, "vizuCard.proposals.error"));
        auto* retry = new QPushButton(t(retryText), this);
        retry->setObjectName("vizuCard.proposals.retry");
        connect(retry, &QPushButton::clicked, this, [this] { load(); });
        column_->addWidget(retry, 0, Qt::AlignLeft);
    } else if (!items_) {
        column_->addWidget(secondary(t(Text::loading), this, "vizuCard.proposals.loading"));
    } else {
        if (items_->empty()) {
            column_->addWidget(
                secondary(t(Text::proposalsEmpty), this, "vizuCard.proposals.empty"));
        }
        for (const auto& proposal : *items_) {
            auto* row = new QWidget(this);
            row->setObjectName(QString("vizuCard.proposal.%1").arg(proposal.id));
            auto* lines = new QVBoxLayout(row);
            lines->setContentsMargins(0, 4, 0, 4);
            lines->setSpacing(3);
            auto* top = new QHBoxLayout;
            // The card id stands in for a proposal that carries no name, so the row always has a
            // title taken from the proposal.
            auto* title = new QLabel(
                QString::fromStdString(proposal.name.empty() ? proposal.cardId : proposal.name),
                row);
            title->setObjectName("vizuCard.proposal.title");
            QFont bold = title->font();
            bold.setWeight(QFont::DemiBold);
            title->setFont(bold);
            top->addWidget(title);
            top->addStretch(1);
            // Pending is the starting value, so a state other than "approved" or "rejected" is
            // also shown as pending, in orange.
            int stateText = Text::pPending;
            QColor colour(0xe6, 0x7e, 0x00);
            if (proposal.state == "approved") {
                stateText = Text::pApproved;
                colour = QColor(0x2e, 0x9d, 0x4a);
            } else if (proposal.state == "rejected") {
                stateText = Text::pRejected;
                colour = QColor(0xd0, 0x2b, 0x2b);
            }
            auto* state = new QLabel(t(stateText), row);
            state->setObjectName("vizuCard.proposal.state");
            TextStyles::caption(state);
            // QColor::name gives the form a style sheet takes, "#2e9d4a" for an approved proposal.
            state->setStyleSheet(QString("color: %1; font-weight: 600;").arg(colour.name()));
            top->addWidget(state);
            QString day;
            // The time is in milliseconds since the epoch. A value below 1 counts as no date and
            // leaves the label empty, where converting 0 would show a day around the start of
            // 1970.
            if (proposal.createdAt >= 1) {
                day = DateForms::date(QDateTime::fromMSecsSinceEpoch(proposal.createdAt).date());
            }
            auto* date = new QLabel(day, row);
            date->setObjectName("vizuCard.proposal.date");
            TextStyles::caption(date);
            top->addWidget(date);
            lines->addLayout(top);
            // Field names belong to edits: a proposal of another kind gets no such line even if it
            // lists fields.
            if (proposal.kind == "edit" && !proposal.fields.empty()) {
                QStringList fields;
                for (const auto& field : proposal.fields) {
                    fields << QString::fromStdString(field);
                }
                auto* changed = new QLabel(fields.join(", "), row);
                changed->setObjectName("vizuCard.proposal.fields");
                TextStyles::caption(changed);
                lines->addWidget(changed);
            }
            if (!proposal.reason.empty()) {
                auto* reason = new QLabel(QString::fromStdString(proposal.reason), row);
                reason->setObjectName("vizuCard.proposal.reason");
                reason->setWordWrap(true);
                lines->addWidget(reason);
            }
            column_->addWidget(row);
        }
    }
    // Takes the spare height, so that a short list stays at the top.
    column_->addStretch(1);
}

} // namespace trevanor
