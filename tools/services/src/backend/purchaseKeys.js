'use strict';
// Purchase keys: a purchase may carry `pk`, a key its client made for it and keeps for every
// retry. A key is applied once per account, in the purchase's own transaction: a repeat gets
// the answer stored the first time and changes nothing, and the key on another path or with
// other fields is refused. A refused purchase stores nothing, so its key stays unused.
const crypto = require('node:crypto');
const { codes, fail } = require('./codes');

const KEY = /^[A-Za-z0-9]{16,64}$/;
// The keys kept per account, newest first; a client retries within seconds.
const KEPT_PER_ACCOUNT = 200;
// Fields that are not part of what a purchase is: the login token and the key itself.
const NOT_COMPARED = new Set(['tkn', 'pk']);

// A digest of the purchase's own fields, the same whatever order the form gave them in (kept
// short whatever a client sends beside them).
function fieldsDigest(fields) {
  const kept = Object.keys(fields).filter((k) => !NOT_COMPARED.has(k)).sort().map((k) => [k, fields[k]]);
  return crypto.createHash('sha256').update(JSON.stringify(kept), 'utf8').digest('hex');
}

class PurchaseKeys {
  constructor(db) {
    this.q = {
      find: db.prepare('SELECT path, fields, answer FROM purchase_keys WHERE user_id = ? AND pk = ?'),
      nextSeq: db.prepare('SELECT COALESCE(MAX(seq), 0) + 1 AS n FROM purchase_keys WHERE user_id = ?'),
      put: db.prepare('INSERT INTO purchase_keys (user_id, pk, path, fields, answer, seq) VALUES (?, ?, ?, ?, ?, ?)'),
      prune: db.prepare('DELETE FROM purchase_keys WHERE user_id = ? AND seq <= ?'),
    };
  }

  // The key of a request, or null when it carries none; a malformed one is refused.
  static keyOf(fields) {
    if (fields.pk === undefined) return null;
    if (typeof fields.pk !== 'string' || !KEY.test(fields.pk)) fail(codes.SOMETHING_WENT_WRONG);
    return fields.pk;
  }

  // Runs `purchase` once for this key: its answer, or the one stored when the key was applied.
  // Call inside the purchase's transaction.
  apply(userId, key, path, fields, purchase) {
    const text = fieldsDigest(fields);
    const seen = this.q.find.get(userId, key);
    if (seen) {
      if (seen.path !== path || seen.fields !== text) fail(codes.SOMETHING_WENT_WRONG);
      return JSON.parse(seen.answer);
    }
    const answer = purchase();
    // A notice the answer told once (the Telegram reward) is not told again by a repeat.
    const { trwrd: _told, ...stored } = answer && typeof answer === 'object' ? answer : {};
    const seq = this.q.nextSeq.get(userId).n;
    this.q.put.run(userId, key, path, text, JSON.stringify(stored), seq);
    this.q.prune.run(userId, seq - KEPT_PER_ACCOUNT);
    return answer;
  }
}

module.exports = { PurchaseKeys, KEY, KEPT_PER_ACCOUNT };
