#include "SourceMap.h"

#include "Element.h"
#include "HtmlRules.h"
#include "MarkupWriter.h"
#include "PageSource.h"

#include <algorithm>
#include <climits>
#include <tuple>

namespace {

// Whether a tag's name ends where rest begins ("</b>" is no end tag of a b before
// "</body>").
bool endsTagName(QStringView rest)
{
    if (rest.isEmpty())
        return true;
    const char16_t c = rest.front().unicode();
    return c == u'>' || c == u'/' || c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Whether the writer gives a page's element that was read without an end tag one of its
// own: otherwise an end tag of that name after it is another node's ("<head/></head>").
bool writesEndTag(const ParsedElement* e)
{
    return !e->implied() && !((e->selfClosing() || e->childless()) && !PageSource::holdsMarkup(e))
        && !PageSource::endTagMayBeOmitted(e);
}

// The text a character reference at source[p] stands for; empty when there is none.
// Names the writer may keep that are not in this table still count as one character
// (see advanceText), so an unusual entity only blurs the caret by nothing.
QString decodeReference(const QString& source, int p, int* length)
{
    if (p >= source.size() || source[p] != QLatin1Char('&'))
        return {};
    const int semicolon = source.indexOf(QLatin1Char(';'), p + 1);
    if (semicolon < 0 || semicolon - p > 32)
        return {};
    const QString name = source.mid(p + 1, semicolon - p - 1);
    *length = semicolon - p + 1;
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                                      : name.mid(1).toUInt(&ok, 10);
        if (!ok || code > 0x10FFFF)
            return {};
        const char32_t c = code;
        return QString::fromUcs4(&c, 1);
    }
    static const QHash<QString, QString> named{
        {QStringLiteral("amp"), QStringLiteral("&")},    {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},     {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},   {QStringLiteral("nbsp"), QString(QChar(0xA0))},
        {QStringLiteral("copy"), QString(QChar(0xA9))}, {QStringLiteral("reg"), QString(QChar(0xAE))},
    };
    const auto it = named.find(name);
    if (it != named.end())
        return *it;
    for (QChar c : name) {
        if (!c.isLetterOrNumber())
            return {};
    }
    return QStringLiteral("\x01"); // a named reference this table does not know
}

} // namespace

SourceMap::SourceMap(const Document& document, const QString& source)
    : m_document(document)
    , m_source(source)
{
    // The nodes are counted first: the lists are made once at their size, with room for
    // the nodes that insertions add until the map is laid out afresh, never grown on
    // the way (growing them by doubling held up to twice the room, and both copies at once).
    size_t count = 0;
    for (const Node* n = document.getFirstChild(); n;) {
        ++count;
        if (n->getFirstChild()) {
            n = n->getFirstChild();
            continue;
        }
        while (n && !n->getNextSibling())
            n = n->getParentNode() == &document ? nullptr : n->getParentNode();
        if (n)
            n = n->getNextSibling();
    }
    count += count / 16 + 64;
    m_spans.reserve(count);
    m_nodes.reserve(count);
    layoutChildren(&document);
}

bool SourceMap::isRawText(const Node* text) const
{
    const Node* parent = text->getParentNode();
    return m_document.isHtml() && parent && parent->getNodeType() == Node::ELEMENT_NODE
        && MarkupWriter::isRawTextHtmlElement(static_cast<const Element*>(parent)->getTagName());
}

int SourceMap::advanceText(int start, QStringView value, int count) const
{
    int p = start;
    for (int i = 0; i < count && p < m_source.size();) {
        // Most characters stand for themselves: only a reference is looked at closer.
        if (m_source[p] != QLatin1Char('&')) {
            ++p;
            ++i;
            continue;
        }
        int length = 0;
        const QString decoded = decodeReference(m_source, p, &length);
        const bool unknown = decoded == QLatin1String("\x01");
        if (unknown && m_source[p] != value[i]) {
            p += length;
            ++i;
            continue;
        }
        if (!decoded.isEmpty() && !unknown && value.mid(i, decoded.size()) == decoded) {
            p += length;
            i += int(decoded.size());
            continue;
        }
        ++p;
        ++i;
    }
    return p;
}

