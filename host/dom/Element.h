#pragma once
#include "Node.h"

#include <QList>
#include <QPair>

#include <memory>

class Element : public Node {
public:
    using Attribute = QPair<QString, QString>;

    // The name is kept by the document (Document::keepName) and shared by every element
    // of that name.
    Element(Document* owner, const QString& tagName);
    Element(Document* owner, const QString* keptName) : Node(ELEMENT_NODE, owner), m_tagName(keptName) {}

    QString getNodeName() const override { return *m_tagName; }
    const QString& getTagName() const { return *m_tagName; }

    // Empty text when the attribute is absent.
    QString getAttribute(const QString& name) const;
    bool hasAttribute(const QString& name) const;
    // Replaces the value of an existing attribute in place, or appends a new one.
    void setAttribute(const QString& name, const QString& value);
    void removeAttribute(const QString& name);
    const QList<Attribute>& attributes() const
    {
        if (m_bits & kAttributesUnread)
            takeReadAttributes();
        if (!m_attributes)
            return noAttributes();
        return *m_attributes;
    }
    // Whether setAttribute or removeAttribute was called since forgetAttributeEdits: a
    // reader's element whose attributes are as read needs no look at the tag it read.
    bool attributesEdited() const { return m_bits & kAttributesEdited; }
    void forgetAttributeEdits() { m_bits &= ~kAttributesEdited; }

    // The element's text content; empty for an empty element.
    QString getText() const { return getTextContent(); }

protected:
    enum : std::uint8_t {
        kAttributesEdited = 1,
        // The attributes are those of the start tag read (ParsedElement), taken from it
        // when first asked: most elements of a page are never asked.
        kAttributesUnread = 2,
        kNextBit = 4, // the first bit free for a subclass
    };

private:
    qsizetype indexOf(const QString& name) const;
    void takeReadAttributes() const;
    static const QList<Attribute>& noAttributes();

    const QString* m_tagName;
    // Made when the first attribute is set: most elements of a page have none, or
    // leave theirs in their start tag.
    mutable std::unique_ptr<QList<Attribute>> m_attributes;
};
