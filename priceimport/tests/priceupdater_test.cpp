// Matching records against the parameter database and the price writes: the
// clearing of other suppliers' prices, class resolution, supplier references,
// descriptions, glazing prices and what is listed. Fixture: PriceFixture.h.
#include "priceimport/PriceUpdater.h"

#include "framework/StartupState.h"
#include "platform/db/ConnexionSqlite.h"
#include "platform/db/DeclaredWidths.h"
#include "platform/os/MessageSink.h"
#include "platform/os/tests/QtPrinters.h"
#include "priceimport/tests/support/PriceFixture.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace priceimport;
using pricetest::prices;
using pricetest::rows;
using pricetest::supplierReferences;

namespace {

EnregistrementPrix rec(const QString &ref, const QString &price, const QString &supplierRef = {},
                       const QString &decor = {}, const QString &priceClass = {}, const QString &description = {},
                       const QString &flatRate = {})
{
    EnregistrementPrix r;
    r.reference = ref;
    r.prix = price;
    r.referenceFournisseur = supplierRef;
    r.decor = decor;
    r.classe = priceClass;
    r.description = description;
    r.forfait = flatRate;
    return r;
}

class PriceUpdaterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        framework::resetStartupState();
        path = pricetest::createParametres(fx);
        platform::DbError error;
        db = platform::JetDatabase::openFile(path, false, &error);
        ASSERT_TRUE(db) << error.description.toStdString();
        ASSERT_TRUE(listes.creer(fx.dir()));
        updater.listes = &listes;
        updater.ecrireErreur = [this](int code, const QString &text) { errors << QString::number(code) + ':' + text; };
        updater.OuvrirTables(db);
    }

    void run(const QList<EnregistrementPrix> &records)
    {
        for (const EnregistrementPrix &r : records)
            updater.TraiterReference(r);
        updater.valider();
    }

    QStringList notFound()
    {
        listes.fermer();
        QFile f(listes.cheminNonTrouve());
        f.open(QIODevice::ReadOnly);
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        if (!lines.isEmpty() &&
            lines.first().startsWith(QString::fromUtf8("Liste des articles non trouvés dans FERLINNOX ! ")))
            lines.first() = "<header>";
        return lines;
    }

    QStringList glazing() const
    {
        return rows(path,
                    "SELECT PtrIdFournisseur, PtrIdRefSoc, sPrix1, sPrixForfait1, sPrixForfait2 FROM tbl_RempPrix "
                    "ORDER BY 1, 2");
    }

    // A1 and B2 were touched.
    void interfaceListIsTheUntouchedArticles();

    QString description(int id, int language) const
    {
        return rows(path, QString("SELECT tDescription FROM tbl_DescId WHERE tOrigine='RS' AND Id=%1 AND oLangue=%2")
                              .arg(id)
                              .arg(language))
            .value(0, "<none>");
    }

    schema::Fixture fx;
    QString path;
    platform::DatabasePtr db;
    ListesImport listes;
    MiseAJourPrix updater;
    QStringList errors;
};

} // namespace

TEST_F(PriceUpdaterTest, otherSuppliersPricesGoOnceForEachRunOfOneArticle)
{
    struct Step {
        EnregistrementPrix record;
        QStringList expected;
    };
    const Step steps[] = {
        // The first price of article 1 (supplier 1) removes supplier 3's.
        {rec("A1", "10"), {"1/1/0=10", "3/2/0=6", "3/5/0=8"}},
        // The same article again, from supplier 2: nothing more goes.
        {rec("A1B", "20"), {"1/1/0=10", "2/1/0=20", "3/2/0=6", "3/5/0=8"}},
        // Another article clears for itself.
        {rec("B2", "30"), {"1/1/0=10", "2/1/0=20", "2/2/0=30", "3/5/0=8"}},
        // Back to the first article: it clears again.
        {rec("A1", "11"), {"1/1/0=11", "2/2/0=30", "3/5/0=8"}},
    };
    for (const Step &s : steps) {
        run({s.record});
        EXPECT_EQ(prices(path), s.expected) << s.record.reference.toStdString();
    }
}

