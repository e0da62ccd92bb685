// The copy's read of a server table, both ways (block reads and Qt's row by
// row read): every row in the order asked, and the same memory whatever the
// size of the table.
#include "dbconvert/Connexions.h"
#include "dbconvert/Lignes.h"

#include "platform/os/tests/MemoryProbe.h"
#include "platform/db/tests/PgTest.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <malloc.h>

using namespace dbconvert;

// psqlODBC brought each whole result set into memory when the statement ran:
// copying back a table of 300,000 rows took 110 MB more than one of 10,000.
TEST(LectureServeur, aLargeTableComesWholeAndInOrderWithoutBeingHeldInMemory)
{
    platform::testing::PgScratch pg;
    NOX_REQUIRE_PG(pg);
    QTemporaryDir dir;
    QFile udl(dir.filePath("serveur.udl"));
    ASSERT_TRUE(udl.open(QIODevice::WriteOnly));
    udl.write(pg.udlText().toUtf8());
    udl.close();
    platform::DatabasePtr db = ouvrirServeur(udl.fileName());

    // About 50 MB as the driver holds a result set: many blocks of rows.
    constexpr int Lignes = 150000;
    db->execute("CREATE TABLE grande (id integer, ref varchar(50), texte varchar(250), valeur double precision)");
    db->execute("INSERT INTO grande SELECT g, 'R' || g, repeat('x', 200) || g, g / 4.0 "
                "FROM generate_series(1, " +
                QString::number(Lignes) + ") g");
    QSqlQuery entete(db->sqlDatabase());
    ASSERT_TRUE(entete.exec("SELECT * FROM grande WHERE 1 = 0"));
    const QSqlRecord colonnes = entete.record();

    for (const bool directes : {true, false}) {
        setVoiesDirectes(directes);
        ::malloc_trim(0); // what the other way freed leaves the resident set, or it would hide a growth
        ASSERT_TRUE(memoryprobe::resetPeakResident());
        const qint64 avant = memoryprobe::peakResident();
        std::unique_ptr<LecteurLignes> lignes = lireLignes(*db, "SELECT * FROM grande ORDER BY id DESC", colonnes);
        int n = 0, horsOrdre = 0;
        QString derniere;
        while (lignes->suivante()) {
            const int id = Lignes - n++;
            if (lignes->valeur(0).toInt() != id || lignes->valeur(1).toString() != "R" + QString::number(id))
                ++horsOrdre;
            derniere = lignes->valeur(2).toString() + " " + lignes->valeur(3).toString();
        }
        lignes.reset();
        const qint64 pris = memoryprobe::peakResident() - avant;
        EXPECT_EQ(n, Lignes) << "direct ways " << directes;
        EXPECT_EQ(horsOrdre, 0) << "direct ways " << directes;
        EXPECT_EQ(derniere, QString(200, 'x') + "1 0.25") << "direct ways " << directes;
        EXPECT_LT(pris, 20 * 1024 * 1024 * memoryprobe::SanitizerFactor) << "direct ways " << directes;
    }
    setVoiesDirectes(true);

    // No transaction of the reads is left open: a write that follows is
    // committed at once, as another connection sees.
    EXPECT_EQ(db->execute("DELETE FROM grande WHERE id > 10"), Lignes - 10);
    {
        QSqlDatabase autre = QSqlDatabase::addDatabase("QODBC", "autre");
        autre.setDatabaseName(pg.odbcString());
        ASSERT_TRUE(autre.open());
        QSqlQuery compte(autre);
        ASSERT_TRUE(compte.exec("SELECT COUNT(*) FROM grande") && compte.next());
        EXPECT_EQ(compte.value(0).toInt(), 10);
    }
    QSqlDatabase::removeDatabase("autre");
}
