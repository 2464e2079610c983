#pragma once
#include "Node.h"

#include <QList>
#include <QPair>

class Element : public Node {
public:
    using Attribute = QPair<QString, QString>;

    Element(Document* owner, const QString& tagName)
        : Node(ELEMENT_NODE, owner), m_ownName(tagName), m_tagName(&m_ownName) {}
    // An element whose name its document keeps (Document::keepName), shared by every
    // element of that name without counting references.
    Element(Document* owner, const QString* keptName) : Node(ELEMENT_NODE, owner), m_tagName(keptName) {}

    QString getNodeName() const override { return *m_tagName; }
    const QString& getTagName() const { return *m_tagName; }

    // Empty text when the attribute is absent.
    QString getAttribute(const QString& name) const;
    bool hasAttribute(const QString& name) const;
    // Replaces the value of an existing attribute in place, or appends a new one.
    void setAttribute(const QString& name, const QString& value);
    void removeAttribute(const QString& name);
    const QList<Attribute>& attributes() const { return m_attributes; }
    // Whether setAttribute or removeAttribute was called since forgetAttributeEdits: a
    // reader's element whose attributes are as read needs no look at the tag it read.
    bool attributesEdited() const { return m_attributesEdited; }
    void forgetAttributeEdits() { m_attributesEdited = false; }

    // The element's text content; empty for an empty element.
    QString getText() const { return getTextContent(); }

private:
    qsizetype indexOf(const QString& name) const;

    QString m_ownName;
    const QString* m_tagName; // m_ownName, or a name the document keeps
    QList<Attribute> m_attributes;
};
