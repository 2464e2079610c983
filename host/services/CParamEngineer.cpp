/*
 * Implements the drag registry. Live objects map both ways between address and serial number in
 * two hashes. Drag data holds only the process's random session number and the serial, written
 * with QDataStream. A drop decodes both numbers and looks the serial up together with its
 * registered type, so a dead, foreign or differently typed object yields null.
 */
#include "CParamEngineer.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QRandomGenerator>

CParamEngineer::CParamEngineer()
    : m_session(QRandomGenerator::system()->generate64())
{
}

CParamEngineer* CParamEngineer::getInstance()
{
    // Never destroyed: insertions held by the module's stores let go of themselves when
    // the module is released at process exit, after ordinary static objects are gone.
    static auto* engineer = new CParamEngineer;
    return engineer;
}

QString CParamEngineer::getClipboardFormat() const
{
    return QStringLiteral("application/x-tovpage-insertion");
}

void CParamEngineer::addLive(void* object, const std::type_info& type)
{
    if (!object || m_serials.contains(object))
        return;
    // Serials only grow and are never reused, so old drag data cannot name a later object at the
    // same address.
    const quint64 serial = m_nextSerial++;
    m_live.insert(serial, Entry{object, std::type_index(type)});
    m_serials.insert(object, serial);
}

void CParamEngineer::removeLive(const void* object)
{
    const auto it = m_serials.constFind(object);
    if (it == m_serials.constEnd())
        return;
    m_live.remove(it.value());
    m_serials.erase(it);
}

QMimeData* CParamEngineer::makeDragData(const void* object, const std::type_info& type) const
{
    const auto it = m_serials.constFind(object);
    // The void-typed fallback Entry only serves a serial absent from m_live; a registered type
    // differing from type yields no data.
    if (it == m_serials.constEnd() || m_live.value(it.value(), Entry{nullptr, typeid(void)}).type != type)
        return nullptr;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << m_session << it.value();
    auto* data = new QMimeData;
    data->setData(getClipboardFormat(), bytes);
    return data;
}

void* CParamEngineer::objectFromDragData(const QMimeData* data, const std::type_info& type) const
{
    if (!data || !data->hasFormat(getClipboardFormat()))
        return nullptr;
    const QByteArray bytes = data->data(getClipboardFormat());
    QDataStream in(bytes);
    quint64 session = 0, serial = 0;
    in >> session >> serial;
    // Exactly two quint64 values must be read with nothing left over; a short, padded or
    // other-session payload resolves to null.
    if (in.status() != QDataStream::Ok || !in.atEnd() || session != m_session)
        return nullptr;
    const auto it = m_live.constFind(serial);
    if (it == m_live.constEnd() || it->type != std::type_index(type))
        return nullptr;
    return it->object;
}
