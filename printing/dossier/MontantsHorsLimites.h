// The amounts of one item's table that lie beyond the currency range: each
// prints as a marker in its cell, never as a figure, and each column holding
// one is reported once, by one message naming the item and the column.
//
// Used by the item sections that print amounts (price synthesis, labour,
// gasket lengths, the details' prices): they format every amount through
// texte() and call signaler() once their table is done. A single-precision
// field prints its own value (Montant::formatValeur); the currency range is
// its range all the same.
#pragma once

#include "framework/Montant.h"

#include <QString>
#include <QStringList>

namespace printing {

class MontantsHorsLimites
{
public:
    MontantsHorsLimites(qint32 idProjet, qint32 idElevation) : idProjet_(idProjet), idElevation_(idElevation) {}

    // The amount's text (Montant::format); an amount out of range gives the
    // marker and notes `colonne`, the column's caption.
    QString texte(const framework::Montant &montant, const QString &colonne, int decimales = 2, bool groupes = false);
    QString texte(const framework::Decimal &valeur, const QString &colonne, int decimales = 2, bool groupes = false);
    // One message per column noted since the last call, naming the item.
    void signaler();

private:
    qint32 idProjet_;
    qint32 idElevation_;
    QStringList colonnes_;
};

} // namespace printing
