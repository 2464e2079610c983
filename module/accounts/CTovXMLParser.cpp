/*
 * Moves the module's XML files between disk and scratch documents. readDocument loads a file's
 * bytes into a fresh document and reports whether they were whole, well-formed UTF-8. loadDocument
 * then looks for the root element. saveStore builds a document from the declaration, the root and
 * its entries, makes sure the folder exists and passes it to saveDocument. saveDocument replaces
 * the file through a temporary, or overwrites it in place with rollback. backupFile copies a
 * damaged file aside before it is replaced.
 */
#include "CTovXMLParser.h"

#include "CFileEngineer.h"
#include "CTqmCommon.h"
#include "DecimalText.h"
#include "DOM.h"
#include "Document.h"
#include "MarkupWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <limits>

bool CTovXMLParser::readDocument(const QString& path, DOM*& dom, Document*& document, const QString& documentName,
                                 bool* intact)
{
    // Cleared first, so every early return reports the file as not intact.
    if (intact)
        *intact = false;
    if (!dom)
        dom = DOM::getDOM();
    if (!dom)
        return false;
    document = dom->createDocument(documentName);
    if (!document)
        return false;

    // Each failure after the document exists deletes it and nulls the caller's pointer, so no
    // half-filled document is handed back.
    auto fail = [&]() {
        dom->deleteDocument(document);
        document = nullptr;
        return false;
    };
    QFile file(CTqmCommon::getNativePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return fail();
    const qint64 length = file.size();
    // An unknown (negative) size, and any size of int's maximum or more, is refused before
    // reading.
    if (length < 0 || length >= qint64(std::numeric_limits<int>::max()))
        return fail();
    const QByteArray bytes = file.read(length);
    // A short read fails the load instead of parsing part of the file.
    if (bytes.size() != length)
        return fail();
    file.close();

    document->enableRecord(false);
    document->createNodesFromUtf8(bytes);
    if (intact) {
        // The decoding is done only so the decoder records invalid sequences; the decoded string
        // is thrown away. A file with a bad UTF-8 byte or a NUL still loads, but reports not
        // intact.
        QStringDecoder utf8(QStringDecoder::Utf8);
        (void)QString(utf8(bytes));
        *intact = !utf8.hasError() && !bytes.contains('\0') && document->parsedToTheEnd();
    }
    return true;
}

bool CTovXMLParser::loadDocument(const QString& rootName, const QString& path, DOM*& dom, Document*& document,
                                 Element** root, bool* intact)
{
    if (!readDocument(path, dom, document, rootName, intact))
        return false;
    if (!root)
        return true;
    *root = nullptr;
    // Top-level siblings are scanned from the document element; the first element matching without
    // regard to case wins, so "historyroot" matches "HistoryRoot".
    for (Node* n = document->getDocumentElement(); n; n = n->getNextSibling()) {
        if (n->getNodeType() == Node::ELEMENT_NODE && isNamed(n, rootName)) {
            *root = static_cast<Element*>(n);
            return true;
        }
    }
    // With no matching root, the caller gets false and a null document, the same as for a read
    // failure.
    dom->deleteDocument(document);
    document = nullptr;
    return false;
}

namespace {

// Read and write for the owner and the current user only, with no group or other bits.
constexpr QFileDevice::Permissions kOwnerReadWrite =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;

// Overwrites a file whose folder takes no temporary. The old bytes are kept in memory
// and written back if the new ones do not all get in, so the file is never left
// half-written.
bool overwriteInPlace(const QString& nativePath, const QByteArray& bytes)
{
    QFile file(nativePath);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
    const QByteArray old = file.readAll();
    // If the old content cannot be read whole, nothing has been written yet and the file is left
    // as it was.
    if (old.size() != file.size())
        return false;
    auto put = [&file](const QByteArray& content) {
        // Writes from offset 0, then truncates to the new length, so shorter content leaves no old
        // tail: 10 old bytes and 6 new bytes leave a 6-byte file.
        return file.seek(0) && file.write(content) == content.size() && file.flush() && file.resize(content.size());
    };
    if (put(bytes))
        return true;
    // A failed write is undone by putting the old bytes back; the result is false either way.
    put(old);
    return false;
}

} // namespace

bool CTovXMLParser::saveDocument(Node* node, const QString& path, bool ownerOnly)
{
    if (!node)
        return false;
    const QByteArray bytes = CFileEngineer::converToUTF8(node->getChildSource(), 1);
    const QString native = CTqmCommon::getNativePath(path);

    // A read-only file is replaced all the same: it is made writable first, as the
    // temporary-file save refuses a target its user may not write.
    const QFileInfo target(native);
    const bool existed = target.exists();
    const QFileDevice::Permissions before = existed ? target.permissions() : QFileDevice::Permissions();
    // Only the owner bits are added to the old permissions; before is kept so a failure can
    // restore them.
    if (existed && !target.isWritable() && !QFile::setPermissions(native, before | kOwnerReadWrite))
        return false;
    // On any failure the original permissions return, so a read-only file stays read-only when it
    // could not be replaced.
    auto failed = [&] {
        if (existed && QFileInfo::exists(native))
            QFile::setPermissions(native, before);
        return false;
    };

    QSaveFile file(native);
    if (!file.open(QIODevice::WriteOnly)) {
        // No temporary in this folder: a writable file is written in place.
        if (!existed || !QFileInfo(native).isWritable() || !overwriteInPlace(native, bytes))
            return failed();
        if (ownerOnly)
            QFile::setPermissions(native, kOwnerReadWrite);
        return true;
    }
    // The temporary takes over an existing file's permissions; a read-only file is
    // replaced by a writable one, and a private file never becomes readable to others.
    file.setPermissions(ownerOnly ? kOwnerReadWrite : file.permissions() | kOwnerReadWrite);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return failed();
    }
    // commit renames the temporary over the target; if that fails, failed() restores permissions
    // and yields false.
    return file.commit() || failed();
}