TEST_F(PriceUpdaterTest, otherSuppliersPricesStayUnlessThisRecordWritesAPrice)
{
    // Price 0: no price changes, yet its supplier reference and description
    // are recorded.
    run({rec("A1", "0", "PR-A1", "", "", "neuf")});
    EXPECT_EQ(prices(path), QStringList({"3/1/0=5", "3/2/0=6", "3/5/0=8"}));
    EXPECT_EQ(supplierReferences(path), QStringList({"1/1/0/0=PR-A1", "1/7/10/0=SF-7", "2/2/101/-1=Q-B2"}));
    EXPECT_EQ(description(1, 5), "neuf");
    EXPECT_EQ(description(1, 1), "ancien");

    // Listed as not found (no article row): nothing changes.
    run({rec("Z5", "9")});
    EXPECT_TRUE(prices(path).contains("3/5/0=8"));

    // Found through its supplier's reference with no company reference:
    // supplier 0 clears nothing; its price is written under supplier 0, in
    // the class of the reference's decor.
    run({rec("SF-7", "4")});
    EXPECT_EQ(prices(path), QStringList({"0/7/100=4", "3/1/0=5", "3/2/0=6", "3/5/0=8"}));

    // The price-0 record did not count as clearing article 1.
    run({rec("A1", "12")});
    EXPECT_EQ(prices(path), QStringList({"0/7/100=4", "1/1/0=12", "3/2/0=6", "3/5/0=8"}));
    EXPECT_EQ(notFound(), QStringList({"<header>", "", "Z5 ;  ;  ; 9", ""}));
}

TEST_F(PriceUpdaterTest, priceClassFromDecorClassTextAndImposedDecor)
{
    struct Case {
        EnregistrementPrix record;
        const char *expectedRow;
    };
    const Case cases[] = {
        {rec("A1", "1", "", "neutre"), "1/1/0=1"},
        {rec("A1", "2", "", "NEUTRE", QString::fromUtf8("Laqué")), "1/1/102=2"},
        {rec("A1", "3", "", "blanc"), "1/1/100=3"},
        {rec("A1", "4", "", QString::fromUtf8("chêne DORÉ"), QString::fromUtf8("Laqué")), "1/1/101=4"},
        {rec("A1", "5", "", "Inconnu", QString::fromUtf8("plaxé")), "1/1/101=5"},
        {rec("A1", "6", "", "", "Inconnue"), "1/1/0=6"},
        {rec("IMP", "7", "", "Blanc", "Standard"), "1/3/0=7"},
        // Found by supplier reference keyed by class: class 101, supplier of
        // the article's first company reference (B2: 2).
        {rec("Q-B2", "8"), "2/2/101=8"},
    };
    for (const Case &c : cases) {
        run({c.record});
        EXPECT_TRUE(prices(path).contains(c.expectedRow))
            << c.expectedRow << " in " << prices(path).join(' ').toStdString();
    }
    EXPECT_EQ(notFound(), QStringList({"<header>", "", QString::fromUtf8("Inconnu ; Décor non trouvé"),
                                       QString::fromUtf8("Inconnue ; Classe de Prix non trouvée"), ""}));
    EXPECT_EQ(errors, QStringList({QString::fromUtf8("2:Inconnu: Décor non trouvé"),
                                   QString::fromUtf8("3:Inconnue: Classe de Prix non trouvée")}));
}

TEST_F(PriceUpdaterTest, supplierReferencesByDecorOrByClassAndFoundByTheirNewText)
{
    run({rec("A1", "1", "PR-A1-B", "Blanc"),                         // supplier 1 keys by decor
         rec("B2", "2", "Q-B2-NEW", "", QString::fromUtf8("Plaxé")), // supplier 2 by class: edits Q-B2
         rec("A1", "3", "A1"),                                       // equal to the reference: none
         rec("A1", "4", "")});
    EXPECT_EQ(supplierReferences(path), QStringList({"1/1/10/0=PR-A1-B", "1/7/10/0=SF-7", "2/2/101/-1=Q-B2-NEW"}));
    // The edited text finds its article at once; the old one no longer does.
    run({rec("Q-B2-NEW", "9"), rec("Q-B2", "9.5")});
    EXPECT_TRUE(prices(path).contains("2/2/101=9"));
    EXPECT_EQ(notFound().mid(2), QStringList({"Q-B2 ;  ;  ; 9.5", ""}));
}

TEST_F(PriceUpdaterTest, referencesCompareWholeWithoutCaseQuotesIncluded)
{
    run({rec("L'ANGLE", "1"), rec("l'angle", "2"), rec("L''ANGLE", "3"), rec("L'ANG", "4"), rec("ZERO", "5")});
    EXPECT_TRUE(prices(path).contains("1/6/0=2"));
    EXPECT_EQ(notFound().mid(2), QStringList({"L''ANGLE ;  ;  ; 3", "L'ANG ;  ;  ; 4", "ZERO ;  ;  ; 5", ""}));
}

