// Adds rows to one database through a DatabaseWriter and remembers the first
// failure, so that the demo's long lists of rows read as plain data:
//   RowSink rows(writer);
//   rows.add("tbl_Decor", {{"IdDecor", 1}, {"PtrIdClsPrix", 10}});
//   return rows.ok();
// Each distinct list of column names (the same literals at the same call site)
// is prepared once and reused, so rows written once per item stay cheap.
#pragma once

#include "datalayer/schema/DatabaseWriter.h"

#include <QVariantMap>
#include <initializer_list>
#include <utility>
#include <vector>

namespace noxinstall {

class RowSink
{
public:
    using Field = std::pair<const char *, QVariant>;

    explicit RowSink(schema::DatabaseWriter &writer) : m_writer(writer) {}

    void add(const char *table, std::initializer_list<Field> fields);

    // A row whose column names are computed (slower: no statement reuse by
    // literal, the writer's own cache applies).
    void addMap(const char *table, const QVariantMap &row)
    {
        if (m_ok)
            m_ok = m_writer.insert(QString::fromLatin1(table), row);
    }

    bool ok() const { return m_ok; }

private:
    struct Entry {
        const char *table;
        std::vector<const char *> names;
        int prepared;
    };

    schema::DatabaseWriter &m_writer;
    std::vector<Entry> m_entries;
    bool m_ok = true;
};

inline void RowSink::add(const char *table, std::initializer_list<Field> fields)
{
    if (!m_ok)
        return;
    const Entry *found = nullptr;
    for (const Entry &entry : m_entries) {
        if (entry.table != table || entry.names.size() != fields.size())
            continue;
        bool same = true;
        auto name = entry.names.begin();
        for (const Field &field : fields)
            same = same && *name++ == field.first;
        if (same) {
            found = &entry;
            break;
        }
    }
    if (!found) {
        QStringList columns;
        std::vector<const char *> names;
        for (const Field &field : fields) {
            columns << QString::fromLatin1(field.first);
            names.push_back(field.first);
        }
        const int prepared = m_writer.prepareInsert(QString::fromLatin1(table), columns);
        if (prepared < 0) {
            m_ok = false;
            return;
        }
        m_entries.push_back({table, std::move(names), prepared});
        found = &m_entries.back();
    }
    QVariantList values;
    values.reserve(qsizetype(fields.size()));
    for (const Field &field : fields)
        values << field.second;
    m_ok = m_writer.insert(found->prepared, values);
}

} // namespace noxinstall
