// Small helpers shared by the writers of the two export files: reading a
// field of the current row (Null when there is none, so a missing client
// still gives its elements, empty), and appending an element with a value
// under one parent.
#pragma once

#include "export/XmlExport.h"
#include "framework/kav_DATA.h"
#include "platform/Recordset.h"

namespace projectexport {

// A field of the current row; Null without a current row.
inline QVariant champ(const platform::RecordsetPtr &rs, const char *name)
{
    if (!rs || rs->bof() || rs->eof())
        return QVariant();
    return rs->value(QLatin1String(name));
}

// A forward-only (cursor 0) or static (2) read-only recordset through kav_DATA.
inline platform::RecordsetPtr ouvrir(const platform::DatabasePtr &db, const QString &sql, int cursor = 0)
{
    return framework::kavData().OpenRecordset(db, sql, cursor);
}

// Appends elements under one parent: ecrire("Nom", value).
struct Ecrivain {
    const XmlDocument &document;
    XmlNode parent;
    XmlNode operator()(const char *name, const QVariant &value = QVariant()) const
    {
        return xmlCreerElement(document, parent, QLatin1String(name), value);
    }
    // A writer for a new child element.
    Ecrivain enfant(const char *name) const { return Ecrivain{document, (*this)(name)}; }
};

} // namespace projectexport
