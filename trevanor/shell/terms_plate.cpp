// The notice asking to accept the current terms of use, and the page with the full terms.
#include "trevanor/shell/terms_plate.hpp"

#include "trevanor/controls/app_links.hpp"
#include "trevanor/controls/centred_column.hpp"
#include "trevanor/controls/outside_link.hpp"
#include "trevanor/controls/pointed_room.hpp"
#include "trevanor/controls/qt_text.hpp"

#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/guided/prov_l10n.hpp"
#include "ostrakel/sync/terms_consent.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/settings.hpp"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace trevanor {

using ostrakel::TextId;
namespace nav = ostrakel::FourSectionNav;

// Asks for acceptance of the terms and opens their full text on request. The settings decide
// whether the plate appears: a stored "later" or a recorded acceptance hides it, and the same test
// serves the plate and the room around it. Accepting or postponing first writes the answer, then
// announces the closing, then hides the plate, and the room relies on that order. Opening or
// closing the full text records nothing.
bool TermsPlate::wanted(const ostrakel::Settings& defaults) {
    // A flag that was never stored counts as "not postponed", so a fresh installation goes on to
    // the acceptance test.
    if (defaults.boolValue(laterKey).value_or(false)) {
        return false;
    }
    // Nobody can be signed in before the account comes to this application: the computer's
    // own acceptance decides.
    return !ostrakel::TermsConsent::accepted(std::nullopt, false, defaults);
}

