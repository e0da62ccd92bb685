// Drawing configurations of the miscellaneous database (tbl_ConfigDessin):
// the four built-in configurations (1 "ConfigWMF", 2 "ConfigDevisCote", 3
// "ConfigDevisSansCote", 4 "ConfigFA") and the users' own, above 4. What each
// style column means for the drawing belongs to the drawing code, which reads
// them through div_ConfigDessinChamp.
//
// The built-in rows are created by the first list routine that runs on a
// database lacking one of them; rows that exist are never changed.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

class QWidget;

namespace datalayer {

// Adds the built-in configurations that are missing, in the order 1 to 4.
void div_CreerConfigDessinDefaut();

// The style values (column -> value) that the built-in configuration `id`
// starts with; every built-in row holds all of them.
QVariantMap div_ConfigDessinValeursDefaut(qint32 id);

// The value of a style column of a configuration, of configuration 1 when
// the id has no row; a null value when neither exists. The column must be
// one of the table's: another name gives a message and a null value.
QVariant div_ConfigDessinChamp(qint32 idConfig, const QString &colonne);

// The configurations as a grid combo list: "#0;|#1;<ConfigWMF>|..." with the
// two quotation configurations when withDevis is not 0, then the users' own
// in name order.
QString div_ConfigDessinComboList(int withDevis);

// Fills a combo box or list box (anything else is left alone) with the
// configurations, each with its id as item data; an empty list gets one item
// " " for configuration 1.
void div_RemplirConfigDessin(bool withDessin, bool withDevis, QWidget *control);

bool div_OpenConfigDessin(qint32 idConfig);    // true when it exists
QString div_ConfigDessinNom(qint32 idConfig);  // "" when none
qint32 div_ConfigDessinId(const QString &nom); // 0 when none

} // namespace datalayer