int SourceMap::charsBefore(const Node* text, int offset) const
{
    const Span span = spanOf(text);
    const QString& value = text->getNodeValue();
    if (isRawText(text))
        return qBound(0, offset - span.start, int(value.size()));
    int chars = 0;
    int p = span.start;
    while (chars < value.size() && p < offset) {
        const int next = advanceText(p, value.mid(chars), 1);
        if (next > offset)
            break; // inside a character reference: the caret goes before it
        p = next;
        ++chars;
    }
    return chars;
}

int SourceMap::skipToTag(int from) const
{
    const int lt = m_source.indexOf(QLatin1Char('<'), from);
    return lt < 0 ? int(m_source.size()) : lt;
}

int SourceMap::tagEnd(int from) const
{
    // In a tag a quote opens a value only after '=' (elsewhere it is part of a name, as
    // in a value typed without its closing quote); in a declaration, always.
    const bool declaration = from + 1 < m_source.size() && m_source[from + 1] == QLatin1Char('!');
    QChar quote;
    bool afterEquals = false;
    for (int p = from + 1; p < m_source.size(); ++p) {
        const QChar c = m_source[p];
        if (!quote.isNull()) {
            if (c == quote) {
                quote = QChar();
                afterEquals = false;
            }
            continue;
        }
        if ((c == QLatin1Char('"') || c == QLatin1Char('\'')) && (afterEquals || declaration))
            quote = c;
        else if (c == QLatin1Char('>'))
            return p + 1;
        else if (!c.isSpace())
            afterEquals = c == QLatin1Char('=');
    }
    return int(m_source.size());
}

void SourceMap::layoutChildren(const Node* parent)
{
    for (const Node* child = parent->getFirstChild(); child; child = child->getNextSibling())
        layout(child);
}

int SourceMap::asReadLength(const Node* node) const
{
    // A node the writer copies as it was read spans just that markup: a comment the page
    // left without its "--" ends at the first '>' ("<!- x <b> -->"), markup that made no
    // node (an end tag closing nothing, kept as an empty text) is not its empty value,
    // and a reference spelled without its semicolon ("&amp<") is more than the table of
    // references here tells. Taken by their values, the element after such a node would
    // be found to start, or the one around it to end, too early.
    const auto* parsed = node->getNodeType() != Node::ELEMENT_NODE && m_document.isHtml()
        ? dynamic_cast<const ParsedData*>(node)
        : nullptr;
    if (!parsed || !parsed->sourceCurrent())
        return -1;
    if (node->getNodeType() == Node::TEXT_NODE && parsed->decoded() == isRawText(node) && !parsed->readValueIsEmpty())
        return -1; // written from its value
    return int(parsed->source.size());
}

