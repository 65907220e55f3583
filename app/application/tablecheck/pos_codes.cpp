/*
 * Reads both codes through a repository made for the call; nothing is kept here.
 */
#include "app/application/tablecheck/pos_codes.h"

#include "app/repositories/base_repository/base_pos_repository.h"

namespace brevane {

PosCodes currentPosCodes()
{
    const BasePosRepository repository;
    return {repository.getStoreNo(), repository.getPosNo()};
}

} // namespace brevane
