// The page reader: a tolerant tokenizer and tree builder of its own. libxml2's HTML
// parser rebuilt pages to its own taste (implied tags written out, names in lower
// case, references resolved, attributes of a late <body> dropped), so a page could not
// be saved as it was opened. This reader keeps where every node was written
// (PageSource.h) and nests elements by HtmlRules, which the writer shares.
#include "DomParsers.h"

#include "Document.h"
#include "HtmlRules.h"
#include "PageSource.h"

#include <unordered_map>

namespace {

bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f';
}

bool isAsciiAlpha(QChar c)
{
    const char16_t u = c.unicode() | 0x20;
    return u >= 'a' && u <= 'z';
}

QString lowerAscii(QStringView s)
{
    QString out = s.toString();
    for (QChar& c : out)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

// The same into out, whose buffer is kept: a token's name is read for every tag of a
// page, and a new string for each cost an allocation and a free.
void setLowerAscii(QString& out, QStringView s)
{
    out.resize(s.size());
    QChar* to = out.data();
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        to[i] = QChar(u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u);
    }
}

struct Token {
    enum Kind { Text, StartTag, EndTag, Comment, Doctype, Instruction, Stray, End };
    struct Attribute {
        QString name;        // lower case
        qsizetype from = 0;  // the whole attribute as written
        qsizetype size = 0;
        qsizetype valueFrom = 0;
        qsizetype valueSize = 0;
    };
    Kind kind = End;
    qsizetype from = 0;
    qsizetype size = 0;
    QString name;               // tags: lower case; instruction: target; doctype: name
    QStringView spelledName;
    std::vector<Attribute> attributes;
    bool selfClosing = false;
    bool decode = false;        // text with character references
    qsizetype dataFrom = 0;     // comment or instruction data
    qsizetype dataSize = 0;
};

// Splits markup into tokens the way browsers do, never failing: whatever is not markup
// is text, and markup cut off by the end of the text is kept as a stray piece.
class Tokenizer {
public:
    explicit Tokenizer(QStringView text) : m_s(text) {}

    bool next(Token& t)
    {
        t.attributes.clear();
        t.selfClosing = false;
        t.decode = false;
        t.from = m_pos;
        if (m_pos >= m_s.size()) {
            t.kind = Token::End;
            return false;
        }
        if (m_rawUntil.size() || m_plain) {
            if (readRawText(t))
                return true;
        }
        if (m_s[m_pos] == u'<' && startsMarkup(m_pos))
            return readMarkup(t);
        qsizetype end = m_pos + 1;
        while (end < m_s.size() && !(m_s[end] == u'<' && startsMarkup(end)))
            ++end;
        t.kind = Token::Text;
        t.decode = true;
        return finish(t, end);
    }

private:
    bool startsMarkup(qsizetype at) const
    {
        if (at + 1 >= m_s.size())
            return false;
        const QChar c = m_s[at + 1];
        return isAsciiAlpha(c) || c == u'/' || c == u'!' || c == u'?';
    }

    bool finish(Token& t, qsizetype end)
    {
        t.size = end - t.from;
        m_pos = end;
        return true;
    }

    // Text of a script, style, title or textarea runs to its own end tag.
    bool readRawText(Token& t)
    {
        qsizetype end = m_s.size();
        if (!m_plain) {
            for (qsizetype at = m_s.indexOf(u"</", m_pos); at >= 0; at = m_s.indexOf(u"</", at + 2)) {
                const qsizetype after = at + 2 + m_rawUntil.size();
                if (after <= m_s.size() && m_s.mid(at + 2, m_rawUntil.size()).compare(m_rawUntil, Qt::CaseInsensitive) == 0
                    && (after == m_s.size() || isSpace(m_s[after]) || m_s[after] == u'/' || m_s[after] == u'>')) {
                    end = at;
                    break;
                }
            }
        }
        t.decode = m_rawDecodes;
        if (end == m_pos)
            return false;
        t.kind = Token::Text;
        return finish(t, end);
    }

