// Linear barcodes drawn on the print document as vector bars, encoded by the
// zint library.
//
// Symbology numbers (the numbering the suite's documents store) and what
// each prints, check digits included:
//   0  Code 39, without the optional modulo-43 check character
//   1  Extended Code 39 (full ASCII), without a check character
//   2  Interleaved 2 of 5, without a check digit
//   3  Code 11, its two check digits
//   4  Codabar, without a check character
//   5  MSI Plessey, without a check digit
//   6  UPC-A (11 digits, the check digit added, or 12 with it)
//   8  EAN-13 (12 digits, the check digit added, or 13 with it)
//   9  UPC-E (6 digits, or 7 with the number system digit in front, the
//      check digit added, or 8 with it)
//   10 EAN-8 (7 digits, the check digit added, or 8 with it)
// EAN and UPC take digits only, in exactly those counts: no add-on, and no
// other symbol chosen from the length.
//   11 Code 93, its two check characters
//   13 Code 128 (code sets chosen automatically), its modulo-103 check; the
//      text is carried in ISO 8859-1, so accented Latin letters scan as written
//   16 GS1-128 (application identifiers in brackets)
// Any other number encodes nothing.
//
// Callers: documents of the suite's other programs, while a job composes
// its document.
#pragma once

#include <QString>

namespace printing {

class PrintJob;

// Draws the barcode of `data` with its top left corner at (x, y) in twips,
// bars 0.75 cm high, no human-readable text, and gives the height drawn in
// `hauteur` (twips). Data the symbology refuses (or an unknown symbology)
// draws nothing, gives a height of 0 and is said at every call, with the
// symbology, the data (a long one by its first 40 characters, "..." and its
// length) and the reason; an encoder that cannot be created is said once per
// run.
void ImprimerCodeBarre(PrintJob &job, const QString &data, int symbology, float x, float y, float &hauteur);

// The run starts again: the refusal will be said again (tests).
void resetBarcode();

} // namespace printing
