// The date and time step: planned depth, bottom time, the dive day, the repetitive-dive flag
// of the recreational mode and the warning of a cave plan without the cave card.
#include "trevanor/guided/editors/editor_controls.hpp"
#include "trevanor/guided/editors/editor_texts.hpp"
#include "trevanor/guided/editors/step_body.hpp"
#include "trevanor/guided/guided_ui.hpp"
#include "trevanor/texts/date_forms.hpp"

#include "ostrakel/deco/plan_totals.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/node_value.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace trevanor::StepEditors {

namespace {

using ostrakel::ProvMode;
using ostrakel::UnitQuantity;
namespace Units = ostrakel::Units;

/// {0} the bottom time in minutes, descent included.
constexpr ostrakel::TextId timeMeaningText{20101};
/// {0} the bottom time in minutes that the cave route's swim gives, descent included.
constexpr ostrakel::TextId routeTimeText{24800};
constexpr double shallowestM = 3;
constexpr double deepestM = 150;

class DateTimeBody : public StepBody {
public:
    DateTimeBody(StepLink link, QWidget* parent)
        : StepBody(link, parent), otherDate_(QDate::currentDate()) {
        auto* column = EditorControls::column(this);
        depth_ = new EditorControls::Stepper(QStringLiteral("plan.depth"), this);
        connect(depth_, &EditorControls::Stepper::stepped, this, [this](double shown) {
            // Whole display units, so imperial depths are stored as whole feet.
            const double metres =
                Units::metricFromDisplay(ostrakel::roundHalfAway(shown), UnitQuantity::depth);
            link_.set([metres](ostrakel::TreeAnswers a) {
                a.depth = metres;
                return a;
            });
        });
        time_ = new EditorControls::Stepper(QStringLiteral("plan.time"), this);
        time_->setRange(1, 300, 1);
        connect(time_, &EditorControls::Stepper::stepped, this, [this](double minutes) {
            link_.set([minutes](ostrakel::TreeAnswers a) {
                a.time = minutes;
                return a;
            });
        });
        column->addWidget(depth_);
        column->addWidget(time_);
        // What the typed time means, and the bottom time every output of the plan names.
        timeMeaning_ = EditorControls::note(QStringLiteral("plan.timeMeaning"), true, this);
        column->addWidget(timeMeaning_);

        auto* dates = new QHBoxLayout;
        dates->setSpacing(6);
        today_ = EditorControls::chip(QStringLiteral("plan.dateToday"), this);
        tomorrow_ = EditorControls::chip(QStringLiteral("plan.dateTomorrow"), this);
        for (auto [chip, day] : {std::pair{today_, "today"}, std::pair{tomorrow_, "tomorrow"}}) {
            connect(chip, &QPushButton::clicked, this, [this, d = std::string(day)] {
                link_.set([d](ostrakel::TreeAnswers a) {
                    a.diveDate = d;
                    return a;
                });
            });
            dates->addWidget(chip);
        }
        picker_ = new QDateEdit(otherDate_, this);
        picker_->setObjectName(QStringLiteral("plan.dateOther"));
        picker_->setCalendarPopup(true);
        DateForms::setUp(*picker_, false);
        // The wheel over the picker scrolls the page; only a pick changes the date.
        picker_->setFocusPolicy(Qt::StrongFocus);
        connect(picker_, &QDateEdit::dateChanged, this, [this](QDate day) {
            if (!day.isValid() || day == otherDate_) {
                return;
            }
            otherDate_ = day;
            const std::string text = day.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
            link_.set([text](ostrakel::TreeAnswers a) {
                a.diveDate = text;
                return a;
            });
        });
        dates->addWidget(picker_);
        dates->addStretch(1);
        column->addLayout(dates);

        noCard_ = new QLabel(this);
        noCard_->setObjectName(QStringLiteral("plan.noVizuCert"));
        noCard_->setTextFormat(Qt::PlainText);
        noCard_->setWordWrap(true);
        GuidedUi::tone(noCard_, GuidedUi::Tone::orange);
        column->addWidget(noCard_);
        repetitive_ = new QCheckBox(this);
        repetitive_->setObjectName(QStringLiteral("plan.repetitive"));
        connect(repetitive_, &QCheckBox::toggled, this, [this](bool on) {
            if (on == link_.tree().answers.repetitive) {
                return;
            }
            link_.set([on](ostrakel::TreeAnswers a) {
                a.repetitive = on;
                return a;
            });
        });
        column->addWidget(repetitive_);
        note_ = EditorControls::note(QStringLiteral("plan.dateNote"), true, this);
        column->addWidget(note_);
    }