    bool readMarkup(Token& t)
    {
        const QChar c = m_s[m_pos + 1];
        if (c == u'!') {
            if (m_s.mid(m_pos, 4) == u"<!--")
                return readComment(t);
            if (m_s.mid(m_pos + 2, 7).compare(u"doctype", Qt::CaseInsensitive) == 0)
                return readDoctype(t);
            return readBogus(t, m_pos + 2, Token::Comment);
        }
        if (c == u'?')
            return readInstruction(t);
        if (c == u'/') {
            if (m_pos + 2 < m_s.size() && isAsciiAlpha(m_s[m_pos + 2]))
                return readTag(t, m_pos + 2, Token::EndTag);
            return readBogus(t, m_pos + 2, Token::Stray);
        }
        return readTag(t, m_pos + 1, Token::StartTag);
    }

    bool readComment(Token& t)
    {
        qsizetype dataFrom = m_pos + 4;
        qsizetype at = m_s.indexOf(u"-->", m_pos + 2); // "<!-->" is an empty comment
        if (m_s.mid(m_pos, 5) == u"<!-->" || m_s.mid(m_pos, 6) == u"<!--->") {
            at = m_s.indexOf(u'>', m_pos) - 2;
            dataFrom = at + 2;
        }
        t.kind = Token::Comment;
        t.dataFrom = qMin(dataFrom, m_s.size());
        if (at < 0) {
            t.dataSize = m_s.size() - t.dataFrom;
            return finish(t, m_s.size());
        }
        t.dataSize = qMax<qsizetype>(0, at - t.dataFrom);
        return finish(t, at + 3);
    }

    bool readDoctype(Token& t)
    {
        const qsizetype close = m_s.indexOf(u'>', m_pos);
        const qsizetype end = close < 0 ? m_s.size() : close + 1;
        qsizetype i = m_pos + 9;
        while (i < end && isSpace(m_s[i]))
            ++i;
        const qsizetype nameFrom = i;
        while (i < end && !isSpace(m_s[i]) && m_s[i] != u'>')
            ++i;
        t.kind = Token::Doctype;
        t.name = m_s.mid(nameFrom, i - nameFrom).toString();
        return finish(t, end);
    }

    // "<?xml ...?>": an instruction up to the first '>', as browsers read it.
    bool readInstruction(Token& t)
    {
        const qsizetype close = m_s.indexOf(u'>', m_pos);
        const qsizetype end = close < 0 ? m_s.size() : close + 1;
        qsizetype i = m_pos + 2;
        while (i < end && !isSpace(m_s[i]) && m_s[i] != u'>' && m_s[i] != u'?')
            ++i;
        t.kind = Token::Instruction;
        t.name = m_s.mid(m_pos + 2, i - m_pos - 2).toString();
        while (i < end && isSpace(m_s[i]))
            ++i;
        qsizetype dataEnd = close < 0 ? end : close;
        if (dataEnd > i && m_s[dataEnd - 1] == u'?')
            --dataEnd;
        t.dataFrom = i;
        t.dataSize = qMax<qsizetype>(0, dataEnd - i);
        return finish(t, end);
    }

    // "<![if !IE]>", "<![CDATA[...]]>", "</ >": kept as written up to the next '>'.
    bool readBogus(Token& t, qsizetype dataFrom, Token::Kind kind)
    {
        qsizetype close = m_s.indexOf(u'>', m_pos);
        if (m_s.mid(m_pos, 9) == u"<![CDATA[") {
            close = m_s.indexOf(u"]]>", m_pos);
            if (close >= 0)
                close += 2;
        }
        const qsizetype end = close < 0 ? m_s.size() : close + 1;
        t.kind = kind;
        t.dataFrom = dataFrom;
        t.dataSize = qMax<qsizetype>(0, (close < 0 ? end : close) - dataFrom);
        return finish(t, end);
    }

