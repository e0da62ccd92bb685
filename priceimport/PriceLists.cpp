// The import's lists, written whole or not at all; see PriceLists.h.
#include "priceimport/PriceLists.h"

#include "framework/Files.h"
#include "platform/os/HeldFolder.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramInfo.h"

#include <QDateTime>
#include <QProcess>

namespace priceimport {
namespace {

QString horodatage()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

void signalerEchec(const QString &path, const QString &reason)
{
    platform::showMessage(platform::programTitle(),
                          QStringLiteral("Le fichier ") + path + QStringLiteral(" n'a pas pu être écrit : ") + reason,
                          platform::MsgOkOnly | platform::MsgCritical);
}

} // namespace

const QString ListesImport::Separateur = QStringLiteral(" ; ");

bool ListesImport::ouvrir(Liste &liste, const QString &path)
{
    liste = Liste();
    liste.chemin = path;
    // In the run's temporary folder, the list is written through the folder
    // the start-up checked and holds, whatever its name leads to meanwhile.
    QString nom;
    const int dossier = platform::heldFolderOf(path, &nom);
    liste.fichier =
        dossier >= 0 ? std::make_unique<platform::SaveFile>(dossier, nom) : std::make_unique<platform::SaveFile>(path);
    if (liste.fichier->open())
        return true;
    signalerEchec(path, liste.fichier->errorText());
    liste.fichier.reset();
    return false;
}

bool ListesImport::creer(const QString &folder)
{
    return ouvrir(m_nonTrouve, folder + QStringLiteral("NonTrouve.txt")) &&
           ouvrir(m_nonInterface, folder + QStringLiteral("NonInterface.txt"));
}

void ListesImport::ecrire(Liste &liste, const QString &header, const QString &line)
{
    if (!liste.fichier)
        return;
    // A write the disk refuses is kept by the file and said when it closes.
    if (!liste.recue)
        liste.fichier->write((header + horodatage() + QStringLiteral("\n\n")).toUtf8());
    liste.recue = true;
    liste.fichier->write((line + '\n').toUtf8());
}

void ListesImport::ajouterNonTrouve(const QString &line)
{
    ecrire(m_nonTrouve, QStringLiteral("Liste des articles non trouvés dans FERLINNOX ! "), line);
}

void ListesImport::ajouterNonInterface(const QString &line)
{
    ecrire(m_nonInterface, QStringLiteral("Liste des articles non trouvés dans l'interface ! "), line);
}

bool ListesImport::fermer(Liste &liste)
{
    if (!liste.fichier)
        return liste.ecrite;
    liste.ecrite = liste.fichier->commit();
    if (!liste.ecrite)
        signalerEchec(liste.chemin, liste.fichier->errorText());
    liste.fichier.reset();
    return liste.ecrite;
}

bool ListesImport::fermer()
{
    const bool nonTrouve = fermer(m_nonTrouve);
    const bool nonInterface = fermer(m_nonInterface);
    return nonTrouve && nonInterface;
}

void ouvrirDansEditeur(const QString &path)
{
    QStringList command;
    for (const char *variable : {"VISUAL", "EDITOR"}) {
        command = QProcess::splitCommand(qEnvironmentVariable(variable));
        if (!command.isEmpty())
            break;
    }
    if (command.isEmpty())
        command = {QStringLiteral("xdg-open")};
    const QString program = command.takeFirst();
    // The editor reads the list by its name: only while that name still
    // leads to the folder the run wrote it in (a folder swapped in is said
    // and the list is not shown from it).
    if (platform::heldFolderOf(path, nullptr) >= 0 && !platform::heldFolderInPlace())
        return;
    if (framework::vs_ShellAttendre(program, command << path) == -1)
        platform::showMessage(platform::programTitle(),
                              QStringLiteral("L'éditeur ") + program + QStringLiteral(" n'a pas pu ouvrir ") + path,
                              platform::MsgOkOnly | platform::MsgExclamation);
}

} // namespace priceimport
