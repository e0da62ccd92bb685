// One price record as every price source yields it, and the one way the
// import reads numbers.
//
// Sources hand the price over as the text they read; the record is checked
// when it is processed, so a price that is not a plain number is reported
// with its record instead of being read as part of a number ("12,50" is not
// 12). Every number uses "." as the decimal separator, whatever the locale.
#pragma once

#include <QString>

namespace priceimport {

struct EnregistrementPrix {
    QString reference;            // company reference
    QString referenceFournisseur; // supplier reference ("VITRAGE" for a glazing price)
    QString description;
    QString decor;
    QString classe;  // price class
    QString prix;    // the price as written in the source
    QString forfait; // flat-rate switch: "1" asks for flat-rate glazing prices

    void vider() { *this = EnregistrementPrix(); }
};

// An empty or blank reference names nothing: it never matches a row, and a
// record without any reference is listed under this reason.
bool referenceVide(const QString &reference);
extern const QString RaisonReferenceVide;

// Reads a price: blanks around it are ignored, an empty text is 0; otherwise
// an optional sign, digits and an optional "." followed by digits, nothing
// else, within the range of a single-precision number. False for any other
// text (value then 0).
bool lirePrix(const QString &text, float &value);

// The value rounded half away from zero to `decimals` decimals.
double ArrondirPrix(double value, int decimals);

} // namespace priceimport
