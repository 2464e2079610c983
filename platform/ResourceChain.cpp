/*
 * Keeps one ordered list of resource sets, each tagged with its layer, behind a shared mutex. add
 * and remove take the mutex exclusively and every lookup shares it. Lookups walk the list from the
 * front through findFirst and return the first set's answer, so module sets shadow host sets under
 * the same ID.
 */
#include "ResourceChain.h"

#include <mutex>
#include <shared_mutex>
#include <vector>

namespace plat {

namespace {

struct Entry {
    const ResourceSet* set;
    ResourceChain::Layer layer;
};

struct Chain {
    std::shared_mutex mutex;
    std::vector<Entry> entries; // in lookup order
};

// Made on first use so that libraries registering from their static initialisers find
// it ready whatever the order in which the libraries were initialised.
Chain& chain()
{
    static Chain c;
    return c;
}

// Returns the first non-null result of fn over the sets, or a value-initialised result (a null
// pointer) when no set has one.
template <class Fn> auto findFirst(Fn&& fn) -> decltype(fn(std::declval<const ResourceSet&>()))
{
    Chain& c = chain();
    std::shared_lock lock(c.mutex);
    for (const Entry& e : c.entries) {
        if (auto found = fn(*e.set))
            return found;
    }
    return {};
}

} // namespace

void ResourceChain::add(const ResourceSet* set, Layer layer)
{
    if (!set)
        return;
    Chain& c = chain();
    std::unique_lock lock(c.mutex);
    // A newly loaded library goes in front of the others of its layer.
    auto pos = c.entries.begin();
    // Module sorts before Host, so this skips the lower layers and stops at the first entry of the
    // same layer: the new set goes in front of its layer and behind every lower one.
    while (pos != c.entries.end() && pos->layer < layer)
        ++pos;
    c.entries.insert(pos, Entry{set, layer});
}

void ResourceChain::remove(const ResourceSet* set)
{
    Chain& c = chain();
    std::unique_lock lock(c.mutex);
    // Removes every entry of that set, should it have been added more than once.
    std::erase_if(c.entries, [set](const Entry& e) { return e.set == set; });
}

QList<const ResourceSet*> ResourceChain::sets()
{
    Chain& c = chain();
    std::shared_lock lock(c.mutex);
    QList<const ResourceSet*> result;
    for (const Entry& e : c.entries)
        result.append(e.set);
    return result;
}

const ResourceSet* ResourceChain::findString(int id)
{
    return findFirst([id](const ResourceSet& s) { return s.hasString(id) ? &s : nullptr; });
}

const ResourceSet* ResourceChain::findBitmap(int id)
{
    return findFirst([id](const ResourceSet& s) { return s.hasBitmap(id) ? &s : nullptr; });
}

QString ResourceChain::string(int id)
{
    const ResourceSet* s = findString(id);
    return s ? s->string(id) : QString();
}

const DialogTemplate* ResourceChain::dialog(int id)
{
    return findFirst([id](const ResourceSet& s) { return s.dialog(id); });
}

const MenuTemplate* ResourceChain::menu(int id)
{
    return findFirst([id](const ResourceSet& s) { return s.menu(id); });
}

QImage ResourceChain::bitmap(int id)
{
    const ResourceSet* s = findBitmap(id);
    return s ? s->bitmap(id) : QImage();
}

QString loadString(int id) { return ResourceChain::string(id); }
const DialogTemplate* findDialogTemplate(int id) { return ResourceChain::dialog(id); }
const MenuTemplate* findMenuTemplate(int id) { return ResourceChain::menu(id); }
QImage loadBitmap(int id) { return ResourceChain::bitmap(id); }

} // namespace plat
