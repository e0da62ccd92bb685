// The recordset of the suite's database code, standing in for both ADO
// recordsets (kav_DATA and its callers) and DAO recordsets (parameter,
// system, captions and profile databases).
//
// Two kinds:
// - Query recordsets (`open`): every row of the statement is read into
//   memory at once; moves, finds and filters work on those rows. When opened
//   updatable on a statement over one table, AddNew/Edit/Update/Delete write
//   back to that table by rowid (desktop files) or by primary key (servers;
//   all columns when the table has none). Clones share the rows.
// - Table-type recordsets (`openTable`, DAO): positioned by Seek on the
//   current index (its columns read from the database's schema; "PrimaryKey"
//   is the table's primary key), each Seek one parameterised SELECT. Moves
//   read the rows in index order when first needed.
//
// Values: Null is a null QVariant; a desktop field gives the type its
// declared Jet type says (BIT bool, BYTE/SHORT/LONG int, SINGLE float,
// DOUBLE double, CURRENCY double rounded to 4 decimals, DATETIME QDateTime,
// TEXT/MEMO QString, LONGBINARY QByteArray); server fields keep the driver's
// types. Field names compare without case. Assigning a field starts an edit;
// moving with a pending edit writes it first (as ADO does).
//
// Failures throw DbException: a lock held by another connection as
// LockedWrite (the edit stays pending so the caller can cancel or retry).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "platform/db/DbErrors.h"
#include "platform/db/JetDatabase.h"
#include "platform/db/SchemaReader.h"

namespace platform {

enum class CursorType { ForwardOnly, Static, Keyset, Dynamic };
enum class LockType { ReadOnly, Optimistic };
enum class EditMode { None, Editing, Adding };

struct FieldInfo {
    QString name;
    int type = FieldUnknown;    // DAO type code (SchemaReader.h): FieldText, FieldLong...
    int size = 0;               // text length, byte size of numbers, 0 for memo and binary
    bool autoIncrement = false; // an autonumber column
};

class Recordset;
using RecordsetPtr = std::shared_ptr<Recordset>;

// A value as a recordset reads it: `raw`, as the engine gives it, in the type
// that the field's DAO type code gives (see "Values" above). For callers
// that step a statement of their own.
QVariant fieldValue(const QVariant &raw, int fieldType);

// A handle on one field of one recordset (ADO Field / DAO Field).
class Field
{
public:
    Field() = default;
    bool isValid() const { return bool(m_rs); }
    QString name() const;
    int type() const; // DAO type code
    QVariant value() const;
    void setValue(const QVariant &value);
    // Bytes of a binary value, characters of a text, 0 for Null.
    qsizetype actualSize() const;
    // DAO: `count` bytes from `offset`. ADO: the next `count` bytes since the
    // record became current. Both give fewer at the end, nothing past it.
    QByteArray getChunk(qsizetype offset, qsizetype count) const;
    QByteArray getChunk(qsizetype count);
    // Appends to the field of the pending edit (starting one): the first
    // chunk after the edit began replaces the old value.
    void appendChunk(const QByteArray &data);
    RecordsetPtr recordset() const { return m_rs; }
    int index() const { return m_index; }

private:
    friend class Recordset;
    Field(RecordsetPtr rs, int index) : m_rs(std::move(rs)), m_index(index) {}
    RecordsetPtr m_rs;
    int m_index = -1;
};

class Recordset : public std::enable_shared_from_this<Recordset>
{
public:
    // A statement (`commandText`) or a table name; every row read now. A
    // statement whose "?" take `values` runs through the connection's
    // prepared statements: for one text opened again and again with new
    // values (one item's row at a time).
    static RecordsetPtr open(const DatabasePtr &db, const QString &source, bool commandText = true,
                             CursorType cursor = CursorType::Keyset, LockType lock = LockType::ReadOnly,
                             const QVariantList &values = {});
    // DAO table-type recordset on one table, positioned on its first record.
    static RecordsetPtr openTable(const DatabasePtr &db, const QString &table, bool readOnly = false);
    // A read-only, forward-only query recordset of a statement whose "?" take
    // `values`, run through the connection's prepared statements: for one
    // text read again and again with new values (one item's rows at a time).
    // The text's fields are taken at its first run on the connection.
    static RecordsetPtr openPrepared(const DatabasePtr &db, const QString &sql, const QVariantList &values);
    // Read-only rows built in memory (schema lists).
    static RecordsetPtr fromRows(const QStringList &fieldNames, const QList<QVariantList> &rows);

    ~Recordset();
    void close();
    bool isOpen() const;

    QString source() const; // the statement or table name as given
    DatabasePtr database() const;
    bool isTableType() const;
    bool isUpdatable() const; // writes go back to `table()`
    QString table() const;
    CursorType cursorType() const;

    // Position.
    bool bof() const;
    bool eof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    int recordCount() const;   // records visible through the filter
    QVariant bookmark() const; // null without a current record
    void setBookmark(const QVariant &bookmark);
    void requery();

    // Fields.
    int fieldCount() const;
    FieldInfo fieldInfo(int index) const;
    QString fieldName(int index) const;
    int fieldIndex(const QString &name) const; // -1 when absent
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    Field field(const QString &name); // throws FieldNotFound
    Field field(int index);
    QVariant value(const QString &name) const; // throws FieldNotFound / NoCurrentRecord
    QVariant value(int index) const;
    void setValue(const QString &name, const QVariant &value);
    void setValue(int index, const QVariant &value);

    // Editing.
    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void deleteRecord();
    EditMode editMode() const;

    // Filter (ADO): only matching records stay visible; an empty text clears it.
    void setFilter(const QString &criteria);
    QString filter() const;
    // ADO Find: from the current record (after `skip` records) forwards or
    // backwards; the found record becomes current, else EOF (BOF backwards).
    bool find(const QString &criteria, int skip = 0, bool forward = true);
    // DAO finds: set noMatch(); without a match the position stays.
    bool findFirst(const QString &criteria);
    bool findLast(const QString &criteria);
    bool findNext(const QString &criteria);
    bool findPrevious(const QString &criteria);
    bool noMatch() const;

    // Table-type: current index and Seek ("=", ">=", ">", "<=", "<") on its
    // first keys.size() columns. Seek sets noMatch(); without a match there is
    // no current record.
    void setIndex(const QString &indexName);
    QString index() const;
    QStringList indexColumns() const;
    bool seek(const QString &comparison, const QVariantList &keys);

    // A second recordset over the same rows (query recordsets) or the same
    // table (table-type), positioned on the first record, without filter.
    RecordsetPtr clone();

    // Chunks of a long field (see Field).
    qsizetype actualSize(int field) const;
    QByteArray getChunk(int field, qsizetype offset, qsizetype count) const;
    QByteArray getChunk(int field, qsizetype count);
    void appendChunk(int field, const QByteArray &data);

    struct Store;   // internal
    struct Private; // internal

private:
    Recordset();
    // Before a move, filter or find: refuses a closed recordset and writes a
    // pending edit.
    void settle();
    int checkedField(int index) const;
    std::unique_ptr<Private> d;
};

} // namespace platform
