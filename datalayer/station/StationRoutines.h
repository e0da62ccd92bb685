// Small routines of the station services: the explorer's date of last
// passage, quotes out of a text, an item's section pictures.
#pragma once

#include <QString>

namespace datalayer {

// True when "DatePassage" of section "Explorateur" of the station settings
// file is today's date (written "yyyy-mm-dd", or in the system's short date
// form); false for an empty or unreadable value.
bool z_DatePassageAujourdhui();

// The text with every "'" and every '"' replaced by "_".
QString z_SansQuotes(const QString &text);

// Deletes the item's "<item>_H.WMF" and "<item>_V.WMF" in CheminCoupesWMF +
// project id + "/", each when it exists.
void z_DeleteCoupesWMF(qint32 idProjet, int item);

} // namespace datalayer
