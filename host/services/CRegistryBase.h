#pragma once
// The host's options store: 32-bit numbers and texts below a key path, per user.
// Opened with (path, create, write) like the registry class it stands in for; values
// can be written only through an object opened for writing.
#include <QString>
#include <memory>

class QSettings;

class CRegistryBase {
public:
    CRegistryBase(const QString& keyPath, int create = 0, int write = 0);
    ~CRegistryBase();
    CRegistryBase(const CRegistryBase&) = delete;
    CRegistryBase& operator=(const CRegistryBase&) = delete;

    quint32 GetValueDWORD(const QString& name, quint32 defaultValue, int flag = 0) const;
    bool SetValueDWORD(const QString& name, quint32 value);
    QString GetValueString(const QString& name, const QString& defaultValue, int flag = 0) const;
    bool SetValueString(const QString& name, const QString& value);

private:
    QString key(const QString& name) const;

    std::unique_ptr<QSettings> m_settings;
    QString m_group;
    bool m_writable;
};
