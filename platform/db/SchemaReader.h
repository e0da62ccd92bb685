// Schema reader: the table definitions, fields, indexes and relations of a
// desktop database file, in the terms the database converter works with
// (Jet field type codes, required and zero-length flags, default value texts,
// primary/unique/ignore-nulls indexes, relations with cascade attributes).
//
// Desktop files are SQLite databases whose declared column types carry the Jet
// type from one fixed vocabulary: BYTE, SHORT, LONG, SINGLE, DOUBLE, CURRENCY,
// DATETIME, BIT, TEXT(n) (TEXT alone is 255 characters), MEMO, LONGBINARY, and
// INTEGER PRIMARY KEY for an autonumber. A declared type outside it gives the
// type code FieldUnknown and keeps its text, so the caller can refuse it.
//
// How the Jet properties that SQLite has no word for are expressed:
// - a text or memo field allows zero-length values unless its column carries
//   a CHECK that refuses the empty text (CHECK (col <> '') or
//   CHECK (length(col) > 0)); numeric, date and binary fields never do;
// - a field is required when its column is NOT NULL or belongs to the primary key;
// - default values come back in Jet's spelling: 'abc' as "abc",
//   CURRENT_TIMESTAMP as Now(), CURRENT_DATE as Date(); any other default
//   text is returned as written;
// - a partial index (CREATE INDEX ... WHERE ...) ignores nulls;
// - every foreign key is an enforced relation; ON DELETE / ON UPDATE CASCADE
//   give the cascade attributes;
// - tables named "sqlite_..." or "MSys..." are system tables.
//
// Order: tables and indexes in the order they were created (the primary key
// first), fields in column order, relations by referencing table and then in
// declaration order. Called by the database converter; opens the file
// read-only and never creates it.
#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace platform {

// Jet (DAO) field type codes.
inline constexpr int FieldUnknown = 0, FieldBoolean = 1, FieldByte = 2, FieldInteger = 3, FieldLong = 4,
                     FieldCurrency = 5, FieldSingle = 6, FieldDouble = 7, FieldDate = 8, FieldText = 10,
                     FieldLongBinary = 11, FieldMemo = 12;

// Table and relation attribute bits.
inline constexpr qint64 TableSystemObject = 0x80000002LL;
inline constexpr int RelationDontEnforce = 0x2, RelationUpdateCascade = 0x100, RelationDeleteCascade = 0x1000;

struct FieldDef {
    QString name;
    int type = FieldUnknown;
    QString declaredType; // as written in the file, for messages
    int size = 0;         // characters for text, bytes for the others, 0 for memo and binary
    bool required = false;
    bool allowZeroLength = false;
    bool autoNumber = false;
    QString defaultValue; // Jet spelling, empty when none
};

struct IndexField {
    QString name;
    bool descending = false;
};

struct IndexDef {
    QString name;
    bool primary = false;
    bool unique = false;
    bool foreign = false; // never set: SQLite keeps no index of its own for a relation
    bool ignoreNulls = false;
    QList<IndexField> fields;
};

struct TableDef {
    QString name;
    qint64 attributes = 0;
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
};

struct RelationField {
    QString name;        // in the referenced table
    QString foreignName; // in the referencing table
};

struct RelationDef {
    QString name;
    QString table;        // referenced
    QString foreignTable; // referencing
    int attributes = 0;
    QList<RelationField> fields;
};

struct DatabaseSchema {
    QList<TableDef> tables;
    QList<RelationDef> relations;
};

// Reads the schema of the SQLite file at `path`. A missing file, a file that
// is not SQLite or a failed read gives nothing, with the reason in *error.
std::optional<DatabaseSchema> readSchema(const QString &path, QString *error = nullptr);

// The field type code and size of a declared column type; isPrimaryKey tells
// whether the column alone is the table's primary key (INTEGER then means autonumber).
struct JetType {
    int type = FieldUnknown;
    int size = 0;
    bool autoNumber = false;
};
JetType jetTypeOf(const QString &declaredType, bool isPrimaryKey);

} // namespace platform
