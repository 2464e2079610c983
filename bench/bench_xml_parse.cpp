// Reading a search answer into a scratch document, against a bare token loop of the
// stream reader over the same bytes. The answers are the service's item search in its
// 2009 shape, pretty-printed, as the simulator writes them.
#include "CFileEngineer.h"
#include "DOM.h"
#include "Document.h"
#include "sim/AnswerWriter.h"

#include <QXmlStreamReader>
#include <benchmark/benchmark.h>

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

void Baseline_TokenLoop(benchmark::State& state)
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

// What the search worker does with an answer: decode, parse into a scratch document,
// and drop the document.
void Parse_IntoDocument(benchmark::State& state)
{
    const QByteArray bytes = answer(int(state.range(0)));
    DOM* dom = DOM::getDOM();
    for (auto _ : state) {
        const QString text = CFileEngineer::UTF8ToUnicode(bytes);
        Document* document = dom->createDocument(QStringLiteral("Root"));
        document->createNodes(text, int(text.size()), nullptr, false);
        benchmark::DoNotOptimize(document->getDocumentElement());
        dom->deleteDocument(document);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

BENCHMARK(Baseline_TokenLoop)->Arg(30)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Parse_IntoDocument)->Arg(30)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
