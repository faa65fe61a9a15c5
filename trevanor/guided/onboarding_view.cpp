// The first-run interview and its completion.
#include "trevanor/guided/onboarding_view.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/guided_ui.hpp"
#include "trevanor/guided/kit_review_sheet.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_guided.hpp"

#include "ostrakel/cert/cert_grant.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/onboarding_seed.hpp"
#include "ostrakel/guided/onboarding_texts.hpp"
#include "ostrakel/guided/plan_texts.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/profile_web_text.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/text_join.hpp"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

namespace {

using GuidedUi::pt;

// The result is converted on each call, so a label keeps the wording it was built with until its
// page is built again.
QString profileText(std::string_view key) {
    return q(ostrakel::ProfileWebText::text(key));
}

// The scale multiplies the label's own default point size, so 1.45 on a 10 pt font gives 14.5 pt
// and the pages follow the system font. The label is returned without a parent; adding it to a
// page's layout hands it to that page, which deletes it along with itself.
QLabel* styled(const QString& text, double scale, bool bold, bool secondary) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    label->setFont(font);
    if (secondary) {
        GuidedUi::tone(label, GuidedUi::Tone::secondary);
    }
    return label;
}

QLabel* pageTitle(const QString& text) {
    return styled(text, 1.45, true, false);
}
QLabel* lead(const QString& text) {
    return styled(text, 0.95, false, true);
}
QLabel* head(const QString& text) {
    return styled(text, 1.05, true, false);
}
QLabel* hint(const QString& text) {
    return styled(text, 0.85, false, true);
}

// A key without a known level is returned as it came, so a card made through this callback still
// has a name to show. It is handed to the certification seed in declined().
std::string defaultLevelName(std::string_view key) {
    if (const auto* level = ostrakel::CertificationRules::level(key)) {
        return level->name();
    }
    return std::string(key);
}

// The checked state changes only the weight of the text. The visible tick or dot is a character
// that option() writes into the button's label.
const char* const optionStyle =
    "QPushButton { text-align: left; padding: 12px; border-radius: 12px; border: none; "
    "background: palette(base); }"
    "QPushButton:checked { font-weight: 600; }";

} // namespace

// With no draft from the caller, the view's own draft takes its place and the constructor below
// does all the work.
OnboardingView::OnboardingView(Store& store, QWidget* parent)
    : OnboardingView(store, ownDraft_, parent) {}

// The frame (back, progress, skip, scroll area, next) is built once here, and showPage() then
// swaps only the page inside it. The first page shown is the draft's step, so a view built again
// on the same draft opens where the diver had got to.
OnboardingView::OnboardingView(Store& store, OnboardingDraft& draft, QWidget* parent)
    : QWidget(parent), store_(store), step_(draft.step), skipped_(draft.skipped), a_(draft.answers),
      sacB_(draft.sacBottom), sacD_(draft.sacDeco) {
    setObjectName("onboarding");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 16, 16, 16);
    back_ = new QPushButton(QStringLiteral("\u2039"), this);
    back_->setObjectName("onb.back");
    back_->setFlat(true);
    back_->setFixedWidth(32);
    connect(back_, &QPushButton::clicked, this, [this] {
        // Stepping back from the last page returns the diver to the interview, so hiding the view
        // no longer counts as skipping it. Back goes one step from the current page, not to where
        // Skip was pressed: skipping from page 0 and then pressing Back opens page 2.
        skipped_ = false;
        setStep(step_ - 1);
    });
    bar->addWidget(back_);
    auto* progress = new QHBoxLayout;
    progress->setSpacing(4);
    for (int i = 0; i < 4; ++i) {
        auto* capsule = new QFrame(this);
        capsule->setFixedHeight(4);
        capsule->setObjectName("onb.progress" + QString::number(i));
        capsules_.push_back(capsule);
        progress->addWidget(capsule, 1);
    }
    bar->addLayout(progress, 1);
    skip_ = new QPushButton(this);
    skip_->setObjectName("onb.skip");
    skip_->setFlat(true);
    // Skip keeps its room on the last page, where it is gone, so the progress line stays put.
    QSizePolicy keepsRoom = skip_->sizePolicy();
    keepsRoom.setRetainSizeWhenHidden(true);
    skip_->setSizePolicy(keepsRoom);
    connect(skip_, &QPushButton::clicked, this, [this] {
        // Skipping over the breathing page leaves its answer open.
        step_ = 3;
        skipped_ = true;
        showPage();
    });
    bar->addWidget(skip_);
    column->addLayout(bar);
    scroll_ = new QScrollArea(this);
    // The page takes the width of the viewport, up to the maximum that showPage() sets on it.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    column->addWidget(scroll_, 1);
    next_ = new QPushButton(this);
    next_->setObjectName("onb.next");
    next_->setDefault(true);
    next_->setMinimumHeight(40);
    // There is no upper check here: setStep() clamps, and the button is hidden on the last page
    // anyway.
    connect(next_, &QPushButton::clicked, this, [this] { setStep(step_ + 1); });
    auto* nextRow = new QHBoxLayout;
    nextRow->setContentsMargins(16, 16, 16, 16);
    nextRow->addWidget(next_);
    column->addLayout(nextRow);
    // This must stay last: showPage() touches the back, skip and next buttons, the four capsules
    // and the scroll area, which all have to exist by then.
    showPage();
}

