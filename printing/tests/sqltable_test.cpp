// The query table: a document made of one table of a statement's rows, each
// field under its column's format mask, the last column taking what is left
// of the line; a statement the engine refuses gives its message and no
// document.
#include "support/PrintFixture.h"

#include "platform/db/JetDatabase.h"
#include "printing/engine/SqlTable.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <cmath>

using namespace printing;

namespace {

class SqlTable : public PrintFixture
{
protected:
    platform::DatabasePtr db;

    void SetUp() override
    {
        PrintFixture::SetUp();
        resetSqlTable();
        platform::DbError error;
        db = platform::JetDatabase::openFile(fx.create(schema::Kind::Divers), false, &error);
        ASSERT_TRUE(db) << error.description.toStdString();
        db->execute("CREATE TABLE t_Essai (tNom TEXT(20), dPrix DOUBLE, lQte LONG)");
        db->execute("INSERT INTO t_Essai VALUES ('Profil', 12.345, 3), ('Joint', NULL, 7)");
        ColonnesSQL = {DefColonneSQL{},
                       {"tNom", "Article", 4, true, ""},
                       {"dPrix", "Prix", 2.5f, false, "0.00"},
                       {"lQte", "Qte", 0, false, "0"}};
        NbColonnesSQL = 3;
        job.ModeApercu = true;
    }
};

QStringList textsOf(const platform::PrintDocument &doc)
{
    QStringList texts;
    for (const platform::PrintPage &page : doc.pages())
        for (const platform::TextOp &op : opsOf<platform::TextOp>(page))
            texts << op.text;
    return texts;
}

TEST_F(SqlTable, RowsPrintUnderTheirMasks)
{
    QStringList texts;
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!frmImprimer::isLoaded())
            return;
        // The window lets events run while it loads and between rows: on a
        // busy machine the timer fires before the document is shown, and
        // closing the window then would pull the document from under the
        // job. Its tools come on once the document is shown.
        if (!frmImprimer::instance()->findChild<QAction *>("ID_PDF")->isEnabled()) {
            closer.start(50);
            return;
        }
        texts = textsOf(job.ControleImpression);
        frmImprimer::instance()->SurCommandeOutil("ID_Fermer");
    });
    closer.start(300);
    ImprimeTableauSQL(job, db, "SELECT tNom, dPrix, lQte FROM t_Essai ORDER BY lQte", "Liste");

    ASSERT_FALSE(texts.isEmpty()) << "the document was shown";
    for (const char *expected : {"Article", "Prix", "Qte", "Profil", "12.35", "3", "Joint", "7"})
        EXPECT_TRUE(texts.contains(expected)) << expected;
    EXPECT_FALSE(texts.contains("0.00")) << "a Null price is an empty cell, not a zero";
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SqlTable, ColumnsInTwipsAndTheLastOfWidthZeroTakesTheRestOfTheLine)
{
    jobState();
    DebuterDocument(job);
    PrepareColonnesTableau(job);
    const platform::PrintDocument &doc = job.ControleImpression;
    EXPECT_EQ(job.ColonnesTableau.NbColonnes, 3);
    EXPECT_EQ(job.ColonnesTableau.Colonnes[1].Largeur, 2268);
    EXPECT_EQ(job.ColonnesTableau.Colonnes[2].Largeur, 1418);
    EXPECT_EQ(job.ColonnesTableau.Colonnes[3].Largeur,
              int(std::lround(doc.pageWidth() - doc.marginLeft() - doc.marginRight())) - 2268 - 1418);
    EXPECT_TRUE(job.ColonnesTableau.Colonnes[1].Gras);
    EXPECT_TRUE(job.ColonnesTableau.EnteteGras);
    EXPECT_FALSE(job.ColonnesTableau.CorpsGras);
}

TEST_F(SqlTable, RefusedStatementGivesItsMessageAndNoDocument)
{
    ImprimeTableauSQL(job, db, "SELECT tNom FROM t_Absente", "Liste");
    EXPECT_FALSE(frmImprimer::isLoaded());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains("t_Absente")) << messages[0].text.toStdString();
    EXPECT_EQ(ends, 0) << "the program goes on";
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
