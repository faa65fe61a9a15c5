// Where the cave line of the current plan comes from, with the ways to build it from the atlas
// or to go back to a line of the diver's own.
#include "trevanor/atlas/vizu_route_source_section.hpp"

#include "trevanor/atlas/atlas_choice_from_card_view.hpp"
#include "trevanor/atlas/atlas_scheme_profile_view.hpp"
#include "trevanor/atlas/vizu_atlas_destinations.hpp"
#include "trevanor/atlas/vizu_atlas_sheet.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/help/help_info.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/route/vizu_atlas_choice.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/text/platform_wording.hpp"

#include <QDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace trevanor {

namespace {

// Looks a key up in the choice texts and converts the result for Qt, so the widget code below can
// pass it straight to labels and buttons. The extra arguments go to the lookup unchanged.
template <class... A> QString choice(std::string_view key, const A&... args) {
    return q(ostrakel::VizuAtlasChoice::text(key, args...));
}

// The button is flat, so its bold weight is what marks the mode in force; the constructor passes
// `atlas_` and its negation, so exactly one of the two is bold. `parent` owns the button, and the
// caller still has to connect it.
QPushButton* modeButton(const QString& title, bool bold, const char* name, QWidget* parent) {
    auto* b = new QPushButton(title, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFlat(true);
    QFont font = b->font();
    font.setBold(bold);
    b->setFont(font);
    return b;
}

// Strips the six ASCII blanks at both ends and keeps those inside: for "  a b " `first` is 2 and
// `last` is 4, so three characters, "a b", remain.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    // Text with nothing but blanks has no first character to keep; without this return, `substr`
    // would throw for a start beyond the end.
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}

} // namespace

std::string VizuRouteSourceSection::choosingFor(const ostrakel::PlanInput& input) {
    // Named as every other screen names the plan (a sample's name in today's units and words);
    // Unicode spaces count as blank too, as the name field shows them.
    const std::string name =
        QString::fromStdString(ostrakel::PlanCodes::shownName(input)).trimmed().toStdString();
    // A name made only of blanks is empty by now and takes the new plan's name as well, so the
    // sheet is not given a blank title part for it.
    return name.empty() ? trimmed(VizuUxText::text("NEW_PLAN_NAME")) : name;
}

// The order of the cases matters: an atlas line is reported as such before the route is tested for
// emptiness, and what is left counts as manual. The constructor and `setInput` both word the line
// through here, which lets `setInput` compare old and new text.
std::string VizuRouteSourceSection::nowText(const ostrakel::PlanInput& input) {
    const auto now = ostrakel::VizuAtlasChoice::replacing(input);
    const std::string place = now.placeName.value_or(std::string{});
    if (now.kind == ostrakel::VizuAtlasChoice::Current::atlas) {
        return now.incompleteDraft
                   ? ostrakel::VizuAtlasChoice::text("NOW_ATLAS_DRAFT", place)
                   : ostrakel::VizuAtlasChoice::text("NOW_ATLAS", place, now.points);
    }
    // A plan without a `vizu` part skips this case and gets the manual wording, with the count and
    // length that `replacing` reports. The first test must stay in front of the dereference.
    if (input.vizu && ostrakel::VizuEdit::isEmptyRoute(*input.vizu)) {
        return ostrakel::PlatformWording::text("NOW_EMPTY");
    }
    return ostrakel::VizuAtlasChoice::text("NOW_MANUAL", now.points,
                                           ostrakel::VizuFormat::metres(now.lengthM));
}