// A skip becomes final here rather than in the Skip handler, which leaves the diver free to pick a
// mode or go back after pressing it.
void OnboardingView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A minimised window is no way out of the onboarding; another page or closing the window is.
    if (skipped_ && !event->spontaneous()) {
        // Cleared before the model is told, so one skip is reported once even if the view is
        // hidden again.
        skipped_ = false;
        auto& model = store_.guided().duzedurid();
        // The model is marked done only while it still wants the onboarding shown; if it has
        // already been settled some other way, nothing is written.
        if (model.showOnboarding()) {
            model.setOnboardingDone();
        }
    }
}

// Moves to a page by number, held to 0 to 3. Asking for the current page returns early, without a
// redraw; answer handlers that need one call showPage() themselves.
void OnboardingView::setStep(int step) {
    step = std::clamp(step, 0, 3);
    if (step == step_) {
        return;
    }
    step_ = step;
    // Reaching the breathing page by Next or Back counts as accepting its default, so passing on
    // without a press still records an answer. An answer already given, such as "own", is kept.
    if (step_ == 2 && !a_.sac) {
        a_.sac = "def";
    }
    showPage();
}

// Builds one answer row for both kinds of question: box marks for pick-any, round marks for
// pick-one. The mark is part of the text and does not change when the button toggles itself, so
// the click handlers write the answer and call showPage(), which draws the row again from the
// draft.
QPushButton* OnboardingView::option(const QString& title, const QString& subtitle, bool selected,
                                    bool multi, const QString& id) {
    const QString mark = multi ? (selected ? QStringLiteral("\u2611") : QStringLiteral("\u2610"))
                               : (selected ? QStringLiteral("\u25c9") : QStringLiteral("\u25cb"));
    auto* button = new QPushButton(mark + "  " + title +
                                   (subtitle.isEmpty() ? QString() : "\n      " + subtitle));
    button->setCheckable(true);
    button->setChecked(selected);
    button->setStyleSheet(optionStyle);
    button->setFocusPolicy(Qt::TabFocus);
    if (!id.isEmpty()) {
        button->setObjectName(id);
    }
    return button;
}

