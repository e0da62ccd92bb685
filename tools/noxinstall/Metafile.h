// A small Windows metafile of an item's outline: rectangles and lines drawn
// with one pen and two brushes, written by the suite's metafile writer. The suite prints it as the item
// picture when an item has no vector drawing, and as the company logo.
#pragma once

#include <QByteArray>
#include <QLine>
#include <QList>
#include <QRect>

namespace noxinstall {

struct MetafilePicture {
    int width = 1000; // logical units (the item's millimetres)
    int height = 1000;
    QList<QRect> frames; // drawn white (frame profiles)
    QList<QRect> panes;  // drawn light blue (glazing)
    QList<QLine> lines;  // opening marks
};

QByteArray buildMetafile(const MetafilePicture &picture);

} // namespace noxinstall
