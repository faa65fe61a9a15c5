// The card that reviews the gas set of one plan: its cylinders with depths and reasons, the
// missing bailout cylinders, the agency review, the deficits, an alternative set and accepting.
#include "trevanor/planner/gas_proposal_card.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/field_parts.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/rich_text.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/symbols.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/planner/gas_alternative_block.hpp"
#include "trevanor/planner/oxygen_sheet.hpp"
#include "trevanor/platform/off_main_run.hpp"

#include "ostrakel/deco/bailout_advisor.hpp"
#include "ostrakel/deco/ccr_text.hpp"
#include "ostrakel/deco/gas_set_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/error.hpp"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::GasSetReview;
using ostrakel::PlanInput;
using ostrakel::WarningSeverity;
using ostrakel::I18n::text;
using Rebuild::q;
namespace GasProposal = ostrakel::GasProposal;

namespace {

// Twenty seconds, written in nanoseconds. The constructor without a reviewer uses it; the other
// one takes its own limit.
constexpr auto reviewTimeout = std::chrono::nanoseconds(20'000'000'000);

QLabel* wrapping(const QString& content, QWidget* parent) {
    auto* label = new QLabel(content, parent);
    label->setWordWrap(true);
    return label;
}

QLabel* proposalCaption(const QString& content, QWidget* parent) {
    auto* label = wrapping(content, parent);
    TextStyles::caption(label);
    return label;
}

QLabel* proposalSecondary(const QString& content, QWidget* parent) {
    auto* label = wrapping(content, parent);
    TextStyles::note(label);
    return label;
}

// Starts from the label's present font, so it has to follow any text style set on the label.
void semibold(QLabel* label) {
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A glyph alone tells a screen reader nothing, so the label serves as accessible name as well as
// tooltip.
QToolButton* iconButton(const QString& glyph, const QString& label, const QString& name,
                        QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(glyph);
    button->setAutoRaise(true);
    button->setToolTip(label);
    button->setAccessibleName(label);
    button->setObjectName(name);
    return button;
}

// An exception pointer can only be read by throwing it again, and it must not be null. Anything
// that is not a standard exception gets a general text.
std::string errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return text(192);
    }
}

/// A disclosure line that opens and closes `body`.
QToolButton* disclosure(const QString& label, bool open, const QString& name, QWidget* parent) {
    // The arrow is set once, from `open`. It needs no update on a toggle, because the handlers
    // store the new state and rebuild the card with a new button.
    auto* toggle = new QToolButton(parent);
    toggle->setText(label);
    toggle->setCheckable(true);
    toggle->setChecked(open);
    toggle->setAutoRaise(true);
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    toggle->setObjectName(name);
    return toggle;
}

} // namespace

// Uses the real review and the standard time limit; the other constructor lets the caller replace
// both.
GasProposalCard::GasProposalCard(QThreadPool& pool, Actions actions, QWidget* parent)
    : GasProposalCard(pool, std::move(actions), &GasSetReview::of, reviewTimeout, parent) {}

// The edit, apply and settings actions are called without a test and must be set. Oxygen, remove,
// addCylinder and accept may be left empty, which leaves out their controls. Nothing is shown
// until setInput() brings a plan.
GasProposalCard::GasProposalCard(QThreadPool& pool, Actions actions, Reviewer reviewer,
                                 std::chrono::nanoseconds timeout, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)), reviewer_(std::move(reviewer)),
      timeout_(timeout), run_(new OffMainRun(pool, this)), outer_(new QVBoxLayout(this)) {
    setObjectName("gasProposal");
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->setSpacing(6);
}

// The run is a child object, deleted by the QObject base only after this class's own members are
// gone. Cancelling it here keeps a late result from reaching them.
GasProposalCard::~GasProposalCard() {
    run_->cancel();
}

// Gathers what a review depends on. Language and units belong to it because the review holds
// finished sentences: switching units makes it out of date even when the plan is the same.
GasProposalCard::Key GasProposalCard::keyOf(const PlanInput& input,
                                            const std::optional<ostrakel::CertCapabilities>& caps) {
    return Key{input.calculationInput(), caps, ostrakel::I18n::language(),
               ostrakel::Units::system()};
}

