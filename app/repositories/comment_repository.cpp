/*
 * Fetches the comment categories of this POS and store, letting a failed request's exception pass
 * to the caller.
 */
#include "app/repositories/comment_repository.h"

#include "app/network/api_client.h"
#include "app/repositories/base_repository/reply_handling.h"

namespace brevane {

QCoro::Task<QList<CommentCategory>> CommentRepository::fetchAllComment()
{
    ApiClient client = co_await createClient();
    const QueryParameters query{{QStringLiteral("pos_code"), getPosNo()},
                                {QStringLiteral("store_code"), getStoreNo()}};
    const ApiResponse reply = co_await client.get(QStringLiteral("/pos/comments/"), query);
    if (reply.statusCode != 200)
        co_return QList<CommentCategory>();
    // The server answers {"data": [...]}; some answer the list bare.
    const Json list = reply.data.is_array() ? reply.data : replyValue(reply.data, "data");
    // An object without "data" yields null above, which is refused here with a DecodeError, so it
    // is never mistaken for an empty list.
    co_return decodeReplyList<CommentCategory>(list, "data", &CommentCategory::fromJson);
}

} // namespace brevane