    bool readTag(Token& t, qsizetype nameFrom, Token::Kind kind)
    {
        const qsizetype n = m_s.size();
        qsizetype i = nameFrom;
        while (i < n && !isSpace(m_s[i]) && m_s[i] != u'/' && m_s[i] != u'>')
            ++i;
        t.spelledName = m_s.mid(nameFrom, i - nameFrom);
        setLowerAscii(t.name, t.spelledName);
        for (;;) {
            while (i < n && isSpace(m_s[i]))
                ++i;
            if (i >= n)
                return readBogus(t, t.from, Token::Stray); // cut off: kept as it stands
            if (m_s[i] == u'>')
                break;
            if (m_s[i] == u'/') {
                ++i;
                if (i < n && m_s[i] == u'>') {
                    t.selfClosing = true;
                    break;
                }
                continue;
            }
            Token::Attribute a;
            a.from = i;
            ++i; // a name may begin with '='
            while (i < n && !isSpace(m_s[i]) && m_s[i] != u'/' && m_s[i] != u'>' && m_s[i] != u'=')
                ++i;
            a.name = lowerAscii(m_s.mid(a.from, i - a.from));
            qsizetype j = i;
            while (j < n && isSpace(m_s[j]))
                ++j;
            if (j < n && m_s[j] == u'=') {
                ++j;
                while (j < n && isSpace(m_s[j]))
                    ++j;
                if (j < n && (m_s[j] == u'"' || m_s[j] == u'\'')) {
                    const qsizetype close = m_s.indexOf(m_s[j], j + 1);
                    if (close < 0)
                        return readBogus(t, t.from, Token::Stray);
                    a.valueFrom = j + 1;
                    a.valueSize = close - j - 1;
                    i = close + 1;
                } else {
                    a.valueFrom = j;
                    while (j < n && !isSpace(m_s[j]) && m_s[j] != u'>')
                        ++j;
                    a.valueSize = j - a.valueFrom;
                    i = j;
                }
            }
            a.size = i - a.from;
            if (kind == Token::StartTag)
                t.attributes.push_back(std::move(a));
        }
        t.kind = kind;
        // Raw text ends with its end tag: one cut off or damaged into a stray piece
        // leaves the element open, and what follows is still its raw text.
        if (kind == Token::EndTag)
            m_rawUntil = {};
        if (kind == Token::StartTag && !t.selfClosing) {
            const HtmlRules::Content content = HtmlRules::contentOf(t.name);
            if (content == HtmlRules::Content::PlainText)
                m_plain = true;
            else if (content != HtmlRules::Content::Markup)
                m_rawUntil = t.name;
            m_rawDecodes = content == HtmlRules::Content::EscapableRawText;
        }
        return finish(t, i + 1);
    }

    QStringView m_s;
    qsizetype m_pos = 0;
    QString m_rawUntil;   // the element whose raw text comes next
    bool m_rawDecodes = false;
    bool m_plain = false; // everything after <plaintext> is its text
};

bool isBlank(const Node* n)
{
    if (n->getNodeType() == Node::COMMENT_NODE || n->getNodeType() == Node::DOCUMENT_TYPE_NODE
        || n->getNodeType() == Node::PROCESSING_INSTRUCTION_NODE)
        return true;
    if (n->getNodeType() != Node::TEXT_NODE)
        return false;
    QString made;
    for (QChar c : n->valueView(made))
        if (!isSpace(c) && c != QChar(0xFEFF))
            return false;
    return true;
}

class Builder {
public:
    Builder(Document* document, Node* root, const QString& text, bool wholePage)
        : m_doc(document), m_root(root), m_text(text), m_source(SourceSpan::of(text)), m_wholePage(wholePage) {}

    void run()
    {
        Tokenizer tokenizer(m_text);
        Token t;
        while (tokenizer.next(t))
            take(t);
    }

