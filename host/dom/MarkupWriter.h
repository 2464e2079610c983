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
};
