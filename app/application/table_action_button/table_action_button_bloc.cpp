/*
 * Flips the merge and keep flags on their button presses and reports each flip as a state. A
 * confirm ends one active mode, with a success state followed by that mode's unpressed state, and
 * emits nothing when neither is on. Page announcements pass through without touching either flag.
 */
#include "app/application/table_action_button/table_action_button_bloc.h"

namespace brevane {

TableActionButtonBloc::TableActionButtonBloc(QObject *parent)
    : Bloc(TableActionButtonInitial{}, parent)
{
    on<MergeButtonPress>([this](const MergeButtonPress &, Emitter &emit) -> QCoro::Task<> {
        m_merge = !m_merge;
        if (m_merge)
            emit(MergeButtonPressed{true, false});
        else
            emit(MergeButtonUnPressed{});
        co_return;
    });
    on<KeepButtonPress>([this](const KeepButtonPress &, Emitter &emit) -> QCoro::Task<> {
        m_keep = !m_keep;
        if (m_keep)
            emit(KeepButtonPressed{});
        else
            emit(KeepButtonUnPressed{});
        co_return;
    });
    // One confirm button serves both modes; merge mode is looked at first.
    on<ConfirmTableMergeRequest>(
        [this](const ConfirmTableMergeRequest &, Emitter &emit) -> QCoro::Task<> {
            if (m_merge) {
                // The flag drops before the states go out, so a listener reading isMergeMode()
                // already gets false. With both modes on, keep stays on for the next confirm.
                m_merge = false;
                emit(ConfirmTableMergeSuccess{});
                emit(MergeButtonUnPressed{});
            } else if (m_keep) {
                m_keep = false;
                emit(ConfirmTableKeepSuccess{});
                emit(KeepButtonUnPressed{});
            }
            co_return;
        });
    on<GoToAnotherPageRequest>([](const GoToAnotherPageRequest &e, Emitter &emit) -> QCoro::Task<> {
        emit(TableActionButtonLoading{});
        emit(GoToAnotherPage{false, e.isGoToAnotherPage});
        co_return;
    });
}

} // namespace brevane
