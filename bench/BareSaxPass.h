#pragma once
// The floor of reading an XML answer: libxml2's SAX pass over the bytes, every event
// delivered to an empty callback, with the options the document reader uses. Returns
// whether the bytes were well formed.
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <cstring>

namespace tovbench {

inline bool bareSaxPass(const char* data, int size)
{
    static const xmlSAXHandler handler = [] {
        xmlSAXHandler h;
        std::memset(&h, 0, sizeof h);
        h.initialized = XML_SAX2_MAGIC;
        h.startElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                              const xmlChar**) {};
        h.endElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*) {};
        h.characters = [](void*, const xmlChar*, int) {};
        h.ignorableWhitespace = h.characters;
        h.comment = [](void*, const xmlChar*) {};
        h.processingInstruction = [](void*, const xmlChar*, const xmlChar*) {};
        return h;
    }();
    xmlParserCtxtPtr context = xmlCreateMemoryParserCtxt(data, size);
    if (!context)
        return false;
    std::memcpy(context->sax, &handler, sizeof handler);
    xmlCtxtUseOptions(context, XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlParseDocument(context);
    const bool wellFormed = context->wellFormed;
    xmlFreeParserCtxt(context);
    return wellFormed;
}

} // namespace tovbench
