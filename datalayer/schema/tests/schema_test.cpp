// Tests of the database schemas and of nox_schema's creation, writing and
// index lookup: the conventions the data layer relies on (Jet column types,
// text without case, one version row, index names) are checked on every kind.
#include "datalayer/schema/DatabaseWriter.h"
#include "datalayer/schema/Fixture.h"
#include "datalayer/schema/Schema.h"
#include "platform/os/tests/QtPrinters.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

using namespace schema;

namespace {

// A read connection on one file, removed with the object.
class Reader
{
public:
    // A random connection name lets several readers live at once; Qt replaces an existing
    // connection when a name is used again.
    explicit Reader(const QString &path) : m_name(QUuid::createUuid().toString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.open();
    }
    // Qt expects no copy of the connection or query on it to be alive at this point, so tests must
    // let their QSqlQuery objects go before the reader.
    ~Reader() { QSqlDatabase::removeDatabase(m_name); }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name); }
    // Returns the first column of each row. A statement that fails gives an empty list, the same
    // as one without rows.
    QVariantList column(const QString &sql) const
    {
        QVariantList values;
        QSqlQuery query(db());
        query.exec(sql);
        while (query.next())
            values << query.value(0);
        return values;
    }

private:
    QString m_name;
};

} // namespace

// Creates each kind at its default place, which also checks that Fixture::path follows the folder
// and file name listed in kinds().
TEST(Schema, EveryKindCreatesItsTablesWithOneVersionRow)
{
    Fixture fx;
    for (const KindInfo &kind : kinds()) {
        SCOPED_TRACE(kind.fileName.toStdString());
        const QString path = fx.create(kind.kind);
        EXPECT_EQ(path, fx.dir() + kind.folder + kind.fileName);
        Reader reader(path);
        EXPECT_GT(reader.column("SELECT name FROM sqlite_master WHERE type='table'").size(), 1);
        if (kind.versionRow) {
            // Version 9 and revision 4 give 9 * 100 + 4 = 904. Comparing with a one-element list
            // also proves that there is exactly one row.
            EXPECT_EQ(reader.column("SELECT iVersion * 100 + oRevision FROM sys_KAV"), QVariantList{904});
        }
    }
}

// Checks types through the created database and collation through the script text, because
// table_info does not report a column's collation.
TEST(Schema, ColumnsUseTheJetTypesAndTextComparesWithoutCase)
{
    static const QRegularExpression jetType(
        QStringLiteral("^(BYTE|SHORT|LONG|SINGLE|DOUBLE|CURRENCY|DATETIME|BIT|TEXT\\(\\d+\\)|MEMO|LONGBINARY)$"));
    // Expects one column per line in the scripts. For an indented line "x TEXT(20) COLLATE
    // NOCASE," the second capture is " COLLATE NOCASE,". MultilineOption makes ^ and $ match at
    // every line, not just at the ends of the script.
    static const QRegularExpression textColumn(QStringLiteral("^\\s+\\w+ (TEXT\\(\\d+\\)|MEMO)(.*)$"),
                                               QRegularExpression::MultilineOption);
    Fixture fx;
    for (const KindInfo &kind : kinds()) {
        Reader reader(fx.create(kind.kind));
        for (const QVariant &table : reader.column("SELECT name FROM sqlite_master WHERE type='table'")) {
            QSqlQuery query(reader.db());
            query.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table.toString()));
            while (query.next()) {
                const QString type = query.value(2).toString();
                // INTEGER is accepted only for the first or sole column of the primary key;
                // anywhere else the declared type must be one of the Jet names.
                const bool autonumber = type == QLatin1String("INTEGER") && query.value(5).toInt() == 1;
                EXPECT_TRUE(autonumber || jetType.match(type).hasMatch())
                    << qPrintable(kind.fileName) << " " << qPrintable(table.toString()) << "."
                    << qPrintable(query.value(1).toString()) << " has type " << qPrintable(type);
            }
        }
        auto lines = textColumn.globalMatch(schemaSql(kind.kind));
        while (lines.hasNext()) {
            const auto line = lines.next();
            // The whole line is printed on failure, which points to the column to correct in the
            // .sql file.
            EXPECT_TRUE(line.captured(2).contains(QLatin1String("COLLATE NOCASE")))
                << qPrintable(kind.fileName) << ": " << qPrintable(line.captured(0));
        }
    }
}

