// The station's log file "Vivorad.LOG" in the temporary folder: one line
// appended per call. No job of the four programs writes to it.
#pragma once

#include <QString>

namespace datalayer {

// Appends the text as one line; false when the file could not be written
// (the caller decides whether that matters).
bool z_WriteLog(const QString &text);

} // namespace datalayer
