// The characteristics of an item on its sheet: a table of label/value pairs
// (service, sizes, range, series, models, decors, labour, dates...) beside
// the item's drawing when there is room, below it otherwise, with the item's
// remarks in a framed box under the table.
//
// The dossier driver calls ImprimeCaracteristiquesElevation for each item,
// with the item's row current in RsElevation; the entries are built apart
// (EntreesCaracteristiques) so that tests can check them without a page.
// Positions and sizes in twips.
#pragma once

#include <QStringList>

namespace printing {

// Layout of the characteristics table.
inline constexpr int LargeurLibelleCaracteristique = 2200;
inline constexpr int LargeurValeurDeuxPaires = 2675;
inline constexpr int LargeurValeurUnePaire = 2600;
inline constexpr int LargeurTableauUnePaire = 4800;
inline constexpr int LargeurTableauDeuxPaires = 9800;
inline constexpr int EcartDessin = 567;

// The entries of the current item of RsElevation, each "label§value" with the
// label translated, in their printed order. `complet` adds the entries of the
// full sheet (dates, labour, signed decors, glazing bars...). A stored
// number out of range gives the marker as its value, and one message per
// entry names the item and the entry's label.
QStringList EntreesCaracteristiques(bool complet);

} // namespace printing
