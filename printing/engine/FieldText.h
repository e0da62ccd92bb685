// A field's own text form, as the documents print a stored value: numbers as
// the regional settings write them, single-precision values to 7 significant
// digits, dates in the short date form, booleans as "-1" and "0".
#pragma once

#include <QString>
#include <QVariant>

namespace printing {

QString TexteChamp(const QVariant &value);

} // namespace printing
