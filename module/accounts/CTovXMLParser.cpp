#include "CTovXMLParser.h"

#include "CFileEngineer.h"
#include "CTqmCommon.h"
#include "DOM.h"
#include "Document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <limits>

bool CTovXMLParser::readDocument(const QString& path, DOM*& dom, Document*& document, const QString& documentName)
{
    if (!dom)
        dom = DOM::getDOM();
    if (!dom)
        return false;
    document = dom->createDocument(documentName);
    if (!document)
        return false;

    auto fail = [&]() {
        dom->deleteDocument(document);
        document = nullptr;
        return false;
    };
    QFile file(CTqmCommon::getNativePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return fail();
    const qint64 length = file.size();
    if (length < 0 || length >= qint64(std::numeric_limits<int>::max()))
        return fail();
    const QByteArray bytes = file.read(length);
    if (bytes.size() != length)
        return fail();
    file.close();

    document->enableRecord(false);
    document->createNodesFromUtf8(bytes);
    return true;
}

bool CTovXMLParser::loadDocument(const QString& rootName, const QString& path, DOM*& dom, Document*& document,
                                 Element** root)
{
    if (!readDocument(path, dom, document, rootName))
        return false;
    if (!root)
        return true;
    *root = nullptr;
    for (Node* n = document->getDocumentElement(); n; n = n->getNextSibling()) {
        if (n->getNodeType() == Node::ELEMENT_NODE && isNamed(n, rootName)) {
            *root = static_cast<Element*>(n);
            return true;
        }
    }
    dom->deleteDocument(document);
    document = nullptr;
    return false;
}

bool CTovXMLParser::saveDocument(Node* node, const QString& path, bool ownerOnly)
{
    if (!node)
        return false;
    const QByteArray bytes = CFileEngineer::converToUTF8(node->getChildSource(), 1);

    QSaveFile file(CTqmCommon::getNativePath(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The temporary takes over an existing file's permissions; a read-only file is
    // replaced by a writable one, and a private file never becomes readable to others.
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ReadUser | QFileDevice::WriteUser;
    file.setPermissions(ownerOnly ? owner : file.permissions() | owner);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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

bool CTovXMLParser::isNamed(const Node* node, const QString& name)
{
    return node && node->getNodeName().compare(name, Qt::CaseInsensitive) == 0;
}

QString CTovXMLParser::parentFolder(const QString& path)
{
    const qsizetype i = path.lastIndexOf(QLatin1Char('\\'));
    return i < 0 ? QString() : path.left(i);
}

bool CTovXMLParser::ensureFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    if (QFileInfo::exists(CTqmCommon::getNativePath(folder)))
        return true;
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
                             bool* written)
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
    document->createNodes(declaration, int(declaration.size()), nullptr, false);
    document->appendChild(document->createTextNode(QStringLiteral("\r\n")));
    Element* root = document->createElement(rootName);
    document->appendChild(root);
    if (writeEntries)
        writeEntries(root, document);
    root->appendChild(document->createTextNode(QStringLiteral("\r\n")));

    const QString path = userFilePath(relativeName);
    ensureFolder(parentFolder(path));
    const bool ok = saveDocument(document, path, ownerOnly);
    if (written)
        *written = ok;
    dom->deleteDocument(document);
    return 1;
}