// Compares the plan now held with the one the last result was made for. A failed review sets that
// key too, so the key alone does not mean that a review is there.
bool GasProposalCard::fresh() const {
    return input_ && reviewKey_ && *reviewKey_ == keyOf(*input_, caps_);
}

// Names the chosen agency and program as one text, with "-" for an absent part: no agency and no
// program give "-/-". It is used to remember for which choice the alternative was put away.
std::string GasProposalCard::agencyKey(const PlanInput& input) {
    std::string key = input.settings.gasSetAgency.value_or("-");
    key += '/';
    key += input.settings.gasSetProgram.value_or("-");
    return key;
}

// Gives the cylinder to open for editing and its place in the plan, where -1 means that it is not
// in the plan yet. If the proposal replaces the third cylinder, the result is that cylinder with
// index 2. If the one to replace is no longer there, the proposal's own cylinder stays, with -1.
std::pair<ostrakel::Cylinder, std::int64_t>
GasProposalCard::missingTarget(const PlanInput& input,
                               const ostrakel::BailoutAdvice::Proposal& proposal) {
    std::pair<ostrakel::Cylinder, std::int64_t> target{proposal.cylinder(), -1};
    if (proposal.replaces) {
        for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
            if (input.cylinders[i].id == *proposal.replaces) {
                target = {input.cylinders[i], static_cast<std::int64_t>(i)};
                break;
            }
        }
    }
    // Written in both cases: a replaced cylinder keeps its id, role and other data, and takes over
    // just the proposed gas, size and fill.
    target.first.gas = proposal.gas;
    target.first.volumeL = proposal.volumeL;
    target.first.startPressureBar = proposal.startPressureBar;
    return target;
}

// The plan is stored first, because startReview() and rebuild() both read it from the card. The
// rebuild happens even when no review starts, since the rows are also made from the plan itself.
void GasProposalCard::setInput(const PlanInput& input,
                               const std::optional<ostrakel::CertCapabilities>& caps) {
    input_ = input;
    caps_ = caps;
    const Key key = keyOf(input, caps);
    // The key is not cleared when a run ends, so it names the last review started. Handing in the
    // same plan again therefore restarts neither a running review nor a finished or failed one.
    if (!runningKey_ || !(*runningKey_ == key)) {
        startReview(key);
    }
    rebuild();
}

void GasProposalCard::startReview(const Key& key) {
    runningKey_ = key;
    // The work runs on the pool while the card may be given another plan, so it gets copies of the
    // plan, the capabilities and the reviewer and does not touch the card.
    const PlanInput plan = *input_;
    const auto caps = caps_;
    run_->start(
        std::chrono::milliseconds(0), timeout_,
        [plan, caps, reviewer = reviewer_](const ostrakel::CancellationToken&) {
            return reviewer(plan, caps);
        },
        [this, key](GasSetReview review) {
            // The result is stored with the key it was started for, not with the present plan's
            // key; that is how fresh() can tell that the plan has moved on. An earlier error is
            // cleared so that one result stands at a time.
            review_ = std::move(review);
            reviewKey_ = key;
            reviewError_.reset();
            rebuild();
        },
        [this, key](std::exception_ptr error) {
            // A failure removes the earlier review as well, because rebuild() prefers a review and
            // would go on showing old figures instead of the error.
            reviewError_ = errorText(error);
            review_.reset();
            reviewKey_ = key;
            rebuild();
        });
}

