#pragma once
// The installed affiliate part templates (aff\InitAffiliatePart.xml) and their icons:
// one process-wide catalogue, read once when the parts tab is first shown and released
// when the module unloads. User-interface thread only (it holds an image list).
#include "ImageList.h"

#include <QString>

#include <memory>
#include <vector>

struct PartTemplate {
    QString name;        // text under the icon, and the name of a part made from it
    QString iconFile;    // full path of the icon picture, in the module's form
    QString direction;   // "vertical" or "horizontal"
    int numbers = 0;     // default number of products
    int refreshPeriod = 0; // default refresh period in seconds
    QString imageFormat; // "large" or "small"
    // The template's cell in the catalogue's icon list; -1 (no image) when its icon
    // could not be decoded.
    int imageIndex = -1;
};

struct PartCatalogue {
    std::vector<std::unique_ptr<PartTemplate>> templates; // in file order
    plat::ImageList images; // 70 x 70 cells, one per template
};

// Relative name of the template file below the installed-data folder.
QString partTemplateFileName();
// The catalogue, made, read and given its icons on first use.
PartCatalogue* getPartCatalogue();
// Reads the template file into list; tells the user (9016, 9017) when it cannot be read
// or holds no template.
void loadPartTemplates(std::vector<std::unique_ptr<PartTemplate>>& list);
// Draws every template's icon into a 70-pixel-high strip, one 70 x 70 cell each, and
// makes the image list from it; a template whose icon cannot be decoded takes no cell,
// and the cells left over at the end stay undrawn.
void buildPartIcons(PartCatalogue& catalogue);