    // A page that leaves out its html or body still has them in the tree, so that
    // insertion finds the body; they write nothing.
    void implyPageElements(Node* firstAdded)
    {
        Node* from = firstAdded;
        while (from && isBlank(from))
            from = from->getNextSibling();
        if (!from)
            return;
        Element* html = nullptr;
        if (from->getNodeType() == Node::ELEMENT_NODE && static_cast<Element*>(from)->getTagName() == u"html")
            html = static_cast<Element*>(from);
        else
            html = implied(m_root, from, QStringLiteral("html"));
        if (m_doc->getFirstElementByTagName(QStringLiteral("body"))
            || m_doc->getFirstElementByTagName(QStringLiteral("frameset")))
            return;
        Node* content = html->getFirstChild();
        while (content && (isBlank(content) || isHeadContent(content)))
            content = content->getNextSibling();
        implied(html, content, QStringLiteral("body"));
    }

private:
    static bool isHeadContent(const Node* n)
    {
        if (n->getNodeType() != Node::ELEMENT_NODE)
            return false;
        const QString& name = static_cast<const Element*>(n)->getTagName();
        return name == u"head" || (HtmlRules::closedByStartTag(name, {u"head"}) == 0);
    }

    // An element the page left out, around parent's children from `from` on.
    Element* implied(Node* parent, Node* from, const QString& name)
    {
        auto* e = new ParsedElement(m_doc, name);
        e->setImplied();
        parent->insertBefore(e, from);
        while (Node* n = e->getNextSibling())
            e->appendChild(n);
        return e;
    }

    Node* current() const { return m_open.empty() ? m_root : static_cast<Node*>(m_open.back()); }

    void pop(int count)
    {
        while (count-- > 0) {
            m_open.pop_back();
            m_names.pop_back();
        }
    }

    SourceSpan span(qsizetype from, qsizetype size) const { return m_source.mid(from, size); }

    void take(const Token& t)
    {
        switch (t.kind) {
        case Token::Text: {
            current()->appendChild(
                new ParsedData(m_doc, span(t.from, t.size), t.decode ? ParsedData::Decoded : ParsedData::AsWritten));
            break;
        }
        case Token::StartTag:
            startTag(t);
            break;
        case Token::EndTag: {
            const int closed = HtmlRules::closedByEndTag(t.name, m_names);
            if (closed == 0) {
                stray(t);
                break;
            }
            m_open[m_open.size() - closed]->setEndTag(span(t.from, t.size));
            pop(closed);
            break;
        }
        case Token::Comment:
            current()->appendChild(new ParsedMarkup(Node::COMMENT_NODE, m_doc, m_text.mid(t.dataFrom, t.dataSize),
                                                    span(t.from, t.size)));
            break;
        case Token::Instruction:
            current()->appendChild(new ParsedMarkup(Node::PROCESSING_INSTRUCTION_NODE, m_doc,
                                                    m_text.mid(t.dataFrom, t.dataSize), span(t.from, t.size), t.name));
            break;
        case Token::Doctype:
            current()->appendChild(new ParsedMarkup(Node::DOCUMENT_TYPE_NODE, m_doc, m_text.mid(t.from, t.size),
                                                    span(t.from, t.size), t.name));
            break;
        case Token::Stray:
            stray(t);
            break;
        case Token::End:
            break;
        }
    }

    // Markup that makes no node (an end tag closing nothing) stays in a page as written;
    // markup inserted into a page is the module's own and loses it.
    void stray(const Token& t)
    {
        if (m_wholePage)
            current()->appendChild(new ParsedData(m_doc, span(t.from, t.size), ParsedData::Stray));
    }

    void startTag(const Token& t)
    {
        pop(HtmlRules::closedByStartTag(t.name, m_names));
        const QString* name = kept(t.name);
        auto* e = new ParsedElement(m_doc, name);
        e->startTag = span(t.from, t.size);
        e->setSelfClosing(t.selfClosing);
        if (!t.attributes.empty())
            e->takeAttributesFromStartTag();
        current()->appendChild(e);
        // Past this depth a damaged page adds to the deepest element instead: the
        // writer's look at the open elements stays short, whatever the file.
        e->setChildless(m_open.size() >= maxDepth);
        if (!t.selfClosing && !e->childless() && !HtmlRules::isVoid(t.name)) {
            m_open.push_back(e);
            m_names.push_back(e->getTagName());
        }
    }

    // A page names a few dozen tags and attributes hundreds of thousands of times: each
    // name is kept once by the document and shared by every element and attribute.
    const QString* kept(const QString& name)
    {
        const QString*& slot = m_kept[name];
        if (!slot)
            slot = m_doc->keepName(name);
        return slot;
    }

