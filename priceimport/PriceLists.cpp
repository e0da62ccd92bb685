#include "priceimport/PriceLists.h"

#include "framework/Files.h"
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

void signalerEchec(const QFile &file)
{
    platform::showMessage(platform::programTitle(), file.fileName() + QStringLiteral(" : ") + file.errorString(),
                          platform::MsgOkOnly | platform::MsgCritical);
}

bool ouvrir(QFile &file, const QString &path)
{
    file.setFileName(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return true;
    signalerEchec(file);
    return false;
}

// Writes every byte of `bytes` or says why not: a list that a full disk cut
// short is reported once and closed, so it takes no further line.
void ecrireTout(QFile &file, const QByteArray &bytes)
{
    if (file.write(bytes) == bytes.size())
        return;
    signalerEchec(file);
    file.close();
}

} // namespace

const QString ListesImport::Separateur = QStringLiteral(" ; ");

bool ListesImport::creer(const QString &folder)
{
    fermer();
    m_nonTrouveRecu = m_nonInterfaceRecu = false;
    return ouvrir(m_nonTrouve, folder + QStringLiteral("NonTrouve.txt")) &&
           ouvrir(m_nonInterface, folder + QStringLiteral("NonInterface.txt"));
}

void ListesImport::ecrire(QFile &file, bool &received, const QString &header, const QString &line)
{
    if (!file.isOpen())
        return;
    if (!received)
        ecrireTout(file, (header + horodatage() + QStringLiteral("\n\n")).toUtf8());
    received = true;
    if (file.isOpen())
        ecrireTout(file, (line + '\n').toUtf8());
}

void ListesImport::ajouterNonTrouve(const QString &line)
{
    ecrire(m_nonTrouve, m_nonTrouveRecu, QStringLiteral("Liste des articles non trouvés dans FERLINNOX ! "), line);
}

void ListesImport::ajouterNonInterface(const QString &line)
{
    ecrire(m_nonInterface, m_nonInterfaceRecu, QStringLiteral("Liste des articles non trouvés dans l'interface ! "),
           line);
}

void ListesImport::fermer()
{
    // The lines still buffered go out here: a write that falls short is said.
    for (QFile *file : {&m_nonTrouve, &m_nonInterface}) {
        if (file->isOpen() && !file->flush())
            signalerEchec(*file);
        file->close();
    }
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
    if (framework::vs_ShellAttendre(program, command << path) == -1)
        platform::showMessage(platform::programTitle(),
                              QStringLiteral("L'éditeur ") + program + QStringLiteral(" n'a pas pu ouvrir ") + path,
                              platform::MsgOkOnly | platform::MsgExclamation);
}

} // namespace priceimport
