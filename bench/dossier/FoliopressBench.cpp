// foliopress_bench: foliopress for bench_dossier. It is built from
// foliopress's own main (printing/main.cpp) and this file, which registers
// the page recorder (BenchRecording.h) as the observer of the program's print
// documents while the program's statics are set up, before main runs: the
// job runs exactly as in foliopress, and its pages are recorded when
// NOX_BENCH_RECORD is set.
#include "bench/dossier/BenchRecording.h"

namespace {

bench::EnregistreurBanc enregistreur;
[[maybe_unused]] const bool inscrit = (platform::setDocumentObserver(&enregistreur), true);

} // namespace
