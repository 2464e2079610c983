#pragma once
// Serialises a subtree as markup: XML documents as XML, pages as HTML (void elements
// without end tags, script and style text as it stands).
#include <QString>

class Node;

class MarkupWriter {
public:
    static QString write(const Node* node, bool includeSelf);
    static QString escapeText(const QString& text);
    static QString escapeAttribute(const QString& value);
    static bool isVoidHtmlElement(const QString& name);
    static bool isRawTextHtmlElement(const QString& name);
    // Whether every character of text can stand in an XML document (no control
    // characters other than tab and line breaks, no U+FFFE or U+FFFF, no lone
    // surrogate). The XML writer puts U+FFFD for any other, so that a file it wrote
    // always reads back.
    static bool isXmlText(const QString& text);
};
