#pragma once
// The process-wide resource lookup. Libraries join it with their ResourceSet when they
// are loaded and leave it when they are unloaded; a lookup asks the module sets first
// (most recently joined first) and then the host's, so a module finds its own resources
// and, through the same call, the host's (such as the host's bar pictures).
//
// Lookups may come from worker threads (an answer reader takes a message text), so the
// chain is guarded; the sets themselves are immutable.
#include "ResourceSet.h"

#include <QImage>
#include <QList>
#include <QString>

namespace plat {

class ResourceChain {
public:
    enum class Layer {
        Module, // plug-in modules: searched first
        Host,   // the host application's libraries: searched after every module
    };

    static void add(const ResourceSet* set, Layer layer);
    static void remove(const ResourceSet* set);
    // The sets in lookup order.
    static QList<const ResourceSet*> sets();

    // The set that holds an entry, or null (like finding the resource handle).
    static const ResourceSet* findString(int id);
    static const ResourceSet* findBitmap(int id);

    static QString string(int id);
    static const DialogTemplate* dialog(int id);
    static const MenuTemplate* menu(int id);
    static QImage bitmap(int id);
};

// The text of a string-table entry; a null (empty) string when no set has it.
QString loadString(int id);
// A dialog template or menu by ID; null when no set has it.
const DialogTemplate* findDialogTemplate(int id);
const MenuTemplate* findMenuTemplate(int id);
// A bitmap by ID; a null image when no set has it.
QImage loadBitmap(int id);

} // namespace plat