// Rebuilds the current page from the answers and brings the frame into line with the step. Widgets
// on a page hold no state worth keeping, so a handler changes the answer first and then calls
// this.
void OnboardingView::showPage() {
    back_->setEnabled(step_ > 0);
    // On the first page the button is blank and disabled instead of hidden; it keeps its fixed
    // width, so the progress line does not shift.
    back_->setText(step_ > 0 ? QStringLiteral("\u2039") : QString());
    // Capsules up to and including the current step are lit: on step 1 the first two are
    // highlighted and the other two are grey.
    for (int i = 0; i < 4; ++i) {
        capsules_[static_cast<std::size_t>(i)]->setStyleSheet(
            step_ >= i ? QStringLiteral("background: palette(highlight); border-radius: 2px;")
                       : QStringLiteral("background: rgba(128,128,128,0.3); border-radius: 2px;"));
    }
    skip_->setText(pt("Пропустить", "Skip"));
    skip_->setVisible(step_ < 3);
    next_->setText(pt("Далее", "Next") + QStringLiteral("  \u203a"));
    // The last page has no Next; it is left through one of its mode cards.
    next_->setVisible(step_ <= 2);
    auto* body = new QWidget;
    auto* page = new QVBoxLayout(body);
    page->setContentsMargins(16, 0, 16, 16);
    page->setSpacing(10);
    body->setMaximumWidth(640);
    switch (step_) {
    case 0:
        pageAbout(page);
        break;
    case 1:
        pageKit(page);
        break;
    case 2:
        pageBreathing(page);
        break;
    default:
        pageModes(page);
        break;
    }
    page->addStretch(1);
    // An answer redraws its page where the diver was; a new page starts at the top.
    const int scrolled = shownStep_ == step_ ? scroll_->verticalScrollBar()->value() : 0;
    // The answer pressed lives in the page being replaced: it goes once the press is over.
    GuidedUi::retire(scroll_->takeWidget());
    scroll_->setWidget(body);
    // The scroll bar's range follows the size of the page. Without sizing the page first, the old
    // position could be clamped to a range that is still too short, and the page would jump.
    body->adjustSize();
    scroll_->verticalScrollBar()->setValue(scrolled);
    // Updated only after the comparison above, which needs the step of the page that was on screen
    // before.
    shownStep_ = step_;
}

void OnboardingView::pageAbout(QVBoxLayout* page) {
    page->addWidget(pageTitle(pt("Расскажите о себе", "Tell us about yourself")));
    page->addWidget(lead(pt("Три коротких вопроса — Trevanor подставит ответы в планы. Всё "
                            "можно поменять в Профиле.",
                            "Three short questions — Trevanor puts the answers into the plans. "
                            "Everything can be changed in Profile.")));
    page->addSpacing(6);
    page->addWidget(head(pt("Какое у вас обучение? Можно несколько", "Your training? Pick any")));
    for (const auto& item : ostrakel::PT::trainingItems()) {
        const bool on =
            std::find(a_.training.begin(), a_.training.end(), item.key) != a_.training.end();
        auto* row =
            option(q(item.title), q(item.subtitle), on, true, "onb.training." + q(item.key));
        // The handler runs long after the loop has ended, so it holds its own copy of the key.
        const auto key = item.key;
        connect(row, &QPushButton::clicked, this, [this, key] {
            // A press toggles the key: present, it is removed in every occurrence; absent, it goes
            // to the end, so the list keeps the order of pressing.
            auto& t = a_.training;
            if (std::find(t.begin(), t.end(), key) != t.end()) {
                t.erase(std::remove(t.begin(), t.end(), key), t.end());
            } else {
                t.push_back(key);
            }
            // The level question below belongs to the "aow" training alone. Dropping that training
            // drops its answer too, otherwise a level chosen earlier would stay in the answers
            // with no question on screen. Picking "aow" again asks afresh.
            if (std::find(t.begin(), t.end(), "aow") == t.end()) {
                a_.owLevel.reset();
            }
            showPage();
        });
        page->addWidget(row);
    }
    const bool aow = std::find(a_.training.begin(), a_.training.end(), "aow") != a_.training.end();
    // The follow-up needs both the training and the first-run switch; finish() checks the same
    // switch before it offers any review.
    if (aow && ostrakel::Fix181Gate::firstRunOn(store_.defaults())) {
        page->addSpacing(6);
        auto* question = head(profileText("cpOwQ"));
        question->setObjectName("onb.owQ");
        page->addWidget(question);
        for (const char* level : {"ow", "aow"}) {
            // The string_view makes this a comparison of characters; comparing the two pointers
            // would not be reliable.
            auto* row =
                option(profileText(level == std::string_view("ow") ? "cpOw" : "cpAow"), {},
                       a_.owLevel == std::string(level), false, QStringLiteral("onb.ow.") + level);
            const std::string value = level;
            connect(row, &QPushButton::clicked, this, [this, value] {
                a_.owLevel = value;
                showPage();
            });
            page->addWidget(row);
        }
        // The hint stands only while the question is open and goes with the redraw after the first
        // press.
        if (!a_.owLevel) {
            page->addWidget(hint(profileText("cpOwHint")));
        }
    }
}

