'use strict';
// The friends club: friends, requests both ways, friend slots.
const { codes, fail } = require('./codes');

// A player whose request was declined this many times may not ask again.
const MAX_DECLINES = 3;

function register(backend) {
  const { store, catalog, db } = backend;
  const q = {
    friends: db.prepare('SELECT u.* FROM friends f JOIN users u ON u.id = f.b WHERE f.a = ? ORDER BY f.since, u.id'),
    isFriend: db.prepare('SELECT 1 FROM friends WHERE a = ? AND b = ?'),
    addFriend: db.prepare('INSERT OR IGNORE INTO friends (a, b, since) VALUES (?, ?, ?)'),
    dropFriend: db.prepare('DELETE FROM friends WHERE (a = @x AND b = @y) OR (a = @y AND b = @x)'),
    toMe: db.prepare('SELECT u.* FROM friend_requests r JOIN users u ON u.id = r.from_id WHERE r.to_id = ? AND r.pending = 1 ORDER BY r.seq, u.id'),
    byMe: db.prepare('SELECT u.* FROM friend_requests r JOIN users u ON u.id = r.to_id WHERE r.from_id = ? AND r.pending = 1 ORDER BY r.seq, u.id'),
    request: db.prepare('SELECT * FROM friend_requests WHERE from_id = ? AND to_id = ?'),
    putRequest: db.prepare('INSERT INTO friend_requests (from_id, to_id, pending, declines, seq) VALUES (@from, @to, @pending, @declines, @seq) ' +
      'ON CONFLICT(from_id, to_id) DO UPDATE SET pending = excluded.pending, declines = excluded.declines, seq = excluded.seq'),
    countFriends: db.prepare('SELECT COUNT(*) AS n FROM friends WHERE a = ?'),
    countSent: db.prepare('SELECT COUNT(*) AS n FROM friend_requests WHERE from_id = ? AND pending = 1'),
    touch: db.prepare('UPDATE users SET friends_ts = friends_ts + 1 WHERE id = ?'),
  };
  const nextSeq = db.prepare('SELECT COALESCE(MAX(seq), 0) + 1 AS n FROM friend_requests');

  const friends = {
    touch(...ids) { for (const id of ids) q.touch.run(id); },
    areFriends(a, b) { return Boolean(q.isFriend.get(a, b)) && Boolean(q.isFriend.get(b, a)); },
    // Test seeding: a friendship both ways, or a waiting request, as the operations leave them.
    befriend(a, b) {
      db.transaction(() => {
        const now = store.now();
        q.addFriend.run(a, b, now);
        q.addFriend.run(b, a, now);
        for (const [x, y] of [[a, b], [b, a]]) {
          const r = q.request.get(x, y);
          if (r && r.pending) q.putRequest.run({ from: x, to: y, pending: 0, declines: r.declines, seq: r.seq });
        }
        friends.touch(a, b);
      }).immediate();
    },
    request(from, to) {
      db.transaction(() => {
        if (q.isFriend.get(from, to)) throw new Error('already friends');
        const r = q.request.get(from, to);
        q.putRequest.run({ from, to, pending: 1, declines: r ? r.declines : 0, seq: nextSeq.get().n });
        friends.touch(from, to);
      }).immediate();
    },
    club(user) {
      const u = store.fresh(user);
      return {
        ft: u.friends_ts,
        p: q.toMe.all(u.id).map((x) => store.publicUser(x)),
        f: q.friends.all(u.id).map((x) => store.publicUser(x)),
        s: q.byMe.all(u.id).map((x) => store.publicUser(x)),
        frsp: u.friend_slot_pack,
      };
    },
    capacity(user) {
      const pack = catalog.friendSlot(store.fresh(user).friend_slot_pack);
      return pack ? pack.s : 0;
    },
    used(userId) { return q.countFriends.get(userId).n + q.countSent.get(userId).n; },
    status(meId, otherId) {
      const toMe = q.request.get(otherId, meId);
      if (toMe && toMe.pending) return 3;
      if (q.isFriend.get(meId, otherId)) return 1;
      const byMe = q.request.get(meId, otherId);
      if (byMe && byMe.pending) return 2;
      return 0;
    },
  };
  backend.friends = friends;

  const otherUser = (fields, me) => {
    const v = fields.id;
    const id = typeof v === 'string' && /^\d{1,10}$/.test(v) ? Number(v) : NaN;
    const other = Number.isSafeInteger(id) ? store.user(id) : null;
    if (!other || other.id === me.id) fail(codes.SOMETHING_WENT_WRONG);
    return other;
  };

  const pending = (fromId, toId) => {
    const request = q.request.get(fromId, toId);
    if (!request || !request.pending) fail(codes.DOES_NOT_HAVE_REQUEST);
    return request;
  };

  backend.op('/getFriendsClub', { token: true }, ({ fields, user }) => {
    // The client sends the time stamp it holds; an unchanged club answers nothing new.
    if (fields.ft !== undefined && Number(fields.ft) === user.friends_ts) return {};
    return friends.club(user);
  });

  backend.op('/addFriend', { token: true }, ({ fields, user }) => {
    const other = otherUser(fields, user);
    const status = friends.status(user.id, other.id);
    // Already friends, or a request is waiting either way.
    if (status !== 0) fail(codes.SOMETHING_WENT_WRONG);
    const previous = q.request.get(user.id, other.id);
    if (previous && previous.declines >= MAX_DECLINES) fail(codes.DECLINED_THREE_TIMES);
    if (friends.used(user.id) >= friends.capacity(user)) fail(codes.NO_FREE_FR_SLOTS);
    q.putRequest.run({ from: user.id, to: other.id, pending: 1, declines: previous ? previous.declines : 0, seq: nextSeq.get().n });
    friends.touch(user.id, other.id);
    return friends.club(user);
  });

  backend.op('/respondFriendRequest', { token: true }, ({ fields, user }) => {
    const other = otherUser(fields, user);
    const request = pending(other.id, user.id);
    if (fields.s === '1') {
      if (friends.used(user.id) >= friends.capacity(user)) fail(codes.NO_FREE_FR_SLOTS);
      const now = store.now();
      q.addFriend.run(user.id, other.id, now);
      q.addFriend.run(other.id, user.id, now);
      q.putRequest.run({ from: other.id, to: user.id, pending: 0, declines: 0, seq: request.seq });
      // A request the other way is answered by the friendship too.
      const back = q.request.get(user.id, other.id);
      if (back && back.pending) q.putRequest.run({ from: user.id, to: other.id, pending: 0, declines: back.declines, seq: back.seq });
    } else if (fields.s === '0') {
      q.putRequest.run({ from: other.id, to: user.id, pending: 0, declines: request.declines + 1, seq: request.seq });
    } else {
      fail(codes.SOMETHING_WENT_WRONG);
    }
    friends.touch(user.id, other.id);
    return friends.club(user);
  });

  backend.op('/unfriend', { token: true }, ({ fields, user }) => {
    const other = otherUser(fields, user);
    if (!q.isFriend.get(user.id, other.id)) fail(codes.SOMETHING_WENT_WRONG);
    q.dropFriend.run({ x: user.id, y: other.id });
    friends.touch(user.id, other.id);
    return friends.club(user);
  });

  backend.op('/cancelFriendRequest', { token: true }, ({ fields, user }) => {
    const other = otherUser(fields, user);
    const request = pending(user.id, other.id);
    q.putRequest.run({ from: user.id, to: other.id, pending: 0, declines: request.declines, seq: request.seq });
    friends.touch(user.id, other.id);
    return friends.club(user);
  });
}

module.exports = { register, MAX_DECLINES };
