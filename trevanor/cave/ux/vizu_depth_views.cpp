// Depths that are not known yet: the choice of how the whole cave's depths are assumed, the
// entry of one unknown depth, and the sheet that edits one point's depth.
#include "trevanor/cave/ux/vizu_depth_views.hpp"

#include "trevanor/cave/ux/vizu_number_field.hpp"
#include "trevanor/cave/ux/vizu_tall_button_styles.hpp"
#include "trevanor/controls/field_parts.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/cave/edit/vizu_depth_edit.hpp"
#include "ostrakel/cave/edit/vizu_fix181.hpp"
#include "ostrakel/cave/edit/vizu_point_list.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace trevanor {

using ostrakel::PlanInput;
using ostrakel::UnitQuantity;
using ostrakel::VizuDepthMode;
using VizuUx::q;
namespace PointList = ostrakel::VizuPointList;

namespace {

/// The range of an unknown depth is widened by this at both ends.
constexpr double rangeSlack = 1e-9;

QString catalogue(int id) {
    return q(ostrakel::I18n::text(id));
}

QString depthUnit() {
    return q(ostrakel::Units::label(UnitQuantity::depth));
}

QString depthText(const char* key) {
    return q(ostrakel::VizuDepths::Text::text(key));
}

} // namespace

// Shows a depth that is not known yet: the typed text is judged by inRange() on each change, and
// Return or the apply button hands the number to `apply`. The field never stores the depth itself.
// Once it is taken, the owner is expected to show something else in this place. The parts are
// named from `id`, and ".field" is also the suffix VizuNumberField gives its own box, so the two
// can stand in for one another.
VizuUnknownDepthField::VizuUnknownDepthField(double lower, double upper, const QString& id,
                                             std::function<bool(double)> apply, QWidget* parent)
    : QWidget(parent), lower_(lower), upper_(upper), apply_(std::move(apply)),
      edit_(new QLineEdit(this)), applyButton_(new QPushButton(catalogue(2887), this)),
      clear_(new QPushButton(catalogue(2889), this)), range_(VizuUx::label({}, this)) {
    setObjectName(id);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(VizuNumberField::columnGap);
    auto* unknown = VizuUx::label(catalogue(2885), this);
    unknown->setObjectName(id + ".unknown");
    QFont strong = unknown->font();
    strong.setWeight(QFont::DemiBold);
    unknown->setFont(strong);
    VizuUx::colour(unknown, VizuUx::orange());
    column->addWidget(unknown);

    auto* row = new QHBoxLayout;
    row->setSpacing(VizuNumberField::rowGap);
    // The box stands where the depth's number field puts its box, in a row as tall: the depth
    // taken, the field that replaces this one leaves the box under the pointer and the rows
    // below where they were.
    row->addSpacing(VizuNumberField::boxIndent());
    row->addStrut(VizuNumberField::stepSide);
    edit_->setObjectName(id + ".field");
    const QString hint = catalogue(2887) + ", " + depthUnit();
    edit_->setPlaceholderText(hint);
    // The least width is what the hint needs, and the greatest is never below it: a room of 140
    // gives 140 to 160, a room of 200 fixes the box at 200.
    const int room = FieldParts::hintWidth(*edit_, hint);
    edit_->setMinimumWidth(room);
    edit_->setMaximumWidth(std::max(160, room));
    applyButton_->setObjectName(id + ".apply");
    clear_->setObjectName(id + ".clear");
    VizuTallBordered::apply(applyButton_);
    VizuTallBordered::apply(clear_);
    // The buttons stand as tall as the field they act on, and the row keeps its height while
    // the clear button comes and goes.
    const int height = std::max({edit_->sizeHint().height(), applyButton_->sizeHint().height(),
                                 clear_->sizeHint().height()});
    for (QWidget* part : {static_cast<QWidget*>(edit_), static_cast<QWidget*>(applyButton_),
                          static_cast<QWidget*>(clear_)}) {
        part->setFixedHeight(height);
    }
    row->addWidget(edit_);
    row->addWidget(applyButton_);
    row->addWidget(clear_);
    row->addStretch(1);
    column->addLayout(row);

    range_->setObjectName(id + ".range");
    TextStyles::caption(range_);
    range_->setText(q(ostrakel::Units::number(lower_, UnitQuantity::depth)) + u' ' + depthUnit() +
                    QStringLiteral(" … ") +
                    q(ostrakel::Units::number(upper_, UnitQuantity::depth)) + u' ' + depthUnit());
    column->addWidget(range_);

    // showState() looks only at the text and refused_, so this one connection keeps the apply
    // button, the clear button and the range's colour in step with the typing.
    connect(edit_, &QLineEdit::textChanged, this, &VizuUnknownDepthField::showState);
    connect(edit_, &QLineEdit::returnPressed, this, &VizuUnknownDepthField::applyTyped);
    connect(applyButton_, &QPushButton::clicked, this, &VizuUnknownDepthField::applyTyped);
    connect(clear_, &QPushButton::clicked, this, [this] {
        // clear() already runs showState() through textChanged, but with the old refused_ still
        // set. The second call, after the flag is reset, takes the red off the range.
        edit_->clear();
        refused_ = false;
        showState();
    });
    // Sets the first state: with an empty box the clear button is hidden and the range is not red.
    showState();
}

