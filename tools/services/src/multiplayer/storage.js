'use strict';
// The object store, the game-request inbox and the kept match results, in the services'
// database.
const { migrate } = require('../db');
const { scalarRecord } = require('./codec');

const TABLES = new Set(['ChallengePings']);
const INBOX_LIMIT = 100;
const KEPT_RESULT_SECONDS = 20 * 60;

const SCHEMA = [
  `CREATE TABLE mp_objects (tbl TEXT NOT NULL, key TEXT NOT NULL, data TEXT NOT NULL, PRIMARY KEY (tbl, key));
   CREATE TABLE mp_requests (id INTEGER PRIMARY KEY AUTOINCREMENT, recipient INTEGER NOT NULL, type TEXT NOT NULL,
     sender TEXT NOT NULL, data TEXT NOT NULL, created_at INTEGER NOT NULL);
   CREATE INDEX mp_requests_recipient ON mp_requests(recipient, id);
   CREATE TABLE mp_results (room_id TEXT NOT NULL, user_id INTEGER NOT NULL, result TEXT NOT NULL,
     until INTEGER NOT NULL, PRIMARY KEY (room_id, user_id));`,
];

class StorageError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

const bad = (m) => new StorageError(400, m);

class Storage {
  constructor(db, clock) {
    this.db = db;
    this.clock = clock;
    migrate(db, 'multiplayer', SCHEMA);
    this.q = {
      load: db.prepare('SELECT key, data FROM mp_objects WHERE tbl = ? AND key = ?'),
      insert: db.prepare('INSERT INTO mp_objects (tbl, key, data) VALUES (?, ?, ?)'),
      put: db.prepare('INSERT INTO mp_objects (tbl, key, data) VALUES (?, ?, ?) ' +
        'ON CONFLICT(tbl, key) DO UPDATE SET data = excluded.data'),
      del: db.prepare('DELETE FROM mp_objects WHERE tbl = ? AND key = ?'),
      requests: db.prepare('SELECT id, type, sender, data FROM mp_requests WHERE recipient = ? ORDER BY id'),
      addRequest: db.prepare('INSERT INTO mp_requests (recipient, type, sender, data, created_at) VALUES (?, ?, ?, ?, ?)'),
      trim: db.prepare('DELETE FROM mp_requests WHERE recipient = ? AND id NOT IN ' +
        '(SELECT id FROM mp_requests WHERE recipient = ? ORDER BY id DESC LIMIT ?)'),
      delRequest: db.prepare('DELETE FROM mp_requests WHERE id = ? AND recipient = ?'),
      keep: db.prepare('INSERT INTO mp_results (room_id, user_id, result, until) VALUES (?, ?, ?, ?) ' +
        'ON CONFLICT(room_id, user_id) DO UPDATE SET result = excluded.result, until = excluded.until'),
      kept: db.prepare('SELECT user_id, result FROM mp_results WHERE room_id = ? AND until >= ?'),
      expire: db.prepare('DELETE FROM mp_results WHERE until < ?'),
    };
  }

  table(name) {
    if (!TABLES.has(name)) throw bad('unknown table');
    return name;
  }

  static keys(v) {
    if (!Array.isArray(v) || v.length === 0 || v.length > 500) throw bad('keys must be a list of 1 to 500');
    for (const k of v) if (typeof k !== 'string' || !/^[0-9A-Za-z_]{1,40}$/.test(k)) throw bad('bad key');
    return v;
  }

  // Writes only under the writer's own key, the account id in decimal.
  static ownKey(user, key) {
    if (!user) throw new StorageError(403, 'log in first');
    if (key !== String(user.id)) throw new StorageError(403, 'not your key');
  }

  load(user, tableName, keys) {
    if (!user) throw new StorageError(403, 'log in first');
    const t = this.table(tableName);
    const out = [];
    for (const k of Storage.keys(keys)) {
      const row = this.q.load.get(t, k);
      if (row) out.push({ ...JSON.parse(row.data), key: row.key });
    }
    return out;
  }

  write(user, tableName, key, object, { create }) {
    const t = this.table(tableName);
    Storage.keys([key]);
    Storage.ownKey(user, key);
    const data = scalarRecord(object, 16, 256);
    if (!data || object === undefined || object === null) throw bad('object must hold at most 16 short scalar fields');
    delete data.key;
    if (create) {
      if (this.q.load.get(t, key)) throw new StorageError(409, 'object exists');
      this.q.insert.run(t, key, JSON.stringify(data));
    } else {
      this.q.put.run(t, key, JSON.stringify(data));
    }
  }

  remove(user, tableName, keys) {
    const t = this.table(tableName);
    const ks = Storage.keys(keys);
    for (const k of ks) Storage.ownKey(user, k);
    this.db.transaction(() => { for (const k of ks) this.q.del.run(t, k); }).immediate();
  }

  inbox(user) {
    if (!user) throw new StorageError(403, 'log in first');
    return this.q.requests.all(user.id).map((r) => ({ id: r.id, type: r.type, sender: r.sender, data: JSON.parse(r.data) }));
  }

  // A request from an account: the sender is always that account's own service id.
  sendAs(senderId, recipientId, type, data) {
    if (typeof type !== 'string' || !/^[a-z]{1,32}$/.test(type)) throw bad('bad request type');
    const d = scalarRecord(data, 8, 1000);
    if (!d) throw bad('request data must hold at most 8 short scalar fields');
    this.db.transaction(() => {
      this.q.addRequest.run(recipientId, type, `u${senderId}`, JSON.stringify(d), this.clock.now());
      this.q.trim.run(recipientId, recipientId, INBOX_LIMIT);
    }).immediate();
  }

  deleteRequests(user, ids) {
    if (!user) throw new StorageError(403, 'log in first');
    if (!Array.isArray(ids) || ids.length > 500 || !ids.every((i) => Number.isSafeInteger(i))) throw bad('bad ids');
    this.db.transaction(() => { for (const i of ids) this.q.delRequest.run(i, user.id); }).immediate();
  }

  keepResults(roomId, results) {
    const until = this.clock.now() + KEPT_RESULT_SECONDS;
    this.db.transaction(() => {
      this.q.expire.run(this.clock.now());
      for (const [userId, result] of results) this.q.keep.run(roomId, userId, JSON.stringify(result), until);
    }).immediate();
  }

  // The kept results of a finished match room: a map from account id to result, or null.
  keptResults(roomId) {
    const rows = this.q.kept.all(roomId, this.clock.now());
    if (rows.length === 0) return null;
    return new Map(rows.map((r) => [r.user_id, JSON.parse(r.result)]));
  }
}

module.exports = { Storage, StorageError, KEPT_RESULT_SECONDS };