// Shows one of three states: a review, an error, or a waiting line before the first result. While
// a newer review runs, the old one stays visible but cannot be used, and an old error stays until
// the new result arrives.
void GasProposalCard::rebuild() {
    auto* column = Rebuild::freshContent(this, outer_, content_);
    if (review_) {
        auto* body = new QWidget(content_);
        body->setObjectName("gasReviewContent");
        auto* bodyColumn = new QVBoxLayout(body);
        bodyColumn->setContentsMargins(0, 0, 0, 0);
        bodyColumn->setSpacing(6);
        // The review may belong to an earlier plan, while the rows are made from the present one;
        // the dimming below marks that mix.
        buildContent(bodyColumn, *review_);
        // The bar keeps its room when hidden, so the form below never moves as reviews come
        // and go.
        auto* busy = new QProgressBar(content_);
        busy->setObjectName("gasReviewBusy");
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        busy->setFixedSize(40, 8);
        QSizePolicy keep = busy->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        busy->setSizePolicy(keep);
        column->addWidget(busy, 0, Qt::AlignRight);
        busy->setVisible(!fresh());
        if (!fresh()) {
            // Disabling the body blocks every button in it, so advice worked out for an earlier
            // plan cannot be applied or accepted. The effect belongs to the body and goes with it.
            body->setEnabled(false);
            auto* dim = new QGraphicsOpacityEffect(body);
            dim->setOpacity(0.6);
            body->setGraphicsEffect(dim);
        }
        column->addWidget(body);
    } else if (reviewError_) {
        auto* error = wrapping(q(*reviewError_), content_);
        error->setObjectName("gasReviewError");
        error->setStyleSheet(QStringLiteral("color: #d0021b;"));
        column->addWidget(error);
    } else {
        auto* waiting = new QWidget(content_);
        waiting->setObjectName("gasReviewProgress");
        auto* row = new QHBoxLayout(waiting);
        row->setContentsMargins(0, 0, 0, 0);
        auto* bar = new QProgressBar(waiting);
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedWidth(60);
        row->addWidget(bar);
        row->addWidget(wrapping(q(text(393)), waiting), 1);
        column->addWidget(waiting);
    }
}

void GasProposalCard::openOxygenSheet() {
    // Also stops a second press while the sheet is open, which would stack another one on top.
    if (!actions_.oxygen || !input_ || oxygenSheet_) {
        return;
    }
    editingO2_ = true;
    // A child of the card, not of its content: the content is rebuilt while the sheet is open.
    oxygenSheet_ = new OxygenSheet(
        *input_, [this](double litres, double bar) { actions_.oxygen(litres, bar); }, this);
    oxygenSheet_->setAttribute(Qt::WA_DeleteOnClose);
    // QDialog sends finished however the sheet is closed, so the flag cannot stay set after a
    // cancel.
    connect(oxygenSheet_, &QDialog::finished, this, [this] { editingO2_ = false; });
    oxygenSheet_->open();
}

// Shared by the plan's cylinders and the missing ones. `trailing` may be null; otherwise it comes
// without a parent and the row takes it over.
QWidget* GasProposalCard::cylinderRow(const GasProposal::Row& row,
                                      const std::optional<QString>& tag, bool why,
                                      QWidget* trailing, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(q("gasRow." + row.id()));
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    // The texts are escaped because the label reads them as markup, where a "<" in a name would
    // swallow what follows. Both arguments go into one arg() call, so a "%2" inside the title is
    // not taken for a place marker.
    QString title =
        QStringLiteral("<b>%1</b> · %2").arg(richEscaped(q(row.title)), richEscaped(q(row.detail)));
    if (tag) {
        title += QStringLiteral(" · <span style=\"color:#d0021b; font-weight:600\">%1</span>")
                     .arg(richEscaped(*tag));
    }
    auto* heading = wrapping(title, box);
    heading->setTextFormat(Qt::RichText);
    heading->setObjectName("gasRow.title");
    texts->addWidget(heading);
    if (row.severity) {
        texts->addWidget(new SeverityLine(q(row.metrics), *row.severity, false, box));
    } else {
        texts->addWidget(proposalSecondary(q(row.metrics), box));
    }
    // A reason needs both the caller's wish and a text; an empty one adds no blank line.
    if (why && !row.why.empty()) {
        auto* reason = proposalSecondary(q(row.why), box);
        reason->setObjectName("gasRow.why");
        texts->addWidget(reason);
    }
    line->addLayout(texts, 1);
    line->addSpacing(4);
    if (trailing) {
        trailing->setParent(box);
        line->addWidget(trailing, 0, Qt::AlignTop);
    }
    return box;
}

