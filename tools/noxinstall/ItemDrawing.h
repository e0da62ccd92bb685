// The stored vector drawing of a demo item and the profile sections of the
// demo's profile library, written by the suite's drawing writers
// (drawing/stored/StoredDrawingWriter.h, drawing/stored/ProfileSectionWriter.h): fixed-size
// little-endian records per column, each column in the suite's compressed form.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace noxinstall {

// Shape of a demo item, in millimetres.
struct ItemShape {
    QString name;
    int width = 1000;
    int height = 1000;
    int leaves = 1;    // 0: fixed frame
    bool door = false; // a door: no bottom frame member
    int vent = 0;      // diameter of a round vent in the first glazing (0: none)
};

// The eleven columns of a type-4 row of tbl_DessinAssocie, compressed, in the
// order BinGroupes, BinDessins, BinPrimaires, BinConges, BinTraits, BinTextes,
// BinMotifs, BinCotes, BinPointsCotes, BinHachures, BinPointsHachures
// (BinGroupes is left null). The drawing depends on the shape's sizes,
// leaves and vent only, not on its name.
struct StoredDrawing {
    QList<QString> columns;
    QList<QByteArray> values;
};
StoredDrawing itemDrawing(const ItemShape &shape);

// A profile of the library: key and its ten compressed layers.
struct ProfileSection {
    int id;
    QString name;
    QList<QString> columns;
    QList<QByteArray> values;
};
QList<ProfileSection> profileSections();

} // namespace noxinstall
