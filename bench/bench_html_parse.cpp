// Reading a page into the host's document model, against libxml2's HTML parser building
// its own tree from the same text (what the page reader used before it kept each node's
// spelling). The page is a table-layout page of the 2000s, its body repeated.
#include "DOM.h"
#include "Document.h"
#include "HtmlPageFile.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <libxml/HTMLparser.h>

namespace {

QString page(int copies)
{
    QFile file(QStringLiteral(TOV_PAGE_FIXTURES "/table_layout_sjis.html"));
    file.open(QIODevice::ReadOnly);
    const QString text = HtmlPageFile::decode(file.readAll(), "CP932");
    const qsizetype from = text.indexOf(QLatin1String("<CENTER>"));
    const qsizetype to = text.lastIndexOf(QLatin1String("</BODY>"));
    QString out = text.left(from);
    for (int i = 0; i < copies; ++i)
        out += text.mid(from, to - from);
    return out + text.mid(to);
}

void Baseline_Libxml2HtmlParser(benchmark::State& state)
{
    const QByteArray utf8 = page(int(state.range(0))).toUtf8();
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
    for (auto _ : state) {
        htmlDocPtr doc = htmlReadMemory(utf8.constData(), int(utf8.size()), nullptr, "UTF-8", options);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * utf8.size());
}

void Read_IntoPage(benchmark::State& state)
{
    const QString text = page(int(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<Document> doc(DOM::getDOM()->createHTMLDocument());
        doc->createNodes(text, int(text.size()), nullptr, false);
        benchmark::DoNotOptimize(doc->getBODYElement());
    }
}

void ReadAndWrite_Page(benchmark::State& state)
{
    const QString text = page(int(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<Document> doc(DOM::getDOM()->createHTMLDocument());
        doc->createNodes(text, int(text.size()), nullptr, false);
        benchmark::DoNotOptimize(doc->getChildSource());
    }
}

} // namespace

BENCHMARK(Baseline_Libxml2HtmlParser)->Arg(1)->Arg(200);
BENCHMARK(Read_IntoPage)->Arg(1)->Arg(200);
BENCHMARK(ReadAndWrite_Page)->Arg(1)->Arg(200);
BENCHMARK_MAIN();
