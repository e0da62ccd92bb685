// Schema reader: Jet types, field properties, indexes and relations read back
// from SQLite files written in the suite's declared-type vocabulary.
#include "platform/db/SchemaReader.h"

#include "platform/os/tests/QtPrinters.h"
#include "platform/db/tests/SqlFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Checks what readSchema makes of a SQLite file: its tables, fields, indexes and relations in
// desktop terms. For most tests SetUp writes kFixture to a temporary file and keeps the schema
// read from it, and the tests look up tables and fields in it by exact name. The mapping from
// declared types is tested by itself, without a file, and the last test gives the reader files it
// must refuse. Lookups throw when a name is missing, so a lost table fails its test at once, and
// they return references into the schema, which must stay alive while these are used.
const TableDef &tableNamed(const DatabaseSchema &schema, const QString &name)
{
    for (const TableDef &t : schema.tables) {
        if (t.name == name)
            return t;
    }
    throw std::runtime_error("no table " + name.toStdString());
}

// Compares names exactly, case included, and returns a reference into the table passed in.
const FieldDef &fieldNamed(const TableDef &table, const QString &name)
{
    for (const FieldDef &f : table.fields) {
        if (f.name == name)
            return f;
    }
    throw std::runtime_error("no field " + name.toStdString());
}

// A project-like fixture: a parent with an autonumber key, a child with a
// two-column key and relations of each cascade kind.
const char *const kFixture = R"(
CREATE TABLE tbl_Projet (
  IdProjet INTEGER PRIMARY KEY,
  tNomProjet TEXT(50) COLLATE NOCASE NOT NULL,
  tCode TEXT(8) COLLATE NOCASE CHECK (tCode <> ''),
  mNote MEMO CHECK (length(mNote) > 0),
  mLibre MEMO,
  bPose BIT DEFAULT True,
  daCreation DATETIME DEFAULT CURRENT_TIMESTAMP,
  daJour DATETIME DEFAULT CURRENT_DATE,
  tPays TEXT(20) DEFAULT 'l''Eure "27"',
  tDouble TEXT DEFAULT "abc",
  lCalcul LONG DEFAULT (1+2),
  curPrix CURRENCY DEFAULT -1.5
);
CREATE TABLE tbl_Elevation (
  PtrIdProjet LONG NOT NULL,
  iIdElevation SHORT NOT NULL,
  tNomElevation TEXT(30),
  tRef TEXT(10),
  binDessin LONGBINARY,
  PRIMARY KEY (PtrIdProjet, iIdElevation),
  FOREIGN KEY (PtrIdProjet) REFERENCES tbl_Projet ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX Cle_Nom ON tbl_Elevation (tNomElevation DESC, iIdElevation);
CREATE UNIQUE INDEX Cle_Ref ON tbl_Elevation (tRef) WHERE tRef IS NOT NULL;
CREATE TABLE tbl_Note (IdNote INTEGER PRIMARY KEY AUTOINCREMENT, PtrIdProjet LONG, PtrIdElevation SHORT, tRef TEXT(10),
  FOREIGN KEY (PtrIdProjet, PtrIdElevation) REFERENCES tbl_Elevation (PtrIdProjet, iIdElevation),
  FOREIGN KEY (tRef) REFERENCES tbl_Elevation (tRef) ON DELETE CASCADE);
)";

// Writes and reads the fixture anew for each test, so a test may rely on schema being complete and
// unchanged by the others.
class SchemaReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.path() + "/SAInox.MDB";
        platform::testing::makeSqliteFile(path, kFixture);
        QString error;
        const auto read = readSchema(path, &error);
        // On a failed read there is no schema to copy, so the test stops here with the reader's
        // message.
        ASSERT_TRUE(read) << error.toStdString();
        schema = *read;
    }
    QTemporaryDir dir;
    QString path;
    DatabaseSchema schema;
};

} // namespace

