// Lotcourier's run; see Exportation.h.
#include "export/Exportation.h"

#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectReaders.h"
#include "datalayer/project/ProjectRecordsets.h"
#include "datalayer/project/ReadTransaction.h"
#include "datalayer/startup/Folders.h"
#include "datalayer/startup/SystemDatabase.h"
#include "export/ChampsLibres.h"
#include "export/ComponentsFile.h"
#include "export/ExportDescriptions.h"
#include "export/InputFile.h"
#include "export/XmlExport.h"
#include "framework/Files.h"
#include "framework/Handover.h"
#include "framework/SettingsFile.h"
#include "platform/os/DeferredSync.h"
#include "platform/os/FileNames.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramInfo.h"
#include "platform/os/SafeOpen.h"
#include "platform/os/SystemError.h"

#include <QFile>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace projectexport {

qint32 IdLot = 0;
qint32 IdDossier = 0;
qint32 IdRepere = 0;
int IdElevationCourante = 0;
QString CheminExport;
int DossierExport = -1;
QString NomProjetExport;
platform::RecordsetPtr RsPosteMO;
bool DessinsIncomplets = false;
DessinsExport Dessins;

namespace {

// A start parameter read as an id: a whole 32-bit number, 0 when missing or
// empty; any other value ends the run after saying so.
qint32 lireNombre(const char *key)
{
    return framework::ph_ReadProcId(QLatin1String(SectionInterfaces), QLatin1String(key));
}

// An id kept for the run that selects nothing: any value is taken, one that
// spells no id as 0.
qint32 lireNombreSansEffet(const char *key)
{
    return framework::ph_ReadProcIdKept(QLatin1String(SectionInterfaces), QLatin1String(key));
}

void avertir(const QString &text)
{
    platform::showMessage(platform::programTitle(), text, platform::MsgOkOnly);
}

// Where a path of the run's files (CheminExport + name) begins its name in
// DossierExport: past Path's last "/".
qsizetype debutNomDansDossier()
{
    return CheminExport.lastIndexOf(QLatin1Char('/')) + 1;
}

// The output folder named through a symbolic link: a link of this user's or
// root's, the user's own way to name a folder, is read once on a descriptor
// of the link itself and the folder it names opened by the rule of any output
// folder (a link there is not followed again); the run then works in the
// folder opened, whatever the link later becomes. A link of another user
// could lead the run anywhere and stays refused.
platform::SafeOpenResult ouvrirDossierParLien(const QString &dossier)
{
    const platform::SafeOpenResult refuse{-1, 0, platform::SafeOpenRefusal::FolderLink};
    QByteArray nom = QFile::encodeName(dossier);
    while (nom.size() > 1 && nom.endsWith('/'))
        nom.chop(1);
    const int lien = ::open(nom.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (lien < 0)
        return platform::SafeOpenResult{-1, errno, platform::SafeOpenRefusal::None};
    struct stat st {
    };
    QByteArray cible(PATH_MAX, '\0');
    ssize_t taille = -1;
    if (::fstat(lien, &st) == 0 && S_ISLNK(st.st_mode) && (st.st_uid == ::geteuid() || st.st_uid == 0))
        taille = ::readlinkat(lien, "", cible.data(), size_t(cible.size()));
    ::close(lien);
    if (taille <= 0 || taille >= cible.size())
        return refuse;
    cible.truncate(taille);
    if (!cible.startsWith('/'))
        cible.prepend(nom.left(nom.lastIndexOf('/') + 1));
    return platform::openFolderSafely(QFile::decodeName(cible));
}

// Opens the folder of the run's files as DossierExport; false after the
// message that says why it cannot be.
bool ouvrirDossierExport()
{
    const qsizetype debut = debutNomDansDossier();
    const QString dossier = debut == 0 ? QStringLiteral(".") : CheminExport.left(debut);
    platform::SafeOpenResult ouvert = platform::openFolderSafely(dossier);
    if (ouvert.refusal == platform::SafeOpenRefusal::FolderLink)
        ouvert = ouvrirDossierParLien(dossier);
    if (ouvert.refused()) {
        avertir(platform::safeOpenRefusalText(dossier, ouvert.refusal));
        return false;
    }
    if (!ouvert.opened()) {
        avertir(QStringLiteral("Impossible d'ouvrir le dossier ") + dossier + QStringLiteral(" : ") +
                platform::systemErrorText(ouvert.error));
        return false;
    }
    DossierExport = ouvert.fd;
    return true;
}

// Closes DossierExport when the run ends, after every file of the run (the
// drawings not named are removed first, while the folder is open).
struct DossierExportFerme {
    ~DossierExportFerme()
    {
        Dessins.clear();
        if (DossierExport >= 0)
            ::close(DossierExport);
        DossierExport = -1;
    }
};

// The path of the file `nom` of DossierExport, as messages give it.
QString cheminDansDossier(const QString &nom)
{
    return CheminExport.left(debutNomDansDossier()) + nom;
}

// What a refused run leaves unwritten, said at the end of its message.
QString nonEcrit(const QString &saisie, const QString &composants)
{
    return QStringLiteral("Aucun fichier de l'exportation n'est écrit : ni ") + ex_NomDansDossier(saisie) +
           QStringLiteral(", ni ") + ex_NomDansDossier(composants) +
           QStringLiteral(", ni les dessins DES_*.wmf ; le dossier ") + cheminDansDossier(QString()) +
           QStringLiteral(" reste tel qu'il était.");
}

// Names the drawings, the input file and the components file together;
// false after the message naming each file that could not take its name.
bool nommerFichiers(XmlFlux &saisie, XmlFlux &composants)
{
    std::vector<platform::SaveFile *> dessins;
    for (const std::unique_ptr<platform::SaveFile> &fichier : Dessins.fichiers)
        dessins.push_back(fichier.get());
    if (!nommerEnsemble(saisie, composants, dessins)) {
        for (const platform::SaveFile *fichier : dessins)
            if (fichier->failed())
                avertir(QStringLiteral("Impossible d'écrire le fichier ") + cheminDansDossier(fichier->path()) +
                        QStringLiteral(" : ") + fichier->errorText());
        return false;
    }
    Dessins.fichiers.clear();
    // An item without a picture any more: its previous drawing must not
    // pass for it.
    bool retires = true;
    for (const QString &nom : std::as_const(Dessins.sansImage)) {
        if (::unlinkat(DossierExport, QFile::encodeName(nom).constData(), 0) != 0 && errno != ENOENT) {
            avertir(QStringLiteral("Impossible de supprimer le fichier ") + cheminDansDossier(nom) +
                    QStringLiteral(" : ") + platform::systemErrorText(errno));
            retires = false;
        }
    }
    return retires;
}

} // namespace

QString ex_CheminFichier(const QString &prefixe, const QString &nomProjet, const QString &extension)
{
    return CheminExport + prefixe + platform::safeNameAfterPrefix(nomProjet) + extension;
}

QString ex_NomDansDossier(const QString &chemin)
{
    return chemin.mid(debutNomDansDossier());
}

void OuvrirBasesExport()
{
    datalayer::par_OpenDB();
    RsPosteMO = platform::Recordset::openTable(datalayer::DbParametres, QStringLiteral("tbl_PosteMO"), true);
    RsPosteMO->setIndex(QStringLiteral("Cle_PosteMO"));
    datalayer::sai_OpenDB();
    datalayer::div_OpenDB();
    datalayer::fab_OpenDB();
}

void FermerBasesExport()
{
    datalayer::sai_CloseDB();
    if (RsPosteMO)
        RsPosteMO->close();
    RsPosteMO.reset();
    if (datalayer::DbParametres)
        datalayer::DbParametres->close();
    datalayer::sys_CloseDB();
}

bool TraiterExportation()
{
    IdLot = lireNombreSansEffet("IdLot");
    IdDossier = lireNombre("IdDossier");
    IdRepere = lireNombreSansEffet("IdRepere");
    DessinsIncomplets = false;
    CheminExport = framework::ph_ReadProcValue(framework::IniText, QLatin1String(SectionInterfaces),
                                               QStringLiteral("Path"), datalayer::CheminTrf);
    if (!framework::vs_DossierExiste(CheminExport)) {
        avertir(QStringLiteral("Chemin ") + CheminExport + QStringLiteral(" n'existe pas !"));
        return false;
    }
    const DossierExportFerme fermeture;
    if (!ouvrirDossierExport())
        return false;

    OuvrirBasesExport();
    const datalayer::LectureUnique lecture(
        {datalayer::CnProjet, datalayer::DbParametres, datalayer::CnDivers, datalayer::CnFabTmp});
    if (datalayer::sai_OuvreProjet(IdDossier)) {
        // The main application only starts an export for an existing project:
        // say so rather than end without a file and without a word.
        avertir(QStringLiteral("Projet ") + QString::number(IdDossier) + QStringLiteral(" n'existe pas !"));
        return false;
    }
    NomProjetExport = datalayer::sai_ProjetNom(IdDossier);

    // A folder that takes no file is said once, before anything is composed.
    const QString cheminSaisie = ex_CheminFichier(QStringLiteral("LGN_"), NomProjetExport, QStringLiteral(".xml"));
    const QString cheminComposants = ex_CheminFichier(QStringLiteral("DT_"), NomProjetExport, QStringLiteral(".xml"));
    XmlFlux saisie(DossierExport, ex_NomDansDossier(cheminSaisie), cheminSaisie);
    if (!saisie.valide())
        return false;
    saisie.nonEcrit(nonEcrit(cheminSaisie, cheminComposants));
    {
        const Balise racine(saisie, "ExportationSaisieFerlinNOX");
        {
            const Balise clients = racine.enfant("Clients");
            const Balise client = clients.enfant("Client");
            TraiterClient(datalayer::sai_ProjetClient(IdDossier), client);
        }
        const Balise dossiers = racine.enfant("Dossiers");
        const Balise dossier = dossiers.enfant("Dossier");
        TraiterDossier(IdDossier, dossier);
    }
    if (!saisie.achever() || DessinsIncomplets)
        return false;
    XmlFlux composants(DossierExport, ex_NomDansDossier(cheminComposants), cheminComposants);
    if (!composants.valide())
        return false;
    composants.nonEcrit(nonEcrit(cheminSaisie, cheminComposants));
    if (!ex_EcrireComposantsCharges(IdDossier, NomProjetExport, composants))
        return false;

    // The drawing files were written whole without a sync each: one sync
    // of the folder makes them all durable before they take their names.
    QString error;
    if (!platform::syncFolder(DossierExport, error)) {
        avertir(QStringLiteral("Impossible d'écrire le fichier ") + CheminExport + QStringLiteral(" : ") + error);
        return false;
    }
    return nommerFichiers(saisie, composants);
}

void resetExportation()
{
    IdLot = IdDossier = IdRepere = 0;
    IdElevationCourante = 0;
    CheminExport.clear();
    NomProjetExport.clear();
    RsPosteMO.reset();
    DessinsIncomplets = false;
    Dessins.clear();
    resetChampsLibres();
    resetInputFile();
    resetComponentsFile();
    resetExportDescriptions();
}

} // namespace projectexport