void SourceMap::layout(const Node* node)
{
    Span span;
    if (const int length = asReadLength(node); length >= 0) {
        span.start = node->getNodeType() == Node::TEXT_NODE ? m_cursor : skipToTag(m_cursor);
        span.end = qMin(int(m_source.size()), span.start + length);
    } else {
        switch (node->getNodeType()) {
        case Node::TEXT_NODE: {
            // Seen where the page holds it: a big page's texts are not made for the map.
            QString made;
            const QStringView value = node->valueView(made);
            span.start = m_cursor;
            span.end = isRawText(node) ? qMin(int(m_source.size()), m_cursor + int(value.size()))
                                       : advanceText(m_cursor, value, int(value.size()));
            break;
        }
        case Node::ELEMENT_NODE: {
            // An html or body the page left out writes no tag: its content starts right here.
            const auto* parsed = m_document.isHtml() ? dynamic_cast<const ParsedElement*>(node) : nullptr;
            const bool tagless = parsed && parsed->implied() && parsed->attributes().isEmpty();
            span.start = tagless ? m_cursor : skipToTag(m_cursor);
            // Tags the writer copies as they were read span just that (a name may hold
            // '=' and quotes: "<p=\">"); others are looked for in place.
            span.contentStart = tagless                                ? span.start
                : parsed && parsed->startTagCurrent() ? qMin(int(m_source.size()), span.start + int(parsed->startTag.size()))
                                                      : tagEnd(span.start);
            m_cursor = span.contentStart;
            layoutChildren(node);
            span.contentEnd = m_cursor;
            // The end tag is looked for in place: a copy of each name and stretch of the text
            // cost more than laying out the rest of the element.
            const QString& name = static_cast<const Element*>(node)->getTagName();
            const QStringView after = QStringView(m_source).mid(m_cursor);
            const qsizetype endTag = parsed && !MarkupWriter::isVoidHtmlElement(name) ? parsed->endTag().size() : 0;
            if (endTag > 0 && after.startsWith(u"</"))
                span.end = qMin(int(m_source.size()), m_cursor + int(endTag));
            else if (!tagless && after.startsWith(u"</") && after.mid(2).startsWith(name, Qt::CaseInsensitive)
                     && endsTagName(after.mid(2 + name.size())) && (!parsed || writesEndTag(parsed)))
                span.end = tagEnd(m_cursor);
            else
                span.end = m_cursor; // a void element, or an end tag the writer leaves out
            break;
        }
        case Node::COMMENT_NODE: {
            span.start = skipToTag(m_cursor);
            const int close = m_source.indexOf(QLatin1String("-->"), span.start + 4);
            span.end = close < 0 ? tagEnd(span.start) : close + 3;
            break;
        }
        default: // doctype, processing instruction
            span.start = skipToTag(m_cursor);
            span.end = tagEnd(span.start);
            break;
        }
    }
    if (node->getNodeType() != Node::ELEMENT_NODE) {
        span.contentStart = span.start;
        span.contentEnd = span.end;
    }
    span.generation = m_generation;
    store(node, span);
    m_cursor = span.end;
}

void SourceMap::store(const Node* node, const Span& span)
{
    size_t slot = size_t(node->viewSlot());
    if (!contains(node)) {
        slot = m_spans.size();
        node->setViewSlot(int(slot));
        m_spans.emplace_back();
        m_nodes.push_back(node);
    }
    const int open = span.contentStart - span.start;
    const int close = span.end - span.contentEnd;
    Stored& stored = m_spans[slot];
    stored.start = span.start;
    stored.end = span.end;
    if (open < kLongTag && close < kLongTag) {
        stored.open = quint16(open);
        stored.close = quint16(close);
        if (!m_longTags.isEmpty())
            m_longTags.remove(int(slot));
    } else {
        stored.open = stored.close = kLongTag;
        m_longTags.insert(int(slot), {open, close});
    }
    // Until a part is laid out again every span is of the first generation, and none is kept.
    if (span.generation != 0 || slot < m_generations.size()) {
        if (m_generations.empty())
            m_generations.reserve(m_spans.capacity());
        if (m_generations.size() < m_spans.size())
            m_generations.resize(m_spans.size(), 0);
        m_generations[slot] = span.generation;
    }
}

SourceMap::Span SourceMap::storedSpan(size_t slot) const
{
    const Stored& stored = m_spans[slot];
    int open = stored.open;
    int close = stored.close;
    if (stored.open == kLongTag)
        std::tie(open, close) = m_longTags.value(int(slot));
    return {stored.start, stored.end, stored.start + open, stored.end - close, generationAt(slot)};
}

const Node* SourceMap::firstChildReaching(const Node* container, int offset, int* index) const
{
    *index = 0;
    constexpr int kListed = 64;
    const Node* first = container->getFirstChild();
    int count = 0;
    for (const Node* c = first; c && count <= kListed; c = c->getNextSibling())
        ++count;
    if (count <= kListed)
        return first;
    // Only the container's own layout changes its children: the list holds until then.
    const int generation = contains(container) ? generationAt(size_t(container->viewSlot())) : 0;
    ChildIndex& listed = m_childIndex[container];
    if (listed.generation != generation) {
        listed.generation = generation;
        listed.children.clear();
        for (const Node* c = first; c; c = c->getNextSibling())
            listed.children.push_back(c);
    }
    // Ends only grow from one child to the next, moves included.
    const auto found = std::partition_point(listed.children.begin(), listed.children.end(),
                                            [&](const Node* c) { return spanOf(c).end < offset; });
    *index = int(found - listed.children.begin());
    return found == listed.children.end() ? nullptr : *found;
}

