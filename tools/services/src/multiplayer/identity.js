'use strict';
// Who is calling: the back-end login token proves the account, and the claimed service user
// id ("u" + the account id) must be that account's. Nothing a client sends about itself
// (name, cups, cue time) is taken from it; the store answers those.

class IdentityError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

function parseUserId(v) {
  if (typeof v !== 'string' || !/^u(0|[1-9][0-9]{0,9})$/.test(v)) return null;
  const id = Number(v.slice(1));
  return id <= 2147483647 ? id : null;
}

// Answers the account for a token and a claimed id, or throws an IdentityError. With
// allowGuest, "u0" without a token answers null (a connection before any login).
function identify(store, token, userId, { allowGuest = false } = {}) {
  const claimed = parseUserId(userId);
  if (claimed === null) throw new IdentityError(400, 'bad user id');
  if (claimed === 0) {
    if (allowGuest && !token) return null;
    throw new IdentityError(403, 'log in first');
  }
  if (typeof token !== 'string' || token.length === 0) throw new IdentityError(401, 'missing token');
  const user = store.userByToken(token);
  if (!user) throw new IdentityError(401, 'unknown token');
  if (user.id !== claimed) throw new IdentityError(403, 'user id does not match the login');
  if (user.banned_until > store.now()) throw new IdentityError(403, 'banned');
  return user;
}

function bearer(header) {
  if (typeof header !== 'string') return null;
  const m = /^Bearer (\S{1,200})$/.exec(header);
  return m ? m[1] : null;
}

module.exports = { identify, bearer, parseUserId, IdentityError };
