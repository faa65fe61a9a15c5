// The manual reader: chapters by section with search, a page per chapter, the PDF copy.
#include "trevanor/help/manual_window.hpp"

#include "trevanor/controls/centred_column.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/symbol_icon.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/help/help_card.hpp"
#include "trevanor/help/help_glossary.hpp"
#include "trevanor/platform/save_place.hpp"

#include "ostrakel/help/help_text.hpp"
#include "ostrakel/help/manual_text.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <fstream>
#include <system_error>

namespace trevanor {

namespace mt = ostrakel::ManualText;

namespace {

std::string language() {
    return ostrakel::I18n::language();
}

QString manual(std::string_view key) {
    return q(mt::text(key, language()));
}

bool isHeading(std::string_view key) {
    return key.ends_with(".title") || key.ends_with(".label") || key == "ui.check" ||
           key == "ui.limits";
}

} // namespace

bool copyFileReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(from, error)) {
        return false;
    }
    auto temporary = to;
    temporary += ".part";
    std::filesystem::remove(temporary, error);
    if (!std::filesystem::copy_file(from, temporary, error)) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    std::filesystem::rename(temporary, to, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

ManualWindow::ManualWindow(bool isolated, SavePicker picker, QWidget* parent)
    : QWidget(parent, Qt::Window), isolated_(isolated), picker_(std::move(picker)) {
    setObjectName(QStringLiteral("manual.window"));
    setWindowTitle(manual("ui.title"));
    setMinimumSize(600, 560);
    resize(760, 760);
    if (!picker_) {
        picker_ = [this](const QString& name) {
            return QFileDialog::getSaveFileName(this, QString(), SavePlace::proposed(name),
                                                QStringLiteral("PDF (*.pdf)"));
        };
    }

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("manual.search"));
    search_->setPlaceholderText(manual("ui.search"));
    search_->setClearButtonEnabled(true);
    // The search answers from every page: with a chapter or the glossary open the words
    // typed would otherwise only change a list nobody sees.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& words) {
        rebuildList();
        if (!words.trimmed().isEmpty()) {
            showList();
        }
    });
    connect(search_, &QLineEdit::returnPressed, this, [this] {
        rebuildList();
        showList();
    });
    bar->addWidget(search_, 1);
    if (mt::pdfURL()) {
        auto* pdf = new QPushButton(symbolIcon("document-save"), manual("ui.pdf"), this);
        pdf->setObjectName(QStringLiteral("manual.pdf"));
        pdf->setToolTip(manual("ui.pdf_note"));
        connect(pdf, &QPushButton::clicked, this, &ManualWindow::savePdf);
        bar->addWidget(pdf);
    }
    auto* close = new QPushButton(q(ostrakel::HelpText::text("ui.close")), this);
    close->setObjectName(QStringLiteral("manual.close"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    bar->addWidget(close);
    layout->addLayout(bar);

    pages_ = new QStackedWidget(this);
    list_ = new QTreeWidget(pages_);
    list_->setObjectName(QStringLiteral("manual.list"));
    list_->setHeaderHidden(true);
    list_->setRootIsDecorated(false);
    list_->setColumnCount(1);
    list_->setWordWrap(true);
    connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const auto id = item->data(0, Qt::UserRole).toString();
        if (!id.isEmpty()) {
            openChapter(id.toStdString());
        }
    });
    connect(list_, &QTreeWidget::itemClicked, list_, &QTreeWidget::itemActivated);
    pages_->addWidget(list_);
    none_ = new QLabel(q(ostrakel::I18n::text(ostrakel::TextId{1888})), this);
    none_->setObjectName(QStringLiteral("manual.none"));
    none_->setForegroundRole(QPalette::PlaceholderText);
    none_->hide();
    layout->addWidget(none_);
    layout->addWidget(pages_, 1);
    rebuildList();
}

void ManualWindow::setQuery(const QString& query) {
    search_->setText(query);
}

