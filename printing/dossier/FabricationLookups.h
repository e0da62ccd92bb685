// Small lookups of the fabrication sections that the suite's other documents
// use (the dossier itself does not): a project's or item's name or else its
// number, an item's copy order in a lot, the fabrication price of a reference
// in a lot with its price message numbered in the run's message list.
//
// The message list and two one-entry caches (the last price looked up, the
// last lot's type) live for the run; resetFabricationLookups clears them.
#pragma once

#include <QString>

namespace printing {

// The project's name, else its id as text.
QString NomProjetOuNumero(qint32 idProjet);
// The item's name, else its number as text.
QString NomRepereOuNumero(qint32 idProjet, qint32 idElevation);
// The item's order among the copies of a lot (the lot type's column of
// tbl_Elevation_Exemplaire); 0 for lot 0 or below, or without a row.
int QuantiteExemplairesLot(qint32 idLot, qint32 idProjet, qint32 idElevation);

// The number of a price message in the run's list of messages, added at the
// end when new (its text: the first 32 characters of its description). -1
// empties the list and gives 0; with no list yet, 0.
int NumeroMessagePrix(qint32 idMessage);

// The fabrication price of a reference in two decors in a lot (tbl_FabPrix).
// An empty reference clears the cache; the reference and decors asked last
// return at once with the outputs untouched. Not found: zeros and an empty
// supplier reference. With `avecNumeroMessage` and a message, `texte` is
// "(n) " with the message's number. Always true.
struct PrixFab {
    qint32 idMessage = 0;
    QString texte;
    double prixRemise = 0;
    float chute = 0;
    double prixChute = 0;
    QString refFournisseur;
};
bool LirePrixFab(qint32 idLot, const QString &refSoc, qint32 idDecorExt, qint32 idDecorInt, PrixFab &prix,
                 bool avecNumeroMessage);

// Back to the state before any lookup (tests).
void resetFabricationLookups();

} // namespace printing
