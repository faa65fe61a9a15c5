// The banner on top of the atlas while a cave is being chosen for a plan, with the way back.
#include "trevanor/atlas/atlas_choosing_banner.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/cave/edit/vizu_fix181.hpp"
#include "ostrakel/text/text_arg.hpp"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

namespace {} // namespace

AtlasChoosingBanner::AtlasChoosingBanner(const std::string& planName, std::function<void()> back,
                                         QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("atlasChoosing"));
    // A light wash over the window colour stands in for the translucent bar.
    setStyleSheet(QStringLiteral(
        "QFrame#atlasChoosing { background: palette(alternate-base); border: none; }"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(4);

    const ostrakel::TextArg args[] = {ostrakel::TextArg(planName)};
    // The plan's name is the diver's own text: never read as markup.
    auto* title =
        new QLabel(q(ostrakel::VizuFix181::text("CHOOSE_FOR", ostrakel::TextArgs(args))), this);
    title->setObjectName(QStringLiteral("atlasChoosingTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    QFont semibold = title->font();
    semibold.setWeight(QFont::DemiBold);
    title->setFont(semibold);
    column->addWidget(title);

    auto* how = new QLabel(q(ostrakel::VizuFix181::text("CHOOSE_HOW")), this);
    how->setObjectName(QStringLiteral("atlasChoosingHow"));
    how->setTextFormat(Qt::PlainText);
    TextStyles::note(how);
    column->addWidget(how);

    auto* button = new QPushButton(q(ostrakel::VizuFix181::text("BACK_TO_PLAN")), this);
    button->setObjectName(QStringLiteral("atlasBackToPlan"));
    QFont small = button->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    button->setFont(small);
    connect(button, &QPushButton::clicked, this, [back = std::move(back)] {
        if (back) {
            back();
        }
    });
    column->addWidget(button, 0, Qt::AlignLeft);
}

} // namespace trevanor
