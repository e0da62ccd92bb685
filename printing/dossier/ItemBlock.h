// One item's block of the archive dossier: its sections in the order they
// print, each under its switch of the hand-over values.
//
// A new section of an item goes into the table of ItemBlock.cpp, at its
// place in the order, with the switch that selects it (a member of
// ParametresDossierRun; none: always printed) and, when the sections after
// it rely on where it leaves the page, what stands in for it when it is off.
#pragma once

#include <QtGlobal>

namespace printing {

class DossierJob;

// What the sections of one item share: the item, and the box of its drawing
// once it is drawn (twips; zero without a drawing).
struct RepereImprime {
    qint32 idLot = 0; // not 0: the dossier of a lot
    qint32 projet = 0;
    int repere = 0;
    qint32 compteur = 0;
    qint32 idConfigDessin = 0;
    int largeur = 0;
    int hauteur = 0;
    int droite = 0;
    float bas = 0; // below the drawing, or the current y without one
};

// Prints the item's sections on the job's document, from the current
// position of the item's first page.
void ImprimerBlocRepere(DossierJob &job, RepereImprime &item);

} // namespace printing
