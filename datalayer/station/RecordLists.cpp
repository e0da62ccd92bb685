// Lists made from recordsets; see RecordLists.h.
#include "datalayer/station/RecordLists.h"

#include "framework/Texts.h"

#include <QComboBox>
#include <QListWidget>

namespace datalayer {

void sai_RemplitListe(QWidget *control, const platform::RecordsetPtr &rs, const QString &textField,
                      const QString &dataField)
{
    auto *combo = qobject_cast<QComboBox *>(control);
    auto *list = qobject_cast<QListWidget *>(control);
    // In builds without assertions another kind of control passes here, and the rows are walked
    // without being shown.
    Q_ASSERT(combo || list);
    if (combo)
        combo->clear();
    if (list)
        list->clear();
    // Tested after the clearing, so a null or empty recordset leaves an empty control rather than
    // old lines.
    if (!rs || (rs->bof() && rs->eof()))
        return;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        const QString text = framework::dv_NzTexte(rs->value(textField));
        const QVariant data = rs->value(dataField);
        if (combo) {
            combo->addItem(text, data);
        } else if (list) {
            // Building the item with the list as parent appends it and gives the list ownership.
            auto *item = new QListWidgetItem(text, list);
            item->setData(Qt::UserRole, data);
        }
    }
    rs->moveFirst();
}

QString sai_ListeDepuisRecordset(const platform::RecordsetPtr &rs, const QString &textField, const QString &dataField)
{
    QStringList entries;
    // Starts at the current row and leaves the recordset at its end, so a second call gives an
    // empty text unless the caller moves back. Rows (3, Bois) and (7, Verre) give
    // "#3;Bois|#7;Verre".
    for (; rs && !rs->eof(); rs->moveNext())
        entries << QLatin1Char('#') + framework::dv_NzTexte(rs->value(dataField)) + QLatin1Char(';') +
                       framework::dv_NzTexte(rs->value(textField));
    return entries.join(QLatin1Char('|'));
}

QString sai_ListeAjouteAucun(const QString &liste)
{
    return liste.isEmpty() ? QStringLiteral("#0;") : QStringLiteral("#0;|") + liste;
}

QString sai_CheminAbsolu(const QString &folder, const QString &name)
{
    if (name.mid(1, 1) == QLatin1String(":") || name.startsWith(QLatin1Char('/')))
        return name;
    // No separator is inserted: the folder must bring its own final slash.
    return folder + name;
}

} // namespace datalayer
