// The drawing surface: a single picture drawn with the same operations and
// font properties as the print document, in a coordinate space of its own,
// cleared and saved to a picture file: a Windows metafile of the operations
// themselves (MetafileWriter.h) for a ".wmf" name, else a raster image. Used
// when an item drawing is exported to a file instead of being printed.
//
// Units: the coordinate space's units; font sizes count in those units too
// (a size of 10 is 10 units high), since the surface has no paper.
#pragma once

#include "platform/print/PrintCanvas.h"

#include <QImage>

namespace platform {

class DrawingSurface : public PrintCanvas
{
public:
    // Erases the picture.
    void clear();
    // Size of the saved picture, in pixels.
    void setSize(int width, int height);
    QSize size() const { return size_; }
    // The part of the coordinate space shown over the whole picture.
    void setCoordinateSpace(const QRectF &space);
    QRectF coordinateSpace() const { return space_; }
    // Coordinate units to the inch on paper, for a saved metafile's size.
    void setUnitsPerInch(int units) { unitsPerInch_ = units; }
    const QList<DrawOp> &ops() const { return ops_; }

    // The picture on white.
    QImage toImage() const;
    // Saves the picture as a metafile when the file name ends in ".wmf"
    // (without regard to case), else in the raster format its extension
    // names (PNG when Qt has no writer for it); false with `error` on failure.
    bool savePicture(const QString &path, QString *error = nullptr) const;
    // Saves the operations as a Windows metafile over the coordinate space,
    // whatever the file's name; false with `error` on failure.
    bool saveMetafile(const QString &path, QString *error = nullptr) const;

protected:
    void addOp(DrawOp op) override;
    FontSpec deviceFont(const FontSpec &font) const override;

private:
    QSize size_{100, 100};
    QRectF space_{0, 0, 100, 100};
    int unitsPerInch_ = 1440;
    QList<DrawOp> ops_;
};

} // namespace platform
