// The about page: the product and its build, the update check, and the maker's addresses.
#include "trevanor/shell/about_page.hpp"

#include "trevanor/controls/app_links.hpp"
#include "trevanor/controls/centred_column.hpp"
#include "trevanor/controls/outside_link.hpp"
#include "trevanor/platform/url_opener.hpp"
#include "trevanor/shell/update_section.hpp"

#include "ostrakel/sync/app_update.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QCommandLinkButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::TextId;

namespace {

// Builds the about page in one pass: small helpers supply translated texts, wrapped labels and
// boxes with a layout, and the constructor stacks them in a column that ends up inside a scroll
// area. The product name and build come first, then the update section, two text boxes and the
// links. The constructor connects nothing that would redo the texts, so they stay in the language
// in force when the page was built. After that, the link buttons wired here react only to clicks.
QString t(TextId id) {
    return QString::fromStdString(ostrakel::I18n::text(id));
}

// The text can be selected with the mouse, so users can copy it. Secondary labels take the
// palette's placeholder colour instead of a fixed one, so they follow the theme.
QLabel* wrapped(const QString& text, QWidget* parent, bool secondary = false) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (secondary) {
        label->setForegroundRole(QPalette::PlaceholderText);
    }
    return label;
}

QGroupBox* group(const QString& title, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    // Constructing the layout with the box as parent installs it and gives the box ownership, so
    // the pointer can be dropped. Callers rely on this when they add widgets through layout().
    new QVBoxLayout(box);
    return box;
}

} // namespace

AboutPage::AboutPage(Store& /*store*/, bool isolated, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("page.about"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(12);

    auto* head = group(QString(), content);
    auto* name = new QLabel(QStringLiteral("Trevanor"), head);
    QFont big = name->font();
    big.setBold(true);
    // Scales the font the label already has, so the heading follows the user's font size: 10
    // points become 16.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    name->setFont(big);
    auto* build = new QLabel(
        QString::fromStdString(ostrakel::AppUpdate::buildLabel(
            ostrakel::AppUpdate::installedVersion(), ostrakel::AppUpdate::buildNumber())),
        head);
    build->setObjectName(QStringLiteral("about.build"));
    build->setForegroundRole(QPalette::PlaceholderText);
    head->layout()->addWidget(name);
    head->layout()->addWidget(build);
    head->layout()->addWidget(wrapped(t(TextId{942}), head));
    column->addWidget(head);

    auto* update = group(t(TextId{943}), content);
    update->layout()->addWidget(new UpdateSection(isolated, update));
    update->layout()->addWidget(wrapped(t(TextId{944}), update, true));
    column->addWidget(update);

    auto* first = group(t(TextId{525}), content);
    first->layout()->addWidget(wrapped(t(TextId{526}), first));
    column->addWidget(first);
    auto* second = group(t(TextId{527}), content);
    second->layout()->addWidget(wrapped(t(TextId{528}), second, true));
    column->addWidget(second);

    auto* links = group(QString(), content);
    struct Link {
        TextId text;
        QUrl url;
        const char* id;
    };
    const Link list[] = {{TextId{948}, AppLinks::releases(), "about.releases"},
                         {TextId{829}, AppLinks::terms(), "about.terms"},
                         {TextId{830}, AppLinks::privacy(), "about.privacy"},
                         {TextId{945}, AppLinks::mail(), "about.mail"}};
    for (const auto& link : list) {
        auto* button = new QPushButton(t(link.text), links);
        button->setObjectName(QString::fromLatin1(link.id));
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("text-align: left; color: palette(link);"));
        button->setCursor(Qt::PointingHandCursor);
        // The address is checked once, while the page is built. One that fails leaves its button
        // visible but disabled, so it cannot be clicked.
        button->setEnabled(isSafeExternalAddress(link.url));
        // The click comes after the list and the loop variable are gone, so the lambda needs its
        // own copy of the address.
        const QUrl url = link.url;
        connect(button, &QPushButton::clicked, button,
                [button, url] { OutsideLink::open(button, url); });
        links->layout()->addWidget(button);
    }
    links->layout()->addWidget(
        wrapped(QStringLiteral("© Trevanor. ") + t(TextId{946}), links, true));
    column->addWidget(links);
    // Spare height collects below the last box, which keeps the boxes together at the top of a
    // tall window.
    column->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(centredScroll(content, 720, this));
}

} // namespace trevanor
