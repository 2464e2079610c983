#pragma once
// What a page's markup said beyond its tree: the exact spelling of each tag, text,
// comment and stray piece as read. The writer gives a node back as it was written for
// as long as the node still holds what was read from it, so an unchanged page is saved
// byte for byte and an edited one changes only where it was edited.
#include "Element.h"

#include <cstdint>

// A piece of the page's text, sharing the text it was read from. Offsets are kept in 32
// bits: a page has hundreds of thousands of these, and no page is near 2^31 characters.
class SourceSpan {
public:
    SourceSpan() = default;
    SourceSpan(const QString& text, qsizetype from, qsizetype size)
        : m_text(text), m_from(std::int32_t(from)), m_size(std::int32_t(size)) {}
    QStringView view() const { return QStringView(m_text).mid(m_from, m_size); }
    bool isEmpty() const { return m_size == 0; }
    SourceSpan left(qsizetype n) const { return {m_text, m_from, n}; }
    SourceSpan mid(qsizetype n) const { return {m_text, m_from + n, m_size - n}; }
    SourceSpan mid(qsizetype n, qsizetype size) const { return {m_text, m_from + n, size}; }
    // The text the span lies in, told apart by where its characters are stored.
    const QChar* base() const { return m_text.constData(); }
    qsizetype from() const { return m_from; }
    qsizetype size() const { return m_size; }

private:
    QString m_text;
    std::int32_t m_from = 0;
    std::int32_t m_size = 0;
};

// An element read from markup. Elements the page implied (an html or body it left out)
// have no tags of their own.
class ParsedElement : public Element {
public:
    ParsedElement(Document* owner, const QString& tagName) : Element(owner, tagName) {}
    // With a name the document keeps (Document::keepName).
    ParsedElement(Document* owner, const QString* keptName) : Element(owner, keptName) {}

    SourceSpan startTag;           // "<TD nowrap width=10>"; empty when implied
    SourceSpan endTag;             // "</TD>"; empty when left out
    bool implied = false;
    bool selfClosing = false;      // written "<x/>"
    bool childless = false;        // opened too deep to hold what follows it

    // The start tag as read still says what the element holds.
    bool startTagCurrent() const;
    // The attributes as the start tag reads, and the spelling of each ("nowrap",
    // "width=10"): read again from the tag when asked, which only an element whose
    // attributes were edited needs (a page has hundreds of thousands of elements).
    QList<Attribute> readAttributes(QList<SourceSpan>* spellings = nullptr) const;
    // The tag name as the start tag spells it ("TD"); the name for an implied element.
    QString sourceName() const;
};

// A text, comment or processing instruction read from markup, or a stray piece the
// tree has no place for (an end tag that closes nothing), kept as an empty text.
class ParsedData : public CharacterData {
public:
    ParsedData(NodeType type, Document* owner, const QString& value, const SourceSpan& source,
               const QString& name = QString())
        : CharacterData(type, owner, value, name), source(source), readValue(value) {}

    SourceSpan source;
    QString readValue;
    bool decoded = false; // the value was read with character references resolved

    bool sourceCurrent() const { return getNodeValue() == readValue; }
};

namespace PageSource {

// Whether an element holds anything that writes markup: an implied body with nothing
// in it (given to a page that had none) and stray pieces kept as empty texts do not.
bool holdsMarkup(const Node* element);

// Whether the writer may leave out the end tag of an element the page left it out of:
// true when reading the written markup closes the element at the same place again.
bool endTagMayBeOmitted(const ParsedElement* element);

// Splits a text node at offset (in characters of its value), keeping the spelling of
// both halves when the node was read from markup. Returns the new second half, which
// follows the node; null when offset is not strictly inside the text.
Node* splitText(Node* text, int offset);

} // namespace PageSource
