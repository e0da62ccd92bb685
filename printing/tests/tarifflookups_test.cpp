// Tariff lookups on the miscellaneous database: destinations below 1000,
// the valid version of a destination's block, types and the search of a
// tariff page in a version or the one it derives from.
#include "datalayer/project/ProjectDatabases.h"
#include "framework/data/kav_DATA.h"
#include "printing/engine/TariffLookups.h"
#include "support/PrintFixture.h"

using namespace printing;

namespace {

// Builds a small database for each test and checks the tariff lookups against it through the
// shared connection datalayer::CnDivers. SetUp writes the version and tariff rows first and opens
// the connection last; TearDown resets the lookups before closing that connection, and the base
// fixture is set up first and torn down last. The tests then call the lookups directly, and one
// adds a row midway to show that the count follows the table.
class TariffLookups : public PrintFixture
{
protected:
    QString div;

    void SetUp() override
    {
        PrintFixture::SetUp();
        div = fx.create(schema::Kind::Divers);
        fx.insert(div, "tbl_Tarifs_DestinationsVersions",
                  {version(3), version(2999999, 1), version(3000005, 0), version(3000007, 1), version(3000009, 1),
                   version(3000010, QVariant(), 3000007), version(4000001, 1)});
        fx.insert(div, "tbl_Tarifs",
                  {{{"IdTarif", 50}, {"PtrIdVersion", 3000007}, {"tNom", "Chassis"}, {"oType", 2}},
                   {{"IdTarif", 51}, {"PtrIdVersion", 3000009}, {"tNom", "Portes"}, {"oType", QVariant()}}});
        datalayer::CnDivers = framework::kavData().OpenConnection(div, 2);
    }
    void TearDown() override
    {
        resetTariffLookups();
        framework::kavData().CloseConnection(datalayer::CnDivers);
        PrintFixture::TearDown();
    }
    // Left at its default, oValidite is a null QVariant, which the tests treat as not valid;
    // origine 0 means the version derives from no other.
    static QVariantMap version(qint32 id, const QVariant &validite = QVariant(), qint32 origine = 0)
    {
        return {{"IdDestinationVersion", id}, {"oValidite", validite}, {"PtrAPartirDe", origine}};
    }
};

TEST_F(TariffLookups, destinationsBelowAThousand)
{
    EXPECT_EQ(NombreDestinationsTarif(), 1);
    EXPECT_EQ(DestinationTarifUnique(), 3);
    EXPECT_TRUE(messages.isEmpty());

    // Ids 3 and 4 are now both below 1000, so no single destination can be given.
    fx.insert(div, "tbl_Tarifs_DestinationsVersions", {version(4)});
    EXPECT_EQ(NombreDestinationsTarif(), 2);
    EXPECT_EQ(DestinationTarifUnique(), 0);
    EXPECT_EQ(messageTexts(), QStringList{"More than one 'Destination' !"});
}

TEST_F(TariffLookups, validVersionOnlyWithinTheDestinationsBlock)
{
    // 2999999 is valid but belongs to destination 2; 3000005 is not valid.
    EXPECT_EQ(VersionValideDestination(3), 3000007);
    // Destination 4 has no row of its own in this test; the lookup works from the block of ids, so
    // 4000001 is enough.
    EXPECT_EQ(VersionValideDestination(4), 4000001);
    EXPECT_EQ(VersionValideDestination(2), 2999999);
    EXPECT_EQ(VersionValideDestination(5), 0);
    EXPECT_EQ(VersionValideDestination(0), 0);
    EXPECT_EQ(VersionValideDestination(-3), 0);
}

TEST_F(TariffLookups, versionRowsAndTariffTypes)
{
    // False means the row was found and RsDestinationVersion can be read; an unknown id such as
    // 123 gives true.
    EXPECT_FALSE(OuvrirDestinationVersion(3000007));
    EXPECT_EQ(RsDestinationVersion->value("PtrAPartirDe").toInt(), 0);
    EXPECT_TRUE(OuvrirDestinationVersion(123));
    EXPECT_EQ(ValiditeDestinationVersion(3000009), 1);
    EXPECT_EQ(ValiditeDestinationVersion(3000010), 0); // Null
    EXPECT_EQ(ValiditeDestinationVersion(123), 0);
    EXPECT_EQ(TypeTarif(50), 2);
    EXPECT_EQ(TypeTarif(51), 0);
    EXPECT_EQ(TypeTarif(99), 0);
}

TEST_F(TariffLookups, tariffPageInTheVersionOrTheOneItDerivesFrom)
{
    const struct {
        qint32 version, tarif;
        bool found;
        qint32 versionFound;
        QString message;
    } cases[] = {
        {3000007, 50, true, 3000007, ""},
        {3000010, 50, true, 3000007, ""}, // derived version without its own page
        {3000009, 50, false, 3000009, "Page Tarif existe pas dans Version! #3000009/50"},
        {3000010, 51, false, 3000010, "Page Tarif existe pas dans Version! #3000010/51"},
        {3000007, 99, false, 3000007, "Page Tarif existe pas! #3000007/99"},
    };
    for (const auto &c : cases) {
        // Both outputs start with values no case expects, so a lookup that left either untouched
        // would fail the checks, even where the message should come back empty.
        qint32 found = -1;
        QString message = "old";
        EXPECT_EQ(TrouverPageTarif(c.version, c.tarif, found, message), c.found) << c.version << "/" << c.tarif;
        EXPECT_EQ(found, c.versionFound) << c.version << "/" << c.tarif;
        EXPECT_EQ(message, c.message);
    }
}

} // namespace