// Two kinds of control share this page. The main cylinder rows redraw the page after a press,
// while the segmented rows only store the answer, since their button group moves the highlight by
// itself.
void OnboardingView::pageKit(QVBoxLayout* page) {
    page->addWidget(pageTitle(pt("С чем вы ныряете?", "What do you dive with?")));
    page->addWidget(lead(pt("Это сохранится в профиле. Баллоны и газы для каждого плана вы "
                            "выбираете отдельно.",
                            "This is saved in your profile. You choose the cylinders and gases "
                            "for each plan separately.")));
    page->addWidget(head(pt("Основной баллон", "Main cylinder")));
    auto* mainHint = hint(
        pt("Это стартовые варианты, а не жёсткие размеры. Объём каждого баллона можно изменить "
           "позже: Профиль → Снаряжение или баллоны в плане.",
           "These are starting presets, not fixed sizes. You can change each cylinder’s volume "
           "later in Profile → Gear or in the plan’s cylinders."));
    mainHint->setObjectName("onb.mainHint");
    page->addWidget(mainHint);
    for (const auto& [key, title] : ostrakel::PT::mainItems()) {
        auto* row = option(q(title), {}, a_.mainCylinder == key, false, "onb.main." + q(key));
        const auto chosen = key;
        connect(row, &QPushButton::clicked, this, [this, chosen] {
            a_.mainCylinder = chosen;
            showPage();
        });
        page->addWidget(row);
    }
    // Builds a row of joined buttons of which one at most is checked. Each button's id is its
    // index in the labels, and that id is what the choose callback receives. A selected index of
    // -1 leaves the whole row unchecked.
    const auto segmented = [this, page](const QString& id, const std::vector<QString>& labels,
                                        int selected, auto choose) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        // The group is owned by the page's body widget, so it goes when the page is replaced and
        // does not pile up on the view.
        auto* group = new QButtonGroup(page->parentWidget());
        for (std::size_t i = 0; i < labels.size(); ++i) {
            auto* segment = new QPushButton(labels[i]);
            segment->setObjectName(id + "." + QString::number(i));
            segment->setCheckable(true);
            segment->setChecked(static_cast<int>(i) == selected);
            segment->setFocusPolicy(Qt::TabFocus);
            segment->setStyleSheet(QStringLiteral(
                "QPushButton { padding: 5px 8px; border: 1px solid rgba(128,128,128,0.4); }"
                "QPushButton:checked { background: palette(highlight); "
                "color: palette(highlighted-text); }"));
            group->addButton(segment, static_cast<int>(i));
            row->addWidget(segment);
        }
        row->addStretch(1);
        connect(group, &QButtonGroup::idClicked, this, choose);
        page->addLayout(row);
    };
    const QString stagesTitle = pt("Стейджи / деко-баллоны", "Stages / deco cylinders");
    page->addWidget(head(stagesTitle));
    // "None" sits at index 0 and the numbers 1 to 6 follow, so a button's id is the number of
    // stages itself: pressing "3" stores 3. Any label put in front would break that.
    std::vector<QString> stageLabels{pt("Нет", "None")};
    for (int i = 1; i <= 6; ++i) {
        stageLabels.push_back(QString::number(i));
    }
    // An open answer is shown as "None" but is not stored as 0; the field stays unset until the
    // diver presses a segment.
    segmented("onb.stages", stageLabels, static_cast<int>(a_.stages.value_or(0)),
              [this](int id) { a_.stages = id; });
    page->addWidget(head(pt("Компьютер", "Computer")));
    // The keys must stay in the order of the labels passed below, because the id pressed indexes
    // this table: id 1 is labelled Shearwater and stores "sw". The table is static, so the handler
    // can still read it after this method has returned.
    static const char* const computers[] = {"garmin", "sw", "suunto", "other"};
    // Stays -1 when no computer has been chosen, so no segment looks preselected.
    int computer = -1;
    for (int i = 0; i < 4; ++i) {
        if (a_.computer == std::string(computers[i])) {
            computer = i;
        }
    }
    segmented("onb.computer", {"Garmin", "Shearwater", "Suunto", pt("Другой", "Other")}, computer,
              [this](int id) { a_.computer = computers[id]; });
    auto* primary = hint(pt("Выберите основной комплект и основной компьютер для первого плана. "
                            "Можно указать до 6 стейджей. Состав комплекта и объёмы баллонов "
                            "затем можно изменить в профиле.",
                            "Choose your primary kit and primary computer for the first plan. "
                            "You can specify up to 6 stages. Kit contents and cylinder volumes "
                            "can be changed later in Profile."));
    primary->setObjectName("onb.primaryHint");
    page->addWidget(primary);
}

