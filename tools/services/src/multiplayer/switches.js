'use strict';
// The rooms' test switches: a pinned seed and table for the next match, a shorter rejoin
// window, refused joins, a seeded account's next reward box, dropped connections, and the
// record each match room keeps of its rulings. Only the admin routes change them; with the
// switches off every room runs on its own values.

const MAX_RECORDS = 64;

class RoomSwitches {
  constructor() {
    this.rooms = new Set(); // the match rooms this process holds
    this.clear();
  }

  clear() {
    this.pin = null; // { seed, table } for the next match room
    this.rejoinWindowMs = null;
    this.refusals = []; // { userId (null: anyone), room (null: any type), left }
    this.boxes = new Map(); // account id → the box its next result carries
    this.records = new Map(); // room key → record, newest last
  }

  // The pin, used up by the room that takes it.
  takePin() {
    const p = this.pin;
    this.pin = null;
    return p;
  }

  // Whether this join is to be refused; a refusal is used up by the join it refuses.
  refuses(userId, roomName) {
    const r = this.refusals.find((x) => (x.userId === null || x.userId === userId) && (x.room === null || x.room === roomName));
    if (!r) return false;
    if (--r.left <= 0) this.refusals.splice(this.refusals.indexOf(r), 1);
    return true;
  }

  takeBox(userId) {
    const box = this.boxes.get(userId);
    this.boxes.delete(userId);
    return box || null;
  }

  // The record of a match room, made on its first use.
  record(roomKey, init) {
    let r = this.records.get(roomKey);
    if (!r) {
      r = { ...init, shots: [], result: null };
      this.records.set(roomKey, r);
      if (this.records.size > MAX_RECORDS) this.records.delete(this.records.keys().next().value);
    }
    return r;
  }
}

const int = (v, lo, hi) => Number.isInteger(v) && v >= lo && v <= hi;