TEST_F(PriceUpdaterTest, referencesFoldBeyondAsciiLikeTheirTextsDoAndTheFirstInTextOrderWins)
{
    // The file's index folds A-Z only; the import folds every script, the
    // Kelvin sign and the long s to ASCII letters included.
    db->execute(QString::fromUtf8("INSERT INTO tbl_RefSociete (IdRefSoc, tRefSoc, PtrIdArticle, PtrIdFournDefaut) "
                                  "VALUES (20, 'ÉCHELLE', 2, 2), (21, '\u212A-X', 6, 1), (23, 'öl', 7, 2), "
                                  "(24, 'Öl', 1, 1), (25, 'sſsſsſsſ', 4, 2)"));
    db->execute(QString::fromUtf8("INSERT INTO tbl_ArtRefFourn (PtrIdFournisseur, PtrIdArticle, PtrId, "
                                  "bTypeIdClsPrix, tRefFournisseur) VALUES (1, 7, 10, 0, 'ÅNGSTRÖM')"));
    updater.OuvrirTables(db);
    run({rec(QString::fromUtf8("échelle"), "5"), rec("k-x", "6"), rec(QString::fromUtf8("ÖL"), "7"),
         rec("SSSSSSSS", "8"), rec("", "3", QString::fromUtf8("\u212Bngström")), rec("ECHELLE", "1")});
    EXPECT_EQ(prices(path), QStringList({"1/1/0=7", "1/6/0=6", "2/2/0=5", "2/4/0=8", "2/7/100=3", "3/5/0=8"}));
    EXPECT_EQ(notFound().mid(2), QStringList({"ECHELLE ;  ;  ; 1", ""}));
}

TEST_F(PriceUpdaterTest, listsAndErrorRowsOfWhatMatchedNothing)
{
    framework::SeparateurDecimal = ',';
    EXPECT_TRUE(updater.TraiterReference(rec("NOPE", "12.5", "F-NOPE", "", "", "Desc")));
    EXPECT_FALSE(updater.TraiterReference(rec("A1", "12,50", "F", "", "", "Desc")));
    EXPECT_FALSE(updater.TraiterReference(rec("A1", "abc")));
    updater.valider();
    EXPECT_EQ(prices(path), QStringList({"3/1/0=5", "3/2/0=6", "3/5/0=8"})) << "unreadable prices write nothing";
    EXPECT_EQ(notFound(),
              QStringList({"<header>", "", "NOPE ; F-NOPE ; Desc ; 12,5", "A1 ; F ; Desc ; 12,50 ; Prix illisible",
                           "A1 ;  ;  ; abc ; Prix illisible", ""}));
    EXPECT_EQ(errors, QStringList({"1:NOPE/F-NOPE/Desc/12,5", "4:A1/F/Desc/12,50: Prix illisible",
                                   "4:A1///abc: Prix illisible"}));
    EXPECT_TRUE(listes.nonTrouveRecu());
}