void OnboardingView::pageBreathing(QVBoxLayout* page) {
    page->addWidget(pageTitle(pt("Сколько вы дышите?", "How much do you breathe?")));
    // The rate's unit is the diver's: cu ft/min on an imperial screen.
    auto* rmvLead = lead(
        pt("RMV — расход у поверхности, %1. От него зависят газ и резерв в плане.",
           "RMV is the surface consumption, %1. Gas and reserve in the plan "
           "depend on it.")
            .arg(QString::fromStdString(ostrakel::Units::label(ostrakel::UnitQuantity::gasRate))));
    rmvLead->setObjectName("onb.sacLead");
    page->addWidget(rmvLead);
    // The "def" row also shows as selected when the answer is unset. That matters for a view
    // opened straight on this page, where setStep() has not filled in the default.
    const auto sacRow = [this, page](const QString& title, const char* value, const QString& id) {
        auto* row = option(title, {},
                           value == std::string_view("def") ? (!a_.sac || *a_.sac == "def")
                                                            : a_.sac == std::string(value),
                           false, id);
        const std::string chosen = value;
        connect(row, &QPushButton::clicked, this, [this, chosen] {
            a_.sac = chosen;
            showPage();
        });
        page->addWidget(row);
    };
    sacRow(q(ostrakel::PT::sacDef()), "def", "onb.sac.def");
    sacRow(pt("Знаю свой", "I know mine"), "own", "onb.sac.own");
    // The steppers exist only while "own" is chosen. Their numbers live outside the answer itself,
    // so switching to another row and back brings them up unchanged.
    if (a_.sac == std::string("own")) {
        // Changes one rate in steps of 1 between low and high. The limits are enforced twice: a
        // button is disabled at its end, and the handler clamps, so 8.5 less one with a low of 8
        // gives 8 and not 7.5.
        const auto stepper = [this, page](const QString& title, double& value, double low,
                                          double high, const QString& id) {
            auto* row = new QHBoxLayout;
            row->setContentsMargins(30, 0, 0, 0);
            auto* label = new QLabel(title + " " + q(ostrakel::PT::sacNumber(value)) + " " +
                                     q(ostrakel::Units::label(ostrakel::UnitQuantity::gasRate)));
            label->setObjectName(id);
            auto* minus = new QPushButton(QStringLiteral("\u2212"));
            minus->setObjectName(id + "-");
            minus->setEnabled(value > low);
            auto* plus = new QPushButton(QStringLiteral("+"));
            plus->setObjectName(id + "+");
            plus->setEnabled(value < high);
            for (auto* b : {minus, plus}) {
                b->setFixedWidth(32);
                b->setFocusPolicy(Qt::TabFocus);
            }
            // The handlers outlive this call, so they keep the address of the rate's field, which
            // stays valid when the page with the buttons is replaced.
            double* target = &value;
            connect(minus, &QPushButton::clicked, this, [this, target, low] {
                *target = std::max(low, *target - 1);
                showPage();
            });
            connect(plus, &QPushButton::clicked, this, [this, target, high] {
                *target = std::min(high, *target + 1);
                showPage();
            });
            row->addWidget(label, 1);
            row->addWidget(minus);
            row->addWidget(plus);
            page->addLayout(row);
        };
        // The deco rate may go down to 6 and the bottom rate only to 8; both stop at 40.
        stepper(pt("RMV дно", "RMV bottom"), sacB_, 8, 40, "onb.sacB");
        stepper(pt("RMV деко", "RMV deco"), sacD_, 6, 40, "onb.sacD");
    }
    sacRow(pt("Посчитать по дайвлогу", "From the dive log"), "log", "onb.sac.log");
}

