/*
 * Finds the installed part scripts and checks whether a page's head already loads one, so a script
 * is added only once.
 */
#include "PageScripts.h"

#include "CTqmCommon.h"
#include "Element.h"
#include "NodeList.h"

namespace tovaff {

QString installedScriptUrl(const QString& fileName)
{
    // The relative part uses a backslash, the module's path form.
    return CTqmCommon::getFileUrlUnder(CTqmCommon::getProductFolder(CTqmCommon::InstalledData, 0),
                                       QStringLiteral("aff\\") + fileName);
}

bool headLoadsScript(const Element* head, const QString& fileName)
{
    if (!head)
        return false;
    const NodeList scripts = head->getElementsByTagName(QStringLiteral("script"));
    for (int i = 0; i < scripts.length(); ++i) {
        const QString src = scripts.item(i)->getAttribute(QStringLiteral("src"));
        // Compares the last fileName.size() characters of src, so any src ending in the name
        // matches, with or without a folder in front; a script without src gives an empty text and
        // does not match.
        if (src.right(fileName.size()).compare(fileName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace tovaff