void ManualWindow::rebuildList() {
    list_->clear();
    const auto& doc = mt::document();
    if (!doc) {
        return;
    }
    const auto lang = language();
    const auto found =
        mt::chapters(&*doc, search_->text().toStdString(), lang, mt::currentPlatform);
    for (const auto& section : doc->sections) {
        QTreeWidgetItem* header = nullptr;
        for (const auto& chapter : found) {
            if (chapter.section != section) {
                continue;
            }
            if (!header) {
                header = new QTreeWidgetItem(list_);
                header->setText(0, manual("sec." + section + ".title").toUpper());
                header->setFlags(Qt::ItemIsEnabled);
                QFont font = list_->font();
                font.setBold(true);
                header->setFont(0, font);
                header->setForeground(0, palette().brush(QPalette::PlaceholderText));
            }
            const QString sub = mt::isSoon(chapter) ? manual("ui.planned")
                                : mt::featureSoon(chapter, isolated_)
                                    ? manual("ui.feature_soon")
                                    : manual("ch." + chapter.id + ".summary");
            auto* row = new QTreeWidgetItem(header);
            const QString title = manual("ch." + chapter.id + ".title");
            row->setData(0, Qt::UserRole, q(chapter.id));
            row->setData(0, Qt::AccessibleTextRole, title);
            auto* cell = new QWidget;
            cell->setObjectName(q("manual.chapter." + chapter.id));
            cell->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto* lines = new QVBoxLayout(cell);
            lines->setContentsMargins(4, 6, 4, 6);
            lines->setSpacing(2);
            auto* head = new QLabel(title, cell);
            QFont bold = head->font();
            bold.setBold(true);
            head->setFont(bold);
            auto* second = new QLabel(sub, cell);
            second->setWordWrap(true);
            second->setForegroundRole(QPalette::PlaceholderText);
            lines->addWidget(head);
            lines->addWidget(second);
            row->setSizeHint(0, cell->sizeHint());
            list_->setItemWidget(row, 0, cell);
        }
    }
    list_->expandAll();
    none_->setVisible(found.empty());
}

void ManualWindow::showList() {
    pages_->setCurrentWidget(list_);
    if (glossary_) {
        pages_->removeWidget(glossary_);
        glossary_->deleteLater();
        glossary_ = nullptr;
    }
    if (chapter_) {
        pages_->removeWidget(chapter_);
        chapter_->deleteLater();
        chapter_ = nullptr;
    }
}

