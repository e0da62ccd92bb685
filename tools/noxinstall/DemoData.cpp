// The demo data; see DemoData.h. Dispatches each database to its writer.
#include "tools/noxinstall/DemoData.h"

#include "datalayer/schema/DatabaseWriter.h"
#include "tools/noxinstall/DemoCatalogue.h"
#include "tools/noxinstall/DemoProject.h"
#include "tools/noxinstall/Metafile.h"
#include "tools/noxinstall/RowSink.h"

#include <QRect>

namespace noxinstall {

DemoData::DemoData(const Options &options) : m_options(options) {}

// Runs the one writer that matches kind and passes its result back unchanged. The project,
// tracking and fabrication writers all get the same m_options.items, so their rows are built for
// the same item count; m_options.prices goes to the parameter writer alone.
bool DemoData::write(schema::Kind kind, schema::DatabaseWriter &writer) const
{
    RowSink rows(writer);
    switch (kind) {
    case schema::Kind::Parametres:
        return demo::writeParametres(rows, m_options.prices);
    case schema::Kind::Projet:
        return demo::writeProjet(rows, m_options.items);
    case schema::Kind::Divers:
        return demo::writeDivers(rows);
    case schema::Kind::Dessins:
        return demo::writeDessins(rows);
    case schema::Kind::Suivi:
        return demo::writeSuivi(rows, m_options.items);
    // Both fabrication kinds share one writer and so take the same arguments.
    case schema::Kind::FabTmp:
    case schema::Kind::Fab:
        return demo::writeFabrication(rows, m_options.items);
    case schema::Kind::PrixImport:
        return demo::writePrixImport(rows);
    // No rows are written for these kinds, yet the result is true, so the caller does not take
    // them for a failed write.
    case schema::Kind::System:
    case schema::Kind::Captions:
    case schema::Kind::FabTemplate:
        return true;
    }
    return true;
}

QHash<QString, QString> DemoData::companyFlags() const
{
    // Only this method tests the demo option; write() and logo() do not look at it.
    if (!m_options.demo)
        return {};
    return {{QStringLiteral("E_Divers_NomSociete"), QStringLiteral("Menuiserie Martin & Fils")},
            {QStringLiteral("E_Divers_IdSite"), QStringLiteral("1")},
            {QStringLiteral("E_Divers_NomSite"), QStringLiteral("LYON")},
            {QStringLiteral("E_Divers_DescriptionSite"), QStringLiteral("Atelier de Lyon")},
            {QStringLiteral("E_Imp_FA_CondenserDescription"), QStringLiteral("-1")}};
}

QByteArray DemoData::logo() const
{
    // A house front: walls, a door and two windows.
    MetafilePicture p;
    p.width = 600;
    p.height = 300;
    // The door spans x 250 to 350, centred on the 600-wide front.
    p.frames << QRect(0, 0, 600, 300) << QRect(250, 0, 100, 180);
    // Each window lies 60 from its side: 60 to 180 and 420 to 540.
    p.panes << QRect(60, 120, 120, 100) << QRect(420, 120, 120, 100);
    // The two segments meet at x = 300 and together cover the full width at y = 300.
    p.lines << QLine(0, 300, 300, 300) << QLine(300, 300, 600, 300);
    return buildMetafile(p);
}

} // namespace noxinstall