TEST(SchemaReaderTypes, declaredTypesMapToJetCodesAndSizes)
{
    // Sizes are fixed by the type, except for TEXT, which takes the number in brackets, or 255
    // without one; MEMO and LONGBINARY report 0. INTEGER is accepted only as a primary key, where
    // it becomes an autonumber LONG. Case and spaces do not matter, but a length on a type that
    // takes none, as in LONG(4), makes it unknown.
    const struct {
        const char *declared;
        bool pk;
        int type, size;
        bool autoNumber;
    } cases[] = {
        {"BIT", false, FieldBoolean, 1, false},
        {"BYTE", false, FieldByte, 1, false},
        {"SHORT", false, FieldInteger, 2, false},
        {"LONG", false, FieldLong, 4, false},
        {"CURRENCY", false, FieldCurrency, 8, false},
        {"SINGLE", false, FieldSingle, 4, false},
        {"double", false, FieldDouble, 8, false},
        {"DATETIME", false, FieldDate, 8, false},
        {"TEXT(50)", false, FieldText, 50, false},
        {"TEXT ( 7 )", false, FieldText, 7, false},
        {"TEXT", false, FieldText, 255, false},
        {"MEMO", false, FieldMemo, 0, false},
        {"LONGBINARY", false, FieldLongBinary, 0, false},
        {"INTEGER", true, FieldLong, 4, true},
        // Outside the vocabulary: the caller refuses these.
        {"INTEGER", false, FieldUnknown, 0, false},
        {"VARCHAR(10)", false, FieldUnknown, 0, false},
        {"LONG(4)", false, FieldUnknown, 0, false},
        {"", false, FieldUnknown, 0, false},
    };
    for (const auto &c : cases) {
        const JetType t = jetTypeOf(c.declared, c.pk);
        EXPECT_EQ(t.type, c.type) << c.declared;
        EXPECT_EQ(t.size, c.size) << c.declared;
        EXPECT_EQ(t.autoNumber, c.autoNumber) << c.declared;
    }
}

TEST_F(SchemaReaderTest, tablesComeInCreationOrderWithSystemTablesMarked)
{
    QStringList names;
    for (const TableDef &t : schema.tables)
        names << t.name;
    // SQLite adds sqlite_sequence by itself because tbl_Note declares AUTOINCREMENT. It is listed
    // with the rest but marked as a system table, so a caller has to look at the attribute to
    // leave it out.
    EXPECT_EQ(names, QStringList({"tbl_Projet", "tbl_Elevation", "tbl_Note", "sqlite_sequence"}));
    EXPECT_EQ(tableNamed(schema, "sqlite_sequence").attributes & TableSystemObject, TableSystemObject);
    EXPECT_EQ(tableNamed(schema, "tbl_Projet").attributes, 0);
}

