#pragma once

#include "app/bloc/one_of.h"

namespace brevane {

// Every state carries the merge flag (merge mode was just turned on) and the page flag (another
// page is open over the floor).
#define BREVANE_TABLE_ACTION_BUTTON_STATE(Name)                                                    \
    struct Name                                                                                    \
    {                                                                                              \
        bool isMerge = false;                                                                      \
        bool isGoToAnotherPage = false;                                                            \
        bool operator==(const Name &) const = default;                                             \
    }

BREVANE_TABLE_ACTION_BUTTON_STATE(TableActionButtonInitial);
// A page change is being announced.
BREVANE_TABLE_ACTION_BUTTON_STATE(TableActionButtonLoading);
BREVANE_TABLE_ACTION_BUTTON_STATE(MergeButtonPressed);
BREVANE_TABLE_ACTION_BUTTON_STATE(MergeButtonUnPressed);
BREVANE_TABLE_ACTION_BUTTON_STATE(KeepButtonPressed);
BREVANE_TABLE_ACTION_BUTTON_STATE(KeepButtonUnPressed);
BREVANE_TABLE_ACTION_BUTTON_STATE(ConfirmTableMergeSuccess);
BREVANE_TABLE_ACTION_BUTTON_STATE(ConfirmTableKeepSuccess);
BREVANE_TABLE_ACTION_BUTTON_STATE(GoToAnotherPage);

#undef BREVANE_TABLE_ACTION_BUTTON_STATE

using TableActionButtonState =
    OneOf<TableActionButtonInitial, TableActionButtonLoading, MergeButtonPressed,
          MergeButtonUnPressed, KeepButtonPressed, KeepButtonUnPressed, ConfirmTableMergeSuccess,
          ConfirmTableKeepSuccess, GoToAnotherPage>;

} // namespace brevane
