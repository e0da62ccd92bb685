// The registered maker of the run's view (see JobView.h).
#include "printing/engine/JobView.h"

namespace printing {
namespace {

FabriqueVue fabriqueVue;

} // namespace

void setFabriqueVue(FabriqueVue fabrique)
{
    fabriqueVue = std::move(fabrique);
}

JobView *creerVue()
{
    return fabriqueVue ? fabriqueVue() : nullptr;
}

} // namespace printing
