// The two lists of an import, in the temporary folder: "NonTrouve.txt" (the
// records and texts that matched nothing) and "NonInterface.txt" (company
// references that no record touched). Both are started empty when the import
// starts and each replaces the earlier list at the end of the run; each gets
// its header before its first line.
//
// Each list is written whole or not at all (platform/os/SaveFile.h): a list
// that the temporary folder cannot hold (a full disk, a file-size limit) is
// said once at the end with the system's reason, and the earlier list stays
// in place, so the user never reads a list cut short as if it were complete.
//
// In the run's temporary folder, both lists are written through the folder
// held since the start-up (platform/os/HeldFolder.h), and the editor is
// handed a list only while the folder's name still leads to that folder.
//
// Called by the price update (lines) and the import driver (creation,
// closing, opening in the editor). Lines are UTF-8 text, one per line.
#pragma once

#include "platform/os/SaveFile.h"

#include <QString>
#include <memory>

namespace priceimport {

class ListesImport
{
public:
    // Starts both lists in `folder`; false (after a message) when the folder
    // does not take them.
    bool creer(const QString &folder);
    // Adds one line to "NonTrouve.txt", its header first when it is the first.
    void ajouterNonTrouve(const QString &line);
    // Adds one line to "NonInterface.txt", with the interface list's header
    // first when it is the first.
    void ajouterNonInterface(const QString &line);
    // Gives each list its name; false when one could not be written whole,
    // after a message that names it and says why.
    bool fermer();

    // Whether the list received a line (it is then opened in the editor once
    // it was written whole).
    bool nonTrouveRecu() const { return m_nonTrouve.recue; }
    bool nonInterfaceRecu() const { return m_nonInterface.recue; }
    // Whether the list took its name with every line (after fermer()).
    bool nonTrouveEcrite() const { return m_nonTrouve.ecrite; }
    bool nonInterfaceEcrite() const { return m_nonInterface.ecrite; }
    QString cheminNonTrouve() const { return m_nonTrouve.chemin; }
    QString cheminNonInterface() const { return m_nonInterface.chemin; }

    // The separator between the values of one line.
    static const QString Separateur;

private:
    struct Liste {
        QString chemin;
        std::unique_ptr<platform::SaveFile> fichier; // while the list is open
        bool recue = false;
        bool ecrite = false;
    };
    bool ouvrir(Liste &liste, const QString &path);
    bool fermer(Liste &liste);
    void ecrire(Liste &liste, const QString &header, const QString &line);

    Liste m_nonTrouve;
    Liste m_nonInterface;
};

// Opens a list in the user's text editor and waits until it is closed: the
// program that $VISUAL names, else $EDITOR, else xdg-open, started with the
// file as one argument and never through a shell; nothing is opened from a
// temporary folder swapped during the run.
void ouvrirDansEditeur(const QString &path);

} // namespace priceimport
