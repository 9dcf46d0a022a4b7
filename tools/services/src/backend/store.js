'use strict';
// Accounts and what they own, and the user objects built from them.
const { codes, fail } = require('./codes');
const secrets = require('./secrets');

// The honors a match watches for on the player's device, which reports each as it happens.
const IN_MATCH_HONORS = Object.freeze({ CLEAR_ALL_BALLS: 21, POCKET_BALL_AFTER_RAILING: 22, MULTIPLE_POCKET_ON_SHOT: 23 });
// How far apart a player's report of an in-match honor and a match room's sight of it may be.
const HONOR_PAIRING_SECONDS = 600;
// A login token lapses this long after it was issued or last renewed. The client's sign-in
// with a held token ("/getAppInit" at every start) renews it, and so does any request made
// with it once its last renewal is RENEW_AFTER_SECONDS old.
const TOKEN_LIFETIME_SECONDS = 30 * 86400;
const RENEW_AFTER_SECONDS = 86400;

class Store {
  constructor(db, catalog, clock) {
    this.db = db;
    this.catalog = catalog;
    this.clock = clock;
    this.q = {
      userById: db.prepare('SELECT * FROM users WHERE id = ?'),
      userByName: db.prepare('SELECT * FROM users WHERE username = ?'),
      tokenUser: db.prepare('SELECT u.* FROM tokens t JOIN users u ON u.id = t.user_id WHERE t.hash = ? AND t.renewed_at > ?'),
      addToken: db.prepare('INSERT INTO tokens (hash, user_id, created_at, renewed_at) VALUES (?, ?, ?, ?)'),
      dropLapsed: db.prepare('DELETE FROM tokens WHERE user_id = ? AND renewed_at <= ?'),
      renewToken: db.prepare('UPDATE tokens SET renewed_at = ? WHERE hash = ? AND renewed_at <= ?'),
      dropOtherTokens: db.prepare('DELETE FROM tokens WHERE user_id = ? AND hash <> ?'),
      dropToken: db.prepare('DELETE FROM tokens WHERE hash = ?'),
      cues: db.prepare('SELECT cue_id, owned, charge, shards FROM user_cues WHERE user_id = ? ORDER BY cue_id'),
      cue: db.prepare('SELECT cue_id, owned, charge, shards FROM user_cues WHERE user_id = ? AND cue_id = ?'),
      putCue: db.prepare('INSERT INTO user_cues (user_id, cue_id, owned, charge, shards) VALUES (@user, @cue, @owned, @charge, @shards) ' +
        'ON CONFLICT(user_id, cue_id) DO UPDATE SET owned = excluded.owned, charge = excluded.charge, shards = excluded.shards'),
      avatars: db.prepare('SELECT avatar_id FROM user_avatars WHERE user_id = ? ORDER BY avatar_id'),
      addAvatar: db.prepare('INSERT OR IGNORE INTO user_avatars (user_id, avatar_id) VALUES (?, ?)'),
      packs: db.prepare('SELECT pack_id FROM user_chat_packs WHERE user_id = ? ORDER BY seq, pack_id'),
      addPack: db.prepare('INSERT OR IGNORE INTO user_chat_packs (user_id, pack_id, seq) VALUES (?, ?, ' +
        '(SELECT COALESCE(MAX(seq), 0) + 1 FROM user_chat_packs WHERE user_id = ?))'),
      honors: db.prepare('SELECT honor_id, count FROM user_honors WHERE user_id = ? ORDER BY honor_id'),
      position: db.prepare('SELECT COUNT(*) AS n FROM users WHERE cups > @cups OR (cups = @cups AND id < @id)'),
    };
  }

  now() { return this.clock.now(); }

  user(id) { return this.q.userById.get(id) || null; }
  userByName(name) { return this.q.userByName.get(name) || null; }

  // Sets the given columns of one account; names come from the code, never from a request.
  update(id, values) {
    const cols = Object.keys(values);
    if (cols.length === 0) return;
    for (const c of cols) if (!/^[a-z_]+$/.test(c)) throw new Error(`bad column ${c}`);
    this.db.prepare(`UPDATE users SET ${cols.map((c) => `${c} = @${c}`).join(', ')} WHERE id = @id`).run({ ...values, id });
  }

  userByToken(token) {
    if (typeof token !== 'string' || token.length === 0 || token.length > 200) return null;
    return this.q.tokenUser.get(secrets.tokenHash(token), this.now() - TOKEN_LIFETIME_SECONDS) || null;
  }

  issueToken(userId) {
    const token = secrets.newToken();
    const now = this.now();
    this.q.dropLapsed.run(userId, now - TOKEN_LIFETIME_SECONDS);
    this.q.addToken.run(secrets.tokenHash(token), userId, now, now);
    return token;
  }

