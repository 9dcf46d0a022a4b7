'use strict';
// Test switches under /admin: only when enabled, on a server of their own (never the game's
// port), for a caller that holds their key.
const crypto = require('node:crypto');
const express = require('express');
const { MAX_BODY } = require('./settings');

// The switches' own server takes a request only with the key it was started with, as
// "Authorization: Bearer KEY", and a JSON body.
function keyGuard(key) {
  const expected = Buffer.from(`Bearer ${key}`);
  return (req, res, next) => {
    const given = Buffer.from(String(req.headers.authorization || ''));
    if (given.length !== expected.length || !crypto.timingSafeEqual(given, expected)) {
      return res.status(403).json({ error: 'wrong key' });
    }
    if (!req.is('application/json')) return res.status(415).json({ error: 'JSON only' });
    next();
  };
}

function createAdmin({ control, clock, store, tournaments, push, catalog }) {
  const router = express.Router();
  router.use('/admin', express.json({ limit: MAX_BODY }));

  const route = (path, fn) => router.post(`/admin${path}`, (req, res) => {
    try {
      res.json(fn(req.body && typeof req.body === 'object' ? req.body : {}) ?? { ok: true });
    } catch (e) {
      res.status(400).json({ error: e.message });
    }
  });

  const findUser = (body) => {
    const user = Number.isInteger(body.id) ? store.user(body.id)
      : typeof body.username === 'string' ? store.userByName(body.username) : null;
    if (!user) throw new Error('no such account');
    return user;
  };

  route('/version', (b) => {
    if (b.v !== null && typeof b.v !== 'number') throw new Error('"v" must be a number or null');
    control.version = b.v;
  });
  route('/ban', (b) => {
    const user = findUser(b);
    if (!Number.isInteger(b.t) || b.t < 0) throw new Error('"t" must be whole seconds');
    store.update(user.id, { banned_until: b.t > 0 ? clock.now() + b.t : 0, ban_text: typeof b.txt === 'string' ? b.txt : null });
  });
  route('/fault', (b) => control.addFault(b));
  route('/release', () => ({ released: control.release() }));
  route('/clear', () => { control.release(); control.clear(); });
  route('/requests', (b) => {
    const list = control.captured;
    if (b.clear) control.captured = [];
    return { requests: list };
  });
  const COLUMNS = { gold: 'gold', energy: 'energy', cups: 'cups', xp: 'xp', level: 'level', wins: 'wins',
    gamesPlayed: 'games_played', unlimitedEnergyUntil: 'unlimited_energy_until' };
  route('/user', (b) => {
    const user = findUser(b);
    const set = b.set && typeof b.set === 'object' ? b.set : {};
    const values = {};
    for (const [k, v] of Object.entries(set)) {
      if (k === 'fet') {
        if (v !== null && !Number.isInteger(v)) throw new Error('"fet" must be whole seconds or null');
        values.free_energy_at = v === null ? null : clock.now() + v;
        continue;
      }
      if (k === 'cueCharge') {
        if (!v || !Number.isInteger(v.cue) || !Number.isInteger(v.charge)) throw new Error('"cueCharge" needs cue and charge');
        const c = store.userCue(user.id, v.cue) || { owned: 1, shards: 0 };
        store.putCue(user.id, v.cue, { owned: true, charge: v.charge, shards: c.shards });
        continue;
      }
      if (k === 'cueShards') {
        // Shards of a catalogue cue, owned or not; ownership and charge stay as they are.
        if (!v || !Number.isInteger(v.cue) || !store.catalog.cue(v.cue) || !Number.isInteger(v.shards) || v.shards < 0 || v.shards > 1e6) {
          throw new Error('"cueShards" needs a catalogue cue and 0 to 1000000 shards');
        }
        const c = store.userCue(user.id, v.cue) || { owned: 0, charge: 0 };
        store.putCue(user.id, v.cue, { owned: Boolean(c.owned), charge: c.charge, shards: v.shards });
        continue;
      }
      if (k === 'cueCurrent') {
        // Only a cue the account owns, as equipping one in the shop asks.
        const owned = Number.isInteger(v) && store.catalog.cue(v) ? store.userCue(user.id, v) : null;
        if (!owned || !owned.owned) throw new Error('"cueCurrent" must be a cue the account owns');
        values.cue_current = v;
        continue;
      }
      if (!COLUMNS[k] || !Number.isInteger(v)) throw new Error(`cannot set "${k}"`);
      values[COLUMNS[k]] = v;
    }
    store.update(user.id, values);
    const fresh = store.user(user.id);
    const { pass_hash: _hidden, ...visible } = fresh;
    // What the account holds, as its shops show it.
    const owned = {
      cues: store.ownedCues(user.id).map((c) => ({ cue: c.cue_id, owned: Boolean(c.owned), charge: c.charge, shards: c.shards })),
      avatars: store.ownedAvatars(user.id),
      chatPacks: store.ownedPacks(user.id),
      chats: store.ownedChats(user.id),
      friendSlotPack: fresh.friend_slot_pack,
    };
    return { user: visible, object: store.publicUser(fresh), owned };
  });
  route('/time', (b) => {
    if (Number.isInteger(b.now)) clock.set(b.now);
    else if (b.now === null) clock.reset();
    else if (Number.isInteger(b.advance)) clock.advance(b.advance);
    else throw new Error('give "now" or "advance" in whole seconds');
    return { now: clock.now() };
  });
  route('/honor', (b) => {
    const user = findUser(b);
    if (!Number.isInteger(b.honor)) throw new Error('"honor" must be an honor id');
    store.grantHonor(user.id, b.honor, { announced: false });
  });
  // Fills the leaderboard: `count` accounts named PREFIX1.. with cups falling from the top,
  // avatars 0 (none) to 25 in turn, all in one transaction.
  route('/seedPlayers', (b) => {
    if (!Number.isInteger(b.count) || b.count < 1 || b.count > 10000) throw new Error('"count" must be 1 to 10000');
    if (b.prefix !== undefined && (typeof b.prefix !== 'string' || !/^[a-z]{1,12}$/.test(b.prefix))) {
      throw new Error('"prefix" must be 1 to 12 lower-case letters');
    }
    const prefix = b.prefix || 'seeded';
    const top = b.topCups === undefined ? 10 * b.count : b.topCups;
    if (!Number.isInteger(top) || top < b.count || top > 1e9) throw new Error('"topCups" must be whole, at least "count"');
    const seedAll = store.db.transaction(() => {
      for (let i = 1; i <= b.count; i++) {
        const name = `${prefix}${i}`;
        if (store.userByName(name)) throw new Error(`"${name}" exists`);
        const user = store.createUser({ username: name, passHash: null, guest: true, deviceId: '', deviceIos: false });
        store.update(user.id, { cups: top - Math.floor(((i - 1) * top) / b.count), avatar: i % 26 });
      }
    });
    seedAll();
    return { seeded: b.count };
  });
  // The push service's devices, tags and posted notifications; "clear" empties them after reading.
  route('/push', (b) => {
    const seen = push.snapshot();
    if (b.clear) push.records.clear();
    return seen;
  });
  // Replaces the news list (newest first): items of "i", "t" and "l", each a text or an
  // object of texts by language code.
  route('/news', (b) => {
    if (!Array.isArray(b.news) || b.news.length > 64) throw new Error('"news" must be a list of at most 64 items');
    const part = (v) => v === undefined || (typeof v === 'string' && v.length <= 2048) ||
      (v && typeof v === 'object' && !Array.isArray(v) && Object.values(v).every((x) => typeof x === 'string' && x.length <= 2048));
    b.news.forEach((n, i) => {
      if (!n || typeof n !== 'object' || !part(n.i) || !part(n.t) || !part(n.l)) throw new Error(`news item ${i} is not an item`);
    });
    catalog.news = b.news.map((n, i) => ({ ts: Number.isInteger(n.ts) ? n.ts : b.news.length - i, i: n.i, t: n.t, l: n.l }));
    return { count: catalog.news.length };
  });
  route('/state', () => ({ held: control.held.length, faults: control.faults.length, now: clock.now() }));
  if (tournaments) tournaments.mountAdmin(route, { findUser, clock });
  return router;
}

module.exports = { createAdmin, keyGuard };
