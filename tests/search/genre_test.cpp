/*
 * Checks the genre catalogue against the simulator: the first load requests the top-level genres
 * through the loading dialog and writes one cache file under the root, and a later load for the
 * same account reads that file with no request. Answers without genres, server errors and a
 * cancelled stall leave no cache file, so the next load asks again. An account whose server name
 * differs from the service's, even only in case, gets no request object, and it and a null user
 * load 0.
 */
#include "CTovAffiliateRakutenGenreId.h"
#include "CTovAffiliateLoading.h"
#include "CTqmCommon.h"
#include "DialogDriver.h"
#include "QtPrinters.h"
#include "ScopedSeam.h"
#include "SearchFixture.h"

#include <QDirIterator>

namespace {

using GenreCatalogue = SearchFixture;

// Lists every file under the root's cache directory, subdirectories included; the count shows
// whether a load was kept.
QStringList cacheFiles(const tovtest::TempRoot& root)
{
    QStringList files;
    QDirIterator it(root.file("cache"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

TEST_F(GenreCatalogue, LoadsOnceAndThenFromTheCache)
{
    plat::ScopedSeam seam;
    seam.letRun(CTovAffiliateLoading::IDD); // closes by itself when the worker ends
    CTovAffiliateRakutenGenreId first(&account);
    EXPECT_EQ(first.requestObject(),
              "/services/rest?developerId=demo-developer&affiliateId=demo-affiliate"
              "&operation=GenreSearch&version=2007-04-11&genreId=0");
    ASSERT_EQ(first.load(nullptr), 1);
    ASSERT_GE(first.getGenres().size(), 10);
    EXPECT_GT(first.getGenres()[0]->genreId, 0);
    EXPECT_FALSE(first.getGenres()[0]->genreName.isEmpty());
    EXPECT_EQ(first.getGenres()[0]->genreLevel, 1);
    // Recorded after the first load so that the second can be shown to add no request.
    const long long requests = simulator.requestCount();
    EXPECT_EQ(cacheFiles(root).size(), 1);

    CTovAffiliateRakutenGenreId second(&account);
    ASSERT_EQ(second.load(nullptr), 1);
    EXPECT_EQ(second.getGenres().size(), first.getGenres().size());
    EXPECT_EQ(simulator.requestCount(), requests);
    // The loading dialog opens for both loads, the cached one included.
    EXPECT_EQ(seam.openedDialogs().size(), 2);
}

TEST_F(GenreCatalogue, AnAnswerWithoutGenresIsNotKept)
{
    plat::ScopedSeam seam;
    seam.letRun(CTovAffiliateLoading::IDD); // closes by itself when the worker ends
    simulator.addFault(sim::Fault::malformed());
    CTovAffiliateRakutenGenreId catalogue(&account);
    EXPECT_EQ(catalogue.load(nullptr), 0);
    EXPECT_TRUE(catalogue.getGenres().isEmpty());
    EXPECT_TRUE(cacheFiles(root).isEmpty());
    // The next load asks the service again.
    CTovAffiliateRakutenGenreId again(&account);
    EXPECT_EQ(again.load(nullptr), 1);
    EXPECT_EQ(cacheFiles(root).size(), 1);
}

TEST_F(GenreCatalogue, FailuresAndCancel)
{
    plat::ScopedSeam seam;
    seam.letRun(CTovAffiliateLoading::IDD); // closes by itself when the worker ends
    simulator.addFault(sim::Fault::status(500));
    EXPECT_EQ(CTovAffiliateRakutenGenreId(&account).load(nullptr), 0);
    EXPECT_TRUE(cacheFiles(root).isEmpty());

    // Cancel during a stalled answer: loaded (no message), nothing kept.
    simulator.addFault(sim::Fault::stall(0));
    seam.onDialog(CTovAffiliateLoading::IDD, [](plat::DialogDriver& d) { d.press(2); });
    CTovAffiliateRakutenGenreId cancelled(&account);
    // Cancelling still returns 1, with no genres and no message.
    EXPECT_EQ(cancelled.load(nullptr), 1);
    EXPECT_TRUE(cancelled.getGenres().isEmpty());
    EXPECT_TRUE(cacheFiles(root).isEmpty());
}

TEST(GenreCatalogueUnit, OnlyTheServiceAccountExactlyIsServed)
{
    tovtest::TempRoot root;
    class OtherCase : public CTovAffiliateRakutenUser {
    public:
        // Only the case of the server name differs, and that is enough to be refused.
        QString getServerName() const override { return "API.RAKUTEN.CO.JP"; }
    } other;
    CTovAffiliateRakutenGenreId catalogue(&other);
    EXPECT_EQ(catalogue.requestObject(), "");
    EXPECT_EQ(catalogue.load(nullptr), 0);
    EXPECT_EQ(CTovAffiliateRakutenGenreId(nullptr).load(nullptr), 0);
}

} // namespace
