// Reading a search answer into a scratch document, against the limit: libxml2's SAX
// parser alone, with empty callbacks, over the same bytes. libxml2's own tree build and
// the stream reader's token loop are measured beside it for reference. The answers are
// the service's item search in its 2009 shape, pretty-printed, as the simulator writes
// them.
//
// Memory: each case building a document reports, as the counter held_per_byte, the heap
// the finished document holds (as malloc counts it) per byte of answer.
#include "BareSaxPass.h"
#include "DOM.h"
#include "Document.h"
#include "sim/AnswerWriter.h"

#include <QXmlStreamReader>
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <malloc.h>
#include <cstring>

namespace {

QByteArray answer(int items)
{
    static const sim::Catalogue catalogue;
    const sim::SiteLinks links(QStringLiteral("http://127.0.0.1:8080"));
    const sim::AnswerWriter writer(catalogue, links, true);
    std::vector<const sim::Product*> products;
    for (int i = 0; i < items; ++i)
        products.push_back(&catalogue.products()[size_t(i) % catalogue.products().size()]);
    sim::ItemPage page;
    page.count = items;
    page.hits = items;
    page.first = 1;
    page.last = items;
    page.pageCount = 1;
    const QList<sim::AnswerArg> args{{"developerId", "d", "d"}, {"affiliateId", "a", "a"},
                                     {"operation", "ItemSearch", "ItemSearch"}};
    return writer.itemSearch(args, page, products, QStringLiteral("a"));
}

// Heap in use, large blocks the allocator maps on their own included.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Builds one result with make, measures what it holds, drops it with drop. The blocks
// documents leave for the next one are let go first, so that only the document's own blocks count.
template <typename Make, typename Drop>
void reportHeldPerByte(benchmark::State& state, const QByteArray& bytes, Make make, Drop drop)
{
    NodePool::releaseSpares();
    malloc_trim(0);
    const size_t before = heapInUse();
    auto made = make();
    const size_t held = heapInUse() - before;
    drop(made);
    state.counters["held_per_byte"] = double(held) / double(bytes.size());
}

// The parser's own cost: every event is delivered and ignored.
void Baseline_SaxPass(benchmark::State& state)
{
    const QByteArray bytes = answer(int(state.range(0)));
    for (auto _ : state) {
        if (!tovbench::bareSaxPass(bytes.constData(), int(bytes.size())))
            state.SkipWithError("the answer is not well formed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

// What the search worker does with an answer's bytes: parse them into a scratch
// document, and drop the document.
void Parse_IntoDocument(benchmark::State& state)
{
    const QByteArray bytes = answer(int(state.range(0)));
    DOM* dom = DOM::getDOM();
    auto make = [&] {
        Document* document = dom->createDocument(QStringLiteral("Root"));
        document->createNodesFromUtf8(bytes);
        return document;
    };
    for (auto _ : state) {
        Document* document = make();
        benchmark::DoNotOptimize(document->getDocumentElement());
        dom->deleteDocument(document);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    reportHeldPerByte(state, bytes, make, [&](Document* d) { dom->deleteDocument(d); });
}

void Reference_LibxmlTree(benchmark::State& state)
{
    const QByteArray bytes = answer(int(state.range(0)));
    const int options = XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    auto make = [&] { return xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8", options); };
    for (auto _ : state) {
        xmlDocPtr doc = make();
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    reportHeldPerByte(state, bytes, make, [](xmlDocPtr d) { xmlFreeDoc(d); });
}

void Reference_StreamReaderLoop(benchmark::State& state)
{
    const QByteArray bytes = answer(int(state.range(0)));
    for (auto _ : state) {
        QXmlStreamReader reader(bytes);
        int tokens = 0;
        while (!reader.atEnd()) {
            reader.readNext();
            ++tokens;
        }
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

BENCHMARK(Baseline_SaxPass)->Arg(30)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Parse_IntoDocument)->Arg(30)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Reference_LibxmlTree)->Arg(30)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Reference_StreamReaderLoop)->Arg(30)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
