// Long binary fields (item pictures, stored vector drawings) read into byte
// arrays, the compression component's two operations, and the copy of a
// binary field to a file.
//
// A byte array "without data" is an empty QByteArray: cmp_NbElements gives
// -1 for it. The compressed form is the suite's own (platform/os/Compression.h);
// data compressed by another component is refused like corrupt data. A
// failure of the component shows "UnCompression unsuccessful. Error # ..."
// (or "Compression ...") under the program's title and gives false with no
// data, never a partial buffer.
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/db/Recordset.h"

namespace framework {

// The field's bytes, read in pieces of 255 (one piece below 256 bytes), from
// the ADO field when it is set, else from the DAO field; uncompressed when
// asked (no data when that fails). Empty and Null fields give no data
// without calling the component.
QByteArray cmp_LireChampBinaire(const platform::Field &adoField, const platform::Field &daoField, bool uncompress);

// true with `output` the uncompressed bytes; an input of fewer than two bytes
// gives no data and true; a corrupt input shows the message, gives no data
// and false.
bool cmp_Decompresser(const QByteArray &input, QByteArray &output);
// true with `output` the compressed form; an empty input gives no data and true.
bool cmp_Compresser(const QByteArray &input, QByteArray &output);

// Number of elements, -1 for an array without data.
int cmp_NbElements(const QByteArray &array);

// Writes the field's bytes to `path`, replacing the file; a field of size 0
// removes the file and writes none. False when the file cannot be written.
bool cmp_ChampVersFichier(const platform::Field &adoField, const QString &path);

} // namespace framework
