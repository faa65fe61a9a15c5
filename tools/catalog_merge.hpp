// Merges the authored catalogue files into the per-language text arrays the core reads.
#pragma once

#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace catalog_gen {

/// The interface languages, in the order of the generated arrays.
inline constexpr std::array<std::string_view, 6> languageCodes = {"ru", "en", "de",
                                                                  "es", "zh", "zh-Hant"};

/// Identifiers above this are refused: a typo would otherwise blow every array up.
inline constexpr int maxId = 99999;

/// An authoring file as read from disk: its name (for messages) and its bytes.
struct SourceFile {
    std::string name;
    std::string text;
};

struct Merged {
    /// One list per entry of `languageCodes`; position = identifier, gaps are "".
    std::array<std::vector<std::string>, 6> lists;
    /// Russian text → identifier; the lowest identifier wins on duplicates.
    std::map<std::string, int> sourceIds;
};

/// A fault in the authored files; the message names the file and, where there is one, the id.
class MergeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Merges the files; throws `MergeError` on malformed JSON, a duplicate id (within a file or
/// across files), an id that is not a plain decimal number within 0 to `maxId`, an entry that is
/// not an object of the six languages, or a missing, unknown, non-text or blank language.
Merged merge(const std::vector<SourceFile>& files);

/// The JSON text of one generated array.
std::string arrayJson(const std::vector<std::string>& list);
/// The JSON text of the source map.
std::string sourceIdsJson(const std::map<std::string, int>& sourceIds);

} // namespace catalog_gen
