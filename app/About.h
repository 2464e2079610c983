#pragma once
// Help > About: the program's version and the versions of the libraries it runs with.
#include <QString>

namespace about {

// The text of the About box: program and version, then Qt, libcurl and libxml2 as loaded
// at run time (which may be newer than the ones built against), and the licence.
QString text();

} // namespace about
