#pragma once
// Serialises a subtree as markup: XML documents as XML, pages as HTML (void elements
// without end tags, script and style text as it stands).
#include <QString>

#include <vector>

class Node;

class MarkupWriter {
public:
    // A stretch of the written markup copied from the text a page was read from.
    struct CopiedSpan {
        qsizetype at = 0;               // in the written markup
        qsizetype size = 0;
        const QChar* source = nullptr;  // the text it was copied from (SourceSpan::base)
        qsizetype from = 0;             // in that text
    };
    using CopyLog = std::vector<CopiedSpan>;

    // With copies, also says which stretches were copied as read (adjacent ones joined),
    // so that a page file can be written with the bytes they were read from.
    static QString write(const Node* node, bool includeSelf, CopyLog* copies = nullptr);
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