  // A token in use lives on: at once when `now` (the sign-in), else once a day.
  renewToken(token, now = false) {
    const t = this.now();
    this.q.renewToken.run(t, secrets.tokenHash(token), now ? t : t - RENEW_AFTER_SECONDS);
  }

  // Every other session of the account ends (a password change keeps only the one that made it).
  dropOtherTokens(userId, token) { this.q.dropOtherTokens.run(userId, secrets.tokenHash(token)); }

  dropToken(token) { this.q.dropToken.run(secrets.tokenHash(token)); }

  // A new account with the starting goods of the seed.
  createUser({ username, passHash, guest, deviceId, deviceIos }) {
    const start = this.catalog.newAccount;
    const info = this.db.prepare(
      'INSERT INTO users (username, pass_hash, guest, device_id, device_ios, created_at, avatar, gold, energy, cue_current, friend_slot_pack) ' +
      'VALUES (@username, @passHash, @guest, @deviceId, @deviceIos, @now, @avatar, @gold, @energy, @cue, @slots)').run({
      username, passHash, guest: guest ? 1 : 0, deviceId, deviceIos: deviceIos ? 1 : 0, now: this.now(),
      avatar: start.avatar, gold: start.gold, energy: start.energy, cue: start.cue, slots: start.friendSlotPack,
    });
    const id = Number(info.lastInsertRowid);
    const cue = this.catalog.cue(start.cue);
    if (cue) this.q.putCue.run({ user: id, cue: cue.id, owned: 1, charge: cue.c || 0, shards: 0 });
    this.q.addAvatar.run(id, start.avatar);
    this.q.addPack.run(id, start.chatPack, id);
    return this.user(id);
  }

  ownedCues(userId) { return this.q.cues.all(userId); }
  userCue(userId, cueId) { return this.q.cue.get(userId, cueId) || null; }
  putCue(userId, cueId, { owned, charge, shards }) {
    this.q.putCue.run({ user: userId, cue: cueId, owned: owned ? 1 : 0, charge, shards });
  }

  // A standard cue is not sold: it becomes the account's own, with a full charge, once its
  // level and its shards of the cue reach what the cue asks for (`lr`, `sn`); the shards are
  // used up. Answers whether the account now owns it. Run in a transaction.
  earnStandardCue(user, cue) {
    const held = this.userCue(user.id, cue.id);
    if (held && held.owned) return true;
    const shards = held ? held.shards : 0;
    if (user.level < (cue.lr || 0) || shards < (cue.sn || 0)) return false;
    this.putCue(user.id, cue.id, { owned: true, charge: cue.c || 0, shards: shards - (cue.sn || 0) });
    return true;
  }

  // Every standard cue the account has reached becomes its own (after a match, and when the
  // cue shop loads).
  earnReachedCues(userId) {
    const user = this.user(userId);
    if (user) for (const cue of this.catalog.standCues) this.earnStandardCue(user, cue);
  }

  // Avatars without a price belong to everybody.
  ownedAvatars(userId) {
    const ids = new Set(this.catalog.avatars.filter((a) => !a.p).map((a) => a.id));
    for (const r of this.q.avatars.all(userId)) ids.add(r.avatar_id);
    return [...ids].sort((a, b) => a - b);
  }
  ownsAvatar(userId, avatarId) { return this.ownedAvatars(userId).includes(avatarId); }
  addAvatar(userId, avatarId) { this.q.addAvatar.run(userId, avatarId); }

  ownedPacks(userId) {
    const ids = this.catalog.chatPacks.filter((p) => !p.p).map((p) => p.id);
    for (const r of this.q.packs.all(userId)) if (!ids.includes(r.pack_id)) ids.push(r.pack_id);
    return ids;
  }
  addPack(userId, packId) { this.q.addPack.run(userId, packId, userId); }

  // The chat phrases owned, pack by pack in the order they were got.
  ownedChats(userId) {
    const out = [];
    for (const id of this.ownedPacks(userId)) {
      const pack = this.catalog.chatPack(id);
      if (pack) for (const c of pack.cs) if (!out.includes(c)) out.push(c);
    }
    return out;
  }

  leaderboardPosition(user) {
    return this.q.position.get({ cups: user.cups, id: user.id }).n + 1;
  }

  xpForLevel(level) { return Math.max(1, level) * this.catalog.rules.xpPerLevel; }

  freeEnergyLeft(user) {
    if (user.free_energy_at === null || user.free_energy_at === undefined) return null;
    return Math.max(0, user.free_energy_at - this.now());
  }

