// Build tool: turns resources/catalog/*.json into the catalogue arrays of the resource bundle.
#include "catalog_merge.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

bool readFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out = bytes.str();
    return !in.bad();
}

bool writeFile(const fs::path& path, const std::string& text) {
    const fs::path tmp = path.string() + ".partial";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out.flush()) {
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || std::string_view(argv[1]) != "--out") {
        std::cerr << "usage: catalog_gen --out <folder> [catalogue.json...]\n";
        return 2;
    }
    const fs::path outDir = argv[2];
    std::vector<catalog_gen::SourceFile> files;
    for (int i = 3; i < argc; ++i) {
        catalog_gen::SourceFile file{argv[i], {}};
        if (!readFile(argv[i], file.text)) {
            std::cerr << "catalog_gen: " << argv[i] << ": cannot be read\n";
            return 1;
        }
        files.push_back(std::move(file));
    }

    catalog_gen::Merged merged;
    try {
        merged = catalog_gen::merge(files);
    } catch (const catalog_gen::MergeError& e) {
        std::cerr << "catalog_gen: " << e.what() << "\n";
        return 1;
    }

    std::error_code ec;
    fs::create_directories(outDir, ec);
    for (std::size_t i = 0; i < catalog_gen::languageCodes.size(); ++i) {
        const fs::path path = outDir / (std::string(catalog_gen::languageCodes[i]) + ".json");
        if (!writeFile(path, catalog_gen::arrayJson(merged.lists[i]))) {
            std::cerr << "catalog_gen: cannot write " << path.string() << "\n";
            return 1;
        }
    }
    const fs::path sourcePath = outDir / "source-ids.json";
    if (!writeFile(sourcePath, catalog_gen::sourceIdsJson(merged.sourceIds))) {
        std::cerr << "catalog_gen: cannot write " << sourcePath.string() << "\n";
        return 1;
    }
    return 0;
}