// `defaults` is kept by reference and must outlive the section, while the plan, the map host and
// the callbacks are held by value. Creating the layout with `this` also installs it as the
// section's layout, so rows added to `column_` appear in the order of the code below.
VizuRouteSourceSection::VizuRouteSourceSection(ostrakel::PlanInput input,
                                               std::optional<VizuAtlasMapHost> mapHost, Apply apply,
                                               std::function<void()> detach,
                                               ostrakel::Settings& defaults, QWidget* parent)
    : QGroupBox(parent), input_(std::move(input)), mapHost_(std::move(mapHost)),
      apply_(std::move(apply)), detach_(std::move(detach)), defaults_(defaults),
      column_(new QVBoxLayout(this)) {
    setObjectName("vizuRouteSource");
    setTitle(choice("CHOOSE_HEAD"));
    // Decided once, here: `setInput` does not update it. The bold button, the profile and the
    // behaviour of `manualPressed` depend on it, so a plan that moves between atlas and manual
    // needs a new section.
    atlas_ = ostrakel::VizuAtlasChoice::replacing(input_).kind ==
             ostrakel::VizuAtlasChoice::Current::atlas;

    auto* hint = new QLabel(choice("CHOOSE_HINT"), this);
    hint->setObjectName("vizuRouteSourceHint");
    hint->setWordWrap(true);
    TextStyles::caption(hint);
    auto* hintRow = helped(hint, "route");
    // The hint takes the row's width so it wraps at the section's edge, not at its own width.
    if (auto* rowLayout = qobject_cast<QBoxLayout*>(hintRow->layout())) {
        rowLayout->setStretch(0, 1);
        rowLayout->setStretch(rowLayout->count() - 1, 0);
    }
    column_->addWidget(hintRow);

    now_ = new QLabel(q(nowText(input_)), this);
    now_->setObjectName("vizuRouteSourceNow");
    now_->setWordWrap(true);
    column_->addWidget(now_);

    // The kind alone does not prove that the nested optionals are filled, so both are tested
    // before the profile reads the route's record and place name.
    if (atlas_ && input_.vizu && input_.vizu->atlasRoute) {
        const auto& source = input_.vizu->atlasRoute->source;
        AtlasSchemeProfileFor::Options options;
        options.viewer = vizuAtlasViewer(defaults_);
        column_->addWidget(
            new AtlasSchemeProfileFor(source.recordId, source.placeName, std::move(options), this));
    }

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    auto* manual = modeButton(choice("MODE_MANUAL"), !atlas_, "vizuModeManual", this);
    // An atlas plan gets different wording for the same action; both texts lead to `atlasPressed`.
    auto* fromAtlas = modeButton(choice(atlas_ ? "MODE_ATLAS_AGAIN" : "MODE_ATLAS"), atlas_,
                                 "vizuModeAtlas", this);
    connect(manual, &QPushButton::clicked, this, &VizuRouteSourceSection::manualPressed);
    connect(fromAtlas, &QPushButton::clicked, this, &VizuRouteSourceSection::atlasPressed);
    row->addWidget(manual);
    row->addWidget(fromAtlas);
    // The stretch takes the spare width, so the two buttons stay together at the start of the row.
    row->addStretch(1);
    column_->addLayout(row);
}

// The plan is stored first because the new text is made from it. An unchanged text is not set
// again, which spares the label needless work. A sheet that is already open reads the new plan
// through its callback, but keeps the name it was opened with.
void VizuRouteSourceSection::setInput(ostrakel::PlanInput input) {
    input_ = std::move(input);
    if (const QString now = q(nowText(input_)); now_->text() != now) {
        now_->setText(now);
    }
}