  // What any player may see of an account.
  publicUser(user) {
    const cues = this.ownedCues(user.id).filter((c) => c.owned);
    return {
      id: user.id,
      u: user.username,
      a: user.avatar,
      l: user.level,
      x: user.xp,
      xl: this.xpForLevel(user.level),
      cp: user.cups,
      gp: user.games_played,
      w: user.wins,
      p: this.leaderboardPosition(user),
      h: this.q.honors.all(user.id).map((h) => ({ id: h.honor_id, c: h.count })),
      cc: user.cue_current,
      c: cues.map((c) => ({ cid: c.cue_id, cc: c.charge })),
    };
  }

  // The account's own full user object. A Telegram reward waiting to be told is told once.
  privateUser(user) {
    const cues = this.ownedCues(user.id);
    const o = this.publicUser(user);
    Object.assign(o, {
      g: user.gold,
      e: user.energy,
      eml: user.email,
      fn: user.first_name,
      ln: user.last_name,
      ph: user.phone,
      // Every cue the account has a record of, 0 included: the phone only merges this list,
      // so a count used up must be told as 0 to reach it.
      csh: cues.map((c) => ({ cid: c.cue_id, s: c.shards })),
      ch: this.ownedChats(user.id),
      ap: this.ownedAvatars(user.id),
    });
    const fet = this.freeEnergyLeft(user);
    if (fet !== null) o.fet = fet;
    if (user.telegram_state === 1) {
      o.trwrd = this.catalog.rules.telegramReward;
      this.update(user.id, { telegram_state: 2 });
    }
    return o;
  }

  fresh(user) { return this.user(user.id); }

  // An honor earned: counted, its gold and energy given. One the client did not see being
  // earned (announced false) is told in the next application data.
  grantHonor(userId, honorId, { announced }) {
    const honor = this.catalog.honor(honorId);
    if (!honor) fail(codes.SOMETHING_WENT_WRONG);
    this.db.prepare('INSERT INTO user_honors (user_id, honor_id, count, announced) VALUES (?, ?, 1, ?) ' +
      'ON CONFLICT(user_id, honor_id) DO UPDATE SET count = count + 1, announced = MIN(announced, excluded.announced)')
      .run(userId, honor.id, announced ? 1 : 0);
    const user = this.user(userId);
    this.update(userId, { gold: user.gold + (honor.g || 0), energy: user.energy + (honor.e || 0) });
  }

  holdsHonor(userId, honorId) {
    return Boolean(this.db.prepare('SELECT 1 FROM user_honors WHERE user_id = ? AND honor_id = ?').get(userId, honorId));
  }

  // An in-match honor is earned once, and only when both halves name it within
  // HONOR_PAIRING_SECONDS of each other: the player's own word ('claim', which comes while
  // the shot still rolls) and a match room's ruling of one of the player's shots ('seen').
  // Either half may come first. Answers 'held', 'granted' or 'waiting'. Run in a transaction.
  noteInMatchHonor(userId, honorId, kind) {
    if (!Object.values(IN_MATCH_HONORS).includes(honorId) || !this.catalog.honor(honorId)) fail(codes.SOMETHING_WENT_WRONG);
    if (this.holdsHonor(userId, honorId)) return 'held';
    const now = this.now();
    this.db.prepare('DELETE FROM honor_evidence WHERE user_id = ? AND at < ?').run(userId, now - HONOR_PAIRING_SECONDS);
    this.db.prepare('INSERT INTO honor_evidence (user_id, honor_id, kind, at) VALUES (?, ?, ?, ?) ' +
      'ON CONFLICT(user_id, honor_id, kind) DO UPDATE SET at = excluded.at').run(userId, honorId, kind, now);
    const halves = this.db.prepare('SELECT COUNT(*) AS n FROM honor_evidence WHERE user_id = ? AND honor_id = ?').get(userId, honorId).n;
    if (halves < 2) return 'waiting';
    this.db.prepare('DELETE FROM honor_evidence WHERE user_id = ? AND honor_id = ?').run(userId, honorId);
    this.grantHonor(userId, honorId, { announced: true });
    return 'granted';
  }

  // The energy a match costs; refused with its code when there is not enough, unless the
  // account has unlimited energy.
  spendEnergy(user, amount) {
    if (user.unlimited_energy_until > this.now()) return;
    if (user.energy < amount) fail(codes.NOT_ENOUGH_ENERGY);
    this.update(user.id, { energy: user.energy - amount });
  }

  spendGold(user, amount, code = codes.NOT_ENOUGH_GOLD) {
    if (amount > 0 && user.gold < amount) fail(code);
    if (amount > 0) this.update(user.id, { gold: user.gold - amount });
  }
}

module.exports = { Store, IN_MATCH_HONORS, HONOR_PAIRING_SECONDS, TOKEN_LIFETIME_SECONDS, RENEW_AFTER_SECONDS };
