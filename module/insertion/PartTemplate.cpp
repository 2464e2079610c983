/*
 * Reads the installed part templates once into a process-wide catalogue and draws their icons into
 * an image list. getPartCatalogue() hands makePartCatalogue and releasePartCatalogue to the
 * module's first-use holder; makePartCatalogue reads the templates first, because buildPartIcons
 * needs their icon paths and sets each one's imageIndex.
 */
#include "PartTemplate.h"

#include "AfxMessageBox.h"
#include "CTovAffModule.h"
#include "CTovXMLParser.h"
#include "CTqmCommon.h"
#include "DOM.h"
#include "DecimalText.h"
#include "Document.h"
#include "ResourceChain.h"
#include "ResourceIds.h"

#include <QImage>
#include <QPainter>

namespace {

constexpr int kIconSize = 70;

PartCatalogue* makePartCatalogue()
{
    auto* catalogue = new PartCatalogue;
    loadPartTemplates(catalogue->templates);
    buildPartIcons(*catalogue);
    return catalogue;
}

void releasePartCatalogue(PartCatalogue* catalogue)
{
    delete catalogue;
}

QString childText(const Element* item, const char* tag)
{
    QString text;
    CTovXMLParser::getChildText(item, QString::fromLatin1(tag), text);
    return text;
}

std::unique_ptr<PartTemplate> readTemplate(const Element* item, const QString& folder)
{
    auto part = std::make_unique<PartTemplate>();
    part->name = childText(item, "Name");
    part->iconFile = folder + childText(item, "IconFile");
    // Collapses a doubled backslash left where the folder's trailing separator meets one at the
    // start of IconFile.
    part->iconFile.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    part->direction = childText(item, "Direction");
    part->numbers = decimalPrefix(childText(item, "Numbers"));
    part->refreshPeriod = decimalPrefix(childText(item, "RefreshPeriod"));
    part->imageFormat = childText(item, "ImageFormat");
    return part;
}

// path in the module's form; the user reads it as this platform writes paths.
void showError(int stringId, const QString& path)
{
    tov::afxMessageBox(plat::loadString(stringId).replace(QLatin1String("%s"), CTqmCommon::getNativePath(path)),
                       plat::MB_OK | plat::MB_ICONERROR);
}

} // namespace

QString partTemplateFileName()
{
    return QStringLiteral("aff\\InitAffiliatePart.xml");
}

PartCatalogue* getPartCatalogue()
{
    return CTovAffModule::FirstUse<PartCatalogue>::get(&makePartCatalogue, &releasePartCatalogue);
}

void loadPartTemplates(std::vector<std::unique_ptr<PartTemplate>>& list)
{
    const QString folder = CTqmCommon::getProductFolder(CTqmCommon::InstalledData, 0);
    const QString path = folder + partTemplateFileName();
    DOM* dom = nullptr;
    Document* document = nullptr;
    Element* root = nullptr;
    // On failure the user is told and list is left as it was.
    if (!CTovXMLParser::loadDocument(QStringLiteral("Items"), path, dom, document, &root)) {
        showError(tovaff::IDS_FILE_UNREADABLE, path);
        return;
    }
    // Only Item elements directly under the root are read; other nodes, and Items nested deeper,
    // are skipped.
    for (Node* node = root->getFirstChild(); node; node = node->getNextSibling())
        if (node->getNodeType() == Node::ELEMENT_NODE && CTovXMLParser::isNamed(node, QStringLiteral("Item")))
            list.push_back(readTemplate(static_cast<Element*>(node), folder));
    // The document is deleted once every template has copied its texts out of it.
    dom->deleteDocument(document);
    // The list is appended to, not cleared, so this message means that neither the call nor the
    // list before it gave any template.
    if (list.empty())
        showError(tovaff::IDS_FILE_WITHOUT_PARTS, path);
}

void buildPartIcons(PartCatalogue& catalogue)
{
    const int n = int(catalogue.templates.size());
    // Cells that no icon fills stay blank rather than showing what the memory held.
    QImage strip(qMax(n, 1) * kIconSize, kIconSize, QImage::Format_RGB888);
    strip.fill(Qt::white);
    {
        QPainter painter(&strip);
        QRect cell(0, 0, kIconSize, kIconSize);
        int counter = 0;
        for (const std::unique_ptr<PartTemplate>& part : catalogue.templates) {
            const QImage icon(CTqmCommon::getNativePath(part->iconFile));
            if (icon.isNull())
                continue;
            painter.drawImage(cell, icon);
            // The counter advances only for a decoded icon, so the indices stay contiguous.
            // Example: three templates whose second icon fails get indices 0, -1 and 1, and the
            // third cell stays white.
            part->imageIndex = counter++;
            cell.translate(kIconSize, 0);
        }
    }
    catalogue.images.Create(kIconSize, kIconSize, plat::ILC_COLOR24, 1, 1);
    // With no templates the list is made but stays empty.
    if (n > 0)
        catalogue.images.Add(strip, QColor(1, 1, 1));
}
