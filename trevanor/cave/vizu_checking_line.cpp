// The line shown while the checked cave calculation is still running.
#include "trevanor/cave/vizu_checking_line.hpp"

#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_vizu.hpp"

#include "ostrakel/cave/engine/vizu_results_rows.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace trevanor {

using namespace ResultWidgets;

VizuCheckingLine::VizuCheckingLine(Store& store, QWidget* parent) : QWidget(parent), store_(store) {
    setObjectName("vizu.checking");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* spinner = new QProgressBar(this);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(48, 8);
    row->addWidget(spinner);
    text_ = label({}, this);
    text_->setObjectName("vizu.checking.text");
    colour(text_, secondary(this));
    row->addWidget(text_);
    row->addStretch(1);
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        if (field == Store::Field::vizuProgress) {
            refresh();
        }
    });
    refresh();
}

QString VizuCheckingLine::text() const {
    return text_->text();
}

void VizuCheckingLine::refresh() {
    text_->setText(qs(ostrakel::VizuResultsRows::checkingText(store_.vizu().vizuProgress())));
}

} // namespace trevanor
