#pragma once
// The two markup readers behind Document::createNodes.
#include <QByteArrayView>
#include <QString>

#include <vector>

class Document;
class Node;

namespace DomParsers {

// XML: no namespace processing (prefixed names are kept as
// written), no DTD and no external entities, whitespace-only text between elements
// dropped. Stops at the first fault, keeping what was read; complete (when given) tells
// whether the whole text was read without one. Returns the number of top-level nodes
// appended to parent.
int parseXml(Document* document, Node* parent, const QString& text, bool* complete = nullptr);
// Which reader takes XML text: the module's own reader of plain XML when it can read the
// whole text, libxml2 otherwise (the normal case); or one of them alone, for tests that
// hold the two to the same nodes. The plain reader alone returns -1 for text it leaves.
enum class XmlReader { Either, PlainOnly, LibxmlOnly };

// The same over UTF-8 bytes, which must be valid UTF-8 (the readers take them as they
// stand).
int parseXmlUtf8(Document* document, Node* parent, QByteArrayView utf8, bool* complete = nullptr,
                 XmlReader which = XmlReader::Either);

// Whether XML allows the character at all (its Char production).
inline bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// The parser's UTF-8 as text. Unlike QString::fromUtf8, a byte-order mark at the start
// is kept: inside a document U+FEFF is a character like any other.
QString textFromUtf8(const char* bytes, qsizetype length);

// HTML with the page reader, which keeps how every node was written so that an
// unchanged page writes back as it was read. A whole page (parent is the document)
// gets an html and a body when it leaves them out; otherwise the markup is read as a
// fragment of a body and its nodes are appended to parent.
int parseHtml(Document* document, Node* parent, const QString& text);

// The attributes of one start tag ("<td class=n>") as the page reader reads them: names
// in lower case, values with references resolved, where each is written in the tag;
// every one, a repeated name too.
struct TagAttribute {
    QString name;
    QString value;
    qsizetype from = 0;
    qsizetype size = 0;
};
std::vector<TagAttribute> startTagAttributes(QStringView tag);

// The character encoding a page declares (a meta charset, a meta
// http-equiv Content-Type, an XML declaration), as written; empty when none.
QString declaredCharset(QStringView head);

} // namespace DomParsers