    static constexpr size_t maxDepth = 512;
    // Names are a few letters: a plain hash of them costs less than the seeded one.
    struct NameHash {
        size_t operator()(const QString& name) const
        {
            size_t h = 14695981039346656037ull;
            for (QChar c : name)
                h = (h ^ c.unicode()) * 1099511628211ull;
            return h;
        }
    };
    std::unordered_map<QString, const QString*, NameHash> m_kept;
    Document* m_doc;
    Node* m_root;
    const QString m_text;
    // The whole text, which the nodes' spans keep.
    const SourceSpan m_source;
    bool m_wholePage;
    std::vector<ParsedElement*> m_open;
    HtmlRules::OpenElements m_names;
};

} // namespace

int DomParsers::parseHtml(Document* document, Node* parent, const QString& text)
{
    if (text.isEmpty())
        return 0;
    const bool wholePage = parent == document;
    const int before = parent->childCount();
    Node* last = parent->getLastChild();
    Builder builder(document, parent, text, wholePage);
    builder.run();
    if (wholePage)
        builder.implyPageElements(last ? last->getNextSibling() : parent->getFirstChild());
    return parent->childCount() - before;
}

std::vector<DomParsers::TagAttribute> DomParsers::startTagAttributes(QStringView tag)
{
    std::vector<TagAttribute> read;
    Tokenizer tokenizer(tag);
    Token t;
    if (!tokenizer.next(t) || t.kind != Token::StartTag)
        return read;
    for (const Token::Attribute& a : t.attributes)
        read.push_back({a.name, HtmlRules::decodeReferences(tag.mid(a.valueFrom, a.valueSize), true), a.from, a.size});
    return read;
}

QString DomParsers::declaredCharset(QStringView head)
{
    Tokenizer tokenizer(head);
    Token t;
    while (tokenizer.next(t)) {
        if (t.kind == Token::Instruction && t.name == u"xml") {
            // <?xml version="1.0" encoding="Shift_JIS"?>
            const QStringView data = head.mid(t.dataFrom, t.dataSize);
            const qsizetype at = data.indexOf(u"encoding");
            if (at >= 0) {
                qsizetype i = at + 8;
                while (i < data.size() && (isSpace(data[i]) || data[i] == u'='))
                    ++i;
                if (i < data.size() && (data[i] == u'"' || data[i] == u'\'')) {
                    const qsizetype close = data.indexOf(data[i], i + 1);
                    if (close > i)
                        return data.mid(i + 1, close - i - 1).trimmed().toString();
                }
            }
            continue;
        }
        if (t.kind == Token::StartTag && t.name == u"body")
            break;
        if (t.kind != Token::StartTag || t.name != u"meta")
            continue;
        QString charset, httpEquiv, content;
        for (const Token::Attribute& a : t.attributes) {
            const QString value = HtmlRules::decodeReferences(head.mid(a.valueFrom, a.valueSize), true).trimmed();
            if (a.name == u"charset")
                charset = value;
            else if (a.name == u"http-equiv")
                httpEquiv = value;
            else if (a.name == u"content")
                content = value;
        }
        if (!charset.isEmpty())
            return charset;
        if (httpEquiv.compare(u"content-type", Qt::CaseInsensitive) == 0) {
            const qsizetype at = content.indexOf(u"charset", 0, Qt::CaseInsensitive);
            if (at < 0)
                continue;
            QStringView rest = QStringView(content).mid(at + 7).trimmed();
            if (!rest.startsWith(u'='))
                continue;
            rest = rest.mid(1).trimmed();
            if (rest.startsWith(u'"') || rest.startsWith(u'\''))
                rest = rest.mid(1);
            qsizetype end = 0;
            while (end < rest.size() && !isSpace(rest[end]) && rest[end] != u';' && rest[end] != u'"'
                   && rest[end] != u'\'')
                ++end;
            return rest.left(end).toString();
        }
    }
    return {};
}
