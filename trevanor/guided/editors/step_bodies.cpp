// The small steps: the cave route, the recreational gas and cylinder, the team, the plan
// options, the site and the plan step's progress indicator.
#include "trevanor/controls/fit_segmented.hpp"
#include "trevanor/guided/editors/editor_controls.hpp"
#include "trevanor/guided/editors/editor_texts.hpp"
#include "trevanor/guided/editors/step_body.hpp"
#include "trevanor/guided/guided_ui.hpp"
#include "trevanor/guided/pane/plan_tab_context.hpp"
#include "trevanor/guided/turn_rule_view.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_guided.hpp"

#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/gas/gas_input.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/node_value.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/text/units.hpp"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace trevanor::StepEditors {

namespace {

using ostrakel::ProvNode;
using ostrakel::UnitQuantity;

// Holds the controls of six steps, each a StepBody made by a factory function at the end. A
// constructor builds the widgets once and connects them; labels and values are filled in by
// refresh, so it must run before the controls read properly. Typed or picked answers go to the
// model through link_.set or the view model's update, and refresh reads the tree back into the
// same widgets. The plan step differs: it edits no answer and starts the computation when it is
// shown.
QPushButton* subButton(const QString& id, QWidget* parent, bool destructive) {
    auto* button = new QPushButton(parent);
    button->setObjectName(id);
    QFont font = button->font();
    font.setPointSizeF(font.pointSizeF() * 0.92);
    button->setFont(font);
    if (destructive) {
        button->setStyleSheet(QStringLiteral("QPushButton { color: #d32f2f; }"));
    }
    return button;
}

// Put together again on each refresh, so the label follows a change of depth unit.
QString stepDepthLabel(EditorTexts::Id id) {
    return EditorTexts::text(id) + QStringLiteral(", ") +
           q(ostrakel::Units::label(UnitQuantity::depth));
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

// Edits two distances that the model sets together: setRoute takes both, so each field's handler
// sends its own typed value along with the other one from the tree. A negative value is stopped
// before the model sees it.
class RouteBody : public StepBody {
public:
    RouteBody(StepLink link, QWidget* parent) : StepBody(link, parent) {
        auto* column = EditorControls::column(this);
        entry_ = new EditorControls::ValueRow(QStringLiteral("plan.routeEntry"), 100, this);
        penetration_ =
            new EditorControls::ValueRow(QStringLiteral("plan.routePenetration"), 100, this);
        for (auto* row : {entry_, penetration_}) {
            row->setPlaceholder(QStringLiteral("—"));
            column->addWidget(row);
        }
        connect(entry_, &EditorControls::ValueRow::edited, this, [this](const QString& text) {
            const auto entry = EditorControls::typedDepth(text);
            // A refused value returns before the update, so the field stays marked while the tree
            // keeps its old entry. A field with no value is not negative and goes on to setRoute
            // as an empty entry.
            if (refuseNegative(entry_, entry)) {
                return;
            }
            // The penetration is read from the tree handed to the callback and not from a copy
            // taken earlier, so this edit cannot put back an outdated one.
            link_.vm().update(link_.mode, [entry](const ostrakel::ModeTree& t) {
                return ostrakel::Duzedurid::setRoute(t, entry, t.answers.routePenetration);
            });
        });
        connect(penetration_, &EditorControls::ValueRow::edited, this, [this](const QString& text) {
            const auto penetration = EditorControls::typedDepth(text);
            if (refuseNegative(penetration_, penetration)) {
                return;
            }
            // The mirror of the entry handler: here the entry comes from the tree and the
            // penetration from the field.
            link_.vm().update(link_.mode, [penetration](const ostrakel::ModeTree& t) {
                return ostrakel::Duzedurid::setRoute(t, t.answers.routeEntry, penetration);
            });
        });
        remove_ = subButton(QStringLiteral("plan.routeRemove"), this, true);
        connect(remove_, &QPushButton::clicked, this, [this] {
            link_.vm().update(link_.mode, [](const ostrakel::ModeTree& t) {
                return ostrakel::Duzedurid::removeRoute(t);
            });
        });
        auto* row = new QHBoxLayout;
        row->addWidget(remove_);
        row->addStretch(1);
        column->addLayout(row);
    }

    void refresh() override {
        const auto a = link_.tree().answers;
        entry_->setLabel(stepDepthLabel(EditorTexts::entry));
        entry_->setShown(EditorControls::depthText(a.routeEntry));
        penetration_->setLabel(stepDepthLabel(EditorTexts::penetration));
        // A distance along the line, in the whole units the cave outputs name it in.
        penetration_->setShown(
            a.routePenetration
                ? QString::fromStdString(ostrakel::VizuFormat::distanceField(*a.routePenetration))
                : QString());
        remove_->setText(EditorTexts::text(EditorTexts::removeRoute));
    }

private:
    /// A depth above the surface is no route: the answer keeps what it held.
    static bool refuseNegative(EditorControls::ValueRow* row, std::optional<double> metres) {
        // No value counts as not negative; 0 passes and -5 is refused.
        const bool negative = metres && *metres < 0;
        // Called for good values too, with an empty message, which clears the mark left by an
        // earlier refusal.
        row->setRefused(negative,
                        negative ? EditorTexts::text(EditorTexts::negativeDepth) : QString());
        return negative;
    }

    EditorControls::ValueRow* entry_;
    EditorControls::ValueRow* penetration_;
    QPushButton* remove_;
};

// Unlike the route step, this one stores what was typed even when it cannot be read, and marks the
// field afterwards. The marks are worked out again on each refresh, so an answer that did not come
// from typing is marked as well.
class RecGasBody : public StepBody {
public:
    RecGasBody(StepLink link, QWidget* parent) : StepBody(link, parent) {
        auto* column = EditorControls::column(this);
        gas_ = new EditorControls::ValueRow(QStringLiteral("plan.recGas"), 160, this);
        cylinder_ = new EditorControls::ValueRow(QStringLiteral("plan.recCylinder"), 160, this);
        column->addWidget(gas_);
        column->addWidget(cylinder_);
        connect(gas_, &EditorControls::ValueRow::edited, this, [this](const QString& text) {
            const auto typed = EditorControls::trimmedAnswer(text);
            // Stays empty when the trimmed text holds no answer, and the edit below then clears
            // the stored gas.
            std::optional<std::string> gas;
            if (typed) {
                gas = utf8(*typed);
                // The field shows air in the diver's language; the answer keeps the name every
                // language reads back.
                if (*gas == ostrakel::GasWords::shown(ostrakel::Gas::air.name())) {
                    gas = ostrakel::Gas::air.name();
                }
            }
            link_.set([gas](ostrakel::TreeAnswers a) {
                a.recGas = gas;
                return a;
            });
            refuseGas(gas);
        });
        // Leaving the field settles it; a gas the planner cannot read stays refused.
        connect(gas_->lineEdit(), &QLineEdit::editingFinished, this,
                [this] { refuseGas(link_.tree().answers.recGas); });
        connect(cylinder_, &EditorControls::ValueRow::edited, this, [this](const QString& text) {
            const auto typed = EditorControls::trimmedAnswer(text);
            std::optional<std::string> litres;
            if (typed) {
                // The typed size is turned into the stored litres with the fill in force at this
                // moment; the tree holds the converted text and not the typed one.
                litres = ostrakel::PlanCodes::recCylinderLitres(utf8(*typed), fillBar());
            }
            link_.set([litres](ostrakel::TreeAnswers a) {
                a.recCylinder = litres;
                return a;
            });
            // Must follow the edit, because refuseCylinder judges the tree's answer and not the
            // text in the field.
            refuseCylinder();
        });
        connect(cylinder_->lineEdit(), &QLineEdit::editingFinished, this,
                [this] { refuseCylinder(); });
    }

    void refresh() override {
        const auto a = link_.tree().answers;
        gas_->setLabel(GuidedUi::pt("Газ", "Gas"));
        gas_->setShown(a.recGas ? q(ostrakel::GasWords::shown(*a.recGas)) : QString());
        refuseGas(a.recGas);
        cylinder_->setLabel(q(ostrakel::PT::cylinder()));
        // The reverse of the conversion made on typing: the stored litres are turned into field
        // text with the current fill, so the text can change when the fill does.
        cylinder_->setShown(q(ostrakel::PlanCodes::recCylinderField(a.recCylinder, fillBar())));
        refuseCylinder();
    }

private:
    /// The fill the plan is made at, so that the field's cubic feet are the result's.
    double fillBar() const {
        // Worked out from the current tree at each call. Writing and showing the cylinder both use
        // it; with two different fills, a size would come back from the tree as another figure.
        return ostrakel::DuzeduridMapper::recFillBar(link_.tree(), link_.vm().context());
    }

    /// The planner plans no gas it cannot read: it says so here, in the words of the result.
    void refuseGas(const std::optional<std::string>& gas) {
        // A missing gas is not an error; only a present text that does not parse is.
        const bool unreadable = gas && !ostrakel::GasInput::parse(*gas);
        // The text is wrapped in the form of a plan code, so that a typed foo that fails to parse
        // becomes UnreadableGas(foo), and PlanCodes::warning words it as it would any such code.
        gas_->setRefused(unreadable,
                         unreadable
                             ? q(ostrakel::PlanCodes::warning("UnreadableGas(" + *gas + ")", {},
                                                              ostrakel::PlanCodes::isRu()))
                             : QString());
    }

    /// A cylinder the plan refuses shows red with the result's own words, however it came.
    void refuseCylinder() {
        // Takes the mapper's whole list of unreadable answers and picks the first cylinder code
        // from it. The opening bracket is part of the prefix, so a longer code name that merely
        // begins the same way does not match.
        const auto codes = ostrakel::DuzeduridMapper::unreadableAnswers(link_.tree(), fillBar());
        const auto refused = std::ranges::find_if(
            codes, [](const std::string& c) { return c.starts_with("UnreadableCylinder("); });
        // The iterator is read only after the test against end(); with no cylinder code the mark
        // and message are cleared.
        cylinder_->setRefused(
            refused != codes.end(),
            refused != codes.end()
                ? q(ostrakel::PlanCodes::warning(*refused, {}, ostrakel::PlanCodes::isRu()))
                : QString());
    }

    EditorControls::ValueRow* gas_;
    EditorControls::ValueRow* cylinder_;
};

// Shows the team but does not edit its members here: one button leads to the team section, the
// other takes the team step out of the mode's tree.
class TeamBody : public StepBody {
public:
    TeamBody(StepLink link, QWidget* parent) : StepBody(link, parent) {
        auto* column = EditorControls::column(this);
        note_ = EditorControls::note(QStringLiteral("plan.teamNote"), false, this);
        column->addWidget(note_);
        // No pointer to the preview is kept and refresh does not reach it; the body owns it as its
        // parent and deletes it.
        column->addWidget(new TeamPreview(link_.ctx.store(), link_.mode, this));
        section_ = subButton(QStringLiteral("plan.teamSection"), this, false);
        connect(section_, &QPushButton::clicked, this, [this] { link_.ctx.go(AppSection::team); });
        remove_ = subButton(QStringLiteral("plan.teamRemove"), this, true);
        connect(remove_, &QPushButton::clicked, this, [this] {
            link_.vm().update(link_.mode, [](const ostrakel::ModeTree& t) {
                return ostrakel::Duzedurid::removeTeam(t);
            });
        });
        auto* row = new QHBoxLayout;
        row->addWidget(section_);
        row->addWidget(remove_);
        row->addStretch(1);
        column->addLayout(row);
    }

    void refresh() override {
        note_->setText(EditorTexts::text(EditorTexts::teamNote));
        section_->setText(QStringLiteral("👥 ") + Catalog::text(1245));
        remove_->setText(EditorTexts::text(EditorTexts::removeTeam));
        // Asked anew on each refresh, since whether the step may be removed depends on the tree as
        // it stands.
        remove_->setVisible(ostrakel::Duzedurid::isOptional(link_.tree(), ProvNode::team));
    }

private:
    QLabel* note_;
    QPushButton* section_;
    QPushButton* remove_;
};

// Offers the last stop as a choice of two depths and a button that shows the gradient factors.
class OptionsBody : public StepBody {
public:
    OptionsBody(StepLink link, QWidget* parent) : StepBody(link, parent) {
        auto* column = EditorControls::column(this);
        gf_ = subButton(QStringLiteral("plan.optsGf"), this, false);
        // The factors are not edited here: the click opens the gf step of the same mode, which has
        // an editor of its own.
        connect(gf_, &QPushButton::clicked, this,
                [this] { link_.vm().open(link_.mode, ProvNode::gf); });
        auto* gfRow = new QHBoxLayout;
        gfRow->addWidget(gf_);
        gfRow->addStretch(1);
        column->addLayout(gfRow);
        auto* stopRow = new QHBoxLayout;
        stopTitle_ = new QLabel(this);
        stopTitle_->setTextFormat(Qt::PlainText);
        // The -1 leaves both segments unselected until refresh reads the answer. The segment
        // order, 3 m and then 6 m, is relied on by the picked handler and by refresh, so all three
        // must change together.
        lastStop_ = new FitSegmented(
            {q(ostrakel::NodeValue::depth(3.0)), q(ostrakel::NodeValue::depth(6.0))}, -1, this);
        lastStop_->setStem(QStringLiteral("plan.lastStop"));
        connect(lastStop_, &FitSegmented::picked, this, [this](int index) {
            // The answer is stored in metres whatever the segment's text shows.
            const double metres = index == 0 ? 3.0 : 6.0;
            link_.set([metres](ostrakel::TreeAnswers a) {
                a.lastStop = metres;
                return a;
            });
        });
        stopRow->addWidget(stopTitle_);
        stopRow->addWidget(lastStop_);
        stopRow->addStretch(1);
        column->addLayout(stopRow);
    }

    void refresh() override {
        const auto a = link_.tree().answers;
        gf_->setText(q(ostrakel::PT::gfValue(a.gfLow, a.gfHigh)));
        // The button is hidden for the vpm algorithm and comes back on the next refresh after
        // another is chosen.
        gf_->setVisible(a.algorithm != "vpm");
        stopTitle_->setText(GuidedUi::pt("Последняя остановка", "Last stop"));
        // The segments' texts are written again because the depth texts made in the constructor
        // would not follow a later change of units.
        for (int i = 0; i < 2; ++i) {
            if (auto* button = qobject_cast<QAbstractButton*>(lastStop_->segment(i))) {
                button->setText(q(ostrakel::NodeValue::depth(i == 0 ? 3.0 : 6.0)));
            }
        }
        // Exact comparison works because the handler stores these same two literals. Another
        // value, such as 4.5, selects neither segment.
        lastStop_->setCurrent(a.lastStop == 3.0 ? 0 : a.lastStop == 6.0 ? 1 : -1);
    }

private:
    QPushButton* gf_;
    QLabel* stopTitle_;
    FitSegmented* lastStop_;
};

// A single free-text answer. Clearing the field empties the site, the same state that the editor's
// skip button leaves behind.
class SiteBody : public StepBody {
public:
    SiteBody(StepLink link, QWidget* parent) : StepBody(link, parent) {
        auto* column = EditorControls::column(this);
        site_ = new EditorControls::ValueRow(QStringLiteral("plan.site"), 160, this);
        column->addWidget(site_);
        connect(site_, &EditorControls::ValueRow::edited, this, [this](const QString& text) {
            const auto typed = EditorControls::trimmedAnswer(text);
            std::optional<std::string> site;
            if (typed) {
                site = utf8(*typed);
            }
            // The site is captured by value, so the edit holds no reference to this handler's
            // locals.
            link_.set([site](ostrakel::TreeAnswers a) {
                a.site = site;
                return a;
            });
        });
    }

    void refresh() override {
        const auto a = link_.tree().answers;
        site_->setLabel(GuidedUi::pt("Место", "Site"));
        site_->setPlaceholder(EditorTexts::text(EditorTexts::optional));
        site_->setShown(a.site ? q(*a.site) : QString());
    }

private:
    EditorControls::ValueRow* site_;
};

/// Starts the plan's computation each time it is shown. The model refuses a start while any
/// mode computes; then it asks again when that run ends, so it never waits for nothing.
class PlanSpinner : public StepBody {
public:
    PlanSpinner(StepLink link, QWidget* parent) : StepBody(link, parent) {
        auto* column = EditorControls::column(this);
        auto* row = new QHBoxLayout;
        bar_ = new QProgressBar(this);
        bar_->setObjectName(QStringLiteral("plan.computing"));
        // A range of 0 to 0 turns the bar into Qt's busy indicator, as no progress figure is
        // available here.
        bar_->setRange(0, 0);
        bar_->setTextVisible(false);
        bar_->setMaximumWidth(160);
        label_ = EditorControls::note(QStringLiteral("plan.computingText"), false, this);
        row->addWidget(bar_);
        row->addWidget(label_, 1);
        column->addLayout(row);
        // Waits for the slot to come free after a refusal. It asks again only when no mode
        // computes and the spinner is visible; a hidden one needs no retry, since showing it asks
        // anyway.
        connect(&link_.ctx.store().guided(), &StoreGuided::changed, this, [this](int field) {
            if (field == static_cast<int>(ostrakel::DuzeduridField::computing) && refused_ &&
                !link_.vm().computing() && isVisible()) {
                ask();
            }
        });
    }

    // Only the text is redrawn. A refresh caused by an edit or a change of units therefore does
    // not start another computation.
    void refresh() override { label_->setText(EditorTexts::text(EditorTexts::computing)); }

    /// Times the model took this spinner's start.
    int started() const { return started_; }

protected:
    void showEvent(QShowEvent* event) override {
        StepBody::showEvent(event);
        ask();
    }

private:
    // Asks the model to compute this mode's plan and works out from its state whether the request
    // was taken, since the call's result is not used. For example, shown while another mode
    // computes, it is refused and started_ stays 0; when that run ends, the changed handler asks
    // again and, if taken, the count becomes 1.
    void ask() {
        if (asking_) {
            return;
        }
        // The flag stops re-entry: if the model emits changed during the call below, the handler
        // could still see refused_ from the last attempt and ask a second time.
        asking_ = true;
        // Shared with the callback because the run may end long after this function returns. The
        // callback captures no pointer to the spinner, so a run that outlasts the widget touches
        // only this flag.
        auto ended = std::make_shared<bool>(false);
        link_.vm().computePlanAsync(link_.mode, false, false, [ended] { *ended = true; });
        // The model either holds the slot for this mode now, or ended at once (nothing left
        // to compute); anything else was a refusal.
        refused_ = !*ended && link_.vm().computing() != link_.mode;
        if (!refused_) {
            ++started_;
        }
        asking_ = false;
    }

    QProgressBar* bar_;
    QLabel* label_;
    // The outcome of the latest request; the changed handler retries only while it is true.
    bool refused_ = false;
    bool asking_ = false;
    int started_ = 0;
};

} // namespace

// The factories are the only way to these classes from outside, so callers such as bodyFor depend
// on StepBody alone. The parent passed in owns the new body.
StepBody* route(StepLink link, QWidget* parent) {
    return new RouteBody(link, parent);
}
StepBody* recGas(StepLink link, QWidget* parent) {
    return new RecGasBody(link, parent);
}
StepBody* team(StepLink link, QWidget* parent) {
    return new TeamBody(link, parent);
}
StepBody* options(StepLink link, QWidget* parent) {
    return new OptionsBody(link, parent);
}
StepBody* site(StepLink link, QWidget* parent) {
    return new SiteBody(link, parent);
}
// Making the spinner starts nothing; the request goes out with its first show event.
StepBody* planSpinner(StepLink link, QWidget* parent) {
    return new PlanSpinner(link, parent);
}

} // namespace trevanor::StepEditors
