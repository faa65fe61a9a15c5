// The review of the kit proposed after the first-run questionnaire.
#include "trevanor/guided/kit_review_sheet.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/guided_ui.hpp"

#include "ostrakel/guided/onboarding_texts.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/profile_web_text.hpp"
#include "ostrakel/text/units.hpp"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace trevanor {

namespace {

using Field = ostrakel::KitReview::Field;

QString kitText(std::string_view key) {
    return q(ostrakel::ProfileWebText::text(key));
}

QString fieldLabel(Field field) {
    switch (field) {
    case Field::v:
        // Imperial sizes are cubic feet of gas, as the suggestion and the typed value are.
        return ostrakel::Units::isImperial()
                   ? q(ostrakel::I18n::text(
                         20900, ostrakel::Units::label(ostrakel::UnitQuantity::gasVolume)))
                   : kitText("cpCylVolume");
    case Field::o:
        return kitText("cpCylO2");
    case Field::h:
        return kitText("cpCylHe");
    case Field::b:
        return q(ostrakel::ProfileWebText::text(
            "cpCylBar", ostrakel::Units::label(ostrakel::UnitQuantity::pressure)));
    }
    return {};
}

QString roleText(ostrakel::GasRole role) {
    switch (role) {
    case ostrakel::GasRole::bottom:
        return Catalog::text(45);
    case ostrakel::GasRole::deco:
        return Catalog::text(212);
    case ostrakel::GasRole::diluent:
        return Catalog::text(168);
    case ostrakel::GasRole::bailout:
        return Catalog::text(875);
    }
    return {};
}

/// The name as the diver left it: spaces and tabs trimmed, at most 60 characters.
std::optional<std::string> kitName(const QString& typed) {
    // from and to close in on a half-open range. For two spaces, D12 and one space, six
    // characters, from stops at 2 and to at 5, and mid(2, 3) gives D12. The first loop stops at
    // to, so a text of blanks alone leaves an empty range instead of running past the end.
    qsizetype from = 0;
    qsizetype to = typed.size();
    while (from < to && (typed[from] == u' ' || typed[from] == u'\t')) {
        ++from;
    }
    while (to > from && (typed[to - 1] == u' ' || typed[to - 1] == u'\t')) {
        --to;
    }
    const QString name = typed.mid(from, to - from);
    // A blank field is no name at all: accept() then keeps the name the kit already has.
    if (name.isEmpty()) {
        return std::nullopt;
    }
    // Characters as the diver sees them, never half a surrogate pair.
    return QString::fromStdU32String(name.toStdU32String().substr(0, 60)).toStdString();
}

} // namespace

