// The dossier benchmark's page recorder (see BenchRecording.h).
#include "bench/dossier/BenchRecording.h"

#include "platform/os/MessageSink.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPaintDevice>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace bench {
namespace {

using namespace platform;

// The index goes into the file as a bare number and the switch in lireMorceau turns it back into a
// type. A type added to DrawOp or moved within it needs its case there changed to match.
static_assert(std::is_same_v<std::variant_alternative_t<6, DrawOp>, PictureOp> && std::variant_size_v<DrawOp> == 7,
              "the recording numbers the operations as DrawOp does");

// Adds up over the documents recorded by the process. The benchmark takes it off the wall time, so
// a run of 5.0 s with 0.4 s of recording counts as 4.6 s.
double secondesEnregistrement = 0;
// The prefix of the last recording, for the statistics written at exit
// (built before the exit routine is registered, so still alive when it runs).
QByteArray prefixeStatistiques;

// Empty both when the variable is unset and when it is set to nothing; either way no recording is
// made.
QByteArray prefixeBanc()
{
    return qgetenv("NOX_BENCH_RECORD");
}

// At exit: the process's own peak resident set, whatever ran after the job.
void ecrireStatistiques()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const QByteArray chemin = prefixeStatistiques + ".stats";
    if (FILE *f = std::fopen(chemin.constData(), "w")) {
        // Linux gives ru_maxrss in kB already, so it is written unconverted. readStats expects
        // exactly these four words, separated by spaces, and checks the first and the third.
        std::fprintf(f, "peak_kb %ld record_s %.6f\n", usage.ru_maxrss, secondesEnregistrement);
        std::fclose(f);
    }
}

// The stream carries no field names, so each pair of operators must keep the same fields in the
// same order. Integer fields go through qint32 on both sides, which fixes their width in the file
// whatever the member's own type.
QDataStream &operator<<(QDataStream &s, const FontSpec &f)
{
    return s << f.name << f.size << f.bold << f.italic << f.underline << f.strikethru << qint32(f.angle);
}
QDataStream &operator>>(QDataStream &s, FontSpec &f)
{
    qint32 angle = 0;
    s >> f.name >> f.size >> f.bold >> f.italic >> f.underline >> f.strikethru >> angle;
    f.angle = angle;
    return s;
}
QDataStream &operator<<(QDataStream &s, const PenSpec &p)
{
    return s << p.color << p.width << qint32(p.style);
}
QDataStream &operator>>(QDataStream &s, PenSpec &p)
{
    qint32 style = 0;
    s >> p.color >> p.width >> style;
    p.style = style;
    return s;
}
QDataStream &operator<<(QDataStream &s, const BrushSpec &b)
{
    return s << b.color << qint32(b.style);
}
QDataStream &operator>>(QDataStream &s, BrushSpec &b)
{
    qint32 style = 0;
    s >> b.color >> style;
    b.style = style;
    return s;
}

// Each operation: its variant index, then its fields; a picture as the
// QPicture of its drawing (index of PictureOp).
void ecrireOp(QDataStream &s, const DrawOp &op)
{
    s << qint32(op.index());
    if (const auto *t = std::get_if<TextOp>(&op)) {
        s << t->origin << t->text << t->font << t->color << t->clip;
    } else if (const auto *l = std::get_if<LineOp>(&op)) {
        s << l->line << l->pen;
    } else if (const auto *r = std::get_if<RectOp>(&op)) {
        s << r->rect << r->pen << r->brush;
    } else if (const auto *e = std::get_if<EllipseOp>(&op)) {
        s << e->rect << e->pen << e->brush << e->arc << e->start << e->end;
    } else if (const auto *p = std::get_if<PolyOp>(&op)) {
        s << p->points << p->closed << p->pen << p->brush;
    } else if (const auto *f = std::get_if<FillOp>(&op)) {
        s << f->rect << f->color;
    } else {
        // The picture operation is drawn alone into a QPicture. The painter must end before the
        // image is streamed, because ending it completes the picture's data.
        QPicture image;
        QPainter painter(&image);
        renderOps(painter, {op});
        painter.end();
        s << image;
    }
}

// Declared without a general body, so a type that has no specialization fails to link instead of
// being read with the wrong fields.
template <typename Op>
DrawOp lireOp(QDataStream &s);
template <>
DrawOp lireOp<TextOp>(QDataStream &s)
{
    TextOp t;
    s >> t.origin >> t.text >> t.font >> t.color >> t.clip;
    return t;
}
template <>
DrawOp lireOp<LineOp>(QDataStream &s)
{
    LineOp l;
    s >> l.line >> l.pen;
    return l;
}
template <>
DrawOp lireOp<RectOp>(QDataStream &s)
{
    RectOp r;
    s >> r.rect >> r.pen >> r.brush;
    return r;
}
template <>
DrawOp lireOp<EllipseOp>(QDataStream &s)
{
    EllipseOp e;
    s >> e.rect >> e.pen >> e.brush >> e.arc >> e.start >> e.end;
    return e;
}
template <>
DrawOp lireOp<PolyOp>(QDataStream &s)
{
    PolyOp p;
    s >> p.points >> p.closed >> p.pen >> p.brush;
    return p;
}
template <>
DrawOp lireOp<FillOp>(QDataStream &s)
{
    FillOp f;
    s >> f.rect >> f.color;
    return f;
}

