// Loading and saving an insertion history of 10,000 products, against the bare work on
// the same file measured in the same run: reading its bytes, libxml2 parsing them into
// a tree, serialising the tree and writing it atomically (QSaveFile) beside it.
#include "PairedTiming.h"
#include "CTovAffiliateHistoryMgr.h"
#include "CTovAffiliateProductInsertion.h"
#include "Document.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <libxml/parser.h>
#include <libxml/tree.h>

namespace {

constexpr int kRecords = 10000;

struct Setup {
    QTemporaryDir root;
    QString historyFile;
    QString baselineCopy;

    Setup()
    {
        qputenv("TOV_PRODUCT_ROOT", QFile::encodeName(root.path()));
        historyFile = root.path() + QStringLiteral("/user/Aff/AffHistory.xml");
        baselineCopy = root.path() + QStringLiteral("/user/Aff/Baseline.xml");
        // A history as users make it: the service's texts, tagged links, picture addresses.
        // Written in one save as the store writes it.
        QList<CTovAffiliateProductInsertion*> records;
        for (int i = 0; i < kRecords; ++i) {
            auto* p = new CTovAffiliateProductInsertion;
            p->m_nProductFormat = i % 2;
            p->m_bIncludeDescription = i % 3 == 0;
            p->m_strName = QStringLiteral("【送料無料】商品 %1 ギフト対応 & ラッピング").arg(i);
            p->m_strDescription = QStringLiteral("商品の説明です。<b>特価</b> %1 ").repeated(4).arg(i);
            p->m_strLink = QStringLiteral("http://hb.afl.example.jp/hgc/g00q0724.2bo11c45/_UYwydy99372568?pc=http%3A%2F%2Fitem.example.jp%2Fshop%2F")
                + QString::number(i) + QStringLiteral("%2F&m=1");
            p->m_strImage = QStringLiteral("http://thumbnail.image.example.jp/@0_mall/shop/cabinet/%1.jpg?_ex=64x64").arg(i);
            p->m_strLargeImage = QStringLiteral("http://thumbnail.image.example.jp/@0_mall/shop/cabinet/%1.jpg?_ex=128x128").arg(i);
            p->m_strInsertTime = QStringLiteral("2026/12/13 10:%1").arg(i % 60, 2, 10, QLatin1Char('0'));
            records.append(p);
        }
        CTovXMLParser::saveStore(
            QStringLiteral("HistoryRoot"), CTovAffiliateHistoryMgr::historyFileName(),
            [&](Element* root, Document* document) {
                for (CTovAffiliateProductInsertion* p : records)
                    p->save(root, document);
            },
            false, nullptr, false);
        for (CTovAffiliateProductInsertion* p : records)
            releaseInsertion(p);
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

void loadAndSave()
{
    CTovAffiliateHistoryMgr store;
    if (store.insertions().size() != kRecords)
        std::abort();
    store.save(nullptr, nullptr);
}

void parseAndSerialise()
{
    const Setup& s = setup();
    QFile in(s.historyFile);
    if (!in.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray bytes = in.readAll();
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8", XML_PARSE_NONET);
    if (!doc)
        std::abort();
    xmlChar* out = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(doc, &out, &size, "UTF-8");
    QSaveFile file(s.baselineCopy);
    if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char*>(out), size) != size || !file.commit())
        std::abort();
    xmlFree(out);
    xmlFreeDoc(doc);
}

void Baseline_ParseAndSerialise(benchmark::State& state)
{
    setup();
    for (auto _ : state)
        parseAndSerialise();
}

void History_LoadAndSave(benchmark::State& state)
{
    setup();
    for (auto _ : state)
        loadAndSave();
}

// The goal's own measure: the store and the baseline in turn, in alternating order, so
// that both see the same state of a busy machine; the ratio of their sums is reported as
// paired_ratio.
void Paired_HistoryAgainstBaseline(benchmark::State& state)
{
    setup();
    pairedAgainstBaseline(state, loadAndSave, parseAndSerialise);
}

} // namespace

BENCHMARK(Baseline_ParseAndSerialise)->Unit(benchmark::kMillisecond);
BENCHMARK(History_LoadAndSave)->Unit(benchmark::kMillisecond);
BENCHMARK(Paired_HistoryAgainstBaseline)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