TEST_F(SchemaReaderTest, fieldsCarryRequiredZeroLengthAndJetDefaults)
{
    const TableDef &p = tableNamed(schema, "tbl_Projet");
    // Zero length is allowed only for text and memo fields, and then only if no CHECK forbids it;
    // being required is a separate matter, so tNomProjet is both. Defaults are turned into desktop
    // expressions: 'l''Eure "27"' is first read as l'Eure "27", then put in double quotes with the
    // inner ones doubled. CURRENT_TIMESTAMP becomes Now() and CURRENT_DATE becomes Date().
    const struct {
        const char *name;
        bool required, allowZeroLength;
        const char *defaultValue;
    } cases[] = {
        {"IdProjet", true, false, ""}, // an autonumber key is required
        {"tNomProjet", true, true, ""},
        {"tCode", false, false, ""}, // CHECK (col <> '') refuses zero-length
        {"mNote", false, false, ""}, // CHECK (length(col) > 0) as well
        {"mLibre", false, true, ""},
        {"bPose", false, false, "True"},
        {"daCreation", false, false, "Now()"},
        {"daJour", false, false, "Date()"},
        {"tPays", false, true, R"("l'Eure ""27""")"},
        {"tDouble", false, true, R"("abc")"},
        {"lCalcul", false, false, "1+2"}, // kept as written: the converter refuses it
        {"curPrix", false, false, "-1.5"},
    };
    // The loop pairs fields and cases by position, so differing counts must stop the test before
    // it reads past the end of cases.
    ASSERT_EQ(p.fields.size(), std::size(cases));
    for (qsizetype i = 0; i < p.fields.size(); ++i) {
        const FieldDef &f = p.fields[i];
        EXPECT_EQ(f.name, cases[i].name); // column order kept
        EXPECT_EQ(f.required, cases[i].required) << cases[i].name;
        EXPECT_EQ(f.allowZeroLength, cases[i].allowZeroLength) << cases[i].name;
        EXPECT_EQ(f.defaultValue, cases[i].defaultValue) << cases[i].name;
    }
    EXPECT_TRUE(fieldNamed(p, "IdProjet").autoNumber);
    const TableDef &e = tableNamed(schema, "tbl_Elevation");
    EXPECT_TRUE(fieldNamed(e, "iIdElevation").required);
    EXPECT_EQ(fieldNamed(e, "binDessin").type, FieldLongBinary);
}

TEST_F(SchemaReaderTest, indexesListThePrimaryKeyFirstWithTheirFlagsAndColumns)
{
    const TableDef &p = tableNamed(schema, "tbl_Projet");
    // SQLite keeps no separate index for an INTEGER PRIMARY KEY, yet the schema must still list
    // one for IdProjet.
    ASSERT_EQ(p.indexes.size(), 1);
    EXPECT_TRUE(p.indexes[0].primary);
    ASSERT_EQ(p.indexes[0].fields.size(), 1);
    EXPECT_EQ(p.indexes[0].fields[0].name, "IdProjet");

    const TableDef &e = tableNamed(schema, "tbl_Elevation");
    // The two-column key comes first, then the two created indexes in the order of their CREATE
    // statements.
    ASSERT_EQ(e.indexes.size(), 3);
    EXPECT_TRUE(e.indexes[0].primary);
    EXPECT_TRUE(e.indexes[0].unique);
    EXPECT_EQ(e.indexes[0].fields.size(), 2);
    EXPECT_EQ(e.indexes[0].fields[1].name, "iIdElevation");

    EXPECT_EQ(e.indexes[1].name, "Cle_Nom");
    EXPECT_FALSE(e.indexes[1].primary || e.indexes[1].unique || e.indexes[1].ignoreNulls);
    ASSERT_EQ(e.indexes[1].fields.size(), 2);
    EXPECT_EQ(e.indexes[1].fields[0].name, "tNomElevation");
    EXPECT_TRUE(e.indexes[1].fields[0].descending);
    // DESC applies to the one column it follows, so iIdElevation stays ascending within Cle_Nom.
    EXPECT_FALSE(e.indexes[1].fields[1].descending);

    EXPECT_EQ(e.indexes[2].name, "Cle_Ref");
    EXPECT_TRUE(e.indexes[2].unique);
    EXPECT_TRUE(e.indexes[2].ignoreNulls); // a partial index ignores nulls
}

TEST_F(SchemaReaderTest, relationsCarryTheirFieldsAndCascadeAttributes)
{
    // One relation comes from tbl_Elevation and two from tbl_Note, listed in the order of the
    // child tables.
    ASSERT_EQ(schema.relations.size(), 3);
    const RelationDef &r0 = schema.relations[0];
    EXPECT_EQ(r0.table, "tbl_Projet");
    EXPECT_EQ(r0.foreignTable, "tbl_Elevation");
    // The attributes are bit flags, so both cascades are combined; a key without a cascade clause
    // gives 0, as the next relation shows.
    EXPECT_EQ(r0.attributes, RelationDeleteCascade | RelationUpdateCascade);
    ASSERT_EQ(r0.fields.size(), 1);
    // "REFERENCES tbl_Projet" alone names the parent's key.
    EXPECT_EQ(r0.fields[0].name, "IdProjet");
    EXPECT_EQ(r0.fields[0].foreignName, "PtrIdProjet");

    // tbl_Note's two keys in the order they were declared.
    const RelationDef &r1 = schema.relations[1];
    EXPECT_EQ(r1.foreignTable, "tbl_Note");
    EXPECT_EQ(r1.attributes, 0);
    ASSERT_EQ(r1.fields.size(), 2);
    // In a relation, name is the parent's column and foreignName the child's. The pairs must keep
    // their order, or a two-column key would link the wrong columns.
    EXPECT_EQ(r1.fields[1].name, "iIdElevation");
    EXPECT_EQ(r1.fields[1].foreignName, "PtrIdElevation");
    // This key declares ON DELETE CASCADE alone, so the update flag must not be set.
    EXPECT_EQ(schema.relations[2].attributes, RelationDeleteCascade);
    EXPECT_EQ(schema.relations[2].fields[0].name, "tRef");
}

TEST(SchemaReaderErrors, missingOrForeignFilesGiveNothingAndCreateNothing)
{
    QTemporaryDir dir;
    QString error;
    const QString missing = dir.path() + "/FABnox.MDB";
    EXPECT_FALSE(readSchema(missing, &error));
    EXPECT_TRUE(error.contains(missing));
    // SQLite creates a missing file by default when it opens one for writing, so a reader opened
    // that way would leave an empty database behind.
    EXPECT_FALSE(QFileInfo::exists(missing));

    const QString text = dir.path() + "/Texte.MDB";
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // SQLite does not look at a file's content when opening it, so the refusal has to come from
    // the first read, and the message must still name the file.
    f.write("not a database at all, just some text");
    // Closing writes the buffered text out, so the reader meets the full content and not an empty
    // file, which SQLite would take for an empty database.
    f.close();
    EXPECT_FALSE(readSchema(text, &error));
    EXPECT_TRUE(error.contains(text));
}