// Reads one operation and adds it to the page, joining neighbours into one run. Text, line,
// picture, fill gives three pieces: a run of two, the picture, a run of one. On false the page may
// already hold a half-read piece, so the caller must drop it.
bool lireMorceau(QDataStream &s, PageBanc &page)
{
    qint32 index = -1;
    s >> index;
    std::optional<DrawOp> op;
    switch (index) {
    case 0:
        op = lireOp<TextOp>(s);
        break;
    case 1:
        op = lireOp<LineOp>(s);
        break;
    case 2:
        op = lireOp<RectOp>(s);
        break;
    case 3:
        op = lireOp<EllipseOp>(s);
        break;
    case 4:
        op = lireOp<PolyOp>(s);
        break;
    case 5:
        op = lireOp<FillOp>(s);
        break;
    case 6: {
        QPicture image;
        s >> image;
        page.morceaux << image;
        return s.status() == QDataStream::Ok;
    }
    default:
        return false;
    }
    // A new run starts at the top of the page or just after a picture, which keeps the drawing
    // order.
    if (page.morceaux.isEmpty() || !std::holds_alternative<QList<DrawOp>>(page.morceaux.last()))
        page.morceaux << QList<DrawOp>();
    std::get<QList<DrawOp>>(page.morceaux.last()) << *op;
    // Reading past the end of a cut file does not throw; it shows only in the status.
    return s.status() == QDataStream::Ok;
}

} // namespace

void EnregistrerPagesBanc(const PrintDocument &document)
{
    const QByteArray prefixe = prefixeBanc();
    if (prefixe.isEmpty())
        return;
    QElapsedTimer chrono;
    chrono.start();
    // Set before the file is opened, so the statistics are still written when the recording itself
    // fails.
    prefixeStatistiques = prefixe;
    // A local static is initialised once, so the exit routine is registered once however many
    // documents end.
    static const bool inscrit = std::atexit(ecrireStatistiques) == 0;
    Q_UNUSED(inscrit);
    QFile fichier(QString::fromLocal8Bit(prefixe + ".pages"));
    // Opening for writing empties the file: with several documents, the last one's pages remain,
    // whereas the seconds add up.
    if (!fichier.open(QIODevice::WriteOnly)) {
        showMessage(QStringLiteral("NOX_BENCH_RECORD"), fichier.fileName() + QStringLiteral(" : ") + fichier.errorString(),
                    MsgOkOnly | MsgCritical);
        return;
    }
    QDataStream out(&fichier);
    // Must stay equal to the version set in LirePagesBanc, since Qt's encoding of its types
    // depends on it.
    out.setVersion(QDataStream::Qt_6_4);
    out << qint32(document.pageCount());
    for (int p = 1; p <= document.pageCount(); ++p) {
        PrintPage page;
        if (!document.page(p, page)) {
            showMessage(QStringLiteral("NOX_BENCH_RECORD"), QStringLiteral("page %1 could not be read back").arg(p),
                        MsgOkOnly | MsgCritical);
            // The page count is already written, so the file now promises more pages than it holds
            // and LirePagesBanc refuses it.
            return;
        }
        out << page.width << page.height << qint32(page.ops.size());
        for (const DrawOp &op : page.ops)
            ecrireOp(out, op);
    }
    secondesEnregistrement += chrono.nsecsElapsed() / 1e9;
}

bool LirePagesBanc(const QString &chemin, QList<PageBanc> &pages)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&fichier);
    in.setVersion(QDataStream::Qt_6_4);
    qint32 nombre = 0;
    in >> nombre;
    // The status test ends the loop early when a damaged count asks for more pages than the file
    // has.
    for (qint32 p = 0; p < nombre && in.status() == QDataStream::Ok; ++p) {
        PageBanc page;
        qint32 ops = 0;
        in >> page.largeur >> page.hauteur >> ops;
        for (qint32 k = 0; k < ops; ++k)
            if (!lireMorceau(in, page))
                return false;
        pages << page;
    }
    // An empty recording is refused too: floorSeconds takes the first page without checking that
    // there is one.
    return in.status() == QDataStream::Ok && pages.size() == nombre && nombre > 0;
}

void RejouerPageBanc(QPainter &painter, const PageBanc &page)
{
    for (const auto &morceau : page.morceaux) {
        if (const auto *ops = std::get_if<QList<DrawOp>>(&morceau)) {
            renderOps(painter, *ops);
            continue;
        }
        // A picture replays scaled by the device's resolution over its own:
        // recorded in twips, it must not be.
        const QPicture &image = std::get<QPicture>(morceau);
        painter.save();
        // Cancels the replay's own scaling. For a picture at 96 dots per inch on a writer at 1440,
        // the replay enlarges by 15 and this factor is 96 / 1440, or 1/15, so twips stay twips.
        // The save and restore around it keep the factor from reaching the next piece.
        const double echelle = double(image.logicalDpiX()) / painter.device()->logicalDpiX();
        painter.scale(echelle, echelle);
        painter.drawPicture(0, 0, image);
        painter.restore();
    }
}

} // namespace bench
