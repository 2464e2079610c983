/*
 * Tests for loading the affiliate server catalogue from data/Aff/AffiliateServer.xml under a
 * temporary root, and for looking a server up by name. Also covered are the decimal-prefix
 * conversion used for ports and the factory that makes a search condition only for the Rakuten
 * service name. ServerList wraps loadServers and deletes what it returns, so each test installs a
 * file, builds a ServerList and inspects the result.
 */
#include "AffiliateServer.h"
#include "CTovAffiliateRakutenCondition.h"
#include "CTqmCommon.h"
#include "DecimalText.h"
#include "TempRoot.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Owns the loaded servers. The constructor keeps loadServers' result (1 or 0 in these tests) in
// loaded, and the destructor deletes every entry.
struct ServerList {
    AffiliateServerList list;
    int loaded = -1;
    ServerList() { loaded = loadServers(&list); }
    ~ServerList() { qDeleteAll(list); }
};

// Installs a catalogue of the test's own below ROOT/data.
void installCatalogue(const tovtest::TempRoot& root, const QByteArray& xml)
{
    ASSERT_TRUE(tovtest::writeAll(root.file("data/Aff/AffiliateServer.xml"), xml));
}

TEST(ServerCatalogue, ReadsEveryFieldOfAServer)
{
    tovtest::TempRoot root;
    // Server elements are matched in either case (<SERVER>, <server>) and the unknown <other/> is
    // ignored, giving three servers. Lower-case <field> children of Fields and DisplayedFields are
    // skipped, so fields is {a, b} and only one displayed field remains.
    installCatalogue(root, R"(<?xml version="1.0" encoding="UTF-8"?>
<SERVERS>
  <SERVER>
    <ServerName>api.example</ServerName>
    <ServerDisplayName>Shop One</ServerDisplayName>
    <RequestInfo><HostName>h.example</HostName><Port>80</Port><Path>/rest</Path></RequestInfo>
    <RespondProduce>
      <ItemImageField>img</ItemImageField><ItemSmallImageField>small</ItemSmallImageField>
      <ItemNameField>name</ItemNameField><ItemDescriptionField>desc</ItemDescriptionField>
      <ItemURLField>url</ItemURLField><ItemAffiliateField>aff</ItemAffiliateField>
      <Fields><Field>a</Field><field>skipped</field><Field>b</Field></Fields>
    </RespondProduce>
    <ProductList><DisplayedFields><Field DisplayName="Name">name</Field><field DisplayName="x">y</field></DisplayedFields></ProductList>
    <Webpages><Url id="affiliate">http://a/</Url><Url id="webservice">http://w/</Url></Webpages>
  </SERVER>
  <server><ServerName>API.example</ServerName><RequestInfo><Port></Port></RequestInfo></server>
  <other/>
  <server><ServerName>bare</ServerName></server>
</SERVERS>)");
    ServerList s;
    EXPECT_EQ(s.loaded, 1);
    ASSERT_EQ(s.list.size(), 3);
    const AffiliateServer& a = *s.list[0];
    EXPECT_EQ(a.serverDisplayName, "Shop One");
    EXPECT_EQ(a.hostName, "h.example");
    EXPECT_EQ(a.portNumber(), 80);
    EXPECT_EQ(a.path, "/rest");
    EXPECT_EQ(a.itemImageField, "img");
    EXPECT_EQ(a.itemSmallImageField, "small");
    EXPECT_EQ(a.itemNameField, "name");
    EXPECT_EQ(a.itemDescriptionField, "desc");
    EXPECT_EQ(a.itemURLField, "url");
    EXPECT_EQ(a.itemAffiliateField, "aff");
    EXPECT_EQ(a.fields, (QList<QString>{"a", "b"}));
    ASSERT_EQ(a.displayedFields.size(), 1);
    EXPECT_EQ(a.displayedFields[0], DisplayedField("Name", "name"));
    EXPECT_EQ(a.webpage("webservice"), "http://w/");
    EXPECT_EQ(a.webpage("none"), "");

    // Duplicate names: the first wins. Missing parts leave empty fields.
    EXPECT_EQ(findServer(&s.list, "api.EXAMPLE"), s.list[0]);
    // An empty Port element converts to 0. A server with only a name leaves every other field
    // empty.
    EXPECT_EQ(s.list[1]->portNumber(), 0);
    EXPECT_TRUE(s.list[2]->hostName.isEmpty());
    EXPECT_TRUE(s.list[2]->displayedFields.isEmpty());
    EXPECT_EQ(findServer(&s.list, "nothing"), nullptr);
}

TEST(ServerCatalogue, UnusableFilesGiveAnEmptyList)
{
    // A truncated file is read for what it holds; the others give nothing.
    struct Case { const char* name; QByteArray bytes; int loaded; int servers; };
    // loaded is 1 when a server element was read, even from a file cut off mid-element. An empty
    // file, a different root element or non-XML bytes give 0 and no servers.
    const Case cases[] = {
        {"empty", "", 0, 0},
        {"other root", "<accounts/>", 0, 0},
        {"truncated", "<servers><server><ServerName>x", 1, 1},
        {"binary", QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF", 10), 0, 0},
    };
    for (const Case& c : cases) {
        tovtest::TempRoot root;
        installCatalogue(root, c.bytes);
        ServerList s;
        EXPECT_EQ(s.loaded, c.loaded) << c.name;
        EXPECT_EQ(s.list.size(), c.servers) << c.name;
    }
}

TEST(ServerCatalogue, PortsConvertLikeADecimalConversion)
{
    struct Case { QString text; int value; };
    // Leading spaces are skipped, digits are read up to the first non-digit, and text starting
    // with a non-digit gives 0. Overflow is clamped to 2147483647.
    const Case cases[] = {{"80", 80}, {"", 0}, {"8080x", 8080}, {"x80", 0}, {" 443", 443}, {"99999999999", 2147483647}};
    for (const Case& c : cases)
        EXPECT_EQ(decimalPrefix(c.text), c.value) << c.text.toStdString();
}

TEST(ServerCatalogue, TheInstalledCatalogueNamesTheServiceAndItsPages)
{
    tovtest::TempRoot root; // no ROOT/data: the shipped catalogue is read
    ServerList s;
    ASSERT_EQ(s.loaded, 1);
    // The shipped entry is looked up by its lower-case name. Each part is only required to be
    // non-empty, not to have a particular value.
    const AffiliateServer* server = findServer(&s.list, "api.rakuten.co.jp");
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->portNumber(), 80);
    EXPECT_FALSE(server->path.isEmpty());
    EXPECT_FALSE(server->itemAffiliateField.isEmpty());
    EXPECT_FALSE(server->displayedFields.isEmpty());
    EXPECT_FALSE(server->webpage("affiliate").isEmpty());
    EXPECT_FALSE(server->webpage("webservice").isEmpty());
}

TEST(ServerCatalogue, ConditionsAreMadeOnlyForTheService)
{
    tovtest::TempRoot root;
    // The service name is matched without regard to case, and the caller owns the returned object.
    // Any other name, including an empty one, gives null.
    std::unique_ptr<CTovAffiliateConditionIF> c(createCondition("API.RAKUTEN.CO.JP"));
    EXPECT_NE(dynamic_cast<CTovAffiliateRakutenCondition*>(c.get()), nullptr);
    EXPECT_EQ(createCondition("other.example"), nullptr);
    EXPECT_EQ(createCondition(""), nullptr);
}

} // namespace