// State comes before widgets. The constructor first fills kit_, pending_ and texts_, which run
// side by side: index i in each belongs to the same cylinder. It then builds the fixed parts of
// the sheet once, and rebuild() adds the cards. Any change to the number of cylinders has to touch
// all three lists, or the cards show and store values of the wrong cylinder.
KitReviewSheet::KitReviewSheet(const ostrakel::EquipmentKit& kit,
                               const ostrakel::OnboardingAnswers& answers,
                               std::function<void(ostrakel::EquipmentKit)> onAccept,
                               std::function<void()> onSkip, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      kit_(ostrakel::KitReview::proposal(kit)), answers_(answers), onAccept_(std::move(onAccept)),
      onSkip_(std::move(onSkip)) {
    setObjectName("kitreview");
    setWindowModality(Qt::WindowModal);
    setFixedSize(520, 560);
    const auto named = ostrakel::KitReview::namedVolumes(answers_, kit_);
    pending_ = ostrakel::KitReview::initialPending(kit_, named);
    for (std::size_t i = 0; i < kit_.cylinders.size(); ++i) {
        std::map<Field, std::string> texts;
        for (Field f : ostrakel::KitReview::allFields) {
            // A value still to confirm starts with an empty text, so its card shows the suggestion
            // only as a placeholder; a confirmed one is written out as if typed. Later an empty
            // text is how accept() knows an untouched value.
            texts[f] = pending_[i].contains(f)
                           ? std::string()
                           : ostrakel::KitReview::suggestion(kit_.cylinders[i], f);
        }
        texts_.push_back(std::move(texts));
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    auto* title = new QLabel(kitText("cpKitReviewTitle"), body);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    title->setFont(big);
    title->setWordWrap(true);
    column->addWidget(title);
    auto* explain = new QLabel(kitText("cpKitReviewText"), body);
    explain->setObjectName("kitreview.text");
    explain->setWordWrap(true);
    GuidedUi::small(explain, false, true);
    column->addWidget(explain);
    const std::string mainTitle =
        answers_.mainCylinder ? ostrakel::PT::mainTitle(*answers_.mainCylinder) : std::string();
    if (const auto line = ostrakel::KitReview::answersLine(answers_, mainTitle)) {
        auto* answersLabel = new QLabel(q(*line), body);
        answersLabel->setObjectName("kitreview.answers");
        answersLabel->setWordWrap(true);
        QFont bold = answersLabel->font();
        bold.setBold(true);
        answersLabel->setFont(bold);
        column->addWidget(answersLabel);
    }
    name_ = new QLineEdit(q(kit_.name), body);
    name_->setObjectName("kitreview.name");
    name_->setPlaceholderText(kitText("cpKitName"));
    column->addWidget(name_);
    cards_ = new QVBoxLayout;
    cards_->setSpacing(8);
    column->addLayout(cards_);
    auto* add = new QPushButton(kitText("cpCylAdd"), body);
    add->setObjectName("kitreview.add");
    connect(add, &QPushButton::clicked, this, [this] { addCylinder(); });
    column->addWidget(add, 0, Qt::AlignLeft);
    pendingBox_ = new QWidget(body);
    auto* pendingColumn = new QVBoxLayout(pendingBox_);
    pendingColumn->setContentsMargins(0, 0, 0, 0);
    auto* pendingNote = new QLabel(kitText("tc2KitPendingNote"), pendingBox_);
    pendingNote->setWordWrap(true);
    GuidedUi::small(pendingNote, false, true);
    auto* takeButton = new QPushButton(kitText("tc2KitTake"), pendingBox_);
    takeButton->setObjectName("kitreview.take");
    connect(takeButton, &QPushButton::clicked, this, [this] { take(); });
    pendingColumn->addWidget(pendingNote);
    pendingColumn->addWidget(takeButton, 0, Qt::AlignLeft);
    // Taken or added, the kit keeps the proposals' room: "Add cylinder" above and the lines
    // below stay under the pointer.
    auto keep = pendingBox_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    pendingBox_->setSizePolicy(keep);
    column->addWidget(pendingBox_);
    auto* suit = new QLabel(kitText("cpKitSuitNone"), body);
    suit->setWordWrap(true);
    GuidedUi::small(suit, false, true);
    column->addWidget(suit);
    column->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    outer->addWidget(line);
    // The refusal stands above the button that was pressed, never below the scrolled part.
    problemLabel_ = new QLabel(this);
    problemLabel_->setObjectName("kitreview.problem");
    problemLabel_->setWordWrap(true);
    problemLabel_->setContentsMargins(16, 8, 16, 0);
    GuidedUi::tone(problemLabel_, GuidedUi::Tone::red);
    outer->addWidget(problemLabel_);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 10, 16, 12);
    auto* skip = new QPushButton(kitText("cpKitSkip"), this);
    skip->setObjectName("kitreview.skip");
    skip->setAutoDefault(false);
    connect(skip, &QPushButton::clicked, this, [this] {
        // The sheet does not hide or close itself on either answer; what follows is left to the
        // callbacks. An empty std::function would throw when called, hence the test here and in
        // accept().
        if (onSkip_) {
            onSkip_();
        }
    });
    auto* acceptButton = new QPushButton(kitText("cpKitAccept"), this);
    acceptButton->setObjectName("kitreview.accept");
    acceptButton->setDefault(true);
    connect(acceptButton, &QPushButton::clicked, this, [this] { accept(); });
    bar->addWidget(skip);
    bar->addStretch(1);
    bar->addWidget(acceptButton);
    outer->addLayout(bar);
    rebuild();
}

// Ignoring the event refuses each request to close, including close() called from code, which then
// returns false. Whoever ends the sheet has to hide or destroy it instead.
void KitReviewSheet::closeEvent(QCloseEvent* event) {
    event->ignore();
}

// Keystrokes reach only texts_; here they enter kit_, and pending_ is replaced by what apply()
// still finds open. The actions call this before they read or change the kit, since otherwise
// values typed since the last action would be missing from it. It leaves the cards alone, so a
// caller that wants the result seen calls rebuild() afterwards.
void KitReviewSheet::absorb() {
    auto applied = ostrakel::KitReview::apply(kit_, texts_, pending_);
    kit_ = std::move(applied.kit);
    pending_ = std::move(applied.pending);
    if (!ostrakel::Units::isImperial()) {
        return;
    }
    // Cubic feet follow the start pressure: a confirmed size shows its figure at the new fill,
    // so reading it again leaves the litres as they are.
    for (std::size_t i = 0; i < kit_.cylinders.size() && i < texts_.size(); ++i) {
        if (i < pending_.size() && !pending_[i].contains(Field::v)) {
            texts_[i][Field::v] = ostrakel::KitReview::suggestion(kit_.cylinders[i], Field::v);
        }
    }
}

void KitReviewSheet::addCylinder() {
    absorb();
    kit_.cylinders.push_back(ostrakel::KitReview::added(kit_));
    // All four values start open and empty, so the new card shows suggestions as placeholders and
    // carries the badge until they are confirmed. The three pushes keep the lists the same length.
    pending_.push_back({Field::v, Field::o, Field::h, Field::b});
    texts_.push_back({{Field::v, ""}, {Field::o, ""}, {Field::h, ""}, {Field::b, ""}});
    rebuild();
}

// absorb() has to come before the erasing, while texts_ still lines up with the cylinders it was
// typed for. The cards are then made anew, because their handlers hold an index: with cylinder 0
// of three removed, the former 1 and 2 become 0 and 1.
void KitReviewSheet::remove(std::size_t index) {
    absorb();
    if (index >= kit_.cylinders.size()) {
        return;
    }
    const auto at = static_cast<std::ptrdiff_t>(index);
    kit_.cylinders.erase(kit_.cylinders.begin() + at);
    pending_.erase(pending_.begin() + at);
    texts_.erase(texts_.begin() + at);
    rebuild();
}

// After the first absorb() the pending sets name what is not yet confirmed. Each such text is
// overwritten with its suggestion, even one with something unfinished in it, which is where this
// differs from accept(). The second absorb() then carries the filled texts into kit_.
void KitReviewSheet::take() {
    absorb();
    for (std::size_t i = 0; i < kit_.cylinders.size(); ++i) {
        for (Field f : pending_[i]) {
            texts_[i][f] = ostrakel::KitReview::suggestion(kit_.cylinders[i], f);
        }
    }
    pending_ = ostrakel::KitReview::takeSuggested(pending_);
    // An earlier refusal no longer fits the filled kit, and rebuild() would go on showing it.
    problem_.reset();
    absorb();
    rebuild();
}

// Replaces QDialog's accept() without calling it, so the dialog neither hides nor sets a result
// here. The steps are: take in what was typed, fill what was left untouched, take that in too,
// then check. A kit with a problem goes back to the cards and onAccept_ is not called.
void KitReviewSheet::accept() {
    absorb();
    // "Use this kit" uses the kit as shown: a value left untouched is its suggestion, as "Take
    // this kit" would fill it. Half a gas typed (helium without its oxygen) is the diver's
    // unfinished answer, never completed by a guess.
    for (std::size_t i = 0; i < kit_.cylinders.size() && i < pending_.size(); ++i) {
        auto& texts = texts_[i];
        // Settled once before the inner loop. Tested inside it, a suggestion just filled in for
        // one part of the gas would count as typed and the other part would stay empty. With
        // helium 35 typed and oxygen empty, oxygen is left open while volume and pressure are
        // still filled.
        const bool gasTyped = !texts[Field::o].empty() || !texts[Field::h].empty();
        for (Field f : pending_[i]) {
            const bool gas = f == Field::o || f == Field::h;
            if (!texts[f].empty() || (gas && gasTyped)) {
                continue;
            }
            texts[f] = ostrakel::KitReview::suggestion(kit_.cylinders[i], f);
        }
    }
    absorb();
    problem_ = ostrakel::KitReview::problem(kit_, pending_);
    if (problem_) {
        rebuild();
        return;
    }
    // The typed name goes into a copy only; kit_ keeps its own, which a blank name field falls
    // back to.
    auto copy = kit_;
    if (auto name = kitName(name_->text())) {
        copy.name = std::move(*name);
    }
    if (onAccept_) {
        onAccept_(std::move(copy));
    }
}

void KitReviewSheet::rebuild() {
    // A card's own remove button may be the press still running: cards go once it is over.
    while (auto* item = cards_->takeAt(0)) {
        // takeAt() hands the layout item over, but the item does not own its widget: the item is
        // deleted here, the card is retired separately.
        GuidedUi::retire(item->widget());
        delete item;
    }
    for (std::size_t i = 0; i < kit_.cylinders.size(); ++i) {
        cards_->addWidget(cylinderCard(i));
    }
    bool open = false;
    for (const auto& set : pending_) {
        open = open || !set.empty();
    }
    pendingBox_->setVisible(open);
    problemLabel_->setVisible(problem_.has_value());
    problemLabel_->setText(problem_ ? q(problem_->message) : QString());
}

QWidget* KitReviewSheet::cylinderCard(std::size_t index) {
    auto* card = new QFrame;
    card->setObjectName("kitreview.card" + QString::number(index));
    // The dot in the object name is escaped, or the style sheet would read what follows it as a
    // class name. Selecting by name also keeps the tint and the round corners off the labels and
    // fields inside.
    card->setStyleSheet(QStringLiteral("#kitreview\\.card%1 { background: rgba(10, 100, 214, "
                                       "0.06); border-radius: 12px; }")
                            .arg(index));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(10, 8, 10, 10);
    auto* header = new QHBoxLayout;
    const auto& cylinder = kit_.cylinders[index];
    auto* title = new QLabel(q(ostrakel::ProfileWebText::text("cpCylN", index + 1)) +
                                 QStringLiteral(" · ") + roleText(cylinder.role),
                             card);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    header->addWidget(title);
    // A cylinder is proposed while any of its values is still the suggestion; the badge keeps
    // its room when taken, so the title row does not shift.
    auto* badge = new QLabel(kitText("cpProposed"), card);
    badge->setObjectName("kitreview.proposed" + QString::number(index));
    badge->setStyleSheet(QStringLiteral("QLabel { color: #c25e00; background: rgba(255, 149, 0, "
                                        "0.15); border-radius: 7px; padding: 1px 6px; }"));
    GuidedUi::small(badge);
    auto keep = badge->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    badge->setSizePolicy(keep);
    badge->setVisible(index < pending_.size() && !pending_[index].empty());
    header->addWidget(badge);
    header->addStretch(1);
    // No remove button on a lone cylinder, so the diver cannot empty the kit from the cards.
    if (kit_.cylinders.size() >= 2) {
        auto* del = new QPushButton(kitText("cpCylDel"), card);
        del->setObjectName("kitreview.del" + QString::number(index));
        del->setFlat(true);
        del->setAutoDefault(false);
        connect(del, &QPushButton::clicked, this, [this, index] { remove(index); });
        header->addWidget(del);
    }
    column->addLayout(header);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    int col = 0;
    for (Field f : ostrakel::KitReview::allFields) {
        auto* caption = new QLabel(fieldLabel(f), card);
        GuidedUi::small(caption, false, true);
        auto* edit = new QLineEdit(card);
        edit->setObjectName("kitreview." + q(ostrakel::rawValue(f)) + QString::number(index));
        edit->setAlignment(Qt::AlignRight);
        edit->setMinimumWidth(90);
        edit->setPlaceholderText(q(ostrakel::KitReview::suggestion(cylinder, f)));
        edit->setText(q(texts_[index][f]));
        // textEdited comes from typing and not from setText(), so filling the field above writes
        // nothing back. The handler only stores the text: badge, kit and pending sets wait for the
        // next button. The index is tested because a retired card can outlive its cylinder.
        connect(edit, &QLineEdit::textEdited, this, [this, index, f](const QString& text) {
            if (index < texts_.size()) {
                texts_[index][f] = text.toStdString();
            }
        });
        grid->addWidget(caption, 0, col);
        grid->addWidget(edit, 1, col);
        ++col;
    }
    column->addLayout(grid);
    return card;
}

} // namespace trevanor