DomPosition SourceMap::positionIn(const Node* container, int offset) const
{
    int index = 0;
    for (const Node* child = firstChildReaching(container, offset, &index); child;
         child = child->getNextSibling(), ++index) {
        const Span span = spanOf(child);
        if (offset <= span.start) {
            // A caret at the very start of a text node is inside it, so typing-like
            // insertions join the text rather than go between nodes.
            if (offset == span.start && child->getNodeType() == Node::TEXT_NODE)
                return {const_cast<Node*>(child), 0};
            break;
        }
        if (offset > span.end)
            continue;
        if (child->getNodeType() == Node::TEXT_NODE)
            return {const_cast<Node*>(child), charsBefore(child, offset)};
        // At the end of an element that writes no end tag the caret is still inside it,
        // after its last character, as typing there would be.
        const bool open = child->getNodeType() == Node::ELEMENT_NODE && span.contentEnd == span.end
            && span.contentStart < span.contentEnd;
        if (offset == span.end && !open)
            return {const_cast<Node*>(container), index + 1};
        if (child->getNodeType() == Node::ELEMENT_NODE && offset >= span.contentStart && offset <= span.contentEnd)
            return positionIn(child, offset);
        // Inside a tag, a comment or a doctype: before it, or after it from its end tag on.
        const bool after = child->getNodeType() == Node::ELEMENT_NODE && offset > span.contentEnd;
        return {const_cast<Node*>(container), index + (after ? 1 : 0)};
    }
    return {const_cast<Node*>(container), index};
}

DomPosition SourceMap::positionAt(int offset) const
{
    return positionIn(&m_document, qBound(0, offset, int(m_source.size())));
}

int SourceMap::offsetOf(const DomPosition& position) const
{
    const Node* node = position.node;
    if (!node)
        return -1;
    if (node->getNodeType() == Node::TEXT_NODE) {
        if (!contains(node))
            return -1;
        const Span span = spanOf(node);
        if (isRawText(node))
            return qMin(span.end, span.start + position.offset);
        return advanceText(span.start, node->getNodeValue(), qMin(position.offset, int(node->getNodeValue().size())));
    }
    if (node != &m_document && !contains(node))
        return -1;
    if (const Node* child = node->childAt(position.offset))
        return spanOf(child).start;
    if (node == &m_document)
        return node->getLastChild() ? spanOf(node->getLastChild()).end : 0;
    return spanOf(node).contentEnd;
}

SourceMap::Span SourceMap::spanOf(const Node* node) const
{
    Span span = contains(node) ? storedSpan(size_t(node->viewSlot())) : Span();
    // Move i came with generation i + 1: only the later ones apply.
    size_t from = size_t(qMax(0, span.generation));
    if (from == 0 && m_folded > 0) {
        for (int* v : {&span.start, &span.end, &span.contentStart, &span.contentEnd}) {
            const auto after = std::upper_bound(m_shifts.begin(), m_shifts.end(), *v,
                                                [](int value, const Shift& shift) { return value < shift.from; });
            if (after != m_shifts.begin())
                *v += std::prev(after)->delta;
        }
        from = m_folded;
    }
    for (size_t i = from; i < m_moves.size(); ++i) {
        const Move& move = m_moves[i];
        for (int* v : {&span.start, &span.end, &span.contentStart, &span.contentEnd}) {
            if (*v >= move.at)
                *v += move.delta;
        }
    }
    return span;
}