    void refresh() override {
        const auto tree = link_.tree();
        const auto& a = tree.answers;
        // Imperial depths step on the 10 ft lines the stops and the result's quick change use:
        // a step of a converted metre would never reach 200 ft from 150 ft.
        const bool imperial = Units::isImperial();
        depth_->setRange(std::ceil(Units::display(shallowestM, UnitQuantity::depth)),
                         std::floor(Units::display(deepestM, UnitQuantity::depth)),
                         imperial ? 10 : 1, imperial);
        depth_->setValue(Units::display(a.depth, UnitQuantity::depth),
                         EditorTexts::text(EditorTexts::depth) + QStringLiteral(": ") +
                             q(ostrakel::NodeValue::depth(a.depth)));
        time_->setValue(a.time, EditorTexts::text(EditorTexts::time) + QStringLiteral(": ") +
                                    q(ostrakel::I18n::number(GuidedUi::round1(a.time))) +
                                    QStringLiteral(" ") + q(Units::minuteLabel()));
        const double bottom = ostrakel::PlanFormatter::bottomTimeMinutes(
            ostrakel::DuzeduridMapper::input(tree, link_.vm().context()));
        // A route of a set penetration makes its own time: a time typed here would change nothing.
        const bool routeTime = ostrakel::DuzeduridMapper::routeSetsTime(tree);
        time_->setVisible(!routeTime);
        timeMeaning_->setText(q(ostrakel::I18n::text(routeTime ? routeTimeText : timeMeaningText,
                                                     ostrakel::roundedInt64(bottom).value_or(0))));
        EditorControls::setChip(today_, GuidedUi::pt("Сегодня", "Today"), a.diveDate == "today");
        EditorControls::setChip(tomorrow_, GuidedUi::pt("Завтра", "Tomorrow"),
                                a.diveDate == "tomorrow");
        // A date of its own shows in the picker; the picker's own change is not written back.
        if (const QDate stored = QDate::fromString(QString::fromStdString(a.diveDate), Qt::ISODate);
            stored.isValid() && stored != picker_->date()) {
            otherDate_ = stored;
            const QSignalBlocker quiet(picker_);
            picker_->setDate(stored);
        }
        picker_->setToolTip(EditorTexts::text(EditorTexts::otherDate));
        picker_->setAccessibleName(EditorTexts::text(EditorTexts::otherDate));
        const bool noCard = link_.mode == ProvMode::vizu && link_.vm().context().vizuCertMissing;
        noCard_->setText(QStringLiteral("⚠ ") + EditorTexts::text(EditorTexts::noVizuCert));
        noCard_->setVisible(noCard);
        repetitive_->setText(GuidedUi::pt("Повторное погружение", "Repetitive dive"));
        repetitive_->setVisible(!noCard && link_.mode == ProvMode::rec);
        if (repetitive_->isChecked() != a.repetitive) {
            repetitive_->setChecked(a.repetitive);
        }
        note_->setText(EditorTexts::text(EditorTexts::dateNote));
    }

private:
    QDate otherDate_;
    EditorControls::Stepper* depth_;
    EditorControls::Stepper* time_;
    QLabel* timeMeaning_;
    QPushButton* today_;
    QPushButton* tomorrow_;
    QDateEdit* picker_;
    QLabel* noCard_;
    QCheckBox* repetitive_;
    QLabel* note_;
};

} // namespace

StepBody* dateTime(StepLink link, QWidget* parent) {
    return new DateTimeBody(link, parent);
}

} // namespace trevanor::StepEditors