// Picking a card ends the interview: there is no separate confirm button, and the press goes
// straight to finish().
void OnboardingView::pageModes(QVBoxLayout* page) {
    page->addWidget(pageTitle(pt("Что планируем?", "What are we planning?")));
    const auto suggested = a_.suggestedMode();
    for (const auto mode : {ostrakel::ProvMode::rec, ostrakel::ProvMode::ocTech,
                            ostrakel::ProvMode::ccrTech, ostrakel::ProvMode::vizu}) {
        // With no training chosen no card is marked, whatever mode the answers suggest.
        const bool recommended = !a_.training.empty() && mode == suggested;
        auto* card = new QPushButton;
        card->setObjectName("onb.mode." + q(ostrakel::rawValue(mode)));
        card->setFocusPolicy(Qt::TabFocus);
        card->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 14px; "
                                           "border-radius: 16px; border: none; "
                                           "background: palette(base); }"));
        card->setText(q(ostrakel::PT::mode(mode)) +
                      (recommended ? " · " + pt("советуем", "recommended") : QString()) + "\n" +
                      q(ostrakel::PT::modeSub(mode)) + QStringLiteral("   \u203a"));
        card->setProperty("recommended", recommended);
        connect(card, &QPushButton::clicked, this, [this, mode] { finish(mode); });
        page->addWidget(card);
    }
}

// Settles the interview by one of several routes. With the first-run switch off, the answers go
// straight to the store. With it on, empty answers only set the mode, a diver with no equipment
// may be shown a proposed kit first, and the rest goes to apply(). The finished signal is sent at
// the end of each route, so with a sheet open it waits for the diver.
void OnboardingView::finish(ostrakel::ProvMode mode) {
    auto answers = a_;
    // The two rates are copied in only for "own". Otherwise the steppers' starting values, 20 and
    // 15, would pass for numbers the diver gave.
    if (answers.sac == std::string("own")) {
        answers.sacBottom = sacB_;
        answers.sacDeco = sacD_;
    }
    auto& guided = store_.guided();
    if (!ostrakel::Fix181Gate::firstRunOn(store_.defaults())) {
        guided.finishOnboarding(answers.isEmpty() ? std::nullopt : std::optional(answers), mode);
        emit finished();
        return;
    }
    if (answers.isEmpty()) {
        guided.duzedurid().finishOnboarding(std::nullopt, mode);
        emit finished();
        return;
    }
    // A kit is proposed only to a diver who has none. When the seed yields no kit, control falls
    // through to the plain apply() at the end.
    if (store_.equipment().empty()) {
        if (auto kit = ostrakel::OnboardingSeed::kit(answers, ostrakel::PT::firstKitName(), mode)) {
            // The kit is moved into the proposal, so from here on it has to be read from there.
            // Both callbacks capture the proposal by value and do not depend on this method's
            // locals.
            const Proposal proposal{answers, mode, std::move(kit)};
            const auto reviewed =
                proposal.kit ? *proposal.kit
                             : ostrakel::EquipmentKit::captured(ostrakel::PlanInput::sampleTech());
            sheet_ = new KitReviewSheet(
                reviewed, answers,
                [this, proposal](ostrakel::EquipmentKit accepted) {
                    // The sheet is the one calling, so it is deleted later, once its own code has
                    // returned. The kit applied is the one handed back by the sheet, not the one
                    // first proposed.
                    sheet_->deleteLater();
                    apply(proposal, std::move(accepted), true);
                },
                [this, proposal] {
                    sheet_->deleteLater();
                    // Refusing the kit does not cancel the onboarding; it leads on to the question
                    // of the cards.
                    declined(proposal);
                },
                this);
            sheet_->open();
            return;
        }
    }
    apply(Proposal{answers, mode, std::nullopt}, std::nullopt, true);
}