TEST(Schema, TextKeysMatchWithoutCase)
{
    Fixture fx;
    const QString par = fx.create(Kind::Parametres);
    fx.insert(par, "tbl_RefSociete", {{{"IdRefSoc", 7}, {"tRefSoc", "Abc-12"}}});
    Reader reader(par);
    // The query names no collation, so 'ABC-12' finds "Abc-12" only through the one declared on
    // the column.
    EXPECT_EQ(reader.column("SELECT IdRefSoc FROM tbl_RefSociete WHERE tRefSoc='ABC-12'"), QVariantList{7});
}

// The file holds plain text, so any write or removal by createDatabase would show when it is read
// back.
TEST(Schema, CreateRefusesAnExistingFileAndLeavesItAlone)
{
    Fixture fx;
    const QString path = fx.dir() + "SaiNOX.MDB";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a database");
    file.close();
    QString error;
    // The refusal comes from DatabaseWriter::open, before the branch of createDatabase that
    // removes the file.
    EXPECT_FALSE(createDatabase(Kind::Projet, path, &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not a database"));
}

TEST(Schema, RunSqlIsAllOrNothing)
{
    Fixture fx;
    const QString div = fx.create(Kind::Divers);
    QString error;
    // The first INSERT is valid and the second names a missing table. The failure has to undo the
    // first one as well, which the empty tbl_Divers below confirms.
    EXPECT_FALSE(runSql(div,
                        "INSERT INTO tbl_Divers (tType, lValeur) VALUES ('A', 1);"
                        "INSERT INTO tbl_Nowhere VALUES (1);",
                        &error));
    EXPECT_TRUE(error.contains("tbl_Nowhere"));
    EXPECT_TRUE(Reader(div).column("SELECT tType FROM tbl_Divers").isEmpty());
    // The same kind of failure through the fixture has to surface as an exception, since exec()
    // returns nothing.
    EXPECT_THROW(fx.exec(div, "DELETE FROM tbl_Nowhere"), std::runtime_error);
}

TEST(Schema, IndexColumnsResolveJetIndexNames)
{
    Fixture fx;
    struct Case {
        Kind kind;
        const char *table;
        const char *index;
        QStringList columns;
    };
    // Covers an index stored under its own name, a lookup in another letter case, a name shared by
    // several tables, the primary key, and two lookups that must find nothing.
    const QList<Case> cases = {
        {Kind::Parametres, "tbl_DescRef", "Cle_DescRef", {"tOrigine", "tReference", "oLangue"}},
        {Kind::Parametres,
         "tbl_ArtRefFourn",
         "cle_artreffourn",
         {"PtrIdFournisseur", "PtrIdArticle", "PtrId", "bTypeIdClsPrix"}},
        // The same index name on 18 language tables of one file.
        {Kind::Captions, "tbl_ENG_GBR", "Cle_Traduction", {"tRefTraduction"}},
        {Kind::Captions, "tbl_FRA_BEL", "Cle_Traduction", {"tRefTraduction"}},
        {Kind::Dessins, "Tbl_Dessins_Profils", "PrimaryKey", {"IdProfil", "tNomProfil"}},
        {Kind::System, "tbl_FlagDefinition", "Cle_Flag", {"tNomFlag"}},
        {Kind::System, "tbl_FlagDefinition", "Cle_Missing", {}},
        // An index of another table is not this table's.
        {Kind::System, "tbl_SysObjet", "Cle_Flag", {}},
    };
    QMap<Kind, QString> files;
    for (const Case &c : cases) {
        // Several cases use the same kind, and createDatabase refuses an existing file, so each
        // database is made once and its path kept.
        if (!files.contains(c.kind))
            files[c.kind] = fx.create(c.kind);
        Reader reader(files[c.kind]);
        // List equality takes order into account, so this checks the key order as well as the
        // column names.
        EXPECT_EQ(indexColumns(reader.db(), c.table, c.index), c.columns) << c.table << " " << c.index;
    }
}

TEST(DatabaseWriter, BindsJetBooleansDatesAndBinaryValues)
{
    Fixture fx;
    const QString sai = fx.create(Kind::Projet);
    DatabaseWriter writer;
    ASSERT_TRUE(writer.open(sai)) << qPrintable(writer.lastError());
    // There is no begin() here, so SQLite commits each insert by itself. The quotes and the accent
    // in the project name show that text reaches the file unchanged, and the empty QVariant must
    // arrive as NULL.
    ASSERT_TRUE(writer.insert("tbl_Projet", {{"IdProjet", 1},
                                             {"bMOCumulPose", true},
                                             {"bMOCumulFabrication", false},
                                             {"dDateCreation", QDate(2008, 3, 7)},
                                             {"dCommande", QDateTime(QDate(2008, 12, 1), QTime(9, 5, 0))},
                                             {"tNomProjet", QString::fromUtf8("Façade \"Nord\"")},
                                             {"tReference1", QVariant()}}))
        << qPrintable(writer.lastError());
    // The length 3 is given because the bytes contain a zero, which would otherwise end the array
    // after one byte.
    ASSERT_TRUE(writer.insert(
        "tbl_Elevation",
        {{"lIdCompteur", 1}, {"PtrIdProjet", 1}, {"iIdElevation", 1}, {"binWMF", QByteArray("\x01\x00\xff", 3)}}));
    writer.close();
    Reader reader(sai);
    // Joining the fields with || compares the stored forms in one string. The last field is tested
    // with IS NULL, giving 1, because a NULL joined with || would make the whole result NULL.
    EXPECT_EQ(reader.column("SELECT bMOCumulPose || '/' || bMOCumulFabrication || '/' || dDateCreation || '/' || "
                            "dCommande || '/' || tNomProjet || '/' || (tReference1 IS NULL) FROM tbl_Projet"),
              QVariantList{QString::fromUtf8("-1/0/2008-03-07/2008-12-01 09:05:00/Façade \"Nord\"/1")});
    EXPECT_EQ(reader.column("SELECT binWMF FROM tbl_Elevation"), QVariantList{QByteArray("\x01\x00\xff", 3)});
}

TEST(DatabaseWriter, ReportsAnUnknownColumnAndAMissingFile)
{
    Fixture fx;
    DatabaseWriter writer;
    // Opening without create must fail and, as the next line checks, must not leave a new empty
    // file behind.
    EXPECT_FALSE(writer.open(fx.dir() + "missing.MDB"));
    EXPECT_FALSE(QFile::exists(fx.dir() + "missing.MDB"));
    // The same writer is used again after the failed open, which it has to allow.
    ASSERT_TRUE(writer.open(fx.create(Kind::Suivi)));
    // SQLite rejects the unknown column when the statement is prepared, before a value is bound,
    // so the error text includes the SQL with the column's name.
    EXPECT_FALSE(writer.insert("tbl_SAV", {{"PtrIdProjet", 1}, {"iNoSuchColumn", 2}}));
    EXPECT_TRUE(writer.lastError().contains("iNoSuchColumn"));
    // path() gives the file that create() made above. The insert throws from inside the fixture's
    // transaction.
    EXPECT_THROW(fx.insert(fx.path(Kind::Suivi), "tbl_SAV", {{{"iNoSuchColumn", 1}}}), std::runtime_error);
}