bool CTovXMLParser::backupFile(const QString& path)
{
    const QString native = CTqmCommon::getNativePath(path);
    // Nothing to back up counts as success, so the caller may go on and write.
    if (!QFileInfo::exists(native))
        return true;
    QFile source(native);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    if (bytes.size() != source.size())
        return false;
    const QString stem = native + QLatin1Char('.')
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // A name of its own: an earlier backup is never overwritten.
    for (int n = 0; n < 100; ++n) {
        QFile backup(stem + (n ? QStringLiteral("-%1").arg(n) : QString()) + QStringLiteral(".bak"));
        // NewOnly refuses an existing name, which moves on to the next number; any other open
        // failure gives up.
        if (!backup.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerReadWrite)) {
            if (backup.exists())
                continue;
            return false;
        }
        if (backup.write(bytes) == bytes.size() && backup.flush()) {
            backup.close();
            return true;
        }
        // An incomplete copy is removed, so no partial file sits under a backup name.
        backup.remove();
        return false;
    }
    return false;
}

int CTovXMLParser::getChildNumber(const Node* node, const QString& tag, QString& scratch)
{
    getChildText(node, tag, scratch);
    // " 42abc" gives 42; a missing child reuses whatever scratch held before.
    return decimalPrefix(scratch);
}

Element* CTovXMLParser::appendTextElement(Document* document, Node* parent, const QString& tag, const QString& text)
{
    Element* child = document->createElement(tag);
    parent->appendChild(child);
    child->appendChild(document->createTextNode(text));
    return child;
}

bool CTovXMLParser::getChildText(const Node* node, QString tag, QString& text)
{
    if (!node)
        return false;
    const Element* child = node->getChildNodeByTagName(tag, 1);
    if (!child)
        return false;
    text = child->getText();
    return true;
}

bool CTovXMLParser::isStorableText(const QString& text)
{
    return MarkupWriter::isXmlText(text);
}

bool CTovXMLParser::isNamed(const Node* node, const QString& name)
{
    return node && node->getNodeName().compare(name, Qt::CaseInsensitive) == 0;
}

QString CTovXMLParser::parentFolder(const QString& path)
{
    // Only "\" separates: "C:\a\b.xml" gives "C:\a", and "b.xml" gives an empty string.
    const qsizetype i = path.lastIndexOf(QLatin1Char('\\'));
    return i < 0 ? QString() : path.left(i);
}

bool CTovXMLParser::ensureFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    if (QFileInfo::exists(CTqmCommon::getNativePath(folder)))
        return true;
    // Parents are made first by recursion, which stops at the empty string above the top of the
    // path (for "C:", parentFolder is empty). mkdir's result is not used, because the final
    // existence check decides.
    if (ensureFolder(parentFolder(folder)))
        QDir().mkdir(CTqmCommon::getNativePath(folder));
    return QFileInfo::exists(CTqmCommon::getNativePath(folder));
}

QString CTovXMLParser::userFilePath(const QString& relativeName)
{
    return CTqmCommon::getProductFolder(CTqmCommon::UserData, 0) + relativeName;
}

int CTovXMLParser::saveStore(const QString& rootName, const QString& relativeName,
                             const std::function<void(Element*, Document*)>& writeEntries, bool ownerOnly,
                             bool* written, bool breakBeforeEndTag)
{
    if (written)
        *written = false;
    DOM* dom = DOM::getDOM();
    if (!dom)
        return 0;
    Document* document = dom->createDocument(rootName);
    if (!document)
        return 0;

    const QString declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    // The declaration is parsed into the document and a CRLF follows it, so the root element
    // starts on the second line.
    document->createNodes(declaration, int(declaration.size()), nullptr, false);
    document->appendChild(document->createTextNode(QStringLiteral("\r\n")));
    Element* root = document->createElement(rootName);
    document->appendChild(root);
    if (writeEntries)
        writeEntries(root, document);
    if (breakBeforeEndTag)
        root->appendChild(document->createTextNode(QStringLiteral("\r\n")));

    const QString path = userFilePath(relativeName);
    // The folder result is ignored; a missing folder shows up as a failed save.
    ensureFolder(parentFolder(path));
    const bool ok = saveDocument(document, path, ownerOnly);
    if (written)
        *written = ok;
    // The scratch document is deleted whether or not the write succeeded.
    dom->deleteDocument(document);
    return 1;
}
