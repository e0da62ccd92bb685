// The thumbnail of an item's stored picture on a tracking screen: written
// from the project database to the temporary folder and shown in a label,
// read once per item as long as the label shows it.
#pragma once

#include <QtGlobal>

class QLabel;

namespace datalayer {

// The label's dynamic property that holds the key ("<project>;<item>") of
// the picture it shows; empty when it shows none.
inline constexpr const char *ProprieteTag = "Tag";

// Shows the item's binWMF, through the file CheminTmp + "~TB.WMF", stretched
// over the label. Nothing is read when the label already shows that item. An
// item that is missing, has no picture or a picture that cannot be read
// leaves the label empty with an empty key.
void suivi_AfficherVignette(QLabel *controle, qint32 idProjet, int item);

} // namespace datalayer
