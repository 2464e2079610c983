#include "DomParsers.h"

#include "Document.h"

#include <QXmlStreamReader>
#include <vector>

namespace {

// Drops whitespace-only text children of an element that also has element children:
// that whitespace is layout between elements, not content.
void dropLayoutWhitespace(Node* parent)
{
    bool hasElement = false;
    for (Node* c = parent->getFirstChild(); c && !hasElement; c = c->getNextSibling())
        hasElement = c->getNodeType() == Node::ELEMENT_NODE;
    if (!hasElement)
        return;
    for (Node* c = parent->getFirstChild(); c;) {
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

} // namespace

int DomParsers::parseXml(Document* document, Node* parent, const QString& text)
{
    const bool topLevel = parent == document;
    // A fragment may hold several top-level nodes; a neutral wrapper makes it one
    // document for the reader. The wrapper itself is never kept.
    QXmlStreamReader reader(topLevel ? text : QStringLiteral("<_fragment_>") + text + QStringLiteral("</_fragment_>"));
    reader.setNamespaceProcessing(false);

    std::vector<Node*> open{parent};
    int added = 0;
    auto append = [&](Node* node) {
        open.back()->appendChild(node);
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
            Element* e = document->createElement(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute& a : reader.attributes())
                e->setAttribute(a.qualifiedName().toString(), a.value().toString());
            // Namespace declarations are attributes like any other when namespace
            // processing is off, but the reader reports them apart.
            for (const QXmlStreamNamespaceDeclaration& ns : reader.namespaceDeclarations()) {
                const QString name = ns.prefix().isEmpty() ? QStringLiteral("xmlns")
                                                           : QStringLiteral("xmlns:") + ns.prefix().toString();
                if (!e->hasAttribute(name))
                    e->setAttribute(name, ns.namespaceUri().toString());
            }
            append(e);
            open.push_back(e);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (open.size() > 1) {
                dropLayoutWhitespace(open.back());
                open.pop_back();
            }
            break;
        case QXmlStreamReader::Characters: {
            if (open.size() == 1 && reader.isWhitespace())
                break; // layout between top-level nodes
            Node* last = open.back()->getLastChild();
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
