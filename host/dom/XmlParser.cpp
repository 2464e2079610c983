#include "DomParsers.h"

#include "Document.h"

#include <QMultiHash>
#include <QXmlStreamReader>
#include <vector>

namespace {

// Whitespace-only text before an element's first child element is layout, not content,
// once that element turns out to hold elements. (Whitespace after a child element is
// never kept in the first place.)
void dropLeadingLayoutWhitespace(Node* parent)
{
    for (Node* c = parent->getFirstChild(); c && c->getNodeType() != Node::ELEMENT_NODE;) {
        Node* next = c->getNextSibling();
        if (c->getNodeType() == Node::TEXT_NODE && c->getNodeValue().trimmed().isEmpty())
            delete parent->removeChild(c);
        c = next;
    }
}

QString declarationData(const QXmlStreamReader& reader)
{
    QString data = QStringLiteral("version=\"") + reader.documentVersion().toString() + QLatin1Char('"');
    if (!reader.documentEncoding().isEmpty())
        data += QStringLiteral(" encoding=\"") + reader.documentEncoding().toString() + QLatin1Char('"');
    if (reader.isStandaloneDocument())
        data += QStringLiteral(" standalone=\"yes\"");
    return data;
}

// Element and attribute names repeat through a document: each distinct name is made
// once and shared by every node that carries it.
class NameTable {
public:
    QString get(QStringView name)
    {
        const size_t key = qHash(name);
        auto it = m_names.constFind(key);
        while (it != m_names.cend() && it.key() == key) {
            if (it.value() == name)
                return it.value();
            ++it;
        }
        const QString made = name.toString();
        m_names.insert(key, made);
        return made;
    }

private:
    QMultiHash<size_t, QString> m_names;
};

} // namespace

int DomParsers::parseXml(Document* document, Node* parent, const QString& text)
{
    const bool topLevel = parent == document;
    // A fragment may hold several top-level nodes; a neutral wrapper makes it one
    // document for the reader. The wrapper itself is never kept.
    QXmlStreamReader reader(topLevel ? text : QStringLiteral("<_fragment_>") + text + QStringLiteral("</_fragment_>"));
    reader.setNamespaceProcessing(false);

    NameTable names;
    struct Open {
        Node* node;
        bool hasElement;
    };
    std::vector<Open> open{{parent, true}};
    int added = 0;
    auto append = [&](Node* node) {
        open.back().node->appendChild(node);
        if (open.size() == 1)
            ++added;
    };
    bool skippedWrapper = topLevel;

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            if (topLevel && !reader.documentVersion().isEmpty())
                append(document->createProcessingInstruction(QStringLiteral("xml"), declarationData(reader)));
            break;
        case QXmlStreamReader::StartElement: {
            if (!skippedWrapper) {
                skippedWrapper = true;
                break;
            }
            Element* e = document->createElement(names.get(reader.qualifiedName()));
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute& a : attributes)
                e->setAttribute(names.get(a.qualifiedName()), a.value().toString());
            // Namespace declarations are attributes like any other when namespace
            // processing is off, but the reader reports them apart.
            const QXmlStreamNamespaceDeclarations declarations = reader.namespaceDeclarations();
            for (const QXmlStreamNamespaceDeclaration& ns : declarations) {
                const QString name = ns.prefix().isEmpty() ? QStringLiteral("xmlns")
                                                           : QStringLiteral("xmlns:") + ns.prefix().toString();
                if (!e->hasAttribute(name))
                    e->setAttribute(name, ns.namespaceUri().toString());
            }
            append(e);
            open.back().hasElement = true;
            open.push_back({e, false});
            break;
        }
        case QXmlStreamReader::EndElement:
            if (open.size() > 1) {
                if (open.back().hasElement)
                    dropLeadingLayoutWhitespace(open.back().node);
                open.pop_back();
            }
            break;
        case QXmlStreamReader::Characters: {
            if (open.back().hasElement && reader.isWhitespace())
                break; // layout between elements (and between top-level nodes)
            Node* last = open.back().node->getLastChild();
            if (last && last->getNodeType() == Node::TEXT_NODE)
                last->setNodeValue(last->getNodeValue() + reader.text().toString());
            else
                append(document->createTextNode(reader.text().toString()));
            break;
        }
        case QXmlStreamReader::Comment:
            append(document->createComment(reader.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            append(document->createProcessingInstruction(reader.processingInstructionTarget().toString(),
                                                         reader.processingInstructionData().toString()));
            break;
        case QXmlStreamReader::DTD:
            // Documents with a DTD are not read: its entities could expand without bound
            // or name outside files.
            return added;
        case QXmlStreamReader::EntityReference:
        case QXmlStreamReader::Invalid:
        default:
            break;
        }
        if (reader.hasError())
            break;
    }
    return added;
}
