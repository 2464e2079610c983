/*
 * Copies the caller's tables into hashes keyed by ID when the set is made. Strings become
 * QStrings, bitmaps file paths, and dialogs and menus pointers into the caller's arrays, so those
 * arrays must outlive the set. Lookups read the hashes, and the ID lists come back sorted.
 */
#include "ResourceSet.h"

#include <QtGlobal>
#include <algorithm>

namespace plat {

namespace {

template <class Hash> QList<int> sortedKeys(const Hash& hash)
{
    // QHash keys come in no fixed order; sorting gives callers a stable list.
    QList<int> keys = hash.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

// A table with an ID twice is a mistake in the data; the first entry wins, as a lookup
// of the platform's resource tables would return only one of them.
template <class Hash, class Value> void insertOnce(Hash& hash, int id, Value value, const QString& set)
{
    if (hash.contains(id)) {
        qWarning("resource set %s: ID %d appears twice", qPrintable(set), id);
        return;
    }
    hash.insert(id, value);
}

} // namespace

ResourceSet::ResourceSet(QString name, std::span<const StringResource> strings,
                         std::span<const DialogTemplate> dialogs, std::span<const MenuTemplate> menus,
                         std::span<const BitmapResource> bitmaps)
    : m_name(std::move(name))
{
    for (const StringResource& s : strings)
        insertOnce(m_strings, s.id, QString::fromUtf8(s.text), m_name);
    for (const DialogTemplate& d : dialogs)
        insertOnce(m_dialogs, d.id, &d, m_name);
    for (const MenuTemplate& m : menus)
        insertOnce(m_menus, m.id, &m, m_name);
    // Only the path is kept; the image is loaded from it on each bitmap call.
    for (const BitmapResource& b : bitmaps)
        insertOnce(m_bitmaps, b.id, QString::fromUtf8(b.path), m_name);
}

QImage ResourceSet::bitmap(int id) const
{
    const auto it = m_bitmaps.constFind(id);
    if (it == m_bitmaps.constEnd())
        return {};
    // A path that does not load gives a null image, the same as a missing ID.
    return QImage(*it);
}

QList<int> ResourceSet::stringIds() const { return sortedKeys(m_strings); }
QList<int> ResourceSet::dialogIds() const { return sortedKeys(m_dialogs); }
QList<int> ResourceSet::menuIds() const { return sortedKeys(m_menus); }
QList<int> ResourceSet::bitmapIds() const { return sortedKeys(m_bitmaps); }

} // namespace plat
