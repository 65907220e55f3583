#pragma once

#include "app/application/region/region_event.h"
#include "app/application/region/region_state.h"
#include "app/bloc/bloc.h"

namespace brevane {

// The guest regions of the region selector and the chosen one. A failed load leaves the holder
// where it was (the REST client has shown the alert); a choice before the regions loaded is
// ignored.
class RegionBloc : public Bloc<RegionEvent, RegionState>
{
public:
    explicit RegionBloc(QObject *parent = nullptr);
};

} // namespace brevane