// The settings are kept by reference and written when a button is clicked, so they must outlive
// the plate.
TermsPlate::TermsPlate(ostrakel::Settings& defaults, QWidget* parent)
    : QFrame(parent), defaults_(defaults) {
    setObjectName(QStringLiteral("terms.plate"));
    // The dot in the object name has to be escaped; unescaped, the selector would read "plate" as
    // a class name and the style would not apply.
    setStyleSheet(QStringLiteral("#terms\\.plate { background: rgba(255, 149, 0, 31); border: 1px "
                                 "solid rgba(255, 149, 0, 102); border-radius: 12px; }"));
    const auto language = ostrakel::I18n::language();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto* title = new QLabel(q(ostrakel::I18n::text(TextId{829})), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* text = new QLabel(q(ostrakel::TermsConsent::shortText(language)), this);
    text->setObjectName(QStringLiteral("terms.short"));
    text->setWordWrap(true);
    text->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(title);
    column->addWidget(text);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* acceptButton = new QPushButton(q(nav::text("termsAccept", language)), this);
    acceptButton->setObjectName(QStringLiteral("terms.accept"));
    acceptButton->setDefault(true);
    auto* read = new QPushButton(q(nav::text("termsReadFull", language)), this);
    read->setObjectName(QStringLiteral("terms.read"));
    auto* laterButton = new QPushButton(q(nav::text("fsUpdateLater", language)), this);
    laterButton->setObjectName(QStringLiteral("terms.later"));
    laterButton->setFlat(true);
    connect(acceptButton, &QPushButton::clicked, this, &TermsPlate::accept);
    connect(read, &QPushButton::clicked, this, &TermsPlate::readFull);
    connect(laterButton, &QPushButton::clicked, this, &TermsPlate::later);
    row->addWidget(acceptButton);
    row->addWidget(read);
    row->addWidget(laterButton);
    row->addStretch(1);
    column->addLayout(row);
    // The plate is built in full even when it is not wanted and then hidden explicitly, so showing
    // the parent later does not bring it up.
    setVisible(wanted(defaults_));
}

// Wraps the plate in a widget of its own, so that the space it took can outlast the plate. The
// caller gets the room, not the plate; the plate belongs to the room and is deleted with it.
QWidget* TermsPlate::inRoom(ostrakel::Settings& defaults, QWidget* parent) {
    auto* room = new QWidget(parent);
    room->setObjectName(QStringLiteral("terms.room"));
    auto* column = new QVBoxLayout(room);
    column->setContentsMargins(0, 0, 0, 0);
    auto* plate = new TermsPlate(defaults, room);
    column->addWidget(plate);
    // The room is hidden by the same test as its plate, otherwise an empty widget would remain in
    // the page's layout.
    room->setVisible(wanted(defaults));
    // The signal arrives while the plate is still visible, so the room can be held before its
    // content disappears. With the room as context, the connection ends when the room is
    // destroyed.
    connect(plate, &TermsPlate::closing, room, [room] { PointedRoom::hold(room); });
    return room;
}

void TermsPlate::accept() {
    ostrakel::TermsConsent::recordDeviceAccept(defaults_);
    // This has to come before hide(): the slot runs at once and still finds the room at its full
    // height. Hiding first would let the layout close up under the pointer.
    emit closing();
    hide();
}

void TermsPlate::later() {
    // Stored in the settings rather than in the plate, so wanted() answers false on later launches
    // as well.
    defaults_.setBool(laterKey, true);
    emit closing();
    hide();
}

// Opens the page over the whole window, not just over the plate. open() returns at once, so the
// page must live on the heap, and the close attribute deletes it when it is dismissed. The plate
// stays as it was, and the user still has to answer it.
void TermsPlate::readFull() {
    auto* page = new TermsPage(window());
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->setWindowModality(Qt::WindowModal);
    page->open();
}

TermsPage::TermsPage(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("terms.page"));
    const auto language = ostrakel::I18n::language();
    setWindowTitle(q(ostrakel::I18n::text(TextId{829})));
    resize(720, 640);
    const auto page = ostrakel::TermsConsent::page(language);
    // Built without a parent, because it is handed to the scroll area at the end, once its layout
    // is filled.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* notice = new QLabel(q(page.notice), content);
    notice->setWordWrap(true);
    notice->setStyleSheet(QStringLiteral("color: rgb(230, 126, 34);"));
    auto* title = new QLabel(q(page.title), content);
    QFont big = title->font();
    big.setBold(true);
    // The heading scales with the user's font: 10 points become 14.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    title->setFont(big);
    title->setWordWrap(true);
    column->addWidget(notice);
    column->addWidget(title);
    for (const auto& section : page.sections) {
        auto* head = new QLabel(q(section.title), content);
        QFont bold = head->font();
        bold.setBold(true);
        head->setFont(bold);
        head->setWordWrap(true);
        auto* body = new QLabel(q(section.text), content);
        body->setWordWrap(true);
        body->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(head);
        column->addWidget(body);
    }
    auto* links = new QHBoxLayout;
    links->setSpacing(16);
    for (const auto& [id, url, name] :
         {std::tuple{TextId{830}, AppLinks::privacy(), "terms.privacy"},
          std::tuple{TextId{945}, AppLinks::mail(), "terms.mail"}}) {
        auto* link = new QPushButton(q(ostrakel::I18n::text(id)), content);
        link->setObjectName(QString::fromLatin1(name));
        link->setFlat(true);
        link->setStyleSheet(QStringLiteral("color: palette(link);"));
        // The click handler takes its own copy of the address, because the list this loop runs
        // over is gone by the time of a click.
        const QUrl target = url;
        connect(link, &QPushButton::clicked, link,
                [link, target] { OutsideLink::open(link, target); });
        links->addWidget(link);
    }
    links->addStretch(1);
    column->addLayout(links);
    column->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    // The stretch of 1 gives the scrolled text all spare height, while the button row stays
    // visible below it.
    layout->addWidget(centredScroll(content, 680, this), 1);
    auto* buttons = new QDialogButtonBox(this);
    // The accept role makes the button box emit accepted(), which here just closes the dialog. It
    // does not mean that the terms were accepted.
    auto* done = buttons->addButton(q(ostrakel::ProvL10n::s("Готово", "Done", language)),
                                    QDialogButtonBox::AcceptRole);
    done->setObjectName(QStringLiteral("terms.done"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

} // namespace trevanor
