// Tests of the captions rows: keys are stored the way the run-time lookup
// seeks them (endings "..." and ":" removed, at most 64 characters), every
// French key has an English wording, and message texts are keyed "Msg:".
#include "platform/os/tests/QtPrinters.h"
#include "tools/noxinstall/Installer.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace noxinstall;

// Runs the real installer without the demo data and reads the captions database it leaves on disk,
// so the checks cover the stored rows and not just the lists behind them.
TEST(CaptionRows, KeysAreStoredAsTheLookupSeeksThem)
{
    QTemporaryDir tmp;
    Options options;
    options.dir = tmp.filePath("inst");
    QString error;
    ASSERT_TRUE(install(options, &error)) << qPrintable(error);
    {
        // The connection lives in an inner block because Qt wants every QSqlDatabase and QSqlQuery
        // copy gone before removeDatabase() is called.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "captions");
        db.setDatabaseName(options.dir + "/System/Mdb/Captions_NOX.MDB");
        ASSERT_TRUE(db.open());
        // Gives the first column of the first row, or an invalid QVariant when there is no row,
        // which lets a case assert that a key is absent.
        auto value = [&](const QString &sql) {
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec(sql)) << qPrintable(sql);
            return query.next() ? query.value(0) : QVariant();
        };
        struct Case {
            const char *table;
            const char *key;
            QVariant wording;
        };
        // The first and seventh cases belong together: the shortened key must be found, and the
        // spelling with " ..." must not.
        const QList<Case> cases = {
            {"tbl_ENG_GBR", "impression en cours", "Printing"}, // key written "Impression en cours ..."
            {"tbl_ENG_GBR", "Veuillez patientier", "Please wait"},
            {"tbl_FRA_BEL", "Veuillez patientier", "Veuillez patientier"},
            {"tbl_DEU_DEU", "Oui", "Ja"},
            {"tbl_NDL_BEL", "Non", "Nee"},
            {"tbl_FRA_BEL", "Msg:Prix non trouvé", QString::fromUtf8("Prix non trouvé")},
            {"tbl_ENG_GBR", "Msg:Prix non trouvé", "Price not found"},
            {"tbl_ENG_GBR", "Impression en cours ...", QVariant()},
            // The preview's toolbar showed these keys as they are written.
            {"tbl_FRA_BEL", "PageUP", QString::fromUtf8("Page précédente")},
            {"tbl_FRA_FRA", "PageDn", "Page suivante"},
            {"tbl_FRA_BEL", "ImprimerPage", "Imprimer la page"},
        };
        // Keys are pasted into the SQL between single quotes, so a key with an apostrophe would
        // need it doubled.
        for (const Case &c : cases)
            EXPECT_EQ(value(QString("SELECT tTraduction FROM %1 WHERE tRefTraduction = '%2'")
                                .arg(c.table, QString::fromUtf8(c.key))),
                      c.wording)
                << c.table << " " << c.key;
        // The trailing blank is checked too, since cutting "..." from "cours ..." leaves one.
        EXPECT_EQ(
            value("SELECT COUNT(*) FROM tbl_FRA_BEL WHERE length(tRefTraduction) > 64 OR tRefTraduction LIKE '%...'"
                  " OR tRefTraduction LIKE '%:' OR tRefTraduction LIKE '% '"),
            QVariant(0));
        EXPECT_EQ(value("SELECT COUNT(*) FROM tbl_FRA_BEL WHERE tRefTraduction NOT IN "
                        "(SELECT tRefTraduction FROM tbl_ENG_GBR)"),
                  QVariant(0));
        // Guards the two zero counts above, which an empty table would also satisfy.
        EXPECT_GT(value("SELECT COUNT(*) FROM tbl_FRA_BEL").toInt(), 200);
        // The escaped underscore matches only itself; unescaped, LIKE would accept any character
        // there.
        EXPECT_EQ(value("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name LIKE 'tbl\\_%' ESCAPE '\\' "
                        "AND name <> 'tbl_SysInfo'"),
                  QVariant(18));
    }
    QSqlDatabase::removeDatabase("captions");
}