const Element* SourceMap::enclosingElement(int from, int to) const
{
    const Element* found = nullptr;
    const Node* container = &m_document;
    for (bool deeper = true; deeper;) {
        deeper = false;
        int index = 0;
        for (const Node* child = firstChildReaching(container, from, &index); child; child = child->getNextSibling()) {
            if (child->getNodeType() != Node::ELEMENT_NODE)
                continue;
            const Span span = spanOf(child);
            if (span.start > from)
                break;
            if (span.contentStart > from || span.contentEnd < to)
                continue;
            const auto* element = static_cast<const Element*>(child);
            if (span.start < span.contentStart && span.contentEnd < span.end
                && HtmlRules::contentOf(element->getTagName()) == HtmlRules::Content::Markup)
                found = element;
            container = child;
            deeper = true;
            break;
        }
    }
    return found;
}

bool SourceMap::childrenAround(const Node* parent, int from, int to, const Node** first, const Node** last,
                               int* start, int* end) const
{
    int index = 0;
    const Node* child = firstChildReaching(parent, from, &index);
    if (!child || spanOf(child).start > to)
        return false;
    *first = child;
    *start = spanOf(child).start;
    for (;;) {
        *last = child;
        *end = spanOf(child).end;
        child = child->getNextSibling();
        if (!child || spanOf(child).start > to)
            return true;
    }
}

void SourceMap::fold()
{
    for (; m_folded + 1 < m_moves.size(); ++m_folded) {
        const Move& move = m_moves[m_folded];
        std::vector<Shift> next;
        next.reserve(m_shifts.size() + 2);
        // A shift that continues the one before it (no shift before the first) is left out.
        const auto add = [&next](int from, int delta) {
            if (next.empty() ? delta != 0 : next.back().delta != delta)
                next.push_back({from, delta});
        };
        // Each stretch between two shifts moves its offsets by one delta; the move applies
        // to those of them that it finds at or after its place, which begin at at - delta.
        for (size_t k = 0; k <= m_shifts.size(); ++k) {
            const qint64 from = k == 0 ? qint64(INT_MIN) : m_shifts[k - 1].from;
            const qint64 to = k == m_shifts.size() ? qint64(INT_MAX) + 1 : m_shifts[k].from;
            const int delta = k == 0 ? 0 : m_shifts[k - 1].delta;
            const qint64 threshold = qint64(move.at) - delta;
            if (threshold <= from) {
                add(int(from), delta + move.delta);
            } else {
                add(int(from), delta);
                if (threshold < to)
                    add(int(threshold), delta + move.delta);
            }
        }
        m_shifts = std::move(next);
    }
}

void SourceMap::replaceChildren(const Node* parent, const Node* first, const Node* last, int start, int end,
                                const QString& markup)
{
    m_source.replace(start, end - start, markup);
    ++m_generation;
    m_cursor = start;
    for (const Node* n = first;; n = n->getNextSibling()) {
        layout(n);
        if (n == last)
            break;
    }
    m_moves.push_back({end, int(markup.size()) - (end - start), m_generation});
    fold();
    // The parent keeps its layout but not its children: they are listed anew.
    m_childIndex.remove(parent);
    m_lastReplaced = nullptr;
}

bool SourceMap::extentOf(const Node* node, int* start, int* end) const
{
    if (!contains(node))
        return false;
    const Span span = spanOf(node);
    *start = span.start;
    *end = span.end;
    return true;
}

bool SourceMap::replace(const Node* node, const QString& markup)
{
    int start = 0;
    int end = 0;
    if (!extentOf(node, &start, &end))
        return false;
    m_source.replace(start, end - start, markup);
    const int delta = int(markup.size()) - (end - start);
    // The same node rewritten again (typing on in one place) leaves one move: nothing laid
    // out with the last rewrite is left but that node's subtree, laid out afresh here,
    // and the two moves together shift everything after the node as one.
    const bool again = node == m_lastReplaced && !m_moves.empty() && contains(node)
        && generationAt(size_t(node->viewSlot())) == m_generation;
    if (again) {
        for (auto it = m_childIndex.begin(); it != m_childIndex.end();)
            it = it->generation == m_generation ? m_childIndex.erase(it) : std::next(it);
    } else {
        ++m_generation;
    }
    m_cursor = start;
    layout(node);
    if (again)
        m_moves.back().delta += delta;
    else
        m_moves.push_back({end, delta, m_generation});
    fold();
    m_lastReplaced = node;
    return true;
}
