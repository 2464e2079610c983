#pragma once
// The two markup readers behind Document::createNodes.
#include <QString>

class Document;
class Node;

namespace DomParsers {

// XML with libxml2's SAX interface: no namespace processing (prefixed names are kept as
// written), no DTD and no external entities, whitespace-only text between elements
// dropped. Stops at the first fault, keeping what was read; complete (when given) tells
// whether the whole text was read without one. Returns the number of top-level nodes
// appended to parent.
int parseXml(Document* document, Node* parent, const QString& text, bool* complete = nullptr);

// HTML with the page reader, which keeps how every node was written so that an
// unchanged page writes back as it was read. A whole page (parent is the document)
// gets an html and a body when it leaves them out; otherwise the markup is read as a
// fragment of a body and its nodes are appended to parent.
int parseHtml(Document* document, Node* parent, const QString& text);

// The character encoding the start of a page declares (a meta charset, a meta
// http-equiv Content-Type, an XML declaration), as written; empty when none.
QString declaredCharset(QStringView head);

} // namespace DomParsers