// Ends the interview without a kit. The cards are worked out here only to see whether there is
// something to ask and to name the levels; apply() is passed a yes or no, not the cards.
void OnboardingView::declined(const Proposal& proposal) {
    const auto cards = ostrakel::OnboardingSeed::certifications(proposal.answers, defaultLevelName,
                                                                "", ostrakel::Date::now());
    // With certifications already stored, or none to derive from the answers, the question would
    // be pointless, so the answers are applied at once.
    if (!store_.certifications().empty() || cards.empty()) {
        apply(proposal, std::nullopt, true);
        return;
    }
    std::vector<std::string> levels;
    for (const auto& card : cards) {
        levels.push_back(card.level);
    }
    cardsAsk_ = new QMessageBox(this);
    cardsAsk_->setObjectName("onb.cardsAsk");
    cardsAsk_->setWindowModality(Qt::WindowModal);
    cardsAsk_->setText(profileText("tc2CardsTitle"));
    cardsAsk_->setInformativeText(
        q(ostrakel::ProfileWebText::text("tc2CardsText", ostrakel::joinText(levels, ", "))));
    auto* yes = cardsAsk_->addButton(profileText("tc2CardsYes"), QMessageBox::AcceptRole);
    yes->setObjectName("onb.cards.yes");
    auto* no = cardsAsk_->addButton(profileText("cpDelCancel"), QMessageBox::RejectRole);
    no->setObjectName("onb.cards.no");
    // The Escape key presses this button, so dismissing the question that way counts as a no and
    // the onboarding still completes.
    cardsAsk_->setEscapeButton(no);
    // The box does not block, so this handler does what is left of the work and carries copies of
    // what it needs. Yes and no both apply the answers without a kit and differ only in whether
    // cards are made.
    connect(cardsAsk_, &QMessageBox::buttonClicked, this,
            [this, proposal, yes, no](QAbstractButton* clicked) {
                cardsAsk_->deleteLater();
                if (clicked == yes || clicked == no) {
                    apply(proposal, std::nullopt, clicked == yes);
                }
            });
    // Returns at once; nothing has been stored yet at this point.
    cardsAsk_->open();
}

// The shared last step of the routes that pass through a review. An empty kit means that none was
// accepted.
void OnboardingView::apply(const Proposal& proposal, std::optional<ostrakel::EquipmentKit> kit,
                           bool makeCards) {
    const ostrakel::OnboardingReviewResult review{std::move(kit), makeCards};
    // The review is a local passed by address, so it is valid only during this call. The signal
    // follows the store's update, so its listeners run after the answers have been handed over.
    store_.guided().finishOnboarding(proposal.answers, proposal.mode, &review);
    emit finished();
}

} // namespace trevanor