TEST(PriceUpdater, glazingPrices)
{
    struct Case {
        const char *name;
        EnregistrementPrix record;
        QStringList expected; // supplier|refsoc|sPrix1|sPrixForfait1|sPrixForfait2
    };
    const Case cases[] = {
        {"m2 with flat rates", rec("VIT-4", "80", "vitrage", "m2", "", "", "1"), {"3|5|80|120|7"}},
        {"m2 without flat rates", rec("VIT-4", "80", "VITRAGE", "M2", "", "", "0"), {"3|5|80|20|7"}},
        {"flat rate price", rec("VIT-4", "33", "Vitrage", "f"), {"3|5|40|33|7"}},
        {"other decor saves unchanged", rec("VIT-4", "33", "VITRAGE", "Blanc"), {"3|5|40|20|7"}},
        {"price 0 writes nothing", rec("VIT-4", "0", "VITRAGE", "M2"), {"3|5|40|20|7"}},
        {"unknown reference skipped", rec("VIT-X", "50", "VITRAGE", "M2"), {"3|5|40|20|7"}},
        {"missing row is created", rec("A1", "5", "VITRAGE", "M2", "", "", "1"), {"1|1|5|0|0", "3|5|40|20|7"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        schema::Fixture fx;
        const QString path = pricetest::createParametres(fx);
        platform::DbError error;
        auto db = platform::JetDatabase::openFile(path, false, &error);
        ListesImport listes;
        ASSERT_TRUE(listes.creer(fx.dir()));
        MiseAJourPrix updater;
        updater.listes = &listes;
        updater.OuvrirTables(db);
        updater.TraiterReference(c.record);
        updater.valider();
        EXPECT_EQ(rows(path, "SELECT PtrIdFournisseur, PtrIdRefSoc, sPrix1, sPrixForfait1, sPrixForfait2 "
                             "FROM tbl_RempPrix ORDER BY 1, 2"),
                  c.expected);
        EXPECT_FALSE(listes.nonTrouveRecu());
        EXPECT_EQ(pricetest::prices(path), QStringList({"3/1/0=5", "3/2/0=6", "3/5/0=8"}));
    }
}

TEST_F(PriceUpdaterTest, descriptionsChangeOnlyInTheLanguageOfCreation)
{
    run({rec("VIT-4", "0", "VITRAGE", "", "", "Nouveau vitrage"), rec("A1", "0", "", "", "", "Profil"),
         rec("B2", "0", "", "", "", "sans ligne de création"), rec("Q-B2", "0", "", "", "", "par fournisseur")});
    EXPECT_EQ(description(5, 1), "Nouveau vitrage");
    EXPECT_EQ(description(1, 5), "Profil");
    EXPECT_EQ(description(1, 1), "ancien");
    EXPECT_EQ(rows(path, "SELECT COUNT(*) FROM tbl_DescId WHERE tOrigine='RS'"), QStringList({"5"}));
}

TEST_F(PriceUpdaterTest, articlesNotTouchedGoToTheInterfaceList)
{
    run({rec("A1", "1"), rec("B2", "2")});
    interfaceListIsTheUntouchedArticles();
}

TEST_F(PriceUpdaterTest, articlesNamedOverAndOverAreKeptOnceEach)
{
    // 20,000 records over two articles: the articles kept are sorted and
    // freed of repeats on the way, then sought in what that left.
    for (int i = 0; i < 10000; ++i) {
        updater.TraiterReference(rec("A1", "0"));
        updater.TraiterReference(rec("B2", "0"));
    }
    updater.valider();
    interfaceListIsTheUntouchedArticles();
}

void PriceUpdaterTest::interfaceListIsTheUntouchedArticles()
{
    updater.ArticlesNonTrouves();
    listes.fermer();
    QFile f(listes.cheminNonInterface());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    EXPECT_TRUE(lines.value(0).startsWith(QString::fromUtf8("Liste des articles non trouvés dans l'interface ! ")));
    EXPECT_EQ(lines.mid(1), QStringList({"", "IMP", "L'ANGLE", "VIT-4", "Z5", ""}));
}

TEST_F(PriceUpdaterTest, singlePricesAreStoredAsTheDecimalsTheyWereGiven)
{
    // A single-precision 13.1 written as its double read back 13.1000003814697
    // in every query and comparison on the price tables.
    run({rec("A1", "13.1"), rec("VIT-4", "0.7", "VITRAGE", "M2", "", "", "1")});
    EXPECT_EQ(rows(path, "SELECT COUNT(*) FROM tbl_ArtPrix WHERE sPrix = 13.1"), QStringList({"1"}));
    EXPECT_EQ(rows(path, "SELECT sPrix1, sPrixForfait1 FROM tbl_RempPrix"), QStringList({"0.7|1.05"}));
}

TEST_F(PriceUpdaterTest, anEmptyReferenceMatchesNoRowWithoutText)
{
    // Null texts read as "": a record without reference once priced the
    // article of a reference row whose text is Null.
    db->execute("INSERT INTO tbl_RefSociete (IdRefSoc, tRefSoc, PtrIdArticle, PtrIdFournDefaut) VALUES "
                "(9, NULL, 2, 2), (10, '', 7, 1), (11, '  ', 4, 3)");
    db->execute("INSERT INTO tbl_ArtRefFourn (PtrIdFournisseur, PtrIdArticle, PtrId, bTypeIdClsPrix, tRefFournisseur) "
                "VALUES (1, 6, 0, 0, NULL), (1, 1, 0, 0, '')");
    updater.OuvrirTables(db);
    const struct {
        EnregistrementPrix record;
        bool listed;
    } cases[] = {
        {rec("", "12.5"), true},
        {rec("  ", "3", "", "", "", "Desc"), true},
        {rec("", "80", "VITRAGE", "M2"), true},
        {rec("", "4", "Q-B2"), false}, // the supplier's reference still finds its article
    };
    for (const auto &c : cases)
        EXPECT_TRUE(updater.TraiterReference(c.record)) << c.record.prix.toStdString();
    updater.valider();
    EXPECT_EQ(prices(path), QStringList({"2/2/101=4", "3/1/0=5", "3/5/0=8"}));
    EXPECT_EQ(glazing(), QStringList({"3|5|40|20|7"}));
    const QString empty = " ; " + RaisonReferenceVide;
    EXPECT_EQ(notFound(), QStringList({"<header>", "", " ;  ;  ; 12.5" + empty, "   ;  ; Desc ; 3" + empty,
                                       " ; VITRAGE ;  ; 80" + empty, ""}));
    EXPECT_EQ(errors, QStringList({"1:///12.5: " + RaisonReferenceVide, "1:  //Desc/3: " + RaisonReferenceVide,
                                   "1:/VITRAGE//80: " + RaisonReferenceVide}));
}

TEST_F(PriceUpdaterTest, aRecordTheEngineRefusesIsUndoneWholeAndListed)
{
    // A description longer than its field once went in whole; now the record
    // is refused, and its earlier writes (other suppliers' prices, its price,
    // its supplier reference) go back, in the file and in the tables read.
    const QString tooLong(256, QLatin1Char('d'));
    const QString refusal = platform::declaredWidthText("tbl_DescId", "tDescription", 255);
    EXPECT_FALSE(updater.TraiterReference(rec("A1", "10", "PR-A1", "", "", tooLong)));
    EXPECT_FALSE(updater.TraiterReference(rec("VIT-4", "80", "VITRAGE", "M2", "", tooLong)));
    EXPECT_TRUE(updater.TraiterReference(rec("PR-A1", "7")));
    EXPECT_TRUE(updater.TraiterReference(rec("A1", "11", "", "", "", QString(255, QLatin1Char('e')))));
    updater.valider();
    EXPECT_EQ(updater.refuses(), 2);
    EXPECT_EQ(prices(path), QStringList({"1/1/0=11", "3/2/0=6", "3/5/0=8"}));
    EXPECT_EQ(supplierReferences(path), QStringList({"1/7/10/0=SF-7", "2/2/101/-1=Q-B2"}));
    EXPECT_EQ(glazing(), QStringList({"3|5|40|20|7"}));
    EXPECT_EQ(description(1, 5), QString(255, QLatin1Char('e')));
    EXPECT_EQ(notFound().mid(2),
              QStringList({"A1 ; PR-A1 ; " + tooLong + " ; 10 ; " + refusal,
                           "VIT-4 ; VITRAGE ; " + tooLong + " ; 80 ; " + refusal, "PR-A1 ;  ;  ; 7", ""}));
    EXPECT_EQ(errors.value(0), "5:A1/PR-A1/" + tooLong + "/10: " + refusal);
}

// Another import holding the file while this one looked up a price: once the
// lock was free, the price row the other had added was added a second time,
// and the supplier of that row, holding no price when the run started, was
// never searched for prices again.
TEST_F(PriceUpdaterTest, aPriceAnotherImportWritesWhileThisOneWaitsIsChangedNotAddedAgain)
{
    const int busyTimeout = platform::JetDatabase::busyTimeout();
    platform::JetDatabase::setBusyTimeout(100);
    platform::DbError error;
    db = platform::JetDatabase::openFile(path, false, &error);
    platform::JetDatabase::setBusyTimeout(busyTimeout);
    ASSERT_TRUE(db) << error.description.toStdString();
    updater.OuvrirTables(db);

    platform::ConnexionSqlite other;
    ASSERT_TRUE(other.ouvrir(path, platform::ConnexionSqlite::Ecriture));
    ASSERT_TRUE(other.executer(
        QByteArray("BEGIN IMMEDIATE; INSERT INTO tbl_ArtPrix (PtrIdFournisseur, PtrIdArticle, oTypePrix, "
                   "PtrIdClsPrix, sConditionnement, iVenduPar, sPrix) VALUES (1, 1, 1, 0, 0, 0, 7)")))
        << other.erreur().toStdString();
    // The other import commits as soon as this one says it waits, or asks.
    QStringList said;
    auto commitOther = [&] {
        if (other.enTransaction()) {
            EXPECT_TRUE(other.executer(QByteArray("COMMIT"))) << other.erreur().toStdString();
        }
    };
    updater.afficher = [&](const QString &text) {
        if (text == AttenteLotTexte) {
            said << text;
            commitOther();
        }
    };
    platform::setMessageSink([&](const platform::Message &m) {
        said << m.text;
        commitOther();
        return int(platform::AnswerRetry);
    });
    run({rec("A1", "9"), rec("B2", "4")});
    platform::setMessageSink({});
    EXPECT_EQ(prices(path), QStringList({"1/1/0=9", "2/2/0=4", "3/5/0=8"}));
    EXPECT_EQ(said, QStringList({AttenteLotTexte}));
}
