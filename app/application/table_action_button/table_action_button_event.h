#pragma once

#include <variant>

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

using TableActionButtonEvent = std::variant<MergeButtonPress, ConfirmTableMergeRequest,
                                            KeepButtonPress, GoToAnotherPageRequest>;

} // namespace brevane
