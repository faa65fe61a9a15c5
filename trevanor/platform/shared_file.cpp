// A file handed over to the desktop's application for its type.
#include "trevanor/platform/shared_file.hpp"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <system_error>

namespace trevanor::ShareFile {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 5> shareFolders{"certificates", "insurance", "photos",
                                                       "sitephotos", "tmp"};
constexpr std::array<std::string_view, 4> shareTypes{".jpg", ".jpeg", ".png", ".pdf"};

bool knownType(const fs::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(shareTypes.begin(), shareTypes.end(), ext) != shareTypes.end();
}

/// `inner` lies strictly below `outer`; both already resolved.
bool below(const fs::path& inner, const fs::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (i == inner.end() || *i != *o) {
            return false;
        }
    }
    return i != inner.end();
}

} // namespace

std::vector<fs::path> roots(const fs::path& dataDir) {
    std::vector<fs::path> out;
    for (const auto name : shareFolders) {
        out.push_back(dataDir / name);
    }
    return out;
}

bool allowed(const fs::path& file, const std::vector<fs::path>& roots) {
    std::error_code error;
    const fs::path real = fs::canonical(file, error);
    if (error || !fs::is_regular_file(real, error) || error) {
        return false;
    }
    // The type is read from the resolved name: a link named ".pdf" to anything else fails.
    if (!knownType(real)) {
        return false;
    }
    return std::any_of(roots.begin(), roots.end(), [&real](const fs::path& root) {
        std::error_code rootError;
        const fs::path base = fs::canonical(root, rootError);
        return !rootError && below(real, base);
    });
}

bool open(std::optional<SharedFile>& binding, const fs::path& dataDir, const Opener& opener) {
    if (!binding) {
        return false;
    }
    const fs::path file = binding->url;
    binding.reset();
    if (!allowed(file, roots(dataDir))) {
        return false;
    }
    // Resolved again without throwing: the file may have gone since it was checked.
    std::error_code error;
    const fs::path real = fs::canonical(file, error);
    if (error) {
        return false;
    }
    if (opener) {
        opener(real);
    }
    return true;
}

void desktopOpen(const fs::path& file) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

} // namespace trevanor::ShareFile