// Mounts the routes on the multiplayer router (behind the admin guard).
function mountSwitches(router, svc) {
  const sw = svc.switches;
  const route = (path, fn) => router.post(`/admin${path}`, (req, res) => {
    try {
      res.json(fn(req.body && typeof req.body === 'object' && !Array.isArray(req.body) ? req.body : {}) ?? { ok: true });
    } catch (e) {
      res.status(400).json({ error: e.message });
    }
  });
  const findUser = (body) => {
    const user = Number.isInteger(body.id) ? svc.store.user(body.id)
      : typeof body.username === 'string' ? svc.store.userByName(body.username) : null;
    if (!user) throw new Error('no such account');
    return user;
  };

  route('/rooms/pin', (b) => {
    if (b.seed === null) {
      sw.pin = null;
      return { pin: null };
    }
    if (!int(b.seed, 1, 2147483646)) throw new Error('"seed" must be a whole number from 1 to 2147483646');
    if (b.table !== undefined && !int(b.table, 0, 3)) throw new Error('"table" must be 0 to 3');
    sw.pin = { seed: b.seed, table: b.table === undefined ? null : b.table };
    return { pin: sw.pin };
  });

  route('/rooms/rejoinWindow', (b) => {
    if (b.ms !== null && !int(b.ms, 0, 3600000)) throw new Error('"ms" must be 0 to 3600000, or null');
    sw.rejoinWindowMs = b.ms;
    return { ms: b.ms };
  });

  route('/rooms/refuseJoin', (b) => {
    const count = b.count === undefined ? 1 : b.count;
    if (!int(count, 1, 1000)) throw new Error('"count" must be 1 to 1000');
    const anyone = b.id === undefined && b.username === undefined;
    if (b.room !== undefined && typeof b.room !== 'string') throw new Error('"room" must be a room type');
    sw.refusals.push({ userId: anyone ? null : findUser(b).id, room: b.room === undefined ? null : b.room, left: count });
  });

  route('/rooms/drop', (b) => {
    const user = findUser(b);
    let dropped = 0;
    for (const room of sw.rooms) dropped += room.dropConnectionOf(user.id);
    if (dropped === 0) throw new Error('no match room holds that player');
    return { dropped };
  });

  // Sends a message of any type and arguments to a match room's players (one account, or
  // every seat), as if the room had sent it: how clients bear a broken or hostile service.
  route('/rooms/send', (b) => {
    if (typeof b.roomKey !== 'string') throw new Error('"roomKey" must be a room id');
    if (typeof b.type !== 'string' || b.type.length === 0 || b.type.length > 64) throw new Error('"type" must be a text of 1 to 64');
    const args = b.args === undefined ? [] : b.args;
    if (!Array.isArray(args) || args.length > 16 || !args.every((x) => ['string', 'number', 'boolean'].includes(typeof x))) {
      throw new Error('"args" must be a list of up to 16 texts, numbers and booleans');
    }
    const room = [...sw.rooms].find((r) => r.roomKey === b.roomKey);
    if (!room) throw new Error('no such room here');
    const userId = b.id === undefined && b.username === undefined ? null : findUser(b).id;
    let sent = 0;
    for (const c of room.clients) {
      if (!c.userData || (userId !== null && c.userData.userId !== userId)) continue;
      room.sendTo(c, b.type, ...args);
      sent += 1;
    }
    return { sent };
  });

  // Where a running match room stands: its turn, whether the shot was played, who reported.
  route('/rooms/turn', (b) => {
    if (typeof b.roomKey !== 'string') throw new Error('"roomKey" must be a room id');
    const room = [...sw.rooms].find((r) => r.roomKey === b.roomKey);
    if (!room) throw new Error('no such room here');
    return room.turnState();
  });

  route('/rooms/record', (b) => {
    if (typeof b.roomKey !== 'string') throw new Error('"roomKey" must be a room id');
    const r = sw.records.get(b.roomKey);
    if (!r) throw new Error('no record of that room');
    return r;
  });

  // Experience one point short of the next level, the current cue at a charge of 1, and the
  // next match result carrying a reward box whether the match is won or lost.
  route('/seedAccount', (b) => {
    const user = findUser(b);
    const { store, catalog, db } = svc;
    const values = {};
    if (b.levelUp !== false) values.xp = store.xpForLevel(user.level) - 1;
    let charge = null;
    if (b.cueCharge !== null) {
      charge = b.cueCharge === undefined ? 1 : b.cueCharge;
      if (!int(charge, 0, 1000)) throw new Error('"cueCharge" must be 0 to 1000, or null');
    }
    let box = null;
    if (b.box !== null && b.box !== false) {
      const given = b.box === undefined || b.box === true ? {} : b.box;
      if (typeof given !== 'object' || Array.isArray(given)) throw new Error('"box" must be true, null or { gd, s }');
      const gd = given.gd === undefined ? 20 : given.gd;
      if (!int(gd, 0, 100000)) throw new Error('"box.gd" must be 0 to 100000');
      const shards = given.s === undefined ? [{ cid: user.cue_current, sd: 1 }] : given.s;
      if (!Array.isArray(shards) || shards.length > 16) throw new Error('"box.s" must be a list of up to 16 { cid, sd }');
      for (const s of shards) {
        if (!s || !Number.isInteger(s.cid) || !catalog.cue(s.cid)) throw new Error('"box.s" names an unknown cue');
        if (!int(s.sd, 1, 1000)) throw new Error('"box.s" shards must be 1 to 1000');
      }
      box = { gd, s: shards.map((s) => ({ cid: s.cid, sd: s.sd })) };
    }
    db.transaction(() => {
      store.update(user.id, values);
      if (charge !== null) {
        const c = store.userCue(user.id, user.cue_current) || { shards: 0 };
        store.putCue(user.id, user.cue_current, { owned: true, charge, shards: c.shards });
      }
    }).immediate();
    if (box) sw.boxes.set(user.id, box);
    else sw.boxes.delete(user.id);
    const fresh = store.user(user.id);
    return { xp: fresh.xp, xpForLevel: store.xpForLevel(fresh.level), level: fresh.level, cue: fresh.cue_current, charge, box };
  });

  // Friends club seeding: a friendship both ways, a waiting friend request, and chat lines
  // waiting in a player's inbox as a friend's absent chat room leaves them.
  const pair = (b) => {
    if (!b || typeof b !== 'object') throw new Error('"a" and "b" (or "from" and "to") must name accounts');
    return findUser(b);
  };
  route('/friends/befriend', (b) => {
    const x = pair(b.a);
    const y = pair(b.b);
    if (x.id === y.id) throw new Error('a player is no friend of their own');
    svc.friends.befriend(x.id, y.id);
  });
  route('/friends/request', (b) => {
    const from = pair(b.from);
    const to = pair(b.to);
    if (from.id === to.id) throw new Error('a player cannot ask their own friendship');
    svc.friends.request(from.id, to.id);
  });
  route('/friends/chat', (b) => {
    const from = pair(b.from);
    const to = pair(b.to);
    const lines = Array.isArray(b.lines) ? b.lines : [b.msg];
    if (lines.length === 0 || lines.length > 50 || !lines.every((l) => typeof l === 'string' && l.length > 0 && l.length <= 500)) {
      throw new Error('"msg" (or "lines") must be 1 to 50 texts of 1 to 500 characters');
    }
    for (const msg of lines) svc.storage.sendAs(from.id, to.id, 'chat', { id: from.id, msg });
    return { sent: lines.length };
  });

  route('/rooms/clear', () => { sw.clear(); });
}

module.exports = { RoomSwitches, mountSwitches, MAX_RECORDS };
