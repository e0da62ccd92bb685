/*
 * Opens the system database and answers lookups by name, code or id. Object, rebate and message
 * lookups share recordsets that stay open and rest on their key index; a search by name switches
 * the index and then puts it back. Protocol and interface lookups, and the search for a list of
 * names, open a recordset of their own and close it. sys_OpenDB must have succeeded before any
 * lookup, and the shared recordsets have one current row that each lookup moves.
 */
#include "datalayer/startup/SystemDatabase.h"

#include "datalayer/startup/Folders.h"

#include "framework/FrameworkMessages.h"
#include "framework/Translation.h"
#include "platform/os/FileNames.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/ProgramInfo.h"

#include <optional>

namespace datalayer {

// Null until sys_OpenDB and again after sys_CloseDB. The flag reader tests RsFlagDefinition for
// null before seeking; the lookups below do not test theirs.
platform::DatabasePtr DbSysteme;
platform::RecordsetPtr RsSysObjet;
platform::RecordsetPtr RsSysFeuillure;
platform::RecordsetPtr RsFlagDefinition;
platform::RecordsetPtr RsMessageKAV;
platform::RecordsetPtr RsVariablesSys;

namespace {

const QString ObjectKey = QStringLiteral("Cle_SysObjet");
const QString ObjectNameKey = QStringLiteral("Cle_NomObjet");
const QString RebateKey = QStringLiteral("Cle_SysFeuillure");
const QString RebateNameKey = QStringLiteral("Cle_NomFeuillure");

// The index is set at once because a seek compares its values with the columns of the current
// index.
platform::RecordsetPtr openIndexed(const QString &table, const QString &index)
{
    platform::RecordsetPtr rs = platform::Recordset::openTable(DbSysteme, table, true);
    rs->setIndex(index);
    return rs;
}

// Code of a kind by name, sought on a recordset that is on its name index.
int codeSought(const platform::RecordsetPtr &rs, const QString &groupField, const QString &typeField,
               const QString &name)
{
    // 0 stands for an unknown name.
    if (!rs->seek(QStringLiteral("="), {name}))
        return 0;
    const int group = rs->value(groupField).toInt();
    const int type = rs->value(typeField).toInt();
    // Group 3 with type 2 gives 302, and the group's own row, with type 0, gives 3. Types must
    // stay below 100 for the code to split back into the same pair.
    return type != 0 ? group * 100 + type : group;
}

// Code of a kind by name: the name index is used for the one seek, then the
// recordset goes back to its (group, type) index for the other readers.
int codeByName(const platform::RecordsetPtr &rs, const QString &nameIndex, const QString &keyIndex,
               const QString &groupField, const QString &typeField, const QString &name)
{
    rs->setIndex(nameIndex);
    const int code = codeSought(rs, groupField, typeField, name);
    // translatedNameAt seeks by group and type on this same recordset, so leaving the name index
    // in place would break the next lookup. The code is already read, as the index change moves
    // the current row.
    rs->setIndex(keyIndex);
    return code;
}

// Expects the key index, with values in the order group, type. It moves the shared current row, so
// it must not be called while the same recordset is being walked.
QString translatedNameAt(const platform::RecordsetPtr &rs, int group, int type)
{
    if (!rs->seek(QStringLiteral("="), {group, type}))
        return QString();
    return framework::trd_Traduire(rs->value(QStringLiteral("tNom")).toString());
}

// One protocol row, read through its own table-type recordset.
struct Protocol {
    QString name;
    QString type;
    int parameterKind = 0;
    QString extension;
    QString folder;
};

// Empty when the id has no row, which lets each reader choose its own fallback. Every call opens
// and closes the table, so a caller needing several fields pays for each reader.
std::optional<Protocol> protocol(int protocolId)
{
    platform::RecordsetPtr rs = openIndexed(QStringLiteral("tbl_ProtocolCN"), QStringLiteral("Cle_Protocol_Id"));
    std::optional<Protocol> found;
    if (rs->seek(QStringLiteral("="), {protocolId})) {
        // The fields are copied out here because the recordset is closed before the result is
        // returned.
        found = Protocol{rs->value(QStringLiteral("tNom")).toString(), rs->value(QStringLiteral("tType")).toString(),
                         rs->value(QStringLiteral("oTypeParametrage")).toInt(),
                         rs->value(QStringLiteral("tFileExtension")).toString(),
                         rs->value(QStringLiteral("tDirName")).toString()};
    }
    rs->close();
    return found;
}

} // namespace

void sys_OpenDB()
{
    // File names have case on Linux, so the name is resolved without regard to it.
    const QString path = platform::resolveNoCase(CheminMdb + QStringLiteral("System_NOX.mdb"));
    platform::DbError error;
    DbSysteme = platform::JetDatabase::openFile(path, true, &error);
    if (DbSysteme) {
        // A database that opens but lacks a usable table or index counts as a failure too: the
        // exception's error replaces the empty one, and both cases reach the same message below.
        try {
            RsSysObjet = openIndexed(QStringLiteral("tbl_SysObjet"), ObjectKey);
            RsSysFeuillure = openIndexed(QStringLiteral("tbl_SysFeuillure"), RebateKey);
            RsFlagDefinition = openIndexed(QStringLiteral("tbl_FlagDefinition"), QStringLiteral("Cle_Flag"));
            RsMessageKAV = openIndexed(QStringLiteral("tbl_MessageKAV"), QStringLiteral("Cle_IdMessage"));
            RsVariablesSys = openIndexed(QStringLiteral("tbl_Variables"), QStringLiteral("Par_Id"));
            return;
        } catch (const platform::DbException &e) {
            error = e.error();
        }
    }
    framework::frm_MsgErreurOuvertureBase(path, error.number, error.description);
    platform::endProgram(1);
}

void sys_CloseDB()
{
    if (DbSysteme && DbSysteme->isOpen())
        DbSysteme->close();
    // Dropping the pointers as well makes a later flag read see a null RsFlagDefinition instead of
    // a closed recordset.
    resetSystemDatabase();
}

QString sys_InterfaceNom(int interfaceId)
{
    // The id is an int written as digits, so the query needs no quoting.
    platform::RecordsetPtr rs = platform::Recordset::open(
        DbSysteme, QStringLiteral("SELECT tNom FROM tbl_Interfaces WHERE IdInterface=") + QString::number(interfaceId),
        true, platform::CursorType::Static, platform::LockType::ReadOnly);
    const QString name = rs->eof() ? QString() : rs->value(QStringLiteral("tNom")).toString();
    rs->close();
    return name;
}

int sys_ObjetCode(const QString &name)
{
    return codeByName(RsSysObjet, ObjectNameKey, ObjectKey, QStringLiteral("iIdGroupeObjet"),
                      QStringLiteral("oIdTypeObjet"), name);
}

QList<int> sys_ObjetCodes(const QStringList &names)
{
    // A recordset of its own stays on the name index for the whole list: the
    // shared one would change index twice a name, each time reading the
    // index's columns and its first row again.
    platform::RecordsetPtr rs = openIndexed(QStringLiteral("tbl_SysObjet"), ObjectNameKey);
    // One code per name, with 0 for an unknown one, so positions match those in `names`.
    QList<int> codes;
    codes.reserve(names.size());
    for (const QString &name : names)
        codes << codeSought(rs, QStringLiteral("iIdGroupeObjet"), QStringLiteral("oIdTypeObjet"), name);
    rs->close();
    return codes;
}

QString sys_ObjetNom(int code)
{
    // Bare group codes fall under this limit and are served by sys_ObjetGroupeNom. Above it, 302
    // splits into group 3 and type 2.
    if (code <= 100)
        return QString();
    return translatedNameAt(RsSysObjet, code / 100, code % 100);
}

QString sys_ObjetGroupeNom(int group)
{
    // Type 0 marks the group's own row.
    return translatedNameAt(RsSysObjet, group, 0);
}

int sys_FeuillureCode(const QString &name)
{
    return codeByName(RsSysFeuillure, RebateNameKey, RebateKey, QStringLiteral("oIdGroupeFeuillure"),
                      QStringLiteral("oIdTypeFeuillure"), name);
}

QString sys_FeuillureNom(int code)
{
    // No lower limit here: 302 gives group 3, type 2, and 300 gives the row of group 3 itself.
    return translatedNameAt(RsSysFeuillure, code / 100, code % 100);
}

int sys_MsgFindId(const QString &text)
{
    // The text index serves this one seek; the id index is restored below on both the found and
    // the unknown path.
    RsMessageKAV->setIndex(QStringLiteral("Cle_Message"));
    int id = 0;
    if (RsMessageKAV->seek(QStringLiteral("="), {text}))
        id = RsMessageKAV->value(QStringLiteral("IdMessage")).toInt();
    else
        platform::showMessage(platform::programTitle(),
                              QStringLiteral("sys_MsgFindId : Message KAV inconnu '") + text + QLatin1Char('\''),
                              platform::MsgOkOnly | platform::MsgExclamation);
    RsMessageKAV->setIndex(QStringLiteral("Cle_IdMessage"));
    return id;
}

QString sys_ProtocolNom(int protocolId, bool &isU)
{
    const auto p = protocol(protocolId);
    // Written on every call, so a missing protocol sets the caller's variable to false rather than
    // leaving its old value.
    isU = p && p->type == QStringLiteral("U");
    return p ? p->name : QString();
}

bool sys_ProtocolEstU(int protocolId)
{
    const auto p = protocol(protocolId);
    return p && p->type == QStringLiteral("U");
}

int sys_ProtocolTypeParam(int protocolId)
{
    const auto p = protocol(protocolId);
    // A missing protocol and one whose stored value is 0 look the same to the caller.
    return p ? p->parameterKind : 0;
}

bool sys_ProtocolParamUn(int protocolId)
{
    const auto p = protocol(protocolId);
    return p && p->parameterKind == 1;
}

QString sys_ProtocolExtension(int protocolId)
{
    const auto p = protocol(protocolId);
    return p ? p->extension : QString();
}

QString sys_ProtocolDossier(int protocolId)
{
    const auto p = protocol(protocolId);
    return p ? p->folder : QString();
}

void resetSystemDatabase()
{
    // The recordsets are let go before the database they were opened on.
    RsSysObjet.reset();
    RsSysFeuillure.reset();
    RsFlagDefinition.reset();
    RsMessageKAV.reset();
    RsVariablesSys.reset();
    DbSysteme.reset();
}

} // namespace datalayer
