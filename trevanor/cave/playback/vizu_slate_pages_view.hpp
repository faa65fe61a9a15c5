// The underwater slate of a cave plan as its printed pages: format, emergency part, exports.
#pragma once

#include "ostrakel/cave/plan/vizu_draw.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "trevanor/state/said.hpp"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QVBoxLayout;

namespace trevanor {

/// Keeps no plan of its own: the caller hands in the plan and its result, and a change of the
/// format or the emergency flag goes back through `edit`. The pages previewed are the pages
/// exported and printed.
class VizuSlatePagesView : public QWidget {
    Q_OBJECT
public:
    using Edit = std::function<void(const std::function<void(ostrakel::PlanInput&)>&)>;
    /// Posts a notice of the window's.
    using Tell = std::function<void(Said)>;

    VizuSlatePagesView(ostrakel::PlanInput input, ostrakel::Vizu::VizuResult result, bool readOnly,
                       Edit edit, QWidget* parent = nullptr);

    void setPlan(ostrakel::PlanInput input, ostrakel::Vizu::VizuResult result);
    /// The pages of the current plan, carrying the fail mark when the result fails.
    const std::vector<ostrakel::VizuDraw::Drawing>& pages() const { return pages_; }

    /// The file the PDF and PNG buttons propose: the plan's shown name by the rule every output
    /// of a plan proposes its file by, the one the print dialog offers too.
    std::string proposedFile(std::string_view extension) const;

    /// Writes all pages as one PDF, replacing the file whole; says what happened under the
    /// buttons. False when there were no pages or the write failed (the old file stays).
    bool exportPdf(const std::filesystem::path& path);
    /// Writes one PNG per page at 200 dots per inch into `folder`, numbered from 1; a page that
    /// cannot be drawn or written is named in the message. True only when every page was written.
    bool exportPng(const std::filesystem::path& folder);
    /// Writes the pages as PNG files named after `file`: `file` itself (".png" added when it
    /// has none) for a one-page slate, else "<name>-1.png", "<name>-2.png"... beside it; the
    /// message names every file written.
    bool exportPngAs(const std::filesystem::path& file);
    /// Prints the pages; a failure is shown in a warning.
    void print();
    /// Each export then posts what happened as a notice of its own, the newest, rather than
    /// only under the buttons, which may have scrolled away or closed with their sheet.
    void tellBy(Tell tell);

    /// The last export's message; empty before any.
    QString message() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void sizePreviews();
    void say(const Said& said, bool failed);
    bool writePngs(const std::filesystem::path& folder, const std::string& base, bool single);

    /// The plan with its name as the screens show it.
    ostrakel::PlanInput shownInput() const;

    ostrakel::PlanInput input_;
    ostrakel::Vizu::VizuResult result_;
    bool readOnly_;
    Edit edit_;
    Tell tell_;
    std::vector<ostrakel::VizuDraw::Drawing> pages_;

    QComboBox* format_;
    QCheckBox* emergency_;
    QLabel* count_;
    QLabel* message_;
    QVBoxLayout* previews_;
    std::vector<QWidget*> frames_;
};

} // namespace trevanor
