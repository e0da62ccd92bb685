// The stored numbers of one item's table that are out of range (beyond the
// currency range, not finite, a text that is no number, beyond their
// column's width: framework/NombreChamp.h): each prints as a marker in its
// cell, never as a figure, and each column holding one is reported once, by
// one message naming the item, the column and the rows that show the marker.
//
// Used by the sections that print stored numbers (price synthesis, labour,
// components and fillings, the details, the page strip, the item sheet's
// characteristics and description, the information table, the project
// sheet's fillings): they format
// every number through texte(), name each row with ligne() before its cells,
// and call signaler() once their table is done. A single-precision field
// prints its own value (Montant::formatValeur); the currency range is its
// range all the same.
#pragma once

#include "framework/Montant.h"
#include "framework/NombreChamp.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace printing {

class MontantsHorsLimites
{
public:
    MontantsHorsLimites(qint32 idProjet, qint32 idElevation) : idProjet_(idProjet), idElevation_(idElevation) {}

    // The row whose cells follow, as a reader finds it on the page (its
    // label or reference).
    void ligne(const QString &nom) { ligne_ = nom; }
    // The amount's text (Montant::format); an amount out of range gives the
    // marker and notes `colonne`, the column's caption.
    QString texte(const framework::Montant &montant, const QString &colonne, int decimales = 2, bool groupes = false);
    QString texte(const framework::Decimal &valeur, const QString &colonne, int decimales = 2, bool groupes = false);
    // A stored number's own text form (TexteChamp, FieldText.h), empty for
    // 0 with `videSiZero`. Out of range: the marker, `colonne` noted.
    QString texte(const framework::NombreChamp &nombre, const QString &colonne, bool videSiZero = false);
    // A stored number with `decimales` decimals (Montant::formatValeur). Out
    // of range: the marker, `colonne` noted as a value's.
    QString chiffres(const framework::NombreChamp &nombre, const QString &colonne, int decimales);
    // The marker, `colonne` noted: for a figure made of a value out of range.
    QString marque(const QString &colonne, bool montant);
    // One message per column noted since the last call, naming the item (the
    // project, for the rows stored under RepereProjet).
    void signaler();

private:
    struct Colonne {
        QString nom;
        QStringList lignes;
        bool montant = true;
    };
    void noter(const QString &colonne, bool montant);

    qint32 idProjet_;
    qint32 idElevation_;
    QString ligne_;
    QList<Colonne> colonnes_;
};

} // namespace printing
