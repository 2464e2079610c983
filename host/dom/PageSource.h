#pragma once
// What a page's markup said beyond its tree: the exact spelling of each tag, text,
// comment and stray piece as read. The writer gives a node back as it was written for
// as long as the node still holds what was read from it, so an unchanged page is saved
// byte for byte and an edited one changes only where it was edited.
#include "Element.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

// A text nodes were read from (a page, or a part of it read again), kept while a span
// lies in it.
class SourceText {
public:
    explicit SourceText(QString text) : m_text(std::move(text)) {}
    const QString& text() const { return m_text; }

private:
    friend class SourceSpan;
    const QString m_text;
    std::atomic<std::int32_t> m_spans{0};
};

// A piece of the text a page was read from, keeping that text. Sixteen bytes: a page has
// a million or more of these. Offsets are kept in 32 bits, as no page is near 2^31
// characters.
class SourceSpan {
public:
    SourceSpan() = default;
    // The whole of text, kept from now on by the spans into it.
    static SourceSpan of(QString text)
    {
        const qsizetype size = text.size();
        return SourceSpan(new SourceText(std::move(text)), 0, size);
    }
    SourceSpan(const SourceSpan& other) : SourceSpan(other.m_text, other.m_from, other.m_size) {}
    SourceSpan(SourceSpan&& other) noexcept
        : m_text(std::exchange(other.m_text, nullptr)), m_from(std::exchange(other.m_from, 0)),
          m_size(std::exchange(other.m_size, 0)) {}
    SourceSpan& operator=(SourceSpan other) noexcept
    {
        std::swap(m_text, other.m_text);
        m_from = other.m_from;
        m_size = other.m_size;
        return *this;
    }
    ~SourceSpan()
    {
        if (m_text && m_text->m_spans.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete m_text;
    }

    QStringView view() const { return m_text ? QStringView(m_text->m_text).mid(m_from, m_size) : QStringView(); }
    bool isEmpty() const { return m_size == 0; }
    SourceSpan left(qsizetype n) const { return {m_text, m_from, n}; }
    SourceSpan mid(qsizetype n) const { return {m_text, m_from + n, m_size - n}; }
    SourceSpan mid(qsizetype n, qsizetype size) const { return {m_text, m_from + n, size}; }
    // Another piece of the same text, at from in it.
    SourceSpan at(qsizetype from, qsizetype size) const { return {m_text, from, size}; }
    // The text the span lies in, told apart by where its characters are stored (that
    // text's QString::constData); null for no text.
    const QChar* base() const { return m_text ? m_text->m_text.constData() : nullptr; }
    qsizetype from() const { return m_from; }
    qsizetype size() const { return m_size; }

private:
    SourceSpan(SourceText* text, qsizetype from, qsizetype size)
        : m_text(text), m_from(std::int32_t(from)), m_size(std::int32_t(size))
    {
        if (m_text)
            m_text->m_spans.fetch_add(1, std::memory_order_relaxed);
    }

    SourceText* m_text = nullptr;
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
    // "</TD>"; empty when left out.
    SourceSpan endTag() const { return m_endSize ? startTag.at(m_endFrom, m_endSize) : SourceSpan(); }
    // An end tag read with the start tag, from the same text.
    void setEndTag(const SourceSpan& tag);
    bool implied() const { return m_bits & kImplied; }
    void setImplied() { m_bits |= kImplied; }
    bool selfClosing() const { return m_bits & kSelfClosing; } // written "<x/>"
    void setSelfClosing(bool on) { m_bits = on ? m_bits | kSelfClosing : m_bits & ~kSelfClosing; }
    // Opened too deep to hold what follows it.
    bool childless() const { return m_bits & kChildless; }
    void setChildless(bool on) { m_bits = on ? m_bits | kChildless : m_bits & ~kChildless; }
    // The element's attributes are those of startTag, read from it when first asked.
    void takeAttributesFromStartTag() { m_bits |= kAttributesUnread; }

    // The start tag as read still says what the element holds.
    bool startTagCurrent() const;
    // The attributes as the start tag reads, and the spelling of each ("nowrap",
    // "width=10"): read again from the tag when asked (a page has hundreds of thousands
    // of elements).
    QList<Attribute> readAttributes(QList<SourceSpan>* spellings = nullptr) const;
    // The tag name as the start tag spells it ("TD"); the name for an implied element.
    QString sourceName() const;

private:
    enum : std::uint8_t { kImplied = kNextBit, kSelfClosing = kNextBit << 1, kChildless = kNextBit << 2 };
    // The end tag lies in the start tag's text: its place alone is kept, which brings
    // the element to 104 bytes (112 with the allocator's header, 128 otherwise).
    std::int32_t m_endFrom = 0;
    std::int32_t m_endSize = 0;
};

// A text, comment or processing instruction read from markup, or a stray piece the
// tree has no place for (an end tag that closes nothing), kept as an empty text.
//
// A text's value is its source until it is set: made from the source when first read
// (its character references resolved when decoded), and not at all by the readers that
// walk every text of a page (Node::valueView).
class ParsedData : public Node {
public:
    enum Reading { AsWritten, Decoded, Stray };
    ParsedData(Document* owner, const SourceSpan& source, Reading reading);

    SourceSpan source;

    // The value was read with character references resolved.
    bool decoded() const { return m_bits & kDecoded; }
    // The value is the one read from the source (set since, but to the same text, it
    // still is).
    bool sourceCurrent() const { return !(m_bits & kChanged); }
    QString readValue() const;
    bool readValueIsEmpty() const;

protected:
    // Comments, processing instructions and doctypes: their value as read (ParsedMarkup).
    ParsedData(NodeType type, Document* owner, const SourceSpan& source);

private:
    friend class Node;
    enum : std::uint8_t { kDecoded = 1, kStray = 2, kChanged = 4, kMarkup = 8 };
    const QString& value() const
    {
        if (!m_value)
            m_value = std::make_unique<QString>(readValue());
        return *m_value;
    }
    QStringView valueView(QString& made) const;
    bool valueIsEmpty() const { return m_value ? m_value->isEmpty() : readValueIsEmpty(); }
    void setValue(const QString& value);
    bool readsAs(QStringView value) const;

    // Made when the value is first read or set.
    mutable std::unique_ptr<QString> m_value;
};

// A comment, processing instruction or doctype read from markup (a few in a page):
// its value as read, apart from its source, and the name of the latter two.
class ParsedMarkup : public ParsedData {
public:
    ParsedMarkup(NodeType type, Document* owner, QString value, const SourceSpan& source, QString name = QString())
        : ParsedData(type, owner, source), m_readValue(std::move(value)), m_name(std::move(name)) {}
    QString getNodeName() const override { return m_name.isEmpty() ? Node::getNodeName() : m_name; }

private:
    friend class ParsedData;
    const QString m_readValue;
    const QString m_name;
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
