// Closing a sheet or window that holds typed work asks inside it first, whatever closed it.
#include "trevanor/controls/discard_guard.hpp"

#include "trevanor/controls/inline_question.hpp"
#include "trevanor/controls/qt_text.hpp"

#include <QDialog>
#include <QPushButton>

#include <algorithm>

namespace trevanor {

namespace {

constexpr int discardAskText = 28842;
constexpr int discardNoteText = 28844;
constexpr int discardPageNoteText = 29240;
constexpr int discardAnswerText = 12621;
constexpr int keepEditingText = 12622;

} // namespace

DiscardGuard::DiscardGuard(QDialog* sheet, std::function<bool()> unsaved)
    : DiscardGuard(sheet, std::move(unsaved), [sheet] { sheet->reject(); }) {
    noteText_ = discardNoteText;
    atFoot_ = true;
}

DiscardGuard::DiscardGuard(QWidget* host, std::function<bool()> unsaved,
                           std::function<void()> discarded)
    : QObject(host), host_(host), unsaved_(std::move(unsaved)), discarded_(std::move(discarded)),
      noteText_(discardPageNoteText) {}

bool DiscardGuard::holds() {
    if (released_ || !unsaved_ || !unsaved_()) {
        return false;
    }
    if (question_ && question_->isVisible()) {
        return true;
    }
    auto* question =
        new InlineQuestion(host_, Catalog::text(discardAskText), Catalog::text(noteText_));
    question->setObjectName(QStringLiteral("discardAsk"));
    auto* keep = question->addButton(Catalog::text(keepEditingText));
    keep->setObjectName(QStringLiteral("discardAsk.keep"));
    // Return on it keeps editing rather than pressing the sheet's own default button (Save).
    keep->setAutoDefault(true);
    auto* discard = question->addButton(Catalog::text(discardAnswerText));
    discard->setObjectName(QStringLiteral("discardAsk.discard"));
    question->setEscapeAnswer(keep);
    if (atFoot_) {
        question->keepToFoot();
    }
    question->keepClearOf(clearOf_);
    connect(question, &InlineQuestion::answered, this, [this, discard](QPushButton* button) {
        if (button == discard) {
            released_ = true;
            discarded_();
        }
    });
    question_ = question;
    question->ask();
    // Return keeps the typed work: only a deliberate "Discard" throws it away.
    keep->setFocus(Qt::OtherFocusReason);
    return true;
}

TypedWork::TypedWork(QWidget* page, std::function<bool()> unsaved)
    : QObject(page), unsaved_(std::move(unsaved)) {}

bool TypedWork::under(const QWidget* root) {
    if (root == nullptr) {
        return false;
    }
    const auto marks = root->findChildren<TypedWork*>();
    return std::any_of(marks.begin(), marks.end(),
                       [](const TypedWork* mark) { return mark->unsaved_ && mark->unsaved_(); });
}

} // namespace trevanor
