// The file name a plan's outputs propose.
#include "trevanor/output/plan_file_name.hpp"

namespace trevanor::PlanFileName {

std::string base(std::string_view name) {
    // Letters and digits of any script stay; a separator such as "·" or "/" is no word
    // character, and a run of them becomes one "_".
    QString out;
    bool inRun = false;
    for (const char32_t c : QString::fromUtf8(name.data(), qsizetype(name.size())).toUcs4()) {
        const bool keep = QChar::isLetterOrNumber(c) || c == U'.' || c == U'-' || c == U'_';
        if (keep) {
            out += QString::fromUcs4(&c, 1);
            inRun = c == U'_';
        } else if (!inRun && !out.isEmpty()) {
            out += QLatin1Char('_');
            inRun = true;
        }
    }
    while (out.endsWith(QLatin1Char('_'))) {
        out.chop(1);
    }
    return out.isEmpty() ? std::string("plan") : out.toStdString();
}

std::string proposed(std::string_view name, std::string_view extension) {
    return base(name).append(".").append(extension);
}

QString printDialogName(std::string_view title) {
    return QString::fromStdString(proposed(title, "pdf"));
}

} // namespace trevanor::PlanFileName