VizuUnknownDepthField::~VizuUnknownDepthField() {
    // Taken away with the focus in it, and no row built again to take it: the focus goes on by
    // Tab order, never back to the window's first control.
    QWidget* focus = QApplication::focusWidget();
    // The child widgets still exist in this destructor body, since Qt deletes them later in the
    // base class, so the focused box or button can still be recognised here. Focus anywhere else
    // is left alone.
    if (focus == nullptr || !isAncestorOf(focus)) {
        return;
    }
    // The focus chain is a ring. The walk ends when it comes back to where it began, or at a
    // window, which is where Tab order would start over from the first control.
    for (QWidget* at = focus->nextInFocusChain(); at != nullptr && at != focus && !at->isWindow();
         at = at->nextInFocusChain()) {
        // Skips this field's own parts, which are about to go, and whatever is hidden, disabled or
        // reached only by a click.
        if (!isAncestorOf(at) && at->isVisible() && at->isEnabled() &&
            (at->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            at->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// The number is compared with the bounds in metres, with a little slack so that rounding in a
// converted figure does not shut out a bound. Text that does not parse and a number outside the
// range both answer with nothing. The parsed number is returned as it is, not pulled onto the
// bound.
std::optional<double> VizuUnknownDepthField::inRange() const {
    const auto parsed = PointList::parseDepth(edit_->text().toStdString());
    if (!parsed || *parsed < lower_ - rangeSlack || *parsed > upper_ + rangeSlack) {
        return std::nullopt;
    }
    return parsed;
}

void VizuUnknownDepthField::applyTyped() {
    // Return in the box comes here even while the apply button is disabled, so the range is
    // checked again and not taken from the button's state.
    const auto depth = inRange();
    if (!depth || !apply_) {
        return;
    }
    // The field stays the focus while the point's row is built again: the row's number field
    // bears its name and takes the focus from it. Left on the button, the focus would be
    // pushed on along the page (and the page scrolled after it) as the button is disabled.
    if (applyButton_->hasFocus()) {
        edit_->setFocus(Qt::OtherFocusReason);
    }
    // The members are used after this call, so an owner that replaces the field from within
    // `apply_` must put off deleting it until control has returned to the event loop.
    const bool taken = apply_(*depth);
    // Set before the box is cleared, because clear() runs showState() at once through textChanged
    // and that reads the flag. A refused depth keeps its text, so it can be corrected.
    refused_ = !taken;
    if (taken) {
        edit_->clear();
    }
    showState();
}

// Derives the look of the field from the text and refused_ and changes neither, so it may be
// called at any time and any number of times.
void VizuUnknownDepthField::showState() {
    const bool empty = edit_->text().isEmpty();
    const bool inside = inRange().has_value();
    applyButton_->setEnabled(inside);
    // Offered for any text at all, even text that cannot be applied, since that is when it is most
    // useful.
    clear_->setVisible(!empty);
    // Red means either text that is not a depth inside the range, or a depth the owner refused. An
    // empty box is not an error by itself, but after a refusal the range stays red whatever the
    // text is.
    VizuUx::colour(range_, (empty || inside) && !refused_ ? VizuUx::secondary() : VizuUx::red());
}

// Edits the depth of the point at `index`. The sheet works on its own copy of the plan: a depth is
// tried on that copy, then sent to the host through `edit`, and the new state is seen only when
// the host calls setInput(). The toolbar is built once, while the form below it is built anew by
// rebuild(). The Done button only calls `close`, so the host decides how the sheet goes away.
VizuDepthSheet::VizuDepthSheet(PlanInput input, std::int64_t index, VizuUx::Edit edit,
                               std::function<void()> close, QWidget* parent)
    : QDialog(parent), input_(std::move(input)), index_(index), edit_(std::move(edit)),
      close_(std::move(close)) {
    setObjectName("vizu.depthSheet");
    setMinimumSize(420, 220);
    auto* column = new QVBoxLayout(this);
    auto* toolbar = new QHBoxLayout;
    toolbar->addStretch(1);
    auto* done = new QPushButton(catalogue(1078), this);
    done->setObjectName("vizu.depthDialog.done");
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, [this] {
        if (close_) {
            close_();
        }
    });
    toolbar->addWidget(done);
    column->addLayout(toolbar);
    // form_ has no initial value, so it must be set before rebuild() at the end of the constructor
    // uses it.
    form_ = new QVBoxLayout;
    column->addLayout(form_);
    column->addStretch(1);
    rebuild();
}

// Builds the form again, which is also how the sheet changes between the unknown-depth entry and
// the number field when the depth becomes known or is cleared.
void VizuDepthSheet::setInput(PlanInput input) {
    input_ = std::move(input);
    rebuild();
}

// Runs `change` twice. The first run, on input_, gives the field an immediate yes or no, and its
// result is dropped. The second runs inside the host's edit on the plan the host holds then.
// input_ itself is not touched here.
bool VizuDepthSheet::checkThenEdit(const Change& change) {
    if (!change(input_)) {
        return false;
    }
    if (edit_) {
        // `change` is captured by copy, so the function stays valid however long the host keeps
        // it. If the change does not apply to the host's plan, value_or() gives that plan back as
        // it was.
        edit_([change](const PlanInput& current) { return change(current).value_or(current); });
    }
    return true;
}

void VizuDepthSheet::rebuild() {
    setWindowTitle(input_.vizu
                       ? q(VizuUxText::text("PT_DEPTH_TITLE", input_.vizu->pointName(index_)))
                       : QString());
    auto* column = Rebuild::freshContent(this, form_, content_);
    // The index is fixed for the sheet's life while the plan can change under it. With four points
    // left, index 4 is past the end and the form stays empty, with only the toolbar shown.
    if (!input_.vizu || index_ < 0 ||
        index_ >= static_cast<std::int64_t>(input_.vizu->points.size())) {
        return;
    }
    const auto& cave = *input_.vizu;
    const auto& point = cave.points[static_cast<std::size_t>(index_)];
    const auto draft = PointList::photoPoint(cave, point.id);
    const std::int64_t index = index_;
    // Both fields below share this setter. The function passed on holds only the index and the
    // value, not the sheet, so the host does not need the sheet to run it.
    const auto set = [this, index](double value) {
        return checkThenEdit(
            [index, value](const PlanInput& in) { return PointList::setDepth(in, index, value); });
    };
    // The depth counts as unknown when the point says so, or when the point has a draft whose own
    // depth is not set. Without a draft the point's flag alone decides.
    if (!point.depthKnown || (draft && !draft->depth.v)) {
        column->addWidget(new VizuUnknownDepthField(
            0, PointList::maxDepthM, QStringLiteral("vizu.depthDialog"), set, content_));
        return;
    }
    // Whole metres are shown without a decimal and other depths with one: 12 reads as 12, and 12.5
    // keeps its half. In imperial units the number field shows whole figures in either case.
    const bool whole = std::floor(point.depthM) == point.depthM;
    column->addWidget(new VizuNumberField({.label = q(VizuUxText::text("PT_DEPTH")),
                                           .value = point.depthM,
                                           .lower = 0,
                                           .upper = PointList::maxDepthM,
                                           .step = 1,
                                           .digits = whole ? 0 : 1,
                                           .quantity = UnitQuantity::depth,
                                           .unit = {},
                                           .id = QStringLiteral("vizu.depthDialog"),
                                           .onEmpty =
                                               [this, index] {
                                                   // Emptying the box makes the depth unknown again. It
                                                   // takes the same route as a new depth, so the plan
                                                   // that comes back brings the unknown-depth entry in
                                                   // place of this field.
                                                   return checkThenEdit(
                                                       [index](const PlanInput& in) {
                                                           return PointList::clearDepth(in, index);
                                                       });
                                               },
                                           .onSet = set},
                                          content_));
}

// Radio picks and typed text live only in this view until an apply button sends them through
// `edit`. The mode given here is a first guess, since appear() puts a stored assumption over it.
// Members are initialised in the order the class declares them, so depthRow_ must stay declared
// before depth_ and apply_, which take it as their parent.
VizuDepthChoiceView::VizuDepthChoiceView(PlanInput input, VizuUx::Edit edit, bool fix181On,
                                         QWidget* parent)
    : QWidget(parent), input_(std::move(input)), edit_(std::move(edit)),
      chosen_(fix181On ? std::nullopt : std::optional(VizuDepthMode::points)),
      title_(VizuUx::label(depthText("CHOICE_TITLE"), this)), modes_(new QButtonGroup(this)),
      depthRow_(new QWidget(this)), depth_(new QLineEdit(depthRow_)),
      apply_(new QPushButton(catalogue(1308), depthRow_)),
      applyPoints_(new QPushButton(catalogue(1308), this)), tooDeep_(VizuUx::label({}, this)),
      need_(VizuUx::label(depthText("DEPTH_NEEDED"), this)) {
    setObjectName("vizu.depthChoice");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(6);
    TextStyles::headline(title_);
    column->addWidget(title_);

    auto* group = new QWidget(this);
    group->setObjectName("vizu.depthChoice.mode");
    group->setAccessibleName(title_->text());
    auto* radios = new QVBoxLayout(group);
    radios->setContentsMargins(0, 0, 0, 0);
    struct Option {
        VizuDepthMode mode;
        const char* key;
        const char* name;
    };
    for (const Option& option : {Option{VizuDepthMode::max, "CHOICE_MAX", "max"},
                                 Option{VizuDepthMode::avg, "CHOICE_AVG", "avg"},
                                 Option{VizuDepthMode::points, "CHOICE_POINTS", "points"}}) {
        auto* radio = new QRadioButton(depthText(option.key), group);
        radio->setObjectName(QStringLiteral("vizu.depthChoice.mode.") + QLatin1String(option.name));
        // The mode's number is the button's id. The click handler casts it back to a mode, and
        // showState() finds the radio by it.
        modes_->addButton(radio, static_cast<int>(option.mode));
        radios->addWidget(radio);
    }
    // No option is marked while nothing is chosen, so exclusiveness is kept by hand.
    modes_->setExclusive(false);
    connect(modes_, &QButtonGroup::idClicked, this,
            [this](int id) { choose(static_cast<VizuDepthMode>(id)); });
    column->addWidget(group);

    auto* row = new QHBoxLayout(depthRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    depth_->setObjectName("vizu.depthChoice.depth");
    depth_->setMaximumWidth(160);
    row->addWidget(depth_);
    row->addWidget(apply_);
    row->addStretch(1);
    column->addWidget(depthRow_);
    column->addWidget(applyPoints_, 0, Qt::AlignLeft);
    apply_->setDefault(true);
    tooDeep_->setObjectName("vizu.depthChoice.tooDeep");
    TextStyles::caption(tooDeep_);
    VizuUx::colour(tooDeep_, VizuUx::red());
    column->addWidget(tooDeep_);
    need_->setObjectName("vizu.depthChoice.need");
    TextStyles::note(need_);
    column->addWidget(need_);

    connect(depth_, &QLineEdit::textChanged, this, &VizuDepthChoiceView::showState);
    // Shared by both apply buttons, as only the mode decides whether a depth goes along. Per-point
    // depths are sent with no figure. The other two modes need a parsed depth from 0 to the
    // maximum, and without one nothing is sent. Mode and depth are copied into the edit, so it
    // does not depend on the view.
    const auto applyChoice = [this] {
        if (!chosen_ || !edit_) {
            return;
        }
        const VizuDepthMode mode = *chosen_;
        std::optional<double> depth;
        if (mode != VizuDepthMode::points) {
            depth = PointList::parseDepth(depth_->text().toStdString());
            if (!depth || *depth < 0 || *depth > ostrakel::VizuDepths::maxDepthM) {
                return;
            }
        }
        edit_([mode, depth](const PlanInput& in) {
            return ostrakel::VizuDepthEdit::set(in, mode, depth);
        });
    };
    connect(apply_, &QPushButton::clicked, this, applyChoice);
    connect(applyPoints_, &QPushButton::clicked, this, applyChoice);
    appear();
}

// Does not call appear(), so a pick or a half-typed depth survives a plan that changes elsewhere.
// The stored assumption is read again when the view is next shown.
void VizuDepthChoiceView::setInput(PlanInput input) {
    input_ = std::move(input);
    showState();
}

// With the group not exclusive, a click on the marked radio would unmark it. showState() sets all
// the marks from chosen_ and so puts it back. An empty mode leaves none marked.
void VizuDepthChoiceView::choose(std::optional<VizuDepthMode> mode) {
    chosen_ = mode;
    showState();
}

// When the plan stores an assumption, showing the view again drops a pick that was never applied
// and returns to the stored one.
void VizuDepthChoiceView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    appear();
}

void VizuDepthChoiceView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = VizuUx::orange();
    fill.setAlphaF(0.10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

// Without a stored assumption chosen_ and the typed text stay as they are. An assumption that
// carries no depth changes the mode but leaves the text in the box.
void VizuDepthChoiceView::appear() {
    if (input_.vizu && input_.vizu->depthAssumption) {
        const auto& assumption = *input_.vizu->depthAssumption;
        chosen_ = assumption.mode;
        if (assumption.depthM) {
            // The shortest form, as "%g" writes it: up to six significant digits.
            const double shown = ostrakel::Units::display(*assumption.depthM, UnitQuantity::depth);
            QString text = QString::number(shown, 'g', 6);
            const std::string language = ostrakel::I18n::language();
            // Outside English and Chinese the decimal sign is a comma, so 12.5 is written "12,5".
            // The text is read back through parseDepth() like typed text.
            if (language != "en" && !language.starts_with("zh")) {
                text.replace(u'.', u',');
            }
            depth_->setText(text);
        }
    }
    // Needed even after setText(), which sends no textChanged when the text is the same, or when
    // only the mode has changed.
    showState();
}

// Brings all controls in line with chosen_ and the typed text. setChecked() does not send
// idClicked, so marking the radios here does not lead back into choose().
void VizuDepthChoiceView::showState() {
    const auto set = [this](int id, bool on) {
        if (auto* button = modes_->button(id)) {
            button->setChecked(on);
        }
    };
    for (const VizuDepthMode mode :
         {VizuDepthMode::max, VizuDepthMode::avg, VizuDepthMode::points}) {
        set(static_cast<int>(mode), chosen_ == mode);
    }
    const bool withDepth = chosen_ && *chosen_ != VizuDepthMode::points;
    const QString field =
        q(ostrakel::VizuDepths::Text::text("DEPTH_FIELD", depthUnit().toStdString()));
    depth_->setPlaceholderText(field);
    depth_->setAccessibleName(field);
    depthRow_->setVisible(withDepth);

    const auto parsed = PointList::parseDepth(depth_->text().toStdString());
    // Together with `deep` this sorts the text three ways: usable, beyond the maximum, or neither.
    // A negative number or unreadable text is neither, and is treated as a depth still needed.
    const bool valid = parsed && *parsed >= 0 && *parsed <= ostrakel::VizuDepths::maxDepthM;
    const bool deep = parsed && *parsed > ostrakel::VizuDepths::maxDepthM;
    // Only the shown apply button carries the name.
    applyPoints_->setVisible(chosen_ == VizuDepthMode::points);
    applyPoints_->setObjectName(
        chosen_ == VizuDepthMode::points ? QStringLiteral("vizu.depthChoice.apply") : QString());
    apply_->setEnabled(valid);
    apply_->setObjectName(withDepth ? QStringLiteral("vizu.depthChoice.apply") : QString());
    if (withDepth && deep) {
        // The limit goes into the message as a whole number in the shown unit, so it is rounded
        // first: 328.08 would be stated as 328. The cast alone would cut off the fraction.
        const double limit = ostrakel::roundHalfAway(
            ostrakel::Units::display(ostrakel::VizuDepths::maxDepthM, UnitQuantity::depth));
        const std::string typed = depth_->text().toStdString();
        const ostrakel::TextArg args[] = {ostrakel::TextArg(static_cast<long long>(limit)),
                                          ostrakel::TextArg(depthUnit().toStdString()),
                                          ostrakel::TextArg(typed)};
        tooDeep_->setText(q(ostrakel::VizuFix181::text("DEPTH_MAX", args)));
    }
    // For a mode that needs a depth, exactly one thing holds: the apply button is enabled, this
    // line shows, or the line asking for a depth shows.
    tooDeep_->setVisible(withDepth && deep);
    need_->setVisible(withDepth && !deep && !valid);
}

} // namespace trevanor
