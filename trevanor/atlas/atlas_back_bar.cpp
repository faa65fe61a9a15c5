// The back button above every screen pushed over the atlas list.
#include "trevanor/atlas/atlas_back_bar.hpp"

#include "trevanor/atlas/vizu_atlas_model.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

namespace trevanor {

AtlasBackBar::AtlasBackBar(VizuAtlasModel& model, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const auto tx = model.bundle().text(ostrakel::I18n::language());
    auto* back = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack),
                                 QString::fromStdString(tx("BACK")), this);
    back->setObjectName(QStringLiteral("atlas-back"));
    back->setFlat(true);
    connect(back, &QPushButton::clicked, this, [&model] { model.pop(); });
    row->addWidget(back);
    row->addStretch(1);
}

} // namespace trevanor
