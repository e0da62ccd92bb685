// The drawing model's tables and their growth; see DrawingModel.h.
#include "drawing/model/DrawingModel.h"

namespace drawing {

// Holds the six global tables of the drawing and hands out new rows by index. An add first raises
// the count, then lengthens the table so that zero rows remain past the last used one. Lengthening
// may move the rows, so callers keep an index across an add, not a reference.
DrawingTable<Primaire> TablePrimaires;
DrawingTable<TexteDessin> TableTextes;
DrawingTable<CoteDessin> TableCotes;
DrawingTable<PointCote> TablePointsCotes;
DrawingTable<RefMotif> TableRefMotifs;
DrawingTable<PointPlacement> TablePlacements;

namespace {

// The side tables' rule: when a row is added and the highest index is below
// the new count + 1, it becomes the new count + 10.
template <typename Row> qint32 ajouterLigne(DrawingTable<Row> &table)
{
    // Tested before the count is raised, so a refused row leaves the table as it was.
    if (table.count >= MaxElementsModele)
        throw ModeleTropGrand{};
    ++table.count;
    // With a highest index of 25, count 25 grows the table to 35.
    if (table.highestIndex() < table.count + 1)
        table.growTo(table.count + 10);
    return table.count;
}

} // namespace

void InitTablesDessin()
{
    TablePrimaires.recreate(1000);
    TableTextes.recreate(25);
    TableCotes.recreate(25);
    TablePointsCotes.recreate(100);
    TableRefMotifs.recreate(100);
    TablePlacements.recreate(10);
}

void AgranditTablePrimaires()
{
    // From the initial highest index of 1000, count 996 changes nothing (1000 < 1000 is false) and
    // count 997 grows the table to 1997.
    if (TablePrimaires.highestIndex() < TablePrimaires.count + 4)
        TablePrimaires.growTo(TablePrimaires.count + 1000);
}

qint32 AjoutePrimaire()
{
    if (TablePrimaires.count >= MaxElementsModele)
        throw ModeleTropGrand{};
    ++TablePrimaires.count;
    AgranditTablePrimaires();
    return TablePrimaires.count;
}

qint32 AjouteTexte()
{
    return ajouterLigne(TableTextes);
}

qint32 AjouteCote()
{
    return ajouterLigne(TableCotes);
}

qint32 AjoutePointCote()
{
    return ajouterLigne(TablePointsCotes);
}

qint32 AjouteRefMotif()
{
    return ajouterLigne(TableRefMotifs);
}

qint32 IndexPointCoteDessin(qint32 idCote)
{
    for (qint32 k = 1; k <= TablePointsCotes.count; ++k)
        if (TablePointsCotes[k].IdCote == idCote)
            return k;
    return -1;
}

std::pair<qint16, qint16> NaturesConge(qint16 type)
{
    switch (type) {
    case 32:
        return {33, 34};
    case 42:
        return {43, 44};
    case 2:
        return {8, 10};
    default:
        return {0, 0};
    }
}

} // namespace drawing
