// The page recorder of the dossier benchmark. foliopress_bench registers it
// as the observer of its print documents (FoliopressBench.cpp); when
// NOX_BENCH_RECORD names a file prefix, every document that ends has each
// page's drawing operations recorded into "<prefix>.pages", so that
// bench_dossier can replay exactly those operations through a plain
// QPdfWriter as the floor of the dossier; at exit the process writes its own
// peak resident memory and the seconds the recording took into
// "<prefix>.stats" ("peak_kb <n> record_s <seconds>"). Without the variable
// nothing is recorded. The programs the suite ships hold none of this.
//
// The operations are kept as they are (texts, lines, rectangles, ellipses,
// polygons, fills), so that the replay asks the PDF engine for the same
// things the job did; a picture (a metafile or an image) is kept as the
// QPicture of its drawing, which replays what its player drew.
#pragma once

#include "platform/print/PrintDocument.h"

#include <QList>
#include <QPicture>
#include <QString>
#include <variant>

class QPainter;

namespace bench {

// Records the document's pages when NOX_BENCH_RECORD is set; a failure is
// said.
void EnregistrerPagesBanc(const platform::PrintDocument &document);

// The observer that records every document as it ends.
class EnregistreurBanc : public platform::DocumentObserver
{
public:
    void documentEnded(const platform::PrintDocument &document) override { EnregistrerPagesBanc(document); }
};

// A recorded page: runs of operations and the pictures between them.
struct PageBanc {
    double largeur = 0; // twips
    double hauteur = 0;
    QList<std::variant<QList<platform::DrawOp>, QPicture>> morceaux;
};

// The pages of a recording; false when the file is missing or damaged.
bool LirePagesBanc(const QString &chemin, QList<PageBanc> &pages);

// Draws a recorded page on a painter whose user space is in twips.
void RejouerPageBanc(QPainter &painter, const PageBanc &page);

} // namespace bench
