// Closing a sheet that holds typed work asks inside it first, whatever closed it.
#include "trevanor/controls/discard_guard.hpp"

#include "trevanor/controls/inline_question.hpp"
#include "trevanor/controls/qt_text.hpp"

#include <QDialog>
#include <QPushButton>

namespace trevanor {

namespace {

constexpr int discardAskText = 28842;
constexpr int discardNoteText = 28844;
constexpr int discardAnswerText = 12621;
constexpr int keepEditingText = 12622;

} // namespace

DiscardGuard::DiscardGuard(QDialog* sheet, std::function<bool()> unsaved)
    : QObject(sheet), sheet_(sheet), unsaved_(std::move(unsaved)) {}

bool DiscardGuard::holds() {
    if (released_ || !unsaved_ || !unsaved_()) {
        return false;
    }
    if (question_ && question_->isVisible()) {
        return true;
    }
    auto* question =
        new InlineQuestion(sheet_, Catalog::text(discardAskText), Catalog::text(discardNoteText));
    question->setObjectName(QStringLiteral("discardAsk"));
    auto* keep = question->addButton(Catalog::text(keepEditingText));
    keep->setObjectName(QStringLiteral("discardAsk.keep"));
    // Return on it keeps editing rather than pressing the sheet's own default button (Save).
    keep->setAutoDefault(true);
    auto* discard = question->addButton(Catalog::text(discardAnswerText));
    discard->setObjectName(QStringLiteral("discardAsk.discard"));
    connect(question, &InlineQuestion::answered, this, [this, discard](QPushButton* button) {
        if (button == discard) {
            released_ = true;
            sheet_->reject();
        }
    });
    question_ = question;
    question->ask();
    // Return keeps the typed work: only a deliberate "Discard" throws it away.
    keep->setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace trevanor
