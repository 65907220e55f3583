#pragma once

#include "app/bloc/one_of.h"

namespace brevane {

// The merge button of the floor's header.
struct MergeButtonPress
{
};
// The confirm button, shared by both modes.
struct ConfirmTableMergeRequest
{
};
// The keep button of the floor's header.
struct KeepButtonPress
{
};
// Another page was opened (true) or closed (false) over the floor.
struct GoToAnotherPageRequest
{
    bool isGoToAnotherPage = false;
};

using TableActionButtonEvent =
    OneOf<MergeButtonPress, ConfirmTableMergeRequest, KeepButtonPress, GoToAnotherPageRequest>;

} // namespace brevane
