// The copy's read of a server table, both ways (block reads and Qt's row by
// row read): every row in the order asked, and the same memory whatever the
// size of the table.
#include "dbconvert/Connexions.h"
#include "dbconvert/Lignes.h"

#include "platform/db/tests/PgTest.h"
#include "platform/os/tests/MemoryProbe.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <malloc.h>

using namespace dbconvert;

namespace {

// A scratch server database reached through a data-link file, as the copy reaches it.
class LectureServeur : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NOX_REQUIRE_PG(pg);
        QFile udl(dir.filePath("serveur.udl"));
        ASSERT_TRUE(udl.open(QIODevice::WriteOnly));
        udl.write(pg.udlText().toUtf8());
        udl.close();
        db = ouvrirServeur(udl.fileName());
    }
    void TearDown() override
    {
        if (db)
            db->close(); // before the scratch database goes
    }

    // The columns of a table, as the copy reads them.
    QSqlRecord colonnes(const QString &table)
    {
        QSqlQuery entete(db->sqlDatabase());
        EXPECT_TRUE(entete.exec("SELECT * FROM " + table + " WHERE 1 = 0"));
        return entete.record();
    }

    platform::testing::PgScratch pg;
    QTemporaryDir dir;
    platform::DatabasePtr db;
};

} // namespace

// psqlODBC brought each whole result set into memory when the statement ran:
// copying back a table of 300,000 rows took 110 MB more than one of 10,000.
TEST_F(LectureServeur, aLargeTableComesWholeAndInOrderWithoutBeingHeldInMemory)
{
    // About 50 MB as the driver holds a result set: many blocks of rows.
    constexpr int Lignes = 150000;
    db->execute("CREATE TABLE grande (id integer, ref varchar(50), texte varchar(250), valeur double precision)");
    db->execute("INSERT INTO grande SELECT g, 'R' || g, repeat('x', 200) || g, g / 4.0 "
                "FROM generate_series(1, " +
                QString::number(Lignes) + ") g");
    const QSqlRecord champs = colonnes("grande");

    for (const bool directes : {true, false}) {
        setVoiesDirectes(directes);
        ::malloc_trim(0); // what the other way freed leaves the resident set, or it would hide a growth
        ASSERT_TRUE(memoryprobe::resetPeakResident());
        const qint64 avant = memoryprobe::peakResident();
        std::unique_ptr<LecteurLignes> lignes =
            lireLignes(*db, "grande", "SELECT * FROM grande ORDER BY id DESC", champs);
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

// Blocks of a fixed number of rows held as many pictures as that number: a
// table of 1 MB pictures took its whole size twice over (the driver keeps
// bytes as hexadecimal text). Blocks sized by the widest row keep the read
// of a table of pictures as flat as one of narrow rows.
TEST_F(LectureServeur, aTableOfPicturesIsReadInBoundedMemoryWhateverItsSize)
{
    db->execute("CREATE TABLE images (id integer, nom varchar(20), image bytea)");
    const QSqlRecord champs = colonnes("images");

    qint64 pris[2] = {};
    for (const int images : {40, 160}) {
        // 1 MB each, which the server compresses: quick to make.
        db->execute("INSERT INTO images SELECT g, 'I' || g, decode(repeat(lpad(to_hex(g % 256), 2, '0'), 1 << 20), "
                    "'hex') FROM generate_series((SELECT COUNT(*) FROM images) + 1, " +
                    QString::number(images) + ") g");
        ::malloc_trim(0);
        ASSERT_TRUE(memoryprobe::resetPeakResident());
        const qint64 avant = memoryprobe::peakResident();
        std::unique_ptr<LecteurLignes> lignes = lireLignes(*db, "images", "SELECT * FROM images ORDER BY id", champs);
        int n = 0, faux = 0;
        while (lignes->suivante()) {
            const QByteArray image = lignes->valeur(2).toByteArray();
            ++n;
            if (image.size() != (1 << 20) || uchar(image[0]) != n % 256 || lignes->valeur(0).toInt() != n)
                ++faux;
        }
        lignes.reset();
        pris[images == 160] = memoryprobe::peakResident() - avant;
        EXPECT_EQ(n, images);
        EXPECT_EQ(faux, 0);
    }
    // Four times the rows, about the same peak; well under the table's size.
    EXPECT_LT(pris[1], 96 * 1024 * 1024 * memoryprobe::SanitizerFactor) << pris[0] << " then " << pris[1];
    EXPECT_LT(pris[1], pris[0] + 24 * 1024 * 1024 * memoryprobe::SanitizerFactor) << pris[0] << " then " << pris[1];
}
