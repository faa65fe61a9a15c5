// The review sheet of a pinned plan's atlas changes.
#include "trevanor/atlas/atlas_pin_review_sheet.hpp"

#include "trevanor/atlas/atlas_labels.hpp"
#include "trevanor/atlas/atlas_route_builder_view.hpp"
#include "trevanor/controls/field_parts.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/sheet_fit.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/community/atlas_change_lines.hpp"
#include "ostrakel/community/atlas_text.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/uuid.hpp"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace trevanor {

namespace {

using AtlasLabels::caption;
using AtlasLabels::secondaryCaption;
using AtlasLabels::wrapping;
using ostrakel::AtlasDecision;
using ostrakel::AtlasText::t;

// Every frame from here carries a QVBoxLayout as its layout, which columnOf relies on. An empty
// header adds no heading, so the navigation and closing groups start straight with their content.
QFrame* reviewGroup(QWidget* parent, const std::string& header = {}) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(10);
    if (!header.empty()) {
        auto* heading = secondaryCaption(header, frame);
        QFont font = heading->font();
        font.setWeight(QFont::DemiBold);
        heading->setFont(font);
        column->addWidget(heading);
    }
    return frame;
}

// The cast is unchecked, so it holds just for frames made by reviewGroup. A frame with another
// kind of layout, or with none, must not be passed in.
QVBoxLayout* columnOf(QFrame* frame) {
    return static_cast<QVBoxLayout*>(frame->layout());
}

// A missing value reads as unknown, while a stored 0.0 still goes through metresText: the test is
// on the optional, not on the number.
std::string valueText(const std::optional<double>& metres) {
    return metres ? ostrakel::AtlasPins::metresText(*metres) : t("UNKNOWN");
}

} // namespace

// The review is built from the members, not from the parameters, which have been moved from by
// then. This works because the class declares input_ and cache_ before review_, so keep that
// order. The same two members serve apply() later, so the version is made from the data the user
// was shown.
AtlasPinReviewSheet::AtlasPinReviewSheet(
    ostrakel::PlanInput input, ostrakel::AtlasCache cache,
    std::function<void(std::optional<ostrakel::AtlasPins::Revision>)> onDone, QWidget* parent)
    : QDialog(parent), input_(std::move(input)), cache_(std::move(cache)),
      onDone_(std::move(onDone)), review_(ostrakel::AtlasPins::review(input_, cache_)) {
    setObjectName("atlas-review-sheet");
    setWindowTitle(q(t("REVIEW_TITLE")));
    // Points into input_ and is null for a plan without an atlas route. It is used while the rows
    // are built and is not captured by a handler.
    const ostrakel::VizuAtlasRoute* route =
        input_.vizu && input_.vizu->atlasRoute ? &*input_.vizu->atlasRoute : nullptr;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 8, 12, 8);
    auto* cancelButton = new QPushButton(q(t("CANCEL")), this);
    cancelButton->setObjectName("atlas-review-cancel");
    // A push button in a QDialog is auto-default unless told otherwise, and Enter could then press
    // it. Switching this off here, on the choices and on apply means that each takes a deliberate
    // press.
    cancelButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, this, &AtlasPinReviewSheet::reject);
    bar->addWidget(cancelButton);
    auto* title = new QLabel(q(t("REVIEW_TITLE")), this);
    title->setObjectName("atlas-review-title");
    TextStyles::headline(title);
    bar->addStretch(1);
    bar->addWidget(title);
    bar->addStretch(1);
    // Balances the cancel button so that the title sits in the middle.
    bar->addSpacing(cancelButton->sizeHint().width());
    outer->addLayout(bar);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* form = new QWidget(scroll);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(12, 4, 12, 12);
    column->setSpacing(12);
    scroll->setWidget(form);
    outer->addWidget(scroll, 1);

    auto* hint = caption(t("REVIEW_HINT"), form);
    hint->setObjectName("atlas-review-hint");
    column->addWidget(hint);

    // Without a review the sheet shows just the title bar and the hint. need_ and apply_ then stay
    // null, and no button exists that could lead to refreshClosing().
    if (review_) {
        if (!review_->navigation.empty()) {
            auto* section = reviewGroup(form);
            for (const auto& item : review_->navigation) {
                const std::string& key = item.change.key;
                auto* block = new QWidget(section);
                block->setObjectName(q("atlas-review-item-" + key));
                auto* lines = new QVBoxLayout(block);
                lines->setContentsMargins(0, 0, 0, 0);
                lines->setSpacing(4);
                lines->addWidget(
                    wrapping(ostrakel::AtlasPins::describe(item.change, cache_, route), block));
                lines->addWidget(caption(t("REVIEW_PLAN", valueText(item.planValue)), block));
                lines->addWidget(caption(t("REVIEW_ATLAS", valueText(item.atlasValue)), block));
                if (!item.citation.empty()) {
                    auto* citation = secondaryCaption(item.citation, block);
                    QFont smallest = citation->font();
                    smallest.setPointSizeF(smallest.pointSizeF() * 0.9);
                    citation->setFont(smallest);
                    lines->addWidget(citation);
                }
                // An item that cannot be adopted gets no buttons and so never enters decisions_.
                // It shows its reason instead, if it has one.
                if (item.adoptable) {
                    auto* choice = new QWidget(block);
                    choice->setObjectName(q("atlas-review-" + key));
                    auto* row = new QHBoxLayout(choice);
                    row->setContentsMargins(0, 0, 0, 0);
                    row->setSpacing(0);
                    // The group is exclusive by default, so pressing one option releases the
                    // other. Neither starts checked, which makes the user answer each item. An
                    // answer can be switched afterwards but not taken back, so entries in
                    // decisions_ are replaced and not removed.
                    auto* buttons = new QButtonGroup(choice);
                    for (const auto& [decision, name] : {std::pair{AtlasDecision::adopt, "ADOPT"},
                                                         std::pair{AtlasDecision::keep, "KEEP"}}) {
                        auto* option = new QPushButton(q(t(name)), choice);
                        option->setObjectName(QString::fromLatin1(
                            decision == AtlasDecision::adopt ? "adopt" : "keep"));
                        option->setCheckable(true);
                        option->setAutoDefault(false);
                        buttons->addButton(option);
                        row->addWidget(option);
                        // The key is captured as its own copy, although the local name is a
                        // reference into review_. The handler therefore does not depend on the
                        // loop's item.
                        connect(option, &QPushButton::clicked, this,
                                [this, key, d = decision] { decide(key, d); });
                    }
                    row->addStretch(1);
                    lines->addWidget(choice);
                } else if (item.reasonKey) {
                    auto* reason = secondaryCaption(t(*item.reasonKey), block);
                    reason->setObjectName(q("atlas-review-reason-" + key));
                    lines->addWidget(reason);
                }
                columnOf(section)->addWidget(block);
            }
            column->addWidget(section);
        }
        if (!review_->reference.empty()) {
            auto* section = reviewGroup(form, t("REVIEW_REFERENCE"));
            section->setObjectName("atlas-review-reference");
            for (const auto& change : review_->reference) {
                columnOf(section)->addWidget(
                    caption(ostrakel::AtlasPins::describe(change, cache_, route), section));
            }
            column->addWidget(section);
        }
        auto* closing = reviewGroup(form);
        // With nothing to decide, undecided() is 0 and the apply button is enabled from the start,
        // so a new version can be made from reference changes alone.
        if (review_->decisions().empty()) {
            auto* nothing = caption(t("REVIEW_NOTHING"), closing);
            nothing->setObjectName("atlas-review-nothing");
            columnOf(closing)->addWidget(nothing);
        }
        need_ = secondaryCaption({}, closing);
        need_->setObjectName("atlas-review-need");
        columnOf(closing)->addWidget(need_);
        apply_ = new QPushButton(q(t("REVIEW_APPLY")), closing);
        apply_->setObjectName("atlas-review-apply");
        apply_->setAutoDefault(false);
        connect(apply_, &QPushButton::clicked, this, &AtlasPinReviewSheet::apply);
        columnOf(closing)->addWidget(apply_, 0, Qt::AlignLeft);
        column->addWidget(closing);
        // Must follow the creation of need_ and apply_, since refreshClosing() uses both without a
        // null test. It also sets the first count and the button's first state.
        refreshClosing();
    }
    column->addStretch(1);

    // Fitted to the room its window leaves, measured again as that room changes.
    new SheetFitter(this, {minWidth, idealWidth, minHeight, idealHeight});
}

