// The two lists of an import, in the temporary folder: "NonTrouve.txt" (the
// records and texts that matched nothing) and "NonInterface.txt" (company
// references that no record touched). Both are created empty when the import
// starts, replacing earlier ones; each gets its header before its first line.
//
// Called by the price update (lines) and the import driver (creation,
// closing, opening in the editor). Lines are UTF-8 text, one per line.
#pragma once

#include <QFile>
#include <QString>

namespace priceimport {

class ListesImport
{
public:
    // Creates both lists empty in `folder`; false (after a message) when one
    // cannot be created.
    bool creer(const QString &folder);
    // Adds one line to "NonTrouve.txt", its header first when it is the first.
    void ajouterNonTrouve(const QString &line);
    // Adds one line to "NonInterface.txt", with the interface list's header
    // first when it is the first.
    void ajouterNonInterface(const QString &line);
    void fermer();

    bool nonTrouveRecu() const { return m_nonTrouveRecu; }
    bool nonInterfaceRecu() const { return m_nonInterfaceRecu; }
    QString cheminNonTrouve() const { return m_nonTrouve.fileName(); }
    QString cheminNonInterface() const { return m_nonInterface.fileName(); }

    // The separator between the values of one line.
    static const QString Separateur;

private:
    void ecrire(QFile &file, bool &received, const QString &header, const QString &line);

    QFile m_nonTrouve;
    QFile m_nonInterface;
    bool m_nonTrouveRecu = false;
    bool m_nonInterfaceRecu = false;
};

// Opens a list in the user's text editor and waits until it is closed: the
// program that $VISUAL names, else $EDITOR, else xdg-open, started with the
// file as one argument and never through a shell.
void ouvrirDansEditeur(const QString &path);

} // namespace priceimport
