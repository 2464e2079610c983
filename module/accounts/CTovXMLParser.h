#pragma once
// Reading and writing the module's XML files through scratch documents of the host's
// document model, and the folder helpers used before a file is written.
//
// Paths are the module's: absolute, with "\" as the separator. Every operation depends
// only on its arguments.
#include <QString>
#include <functional>

class DOM;
class Document;
class Element;
class Node;

class CTovXMLParser {
public:
    // Reads a UTF-8 file into a new scratch document named documentName. dom is filled
    // in when null. On failure document is null and nothing is left behind. A damaged
    // file still yields what could be read; intact (when given) tells whether the whole
    // file was read as well-formed UTF-8 XML.
    static bool readDocument(const QString& path, DOM*& dom, Document*& document, const QString& documentName,
                             bool* intact = nullptr);
    // As readDocument, then finds the first top-level element named rootName (without
    // regard to case) and gives it back through root when asked. Fails, deleting the
    // document, when there is no such element.
    static bool loadDocument(const QString& rootName, const QString& path, DOM*& dom, Document*& document,
                             Element** root = nullptr, bool* intact = nullptr);
    // Writes the markup of node's children as UTF-8. The file is replaced as a whole (a
    // temporary beside it is renamed over it), so a failed write leaves the old file
    // as it was; a read-only file is made writable and replaced too. In a folder where
    // no temporary can be made, a writable file is overwritten in place, and put back
    // as it was when the write fails. With ownerOnly the file is readable and writable
    // by its owner alone.
    static bool saveDocument(Node* node, const QString& path, bool ownerOnly = false);
    // Copies the file at path aside as "<path>.<date-time>.bak", readable and writable
    // by its owner alone, before a damaged file is overwritten. True when the copy is
    // complete or there is no file; false when the file could not be read or copied.
    static bool backupFile(const QString& path);
    // The text of node's first child element named tag; text is assigned only when the
    // element exists.
    static bool getChildText(const Node* node, QString tag, QString& text);
    // The number in node's child tag, read through a scratch text that several numbers of
    // one record share: a missing child leaves the scratch as it was, so the number read
    // last is taken again (the history records' rule).
    static int getChildNumber(const Node* node, const QString& tag, QString& scratch);
    // Appends <tag>text</tag> to parent; the new element.
    static Element* appendTextElement(Document* document, Node* parent, const QString& tag, const QString& text);
    // Whether a text typed by the user can be stored in the module's files and come back
    // exactly; where users enter texts, any other is refused before it is stored.
    static bool isStorableText(const QString& text);
    // Whether node's name equals name, without regard to case.
    static bool isNamed(const Node* node, const QString& name);

    // The part of path before its last "\" (empty when it has none).
    static QString parentFolder(const QString& path);
    // True when folder exists after the call, creating it and missing parents.
    static bool ensureFolder(const QString& folder);

    // The save procedure every store follows: a scratch document with the XML
    // declaration, a line break, the root element holding what writeEntries appends and
    // (unless breakBeforeEndTag is false) a line break before its end tag, written to
    // relativeName below the per-user folder. Returns 0 when no document could be made,
    // otherwise 1, also when the write failed (written tells which).
    static int saveStore(const QString& rootName, const QString& relativeName,
                         const std::function<void(Element* root, Document* document)>& writeEntries,
                         bool ownerOnly = false, bool* written = nullptr, bool breakBeforeEndTag = true);

    // Per-user folder + relative name.
    static QString userFilePath(const QString& relativeName);
};
