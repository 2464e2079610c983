#pragma once
// The demo profile: everything the module reads, laid out below a product root so
// that the whole road works against a service simulator on this machine.
#include <QString>

namespace tovdemo {

// Fills root (the folder TOV_PRODUCT_ROOT names) with the shipped installed data
// (root/data), the demo catalogue pointing at 127.0.0.1:port, and the demo account
// (root/user). Existing files of the same names are replaced. False with a reason when
// a file cannot be written.
bool installDemoProfile(const QString& root, int port, QString* error = nullptr);

} // namespace tovdemo
