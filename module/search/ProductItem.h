#pragma once
// One product of a search answer: every child element of the answer's Item, by name.
// Shared by reference count: each holder releases its reference and the record goes
// when the last one does.
//
// The texts sit one after another as the answer's UTF-8, each field naming its piece,
// and a text is decoded when it is read: a product is made with three allocations, and
// its readers look up a handful of its few dozen fields.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <vector>

class ProductItem {
public:
    struct Field {
        QString name;
        qsizetype start = 0;  // of the UTF-8 text, in the record's bytes
        qsizetype length = 0;
    };

    ProductItem() = default;
    ProductItem(const ProductItem&) = delete;
    ProductItem& operator=(const ProductItem&) = delete;

    void addRef() { m_nRef.fetch_add(1); }
    // Drops one reference; the record is destroyed with the last. Null is ignored.
    static void release(ProductItem* item);
    int refCount() const { return m_nRef.load(); }

    // The text of a field; empty when the answer did not have it. Of a name the answer
    // gave twice, the later text.
    QString field(const QString& name) const;
    // How many names the record has (a repeated name counts once).
    int fieldCount() const;

    // Fills the record: the fields in answer order and the UTF-8 they point into.
    void setFields(QByteArray utf8, std::vector<Field> fields);

private:
    ~ProductItem() = default;

    std::atomic<int> m_nRef{1};
    QByteArray m_utf8;
    std::vector<Field> m_fields;
};
