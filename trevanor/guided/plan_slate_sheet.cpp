// The slate of a computed guided plan in a sheet.
#include "trevanor/guided/plan_slate_sheet.hpp"

#include "trevanor/cave/playback/vizu_slate_pages_view.hpp"
#include "trevanor/controls/mail_share.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/plan_summary_text.hpp"
#include "trevanor/output/plan_file_name.hpp"
#include "trevanor/output/plan_print.hpp"
#include "trevanor/planner/slate_cards.hpp"
#include "trevanor/platform/save_place.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/cave/timeline/print_fail_mark.hpp"
#include "ostrakel/cave/timeline/vizu_fail_mark.hpp"
#include "ostrakel/util/atomic_file.hpp"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>

namespace trevanor {

// Renders the slate once from a finished run and offers it as a card to read, copy, share, print
// or save. The constructor copies the run's input, puts the given name in it and writes `text_`;
// the card, the buttons and savePdf all start from that one string, so they carry the same words.
// The `run` parameter is gone when the constructor returns, so the handlers hold copies of the
// name and the fail flag. The PDF button asks for a path and passes it to savePdf, which reports
// the outcome through the store.
PlanSlateSheet::PlanSlateSheet(Store& store, ostrakel::DuzeduridRun run,
                               const ostrakel::ModeTree& shown, std::string name,
                               std::vector<std::string> notes, QWidget* parent)
    : QDialog(parent), store_(store) {
    setObjectName("plan.slateSheet");
    setWindowTitle(q(name));
    setMinimumSize(520, 440);
    resize(560, 560);
    auto plan = run.input;
    plan.name = name;
    text_ = PlanSummaryText::slate(run, shown, plan, notes);
    auto* outer = new QVBoxLayout(this);
    auto* area = new QScrollArea(this);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // The slate's height follows the width it is given: a bar that came and went with that
    // height would change the width again, and the sheet would resize itself without end.
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QWidget(area);
    auto* col = new QVBoxLayout(content);
    col->setSpacing(10);
    // A conditional needs one type for both branches, hence the casts to QWidget. A cave run gets
    // its own card even when its result holds an error; only the pages further down ask for a
    // result without one.
    QWidget* card = run.vizu ? static_cast<QWidget*>(new VizuSlateCard(q(text_), content))
                             : static_cast<QWidget*>(new SlateCard(q(text_), content));
    card->setObjectName("plan.slateCard");
    col->addWidget(card);
    auto* row = new QHBoxLayout;
    auto* copy = new QPushButton(Catalog::text(237), content);
    copy->setObjectName("plan.slateCopy");
    connect(copy, &QPushButton::clicked, this, [this] {
        auto* clipboard = QApplication::clipboard();
        clipboard->clear();
        clipboard->setText(q(text_));
        store_.say(826);
    });
    row->addWidget(copy);
    auto* share = new QPushButton(Catalog::text(120), content);
    share->setObjectName("plan.slateShare");
    connect(share, &QPushButton::clicked, this,
            [this, share] { MailShare::send(share, {}, q(text_)); });
    row->addWidget(share);
    // The same pages as the technical planner's slate: A4, long lines wrapped, numbered.
    const bool fails = run.vizu && ostrakel::PrintFailMark::fails(*run.vizu);
    auto* pdf = new QPushButton(Catalog::text(845) + QStringLiteral("…"), content);
    pdf->setObjectName("plan.slatePdf");
    connect(pdf, &QPushButton::clicked, this, [this, name, fails] {
        const QString proposed = q(PlanFileName::proposed(name, "pdf"));
        const QString path = QFileDialog::getSaveFileName(
            this, QString(), SavePlace::proposed(proposed), QStringLiteral("PDF (*.pdf)"));
        // An empty path means the file dialog was cancelled: nothing is written and nothing is
        // said.
        if (!path.isEmpty()) {
            savePdf(path.toStdString(), name, fails);
        }
    });
    row->addWidget(pdf);
    auto* print = new QPushButton(Catalog::text(10600), content);
    print->setObjectName("plan.slatePrint");
    connect(print, &QPushButton::clicked, this,
            [this, name, fails] { PlanPrint::printTextOrAlert(name, text_, fails, this); });
    row->addWidget(print);
    row->addStretch(1);
    col->addLayout(row);
    // A cave result with an error gets no pages, while the card and the buttons above stay.
    if (run.vizu && !run.vizu->error) {
        auto* pages = new VizuSlatePagesView(
            plan, *run.vizu, true, [](const auto&) {}, content);
        pages->setObjectName("plan.slatePages");
        pages->tellBy([this](Said said) { store_.say(std::move(said)); });
        col->addWidget(pages);
    }
    col->addStretch(1);
    area->setWidget(content);
    outer->addWidget(area);
    auto* done = new QPushButton(q(PlanSummaryText::word(PlanSummaryText::Word::done)), this);
    done->setObjectName("plan.slateDone");
    // Return presses Done unless another button has the focus.
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    outer->addWidget(done, 0, Qt::AlignRight);
}

// Works in memory until the last step: render, stamp if the plan fails, then one write. A
// std::exception from any step ends in message 846 with its text and a false result; true comes
// only after the write has returned.
bool PlanSlateSheet::savePdf(const std::filesystem::path& path, const std::string& title,
                             bool fails) {
    try {
        // The printed pages, numbered, as a file: what Print would put on paper.
        std::string pdf = PlanPrint::textDocument(PlanPrint::documentTitle(title), text_, true);
        // A failing plan must not reach the disk unmarked. The throw below lands in this
        // function's own catch before the write, so a stamp that cannot be made gives no new file
        // rather than one without its mark.
        if (fails) {
            auto stamped = ostrakel::PrintFailMark::stamped(pdf, ostrakel::PrintFailMark::text());
            if (!stamped) {
                throw std::runtime_error("the fail mark could not be put on the PDF document");
            }
            pdf = std::move(*stamped);
        }
        ostrakel::AtomicFile::write(path, pdf);
    } catch (const std::exception& e) {
        store_.say(846, std::string(e.what()));
        return false;
    }
    // Only the last part of the path is named: for plans/Reef.pdf the message gets Reef.pdf.
    store_.say(865, path.filename().string());
    return true;
}

} // namespace trevanor
