#pragma once
// The installed page scripts that inserted markup calls (aff\...js in the installed-data
// folder), and whether a page's head loads one already.
#include <QString>

class Element;

namespace tovaff {

// The file: URL of the installed script fileName ("AffiliatePart.js").
QString installedScriptUrl(const QString& fileName);
// Whether a script element of head has a src ending in fileName, without regard to case.
bool headLoadsScript(const Element* head, const QString& fileName);

} // namespace tovaff
