// The demo's project data: one client with its address, one project with its
// dates, settings, free fields, rebates and environment variables, its items
// (windows, a french window, a door, a laundry window with a round vent, a
// site brief of several pages and no filling of the workshop's, and a fixed
// frame, repeated to --items)
// plus the project-level item 32767, each with details of every kind, prices,
// copies, glazing bars, a stored vector drawing and a metafile picture; a lot
// holding the items; and the fabrication rows of that lot (components of every
// family, informations, messages, fillings, labour and prices).
#pragma once

#include "tools/noxinstall/ItemDrawing.h"

#include <QList>

namespace noxinstall {

class RowSink;

namespace demo {

constexpr int kClient = 1;
constexpr int kProject = 1;
constexpr int kLot = 1;
constexpr int kProjectItem = 32767;

// The shapes of the project's items, numbered 1 to `count`.
QList<ItemShape> itemShapes(int count);

bool writeProjet(RowSink &rows, int items);
bool writeFabrication(RowSink &rows, int items);
bool writeSuivi(RowSink &rows, int items);

} // namespace demo
} // namespace noxinstall
