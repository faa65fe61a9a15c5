// The editor of the technical plan's stop padding: extra minutes at chosen stops.
#include "trevanor/planner/padding_list_view.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/model/plan_settings_edits.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

namespace Edits = ostrakel::PlanSettingsEdits;
using ostrakel::TextId;
using ostrakel::I18n::text;
using Rebuild::q;

namespace {

// Shows one minutes field for each stop padding entry of the technical plan, and a button that
// adds a minute. An edit copies the plan out of the store, changes the copy's settings and passes
// it to `setTech`; the store's `techChanged` signal leads to `refresh()`. That method only
// rewrites the minutes while the stop depths are unchanged, and otherwise calls `rebuild()`, as a
// change of units or language does directly. `depths_` and `fields_` are filled together and must
// stay parallel to the plan's padding list.
constexpr TextId paddingTitle{1331};
constexpr TextId none{1362};
constexpr TextId addMinute{1364};
constexpr TextId closingNote{1333};
constexpr TextId minuteUnit{35};

// A plan without a padding list reads as one with an empty list. The order is kept, so comparing
// two results also notices entries that changed places.
std::vector<double> depthsOf(const ostrakel::PlanSettings& settings) {
    std::vector<double> depths;
    for (const ostrakel::StopPadding& entry :
         settings.stopPadding.value_or(std::vector<ostrakel::StopPadding>{})) {
        depths.push_back(entry.depthM);
    }
    return depths;
}

} // namespace

PaddingListView::PaddingListView(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(0, 0, 0, 0);
    setObjectName("plan.padding");
    connect(&store_, &Store::techChanged, this, &PaddingListView::refresh);
    connect(&store_, &Store::unitsChanged, this, &PaddingListView::rebuild);
    connect(&store_, &Store::languageChanged, this, &PaddingListView::rebuild);
    rebuild();
}

NumField* PaddingListView::row(int index) const {
    return index >= 0 && index < rowCount() ? fields_[static_cast<std::size_t>(index)] : nullptr;
}

void PaddingListView::rebuild() {
    // The old fields are children of the old content, so their pointers are dropped before that
    // content is replaced.
    fields_.clear();
    QVBoxLayout* column = Rebuild::freshContent(this, column_, content_);

    auto* heading = new QLabel(q(text(paddingTitle)), content_);
    TextStyles::headline(heading);
    column->addWidget(heading);

    const ostrakel::PlanSettings& settings = store_.tech().settings;
    depths_ = depthsOf(settings);
    if (depths_.empty()) {
        auto* empty = new QLabel(q(text(none)), content_);
        empty->setObjectName("plan.padding.none");
        TextStyles::note(empty);
        column->addWidget(empty);
    }
    for (std::size_t i = 0; i < depths_.size(); ++i) {
        // The optional holds a list whenever this loop runs, since `depths_` was just copied from
        // it entry by entry.
        const ostrakel::StopPadding& entry = (*settings.stopPadding)[i];
        auto* field = new NumField(
            {.label = q(Edits::depthText(entry.depthM)),
             .format = {.step = 1, .lower = 0, .upper = 30, .unit = text(minuteUnit), .digits = 0},
             .width = 64},
            entry.minutes, content_);
        field->setStem(QStringLiteral("plan.padding.%1").arg(i));
        // Copied by value because `entry` refers into the store's plan, which the edit replaces.
        // The handler names the stop by its depth, not by its row number.
        const double depth = entry.depthM;
        connect(field, &NumField::valueEdited, this, [this, depth](double minutes) {
            ostrakel::PlanInput plan = store_.tech();
            plan.settings = plan.settings.withPadding(depth, minutes);
            store_.setTech(std::move(plan));
        });
        column->addWidget(field);
        fields_.push_back(field);
    }

    add_ = new QPushButton(q(text(addMinute)), content_);
    add_->setObjectName("plan.padding.add");
    connect(add_, &QPushButton::clicked, this, [this] {
        ostrakel::PlanInput plan = store_.tech();
        plan.settings = Edits::addPaddingMinute(plan.settings, ostrakel::Units::system());
        store_.setTech(std::move(plan));
    });
    column->addWidget(add_, 0, Qt::AlignLeft);

    auto* note = new QLabel(q(text(closingNote)), content_);
    TextStyles::note(note);
    column->addWidget(note);
}

// A change of minutes alone keeps the widgets, so the field being typed in is not replaced under
// the diver. With stops at 9 and 6 m, going from 1 to 2 minutes at 6 m only sets a value; a new
// entry at 3 m rebuilds the rows.
void PaddingListView::refresh() {
    const ostrakel::PlanSettings& settings = store_.tech().settings;
    // Rows are identified by their stop depth.
    if (depthsOf(settings) != depths_) {
        rebuild();
        return;
    }
    // Equal depth lists mean as many entries as fields. Without rows the loop does not run, so an
    // absent list is not dereferenced.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fields_[i]->setValue((*settings.stopPadding)[i].minutes);
    }
}

} // namespace trevanor
