#pragma once

#include "app/domain/catalog/comment_category.h"
#include "app/repositories/base_repository/base_pos_repository.h"

#include <QList>

#include <qcoro/qcorotask.h>

namespace brevane {

// The store's catalogue of kitchen comments, for the comment pickers. Keeps nothing between calls.
class CommentRepository : public BasePosRepository
{
public:
    // GET /pos/comments/ for this POS and store: the comment categories in the server's order,
    // read from the reply's "data" list (a reply that is itself the list is read the same way).
    // Any success status but 200 gives an empty list; a body of another shape throws
    // DecodeError. A failed request is raised after the REST client has shown it.
    QCoro::Task<QList<CommentCategory>> fetchAllComment();
};

} // namespace brevane
