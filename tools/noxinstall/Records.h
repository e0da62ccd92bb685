// Little-endian fixed-size record packing for the installation builder's
// metafiles: the suite's record writer (drawing/RecordWriter.h).
#pragma once

#include "drawing/RecordWriter.h"

namespace noxinstall {

using Records = drawing::RecordWriter;

} // namespace noxinstall