// Lays the card out from top to bottom in numbered steps. It runs on each rebuild and keeps no
// widget for later; handlers copy what they need from the review, which the next result replaces.
void GasProposalCard::buildContent(QVBoxLayout* column, const GasSetReview& r) {
    QWidget* parent = column->parentWidget();
    // Relies on setInput() having run, which holds because a review is started only from there.
    const PlanInput& input = *input_;
    const auto v = GasProposal::view(input, r.advice.advice, r.oxygen);

    // 1. Badge.
    if (v.proposed) {
        auto* badge = new QLabel(QStringLiteral("✓ ") + q(text(1393)), parent);
        badge->setObjectName("gasBadge");
        semibold(badge);
        badge->setStyleSheet(QStringLiteral(
            "#gasBadge { padding: 3px 8px; border-radius: 8px; background: rgba(0,122,255,38); }"));
        column->addWidget(badge, 0, Qt::AlignLeft);
    } else {
        auto* badge = proposalCaption(q(text(1394)), parent);
        badge->setObjectName("gasBadge");
        semibold(badge);
        FieldParts::dim(badge);
        column->addWidget(badge);
    }
    // 2. Mode line, 3. header, 4. certification.
    auto* mode = proposalSecondary(q(v.modeLine), parent);
    mode->setObjectName("gasModeLine");
    column->addWidget(mode);
    column->addWidget(new GasReviewHeader(input, r, actions_.agency, parent));
    for (const auto& note : v.certification) {
        auto* line = new SeverityLine(q(note), WarningSeverity::info, false, parent);
        line->setObjectName("gasCertification");
        column->addWidget(line);
    }

    // 5. Cylinder rows.
    const bool why = actions_.showWhy || details_;
    for (const auto& row : v.rows) {
        column->addWidget(divider(parent));
        // Made without a parent, since its row does not exist yet; cylinderRow() adopts it.
        auto* trailing = new QWidget;
        auto* buttons = new QHBoxLayout(trailing);
        buttons->setContentsMargins(0, 0, 0, 0);
        const auto index = row.index;
        auto* edit = iconButton(QStringLiteral("✎"), q(text(1309)), "gasRow.edit", trailing);
        connect(edit, &QToolButton::clicked, this, [this, index] {
            // The index is tested against the plan held at the time of the press, which may have
            // fewer cylinders than when the row was built. A negative index stands for no cylinder
            // of the plan and does nothing.
            if (index >= 0 && static_cast<std::size_t>(index) < input_->cylinders.size()) {
                actions_.edit(input_->cylinders[static_cast<std::size_t>(index)], index);
            }
        });
        buttons->addWidget(edit);
        // With a single cylinder left there is no remove button, so the card offers no way to
        // empty the plan.
        if (actions_.remove && input.cylinders.size() >= 2) {
            auto* remove = iconButton(QString(), q(text(152)), "gasRow.remove", trailing);
            // The trash glyph is missing from many desktop fonts; the theme's icon is not.
            remove->setIcon(QIcon::fromTheme(QStringLiteral("user-trash"),
                                             symbolIcon(Symbol::minusCircle, QColor(Qt::red))));
            connect(remove, &QToolButton::clicked, this, [this, index] { actions_.remove(index); });
            buttons->addWidget(remove);
        }
        std::optional<QString> tag;
        if (row.unsuitable) {
            tag = q(text(ostrakel::GasSetText::unsuitableBecause, text(1398), row.unsuitableWhy));
        }
        column->addWidget(cylinderRow(row, tag, why, trailing, parent));
    }

    // 6. Advice note.
    const bool noDepth = std::none_of(input.levels.begin(), input.levels.end(),
                                      [](const auto& level) { return level.depthM > 0; });
    // A plan without levels counts as having no depth too, since none_of is true for an empty
    // list. This case is tested first, so that such a plan gets its own note and not the general
    // one at the end.
    if (!r.advice.advice && noDepth) {
        auto* note = proposalCaption(q(text(1419)), parent);
        note->setObjectName("gasAdviceNote");
        column->addWidget(note);
    } else if (r.advice.impossible) {
        // Read again from its kept form, so that it follows the language.
        const std::string kept = r.advice.impossible->kept.shownText();
        // The whole sentence is built before the comparison below, because the header's title is
        // compared as complete text.
        const std::string sentence =
            textWithArgument(2521, kept.empty() ? r.advice.impossible->text : kept);
        // An agency's check refused for the same reason has said it in the header already.
        const bool said = r.standard &&
                          r.standard->outcome == ostrakel::StandardOutcome::impossible &&
                          GasSetReview::standardTitle(*r.standard) == sentence;
        if (!said) {
            auto* line = new SeverityLine(q(sentence), WarningSeverity::danger, false, parent);
            line->setObjectName("gasImpossible");
            column->addWidget(line);
        }
    } else if (!r.advice.advice) {
        auto* note = proposalCaption(q(text(192)), parent);
        note->setObjectName("gasAdviceNote");
        column->addWidget(note);
    }

    // 7. Oxygen row.
    if (v.oxygen) {
        column->addWidget(divider(parent));
        auto* box = new QWidget(parent);
        box->setObjectName("gasOxygen");
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        auto* title =
            wrapping(QStringLiteral("<b>%1</b> · %2")
                         .arg(richEscaped(q(v.oxygen->title)), richEscaped(q(v.oxygen->detail))),
                     box);
        title->setTextFormat(Qt::RichText);
        texts->addWidget(title);
        if (v.oxygen->severity) {
            texts->addWidget(new SeverityLine(q(v.oxygen->need), *v.oxygen->severity, false, box));
        } else {
            texts->addWidget(proposalSecondary(q(v.oxygen->need), box));
        }
        // The proposed filling is an extra line below the need; the diver's own filling stays in
        // the title.
        if (v.oxygen->proposed) {
            auto* proposed = proposalCaption(q(textWithArgument(2461, *v.oxygen->proposed)), box);
            semibold(proposed);
            texts->addWidget(proposed);
        }
        line->addLayout(texts, 1);
        line->addSpacing(4);
        // Without an oxygen action the row is there to read only.
        if (actions_.oxygen) {
            auto* edit = iconButton(QStringLiteral("✎"), q(text(2553)), "gasOxygen.edit", box);
            connect(edit, &QToolButton::clicked, this, &GasProposalCard::openOxygenSheet);
            line->addWidget(edit, 0, Qt::AlignTop);
        }
        column->addWidget(box);
    }

    // 8. Missing bailout cylinders.
    if (!v.missing.empty()) {
        column->addWidget(divider(parent));
        for (const auto& row : v.missing) {
            // These rows always show their reason, unlike those of the plan's cylinders, because
            // the diver has to decide about a cylinder that is not in the plan as it stands.
            auto* trailing = new QWidget;
            auto* buttons = new QHBoxLayout(trailing);
            buttons->setContentsMargins(0, 0, 0, 0);
            auto* apply = new QPushButton(q(text(1308)), trailing);
            apply->setFlat(true);
            apply->setObjectName("gasMissing.apply");
            // The button is switched off before the action runs, so a double press cannot add the
            // cylinder twice. The action gets a function from plan to plan, not a finished plan:
            // the owner can run it on the plan it holds then, and edits made since the review
            // survive.
            connect(apply, &QPushButton::clicked, this, [this, apply, row] {
                apply->setEnabled(false);
                actions_.apply([row](const PlanInput& plan) { return row.applied(plan); });
            });
            auto* edit = new QPushButton(q(text(1309)), trailing);
            edit->setFlat(true);
            edit->setObjectName("gasMissing.edit");
            // The target is looked up at the press, so that the index fits the list held then. The
            // proposal is copied, since its row ends with this method.
            connect(edit, &QPushButton::clicked, this, [this, proposal = *row.proposal] {
                auto [cylinder, index] = missingTarget(*input_, proposal);
                actions_.edit(std::move(cylinder), index);
            });
            buttons->addWidget(apply);
            buttons->addWidget(edit);
            // A cylinder put in place of the diver's own says why the own one will not do.
            const bool replaces = row.proposal && row.proposal->replaces.has_value();
            // A cylinder that is simply absent gets the first text. A replacement shows why the
            // diver's own one fails, or the general text when no reason is given.
            const QString tag = !replaces                   ? q(text(1397))
                                : row.unsuitableWhy.empty() ? q(text(1398))
                                                            : q(row.unsuitableWhy);
            column->addWidget(cylinderRow(row, tag, true, trailing, parent));
        }
        // The rows can be applied one by one, but applying all of them needs the complete advice.
        if (r.advice.advice) {
            auto* all = new QPushButton(q(text(1310)), parent);
            all->setObjectName("gasApplyAll");
            all->setDefault(true);
            connect(all, &QPushButton::clicked, this, [this, all, advice = *r.advice.advice] {
                // The advice was made for the plan as it was: once applied it is stale until the
                // card shows the next one, so a second press cannot add its cylinders again.
                all->setEnabled(false);
                // The single buttons share one object name so that they can be found here
                // together; left active, one of them could add a cylinder that the whole set has
                // just brought in.
                for (auto* apply : findChildren<QPushButton*>("gasMissing.apply")) {
                    apply->setEnabled(false);
                }
                // All cylinders go in with one action, so the owner sees a single change of the
                // plan.
                actions_.apply([advice](const PlanInput& plan) {
                    return ostrakel::BailoutAdvisor::applyAll(advice, plan);
                });
            });
            column->addWidget(all, 0, Qt::AlignLeft);
        }
    } else if (r.advice.advice && !v.proposed && !r.advice.impossible) {
        // Only a rebreather carries bailout gas; an open-circuit set is the gas breathed.
        const bool bailout = input.isCCR() || input.settings.scr.has_value();
        // Reached when advice exists and finds nothing missing. It is held back for a set that is
        // itself a proposal and for one called impossible, where the message would contradict the
        // badge or the line above.
        auto* enough = proposalCaption(
            q(text(bailout ? ostrakel::CcrText::setEnough : ostrakel::CcrText::setEnoughOC)),
            parent);
        enough->setObjectName("gasEnough");
        semibold(enough);
        column->addWidget(enough);
    }

    // 9. Add, 10. sizing.
    if (actions_.addCylinder) {
        auto* add = new QPushButton(q(text(1402)), parent);
        add->setFlat(true);
        add->setObjectName("gasAddCylinder");
        connect(add, &QPushButton::clicked, this, [this] { actions_.addCylinder(); });
        column->addWidget(add, 0, Qt::AlignLeft);
    }
    if (v.sizingLine) {
        auto* sizing = proposalCaption(q(*v.sizingLine), parent);
        semibold(sizing);
        column->addWidget(sizing);
    }

    // 11. Deficits.
    if (!r.deficits.empty()) {
        // Deficits come before the note on a stale acceptance: when both apply, only the deficits
        // are listed.
        auto* title = wrapping(q(text(2471)), parent);
        semibold(title);
        column->addWidget(title);
        for (const auto& deficit : r.deficits) {
            auto* line = new SeverityLine(q(deficit), WarningSeverity::warning, false, parent);
            line->setObjectName("gasDeficit");
            column->addWidget(line);
        }
    } else if (r.state == GasSetReview::AcceptState::stale) {
        column->addWidget(proposalCaption(q(text(2469)), parent));
    }

    // 12. Alternative, 13. accept.
    if (actions_.accept) {
        // Putting the alternative away counts for this agency and program only. After a change
        // from "A/-" to "B/-" the keys differ and an alternative is offered again.
        const std::string agency = agencyKey(input);
        if (r.alternative && hiddenAlternative_ != agency) {
            // The alternative is copied into the handler, because the review that owns it can be
            // replaced while the block is still there.
            column->addWidget(new GasAlternativeBlock(
                *r.alternative, r,
                [this, alternative = *r.alternative] { actions_.accept(alternative); },
                [this, agency] {
                    // Editing hides the block and leaves the plan alone; the cylinders are then
                    // changed through the rows above. The rebuild runs inside the button's own
                    // click, so the old content must outlive that signal.
                    hiddenAlternative_ = agency;
                    rebuild();
                },
                parent));
        }
        // A set that is already accepted needs no button; a stale or new one does.
        if (r.state != GasSetReview::AcceptState::accepted) {
            auto* accept = new QPushButton(q(text(r.currentIsTrevanor ? 2523 : 2462)), parent);
            accept->setObjectName("gasSetAccept");
            accept->setDefault(true);
            QFont font = accept->font();
            font.setBold(true);
            accept->setFont(font);
            // A blocked set keeps its button, switched off, and the reason follows below it, so
            // the diver sees what is missing and not just that the step is gone.
            accept->setEnabled(!r.acceptBlocked);
            // No value means the plan's own set; the alternative block passes a plan through the
            // same action instead.
            connect(accept, &QPushButton::clicked, this, [this] { actions_.accept(std::nullopt); });
            column->addWidget(accept);
        }
        if (r.acceptBlocked) {
            // The review may be older than the language or units it is shown in.
            auto* blocked = proposalCaption(
                q(r.acceptBlockedKept ? r.acceptBlockedKept->shownText() : *r.acceptBlocked),
                parent);
            blocked->setObjectName("gasSetAcceptBlocked");
            blocked->setStyleSheet(QStringLiteral("color: #d0021b;"));
            column->addWidget(blocked);
        }
    }

    // 14. Assumptions.
    auto* assumptionsToggle = disclosure(q(text(2552)), assumptions_, "gasAssumptions", parent);
    // The state lives in the card, because the button is replaced by each rebuild. A new button
    // gets its checked state before it is connected, so the rebuild does not set off another one.
    connect(assumptionsToggle, &QToolButton::toggled, this, [this](bool open) {
        assumptions_ = open;
        rebuild();
    });
    column->addWidget(assumptionsToggle, 0, Qt::AlignLeft);
    if (assumptions_) {
        for (const auto& assumption : r.assumptions) {
            column->addWidget(proposalSecondary(q("• " + assumption), parent));
        }
    }

    // 15. Details.
    auto* detailsToggle = disclosure(q(text(1418)), details_, "gasDetails", parent);
    // Opening the details also brings out the reasons in the cylinder rows, so the whole card is
    // rebuilt and not just this part.
    connect(detailsToggle, &QToolButton::toggled, this, [this](bool open) {
        details_ = open;
        rebuild();
    });
    column->addWidget(detailsToggle, 0, Qt::AlignLeft);
    if (details_) {
        using ostrakel::GasSelectionMode;
        const std::vector<ChoiceChips::Option> modes{
            {q(GasProposal::modeName(GasSelectionMode::density)),
             static_cast<int>(GasSelectionMode::density)},
            {q(GasProposal::modeName(GasSelectionMode::agency)),
             static_cast<int>(GasSelectionMode::agency)}};
        // Builds one heading with its chips. An unset mode shows `fallback` as chosen without
        // storing it, so the plan keeps "not set" until the diver picks something.
        auto modeChips = [&](int title, std::optional<GasSelectionMode> stored,
                             GasSelectionMode fallback, const char* name,
                             std::optional<GasSelectionMode> ostrakel::PlanSettings::*field) {
            auto* heading = wrapping(q(text(title)), parent);
            TextStyles::headline(heading);
            column->addWidget(heading);
            auto* chips =
                new ChoiceChips(modes, static_cast<int>(stored.value_or(fallback)), parent);
            chips->setObjectName(QString::fromLatin1(name));
            chips->setStem(QString::fromLatin1(name));
            // The field pointer is copied because the handler outlives this helper. The change
            // goes to the owner as a function on the settings; the card's own plan stays as it is
            // until the owner hands in the new one.
            connect(chips, &ChoiceChips::selectionWritten, this,
                    [this, field](const QVariant& value) {
                        const auto chosen = static_cast<GasSelectionMode>(value.toInt());
                        actions_.settings([field, chosen](ostrakel::PlanSettings& settings) {
                            settings.*field = chosen;
                        });
                    });
            column->addWidget(chips);
        };
        // The diluent choice exists only for closed circuit and falls back to density. The choice
        // for the other gases is offered in every mode and falls back to the agency's, so a plan
        // with neither set shows two different modes.
        if (input.settings.mode == ostrakel::BreathingMode::ccr) {
            modeChips(1306, input.settings.gasSetDiluentMode, GasSelectionMode::density,
                      "gasDiluentMode", &ostrakel::PlanSettings::gasSetDiluentMode);
        }
        modeChips(1368, input.settings.gasSetGasMode, GasSelectionMode::agency, "gasGasMode",
                  &ostrakel::PlanSettings::gasSetGasMode);
        column->addWidget(proposalSecondary(q(text(2554)), parent));
        for (const auto& note : v.notes) {
            column->addWidget(proposalSecondary(q("• " + note), parent));
        }
    }
}

} // namespace trevanor
