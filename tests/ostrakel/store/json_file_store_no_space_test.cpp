// A data folder on a full disk: the store says that the protective copy could not be written,
// writes nothing, and keeps the file as it was.
#include "ostrakel/store/file_store_error.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/text/i18n.hpp"

#include "../../support/scoped_globals.hpp"
#include "store_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ostrakel::tests::json_file_store_no_space_test_cpp {
namespace {

// Exit status of the child when no small disk can be mounted. It must differ from 0 and 1, which
// tell whether the report was sent.
constexpr int unsupported = 77;

// A write may take only part of the text, so the loop drops what was taken and goes on with the
// rest. An error or a write of nothing ends it with false.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t put = ::write(fd, text.data(), text.size());
        if (put <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// The kernel wants an id map in a single write. The first write in writeAll passes the whole text,
// so these short lines meet that.
bool writeProcFile(const char* path, std::string_view text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = writeAll(fd, text);
    ::close(fd);
    return ok;
}

/// Mounts a small tmpfs over `folder` in a mount namespace of this (single-threaded) child.
bool mountSmallDisk(const fs::path& folder) {
    // Both ids are read before unshare: in a new user namespace without a map the process would no
    // longer see its real ones.
    const auto uid = std::to_string(::getuid());
    const auto gid = std::to_string(::getgid());
    if (::geteuid() != 0) {
        // Without root, a user namespace of its own gives the child the right to mount. setgroups
        // must be denied before an unprivileged process may write gid_map. Each map covers one id:
        // for user 1000 the line is "0 1000 1", so the child appears as root inside.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
            !writeProcFile("/proc/self/setgroups", "deny") ||
            !writeProcFile("/proc/self/uid_map", "0 " + uid + " 1") ||
            !writeProcFile("/proc/self/gid_map", "0 " + gid + " 1")) {
            return false;
        }
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return false;
    }
    // Mount changes are made private first, so that the tmpfs does not spread to the parent's
    // namespace. It disappears with the child, and nobody has to unmount it.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("trevanor-test", folder.c_str(), "tmpfs", 0, "size=256k,mode=0700") == 0;
}

/// Takes every byte left on the disk of `folder`.
void fillDisk(const fs::path& folder) {
    // The filler stays on the disk, which therefore remains full. The file under test must be
    // written before this runs.
    const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const std::string block(4096, 'x');
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    // Smaller pieces fill the last page.
    while (fd >= 0 && ::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
}

struct Seen {
    // When false, the other fields are empty and say nothing about the store.
    bool supported = true;
    std::vector<std::string> issues;
    std::string saveError;
    std::string fileAfter;
};

/// Runs a load and a save of `file` with `content` on a full disk in a child process, which
/// tells the parent what it saw.
Seen onFullDisk(const fs::path& folder, std::string_view file, std::string_view content) {
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (!mountSmallDisk(folder)) {
            ::_exit(unsupported);
        }
        // Written after the mount, which hides whatever the folder held before, and ahead of the
        // filler, which leaves no room.
        writeText(folder / file, content);
        fillDisk(folder);
        // The report has three parts divided by 0x1F: the issues, each ended by 0x1E, then the
        // save error or "saved", then the file content.
        std::string report;
        {
            JSONFileStore store(folder);
            const auto list = store.load<std::vector<JsonRecord>>(file);
            for (const auto& issue : store.issues()) {
                report += issue + '\x1e';
            }
            report += '\x1f';
            try {
                // The added record makes this a real change. Saving a salvaged list unchanged
                // would be skipped and would show no error.
                auto records = list.value_or(std::vector<JsonRecord>{});
                records.push_back(record(R"({"id":"new"})"));
                store.save(records, file);
                report += "saved";
            } catch (const FileStoreError& error) {
                report += error.localizedDescription();
            }
        }
        report += '\x1f' + readText(folder / file);
        ::_exit(writeAll(channel[1], report) ? 0 : 1);
    }
    ::close(channel[1]);
    // Read to the end before waiting, since a child blocked on a full pipe would never exit. The
    // end is seen only because the parent has closed its own writing side.
    std::string got;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        got.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    Seen seen;
    if (WIFEXITED(status) && WEXITSTATUS(status) == unsupported) {
        seen.supported = false;
        return seen;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto first = got.find('\x1f');
    // If the first separator is missing, first + 1 wraps to 0 and this search finds nothing
    // either; the check below covers both.
    const auto second = got.find('\x1f', first + 1);
    if (first == std::string::npos || second == std::string::npos) {
        ADD_FAILURE() << "the child said: " << got;
        return seen;
    }
    // Every issue ends with 0x1E, so after the last one `at` equals `first` and the loop stops.
    // Without issues `first` is 0 and it does not run.
    for (std::size_t at = 0; at < first;) {
        const auto end = got.find('\x1e', at);
        seen.issues.push_back(got.substr(at, end - at));
        at = end + 1;
    }
    seen.saveError = got.substr(first + 1, second - first - 1);
    seen.fileAfter = got.substr(second + 1);
    return seen;
}

class StoreNoSpace : public StoreTest {
protected:
    ScopedLanguage english{"en"};
};

TEST_F(StoreNoSpace, AFileThatCannotBeProtectedSaysSoAndIsNotWritten) {
    const struct Case {
        const char* name;
        std::string content;
    } cases[] = {
        // The damaged content must be copied aside before anything may replace it.
        {"damaged list", R"([{"id":"a"},{"id":"b"},{"id":)"},
        // Records that did not decode mark the list, and the mark must last.
        {"list with a record set aside", R"([{"id":"a"},42])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        const auto seen = onFullDisk(dir.path(), "divelog.json", c.content);
        // The skip returns from the whole test, since the other case would need the same mount.
        if (!seen.supported) {
            GTEST_SKIP() << "no small disk can be mounted here";
        }
        const auto said = I18n::text(StoreText::unprotectedNoSpace, "divelog.json");
        EXPECT_NE(said.find("the protective copy could not be written: free some space"),
                  std::string::npos);
        // The issues were collected before the save, so the load alone must say this, and only
        // once.
        EXPECT_EQ(std::count(seen.issues.begin(), seen.issues.end(), said), 1);
        for (const auto& issue : seen.issues) {
            EXPECT_EQ(issue.find("put a plain file"), std::string::npos) << issue;
        }
        EXPECT_EQ(seen.saveError, I18n::text(FileStoreText::unprotectedNoSpace, "divelog.json"));
        // Read by the child on its own small disk; in the parent's view of the folder the file was
        // never there.
        EXPECT_EQ(seen.fileAfter, c.content);
    }
}

} // namespace
} // namespace ostrakel::tests::json_file_store_no_space_test_cpp