// A plan that is already manual only gets the note. An atlas plan gets a message box, which either
// asks before the line is detached or explains why it cannot be.
void VizuRouteSourceSection::manualPressed() {
    if (!atlas_) {
        showNote();
        return;
    }
    // One question at a time. The box deletes itself on closing, which clears this guarded
    // pointer, so a later press can ask again.
    if (question_) {
        return;
    }
    const bool detachable = ostrakel::VizuAtlasRoutes::canDetach(input_);
    const auto* cave = input_.vizu ? &*input_.vizu : nullptr;
    // Chooses between the two explanations of a refusal: one or more demo items give the demo
    // text, none gives the incomplete text. It has no effect when the route can be detached.
    const bool demo =
        cave && cave->atlasRoute && ostrakel::VizuAtlasRoutes::demoCount(*cave->atlasRoute) > 0;
    auto* box = new QMessageBox(this);
    box->setObjectName("vizuModeManualQuestion");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(detachable ? QMessageBox::Question : QMessageBox::Information);
    box->setWindowTitle(choice("MODE_MANUAL"));
    box->setText(choice("MODE_MANUAL"));
    box->setInformativeText(detachable ? choice("MANUAL_BACK_ASK")
                                       : q(ostrakel::VizuAtlasRoutes::text(
                                             demo ? "DETACH_DEMO" : "DETACH_INCOMPLETE")));
    if (detachable) {
        auto* back = box->addButton(choice("MANUAL_BACK"), QMessageBox::DestructiveRole);
        back->setObjectName("vizuModeManualConfirm");
        connect(back, &QPushButton::clicked, this, [this] {
            // The callback may be empty, and calling an empty `std::function` throws.
            if (detach_) {
                detach_();
            }
        });
    }
    // Cancel is the default and has the reject role, so Enter and Escape both leave the line as it
    // is. For a route that cannot be detached it is the only button.
    auto* cancel = box->addButton(choice("CANCEL"), QMessageBox::RejectRole);
    cancel->setObjectName("vizuModeManualCancel");
    box->setDefaultButton(cancel);
    question_ = box;
    // `open` returns at once, so the answer arrives through the button's signal and not as a
    // result here. `question_` is set before it, so `askManual` is already true while the box
    // appears.
    box->open();
}

// The flag is set on every press, but the label is created only once; further presses would
// otherwise stack copies under the buttons.
void VizuRouteSourceSection::showNote() {
    manualNote_ = true;
    if (note_) {
        return;
    }
    note_ = new QLabel(choice("MANUAL_OPEN"), this);
    note_->setObjectName("vizuModeManualNote");
    note_->setWordWrap(true);
    TextStyles::caption(note_);
    column_->addWidget(note_);
    note_->show(); // at once, not with the layout's deferred show
}

// A second press brings the open sheet forward instead of starting another choice. Closing the
// dialog deletes it and clears `sheet_`, after which a press builds a new one.
void VizuRouteSourceSection::atlasPressed() {
    if (sheet_) {
        sheet_->raise();
        return;
    }
    auto* dialog = new QDialog(this);
    dialog->setObjectName("vizuRouteSourceSheet");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    VizuAtlasScreenValues values;
    // The plan the choice reads is the one this section shows; the host recreates the section
    // for a changed plan, and a choice left open on a recreated one keeps the plan it started on.
    QPointer<VizuRouteSourceSection> self(this);
    const ostrakel::PlanInput started = input_;
    // The plan is fetched at each call, so one passed to `setInput` meanwhile is the one used.
    // `apply_` is copied, so the second callback does not reach through the section; without an
    // `apply` it returns false, for an unchanged plan. `&defaults_` is the address of the host's
    // settings object, not of a member.
    values.cardAction = vizuAtlasChoiceAction(
        [self, started] { return self ? self->input_ : started; },
        [apply = apply_](const ostrakel::VizuAtlasRoute& route) { return apply && apply(route); },
        &defaults_);
    // The sheet's values hold this callback, so it keeps a guarded pointer to the dialog and does
    // nothing once that is gone.
    values.close = [dialog = QPointer<QDialog>(dialog)] {
        if (dialog) {
            dialog->reject();
        }
    };
    values.mapHost = mapHost_;
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 0);
    // `values` is moved from here, so all its fields must be filled before this point.
    auto* sheet = new VizuAtlasSheet({.bundle = ostrakel::VizuAtlas::bundled(),
                                      .defaults = defaults_,
                                      .start = {},
                                      .embedded = false,
                                      .values = std::move(values),
                                      .destinations = vizuAtlasDestinations(),
                                      .choosingFor = choosingFor(input_)},
                                     dialog);
    connect(sheet, &VizuAtlasSheet::closeRequested, dialog, &QDialog::reject);
    column->addWidget(sheet);
    // Clears any minimum size the sheet set for itself, so the dialog's 620 × 640 is the limit;
    // the window opens larger, at 720 × 800.
    sheet->setMinimumSize(0, 0);
    dialog->setMinimumSize(620, 640);
    dialog->resize(720, 800);
    sheet_ = dialog;
    dialog->open();
}

} // namespace trevanor
