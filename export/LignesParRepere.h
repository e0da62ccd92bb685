// Rows of one table read once for the whole project and handed out item by
// item. The export needs, for each of up to a thousand items, its
// informations, texts, fillings, labour and components: one statement per
// table instead of one per item and table keeps a large project's export
// within seconds. Each item's rows keep the order the statement gave them.
#pragma once

#include "platform/Recordset.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace projectexport {

class LignesParRepere
{
public:
    // Runs the statement (read-only, through kav_DATA) and groups its rows by
    // the value of the item number field.
    void charger(const platform::DatabasePtr &db, const QString &sql, const QString &champRepere);
    bool estCharge() const { return m_charge; }
    // The rows of one item as a read-only recordset (empty when it has none).
    platform::RecordsetPtr lignes(int repere) const;
    void vider();

private:
    bool m_charge = false;
    QStringList m_champs;
    QHash<int, QList<QVariantList>> m_lignes;
};

} // namespace projectexport