// Counts the review's open decisions whose change key has no entry in decisions_. With three
// decisions and answers for two of their keys the result is 1; without a review it is 0, so
// apply() tests review_ separately.
int AtlasPinReviewSheet::undecided() const {
    if (!review_) {
        return 0;
    }
    const auto open = review_->decisions();
    return static_cast<int>(std::count_if(open.begin(), open.end(), [this](const auto& item) {
        return !decisions_.contains(item.change.key);
    }));
}

// A second answer for the same key has to overwrite the first, hence insert_or_assign; a plain
// insert would keep the old choice while the buttons show the new one.
void AtlasPinReviewSheet::decide(const std::string& key, AtlasDecision decision) {
    decisions_.insert_or_assign(key, decision);
    refreshClosing();
}

// Keeps the reminder and the button opposed: with two answers left the reminder shows and apply is
// disabled, at zero the reminder hides and apply is enabled. Call it after each change to
// decisions_.
void AtlasPinReviewSheet::refreshClosing() {
    const int left = undecided();
    need_->setText(q(t("REVIEW_NEED", left)));
    need_->setVisible(left > 0);
    apply_->setEnabled(left == 0);
}

void AtlasPinReviewSheet::apply() {
    // Repeats the button's condition for any other way in, and guards the dereference of review_
    // below.
    if (!review_ || undecided() > 0) {
        return;
    }
    std::optional<ostrakel::AtlasPins::Revision> revision;
    try {
        // The day, the new identifier and the time are taken at the press, not when the sheet
        // opened, so a retry after a failure gets fresh ones.
        revision = ostrakel::AtlasPins::apply(input_, *review_, decisions_, cache_,
                                              AtlasRouteBuilder::today(), ostrakel::Uuid::random(),
                                              ostrakel::Date::now());
    } catch (const ostrakel::AtlasPins::ApplyFailure&) {
        // The sheet stays open with the user's answers.
        return;
    }
    if (onDone_) {
        // The callback is moved out and the member cleared before the call, because the callback
        // may close the sheet and so reach reject(), which would otherwise report a cancel after
        // the new version. The explicit null is needed since a moved-from std::function has no
        // specified state. Closing is left to the callback: nothing here does it.
        auto done = std::move(onDone_);
        onDone_ = nullptr;
        done(std::move(revision));
    }
}

// Reports none only if no result has been handed over; after a successful apply() it merely closes
// the dialog. The callback runs before QDialog::reject(), so it must not delete the sheet
// outright.
void AtlasPinReviewSheet::reject() {
    if (onDone_) {
        auto done = std::move(onDone_);
        onDone_ = nullptr;
        done(std::nullopt);
    }
    QDialog::reject();
}

} // namespace trevanor
