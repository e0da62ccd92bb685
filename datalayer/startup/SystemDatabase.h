// The system database "System_NOX.mdb": the read-only constants of the
// software (settings flag definitions, object and rebate kinds, numbered
// system messages, interface names, machine protocols).
//
// The start-up opens it once (sys_OpenDB) with five table-type recordsets
// that stay open for the run; the flag reader (SettingsFlags) seeks
// RsFlagDefinition, the object codes (ObjectCodes) come from RsSysObjet.
// Every operation here reads. Object and rebate kinds are coded
// group x 100 + type; a group alone by its number (its row has type 0).
#pragma once

#include "platform/db/JetDatabase.h"
#include "platform/db/Recordset.h"

#include <QString>

namespace datalayer {

extern platform::DatabasePtr DbSysteme;
extern platform::RecordsetPtr RsSysObjet;       // tbl_SysObjet, index Cle_SysObjet
extern platform::RecordsetPtr RsSysFeuillure;   // tbl_SysFeuillure, index Cle_SysFeuillure
extern platform::RecordsetPtr RsFlagDefinition; // tbl_FlagDefinition, index Cle_Flag
extern platform::RecordsetPtr RsMessageKAV;     // tbl_MessageKAV, index Cle_IdMessage
extern platform::RecordsetPtr RsVariablesSys;   // tbl_Variables, index Par_Id (opened only)

// Opens the system folder's "System_NOX.mdb" read-only with its five
// recordsets; any failure shows the database-open error and ends the program.
void sys_OpenDB();
// Closes the database when it is open.
void sys_CloseDB();

// Name of an interface (untranslated); empty when it has no row.
QString sys_InterfaceNom(int interfaceId);

// Code of an object kind by its French name; 0 when no row has that name.
int sys_ObjetCode(const QString &name);
// The codes of several kinds by name, in the order of `names`: one recordset
// for the whole list.
QList<int> sys_ObjetCodes(const QStringList &names);
// Translated name of an object kind; empty for codes up to 100 and codes
// without a row.
QString sys_ObjetNom(int code);
// Translated name of an object group; empty when it has no row.
QString sys_ObjetGroupeNom(int group);
// Rebate kinds, the same way.
int sys_FeuillureCode(const QString &name);
QString sys_FeuillureNom(int code);

// Id of a system message by its text; a warning and 0 when unknown.
int sys_MsgFindId(const QString &text);

// Machine protocols by id; each reader gives its empty value for a missing id.
QString sys_ProtocolNom(int protocolId, bool &isU);
bool sys_ProtocolEstU(int protocolId);
int sys_ProtocolTypeParam(int protocolId);
bool sys_ProtocolParamUn(int protocolId);
QString sys_ProtocolExtension(int protocolId);
QString sys_ProtocolDossier(int protocolId);

// Forgets the database and its recordsets (tests).
void resetSystemDatabase();

} // namespace datalayer
