#pragma once

#include "app/domain/user.h"
#include "app/repositories/base_repository/base_pos_repository.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace brevane {

// The staff of the store: the list for the handheld sign-in, and the owner of a password for the
// password dialogs. Neither call signs anybody in or keeps a token.
class UserRepository : public BasePosRepository
{
public:
    // GET /pos/staff/: every staff member in the server's order; an empty list when the request
    // fails (the REST client has shown its alert). A reply that is not a list of staff records
    // throws DecodeError.
    QCoro::Task<QList<User>> fetchAll() const;

    // POST /pos/login/ with the password alone (blanks around it and every line feed removed,
    // no login id): the staff member who owns it. Throws LoginError ("Error on login") on any
    // failure, a refused password included; the password is never logged. A refused or failed
    // request has been reported by the REST client; an answer without a usable staff record
    // (cause badAnswer) has not, and is the caller's to tell.
    QCoro::Task<User> getUserByPassword(QString password) const;
};

} // namespace brevane
