// Order of the placements and conversion of a placed profile; see
// ProfilePlacement.h.
#include "drawing/ProfilePlacement.h"

#include <algorithm>
#include <vector>

#include "drawing/ProfileLibrary.h"
#include "drawing/StoredDrawing.h"

namespace drawing {

void TrieDessins()
{
    const qint32 n = BinDessins.count;
    if (n < 2)
        return;
    struct Cle {
        QString texte;
        DessinBin dessin;
    };
    std::vector<Cle> cles;
    cles.reserve(size_t(n));
    for (qint32 k = 1; k <= n; ++k)
        cles.push_back({QString::number(BinDessins[k].IdProfil) + BinDessins[k].NomProfil, BinDessins[k]});
    // Character by character by code: "12PVC 70" comes before "3ALU".
    std::stable_sort(cles.begin(), cles.end(), [](const Cle &a, const Cle &b) { return a.texte < b.texte; });
    for (qint32 k = 1; k <= n; ++k)
        BinDessins[k] = cles[size_t(k - 1)].dessin;
}

void RegenererProfil(qint16 calque)
{
    // The conversion of the loaded layers into elements comes with the
    // placement of sections on the page; until then a placed profile adds
    // nothing to the model.
    Q_UNUSED(calque);
}

} // namespace drawing
