#pragma once
// File-permission tests prove nothing as root, who may write anything: the body runs in
// a forked child as an unprivileged user (nobody, 65534) when this process is root, and
// in-process otherwise. The folder (a test's temporary root) and everything below it
// is handed over to that user first, so the body can reach and own its files.
//
// Assertion failures inside the child are printed there and make it exit non-zero,
// which fails the calling test.
#include <QString>
#include <functional>

namespace tovtest {

// The uid the body runs under (this process's own when it is not root).
unsigned unprivilegedUid();

void runUnprivileged(const QString& folder, const std::function<void()>& body);

} // namespace tovtest
