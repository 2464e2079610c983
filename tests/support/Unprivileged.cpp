/*
 * Runs a test body as an unprivileged user when the process is root. It first gives the folder
 * tree to that user, then forks, drops privileges in the child, runs the body there, and turns the
 * child's exit status into the parent test's result.
 */
#include "Unprivileged.h"

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tovtest {

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// Changes the owner of the folder itself and then of every entry below it, hidden ones included.
// lchown changes a symlink itself, not its target. Every entry is tried even after a failure, and
// the result is false if any change failed.
bool handOver(const QString& folder)
{
    bool ok = ::chown(QFile::encodeName(folder).constData(), kNobody, kNogroup) == 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ok = ::lchown(QFile::encodeName(it.next()).constData(), kNobody, kNogroup) == 0 && ok;
    return ok;
}

} // namespace

unsigned unprivilegedUid()
{
    return ::geteuid() == 0 ? kNobody : ::geteuid();
}

void runUnprivileged(const QString& folder, const std::function<void()>& body)
{
    if (::geteuid() != 0) {
        body();
        return;
    }
    ASSERT_TRUE(handOver(folder)) << "cannot hand " << folder.toStdString() << " to the unprivileged user";
    // Output is flushed before forking, so text buffered at that moment is not written a second
    // time by the child.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
        // Supplementary groups and the gid must be dropped while still root, because once setuid
        // succeeds the process can no longer change them. Exit code 3 makes the parent's
        // exit-status check fail.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0) {
            std::fprintf(stderr, "cannot drop privileges\n");
            ::_exit(3);
        }
        const bool failedBefore = ::testing::Test::HasFailure();
        body();
        std::fflush(nullptr);
        ::_exit(!failedBefore && ::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged child did not exit normally";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged part of the test failed (its messages are above)";
}

} // namespace tovtest
