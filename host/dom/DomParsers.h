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

// HTML with libxml2's HTML parser. A whole page (parent is the document) keeps its
// doctype, html, head and body; otherwise the markup is read as a fragment of a body
// and its nodes are appended to parent.
int parseHtml(Document* document, Node* parent, const QString& text);

} // namespace DomParsers
