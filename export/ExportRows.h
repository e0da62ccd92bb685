// Small helpers shared by the writers of the two export files: reading a
// field of the current row (Null when there is none, so a missing client
// still gives its elements, empty), writing a stored number and reading rows.
#pragma once

#include "export/XmlExport.h"
#include "framework/NombreChamp.h"
#include "framework/data/kav_DATA.h"
#include "platform/db/Recordset.h"

namespace projectexport {

// A field of the current row; Null without a current row.
inline QVariant champ(const platform::RecordsetPtr &rs, const char *name)
{
    if (!rs || rs->bof() || rs->eof())
        return QVariant();
    return rs->value(QLatin1String(name));
}

// A number field of the current row (framework/NombreChamp.h); Null without
// a current row.
inline framework::NombreChamp nombreChamp(const platform::RecordsetPtr &rs, const char *name)
{
    if (!rs || rs->bof() || rs->eof())
        return {};
    return framework::NombreChamp::lire(rs, name);
}

// Writes the stored number `n` as the child `element` (its plain text,
// ex_TexteValeur); one out of its field's range refuses the file with a
// message naming `ou` (the item and the field) and the element.
inline void ecrireNombre(const Balise &b, const char *element, const framework::NombreChamp &n, const QString &ou)
{
    if (n.horsLimites())
        b.nombre(element, n.nombre(), QString(), ou); // not a finite number: refused
    else
        b(element, n.valeur());
}

// The number field `name` of the current row written as `element`; `ou`
// names the item, the field is added.
inline void ecrireNombre(const Balise &b, const char *element, const platform::RecordsetPtr &rs, const char *name,
                         const QString &ou)
{
    ecrireNombre(b, element, nombreChamp(rs, name), ou + QStringLiteral(" (") + QLatin1String(name) + QLatin1Char(')'));
}

// A forward-only (cursor 0) or static (2) read-only recordset through kav_DATA.
inline platform::RecordsetPtr ouvrir(const platform::DatabasePtr &db, const QString &sql, int cursor = 0)
{
    return framework::kavData().OpenRecordset(db, sql, cursor);
}

// The rows of one item: `sql` names the project and the item with its two
// "?" and runs through the connection's prepared statements, so a large
// project's rows are read one item at a time, never held all at once.
inline platform::RecordsetPtr lignesRepere(const platform::DatabasePtr &db, const QString &sql, qint32 idProjet,
                                           int idElevation)
{
    return platform::Recordset::openPrepared(db, sql, {idProjet, idElevation});
}

} // namespace projectexport
