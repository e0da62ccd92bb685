// The few ways the data layer's readers and writers open statements through
// kav_DATA, gathered so that each reader states only its SQL and its field.
// Internal to the data layer (project, miscellaneous and fabrication
// connections alike); the statements are written once for every engine.
#pragma once

#include "platform/db/JetDatabase.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QVariant>

namespace datalayer {

// A forward-only, read-only recordset of the statement.
platform::RecordsetPtr ouvrirLecture(const platform::DatabasePtr &cn, const QString &sql);

// A keyset recordset of the statement, updatable with optimistic locking.
platform::RecordsetPtr ouvrirModifiable(const platform::DatabasePtr &cn, const QString &sql);
// The same for a statement whose "?" take `values` (numbers), prepared once
// per connection: for the statements run for every item.
platform::RecordsetPtr ouvrirModifiable(const platform::DatabasePtr &cn, const QString &sql,
                                        const QVariantList &values);

// Closes and releases a recordset (nothing when it is not set).
void fermer(platform::RecordsetPtr &rs);

// The field `field` of the statement's first row; `found` tells whether a row
// was there (the value is then a null QVariant when it was not).
QVariant premiereValeur(const platform::DatabasePtr &cn, const QString &sql, const QString &field,
                        bool *found = nullptr);
// The same for a statement whose "?" take `values`, prepared once per
// connection: for the readers run for every item.
QVariant premiereValeur(const platform::DatabasePtr &cn, const QString &sql, const QVariantList &values,
                        const QString &field, bool *found = nullptr);

// True when the statement "SELECT ... <fromWhere>" selects at least one row;
// `fromWhere` starts with "FROM". Counted by kav_DATA (a text value that
// holds "FROM" or "ORDER BY" is left alone).
bool existeLignes(const platform::DatabasePtr &cn, const QString &fromWhere);

// Max + 1 of a "SELECT Max(...) as Maximum FROM ..." statement, Null counting as 0.
qint32 maximumPlusUn(const platform::DatabasePtr &cn, const QString &sql);

} // namespace datalayer