bool ManualWindow::openChapter(const std::string& id) {
    const auto& doc = mt::document();
    if (!doc) {
        return false;
    }
    const mt::Chapter* chapter = nullptr;
    for (const auto& c : doc->chapters) {
        if (c.id == id) {
            chapter = &c;
        }
    }
    if (!chapter) {
        return false;
    }
    if (chapter_) {
        pages_->removeWidget(chapter_);
        chapter_->deleteLater();
        chapter_ = nullptr;
    }
    const auto lang = language();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(14);
    auto* back = new QPushButton(symbolIcon("go-previous"), manual("ui.title"), content);
    back->setObjectName(QStringLiteral("manual.back"));
    back->setFlat(true);
    connect(back, &QPushButton::clicked, this, &ManualWindow::showList);
    column->addWidget(back, 0, Qt::AlignLeft);
    auto* title = new QLabel(manual("ch." + id + ".title"), content);
    title->setObjectName(QStringLiteral("manual.chapter.title"));
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    title->setFont(big);
    title->setWordWrap(true);
    column->addWidget(title);
    auto small = [&](const QString& text, const QColor& colour = {}) {
        auto* label = new QLabel(text, content);
        label->setWordWrap(true);
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * 0.9);
        label->setFont(font);
        if (colour.isValid()) {
            label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
        } else {
            label->setForegroundRole(QPalette::PlaceholderText);
        }
        column->addWidget(label);
        return label;
    };
    small(q(mt::readingText("native.note", lang)));
    if (mt::isSoon(*chapter)) {
        small(manual("ui.planned"))->setObjectName(QStringLiteral("manual.notice"));
    } else if (mt::featureSoon(*chapter, isolated_)) {
        small(manual("ui.acceptance_note"), QColor(230, 126, 34))
            ->setObjectName(QStringLiteral("manual.notice"));
    }
    QStringList platforms;
    for (const auto& word : chapter->platforms) {
        platforms << manual("plat." + word);
    }
    small(platforms.join(QStringLiteral(" · ")));
    for (const auto& key : mt::keys(*chapter, &*doc)) {
        auto* paragraph = new QLabel(q(mt::readingText(key, lang)), content);
        paragraph->setWordWrap(true);
        paragraph->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (isHeading(key)) {
            QFont font = paragraph->font();
            font.setBold(true);
            paragraph->setFont(font);
        }
        column->addWidget(paragraph);
    }
    const auto& help = ostrakel::HelpText::Catalog::shared();
    auto linkButton = [&](const QString& text, const QString& name) {
        auto* button = new QPushButton(text, content);
        button->setObjectName(name);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("text-align: left; color: palette(link);"));
        column->addWidget(button, 0, Qt::AlignLeft);
        return button;
    };
    auto link = [&](const QString& text, const QString& name, std::optional<std::string> term) {
        connect(linkButton(text, name), &QPushButton::clicked, this,
                [this, term = std::move(term)] { openGlossary(term); });
    };
    // The cave planner's chapters sit in the section the manual names "cave".
    const bool caveSection = chapter->section == "cave" || chapter->section == "vizu";
    const auto cardMode = caveSection                  ? ostrakel::HelpText::Mode::vizu
                          : chapter->id == "first_rec" ? ostrakel::HelpText::Mode::rec
                                                       : ostrakel::HelpText::Mode::oc;
    for (const auto& cardId : mt::linkedCards(*chapter)) {
        if (const auto card = help.card(cardId, lang)) {
            connect(linkButton(q(card->title), q("manual.card." + cardId)), &QPushButton::clicked,
                    this, [this, cardId, cardMode] { openCard(cardId, cardMode); });
        }
    }
    for (const auto& termId : mt::linkedTerms(*chapter)) {
        if (const auto term = help.term(termId, lang)) {
            link(q(term->term), q("manual.term." + termId), termId);
        }
    }
    link(q(ostrakel::HelpText::text("ui.glossary")), QStringLiteral("manual.glossary"),
         std::nullopt);
    column->addStretch(1);
    chapterTitle_ = title->text();
    chapter_ = centredScroll(content, 800, pages_);
    TabChain::placeSoon(chapter_);
    chapter_->setObjectName(QStringLiteral("manual.page.") + q(id));
    pages_->addWidget(chapter_);
    pages_->setCurrentWidget(chapter_);
    return true;
}

HelpCardView* ManualWindow::openCard(const std::string& id, ostrakel::HelpText::Mode mode) {
    if (card_) {
        card_->close();
    }
    card_ = new HelpCardView(id, mode, std::nullopt, {}, this);
    card_->setAttribute(Qt::WA_DeleteOnClose);
    card_->show();
    return card_;
}

void ManualWindow::openGlossary(std::optional<std::string> term) {
    if (glossary_) {
        pages_->removeWidget(glossary_);
        glossary_->deleteLater();
    }
    glossary_ = new QWidget;
    TabChain::placeSoon(glossary_);
    glossary_->setObjectName(QStringLiteral("manual.glossaryPage"));
    auto* column = new QVBoxLayout(glossary_);
    column->setContentsMargins(0, 0, 0, 0);
    auto* back = new QPushButton(symbolIcon("go-previous"),
                                 chapter_ ? chapterTitle_ : manual("ui.title"), glossary_);
    back->setObjectName(QStringLiteral("manual.glossaryBack"));
    back->setFlat(true);
    connect(back, &QPushButton::clicked, this, [this] {
        pages_->setCurrentWidget(chapter_ ? chapter_ : static_cast<QWidget*>(list_));
        pages_->removeWidget(glossary_);
        glossary_->deleteLater();
        glossary_ = nullptr;
    });
    column->addWidget(back, 0, Qt::AlignLeft);
    column->addWidget(new HelpGlossaryView(std::move(term), glossary_), 1);
    pages_->addWidget(glossary_);
    pages_->setCurrentWidget(glossary_);
}

void ManualWindow::savePdf() {
    const auto source = mt::pdfURL();
    if (!source) {
        return;
    }
    const QString chosen =
        picker_(QString::fromUtf8(mt::pdfName.data(), static_cast<qsizetype>(mt::pdfName.size())));
    if (chosen.isEmpty()) {
        return;
    }
    const std::filesystem::path target = chosen.toStdString();
    if (!copyFileReplacing(*source, target)) {
        QApplication::beep();
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(chosen));
}

} // namespace trevanor
