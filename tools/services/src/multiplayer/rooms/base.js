'use strict';
// What every room of the service shares: identity at matchmaking, its own room id, the
// keep-alive ("ping", "pong", "slowConnection") and checked message decoding.
const { Room, matchMaker, debugMessage } = require('@colyseus/core');
const { identify } = require('../identity');
const { checkArgs, isRoomId, engineRoomId, scalarRecord } = require('../codec');

const PING_INTERVAL_MS = 5000;
const SLOW_MS = 1000;
// A client that leaves four pings in a row unanswered (20 s) has lost its connection, even
// when its socket has not told the service so.
const MISSED_PINGS_TO_DROP = 4;

// The engine's message log (DEBUG=colyseus:message) writes every message whole, a greeting's
// and a result's user objects with their e-mail and phone too. It is kept off; the same
// switch turns on this log of each message's direction, type and size instead.
const LOG_MESSAGES = debugMessage.enabled;
debugMessage.enabled = false;

function logMessage(room, direction, type, args) {
  if (!LOG_MESSAGES) return;
  let size = 0;
  try {
    size = args === undefined ? 0 : JSON.stringify(args).length;
  } catch {
    size = -1;
  }
  console.error(`room message: ${direction} "${String(type).slice(0, 40)}" (${size} bytes) in ${room.roomName} ${room.roomId}`);
}

// The services the rooms reach, set once by the multiplayer module of this process, and the
// rooms of this process that have taken a seat reservation.
const ctx = { current: null, rooms: new Set() };

// Seats one player may hold at once: in one room (a second one lets a connection replace the
// last, or a player come back before the old connection is gone), and in all the rooms of
// this process. A seat is held from its reservation until its client leaves; a reservation
// the client does not use lapses after SEAT_LAPSE_SECONDS.
const SEATS_PER_ROOM = 2;
const SEATS_PER_PLAYER = 6;
const SEAT_LAPSE_SECONDS = 5;

// The seats a player holds in one room: reservations not yet used, and clients in it.
function seatsIn(room, userId) {
  let n = 0;
  for (const seat of Object.values(room.reservedSeats)) if (seat[1] && seat[1].userId === userId) n++;
  for (const c of room.clients) if (c.auth && c.auth.userId === userId) n++;
  return n;
}

// The rooms of this process where each player holds seats, so a check looks at its own rooms
// only; a player leaves a room's set when it holds no seat there, a room every set when it goes.
const roomsOf = new Map(); // userId → Set of rooms

function pruneSeat(room, userId) {
  if (seatsIn(room, userId) > 0) return;
  room.seatHolders.delete(userId);
  const rooms = roomsOf.get(userId);
  if (!rooms) return;
  rooms.delete(room);
  if (rooms.size === 0) roomsOf.delete(userId);
}

// Whether a player may ask for one more seat in the room of that key: at most its share of
// the room and of this process (a room of another process checks its share itself).
function mayReserve(userId, roomKey) {
  const rooms = roomsOf.get(userId);
  if (!rooms) return true;
  const roomId = isRoomId(roomKey) ? engineRoomId(roomKey) : null;
  let all = 0;
  for (const room of [...rooms]) {
    const n = seatsIn(room, userId);
    if (n === 0) pruneSeat(room, userId);
    if (room.roomId === roomId && n >= SEATS_PER_ROOM) return false;
    all += n;
  }
  return all < SEATS_PER_PLAYER;
}

function noteSeat(room, userId) {
  let rooms = roomsOf.get(userId);
  if (!rooms) roomsOf.set(userId, (rooms = new Set()));
  rooms.add(room);
  room.seatHolders.add(userId);
}

function forgetRoom(room) {
  ctx.rooms.delete(room);
  for (const userId of room.seatHolders) {
    const rooms = roomsOf.get(userId);
    if (!rooms) continue;
    rooms.delete(room);
    if (rooms.size === 0) roomsOf.delete(userId);
  }
}

class ServiceRoom extends Room {
  constructor(...args) {
    super(...args);
    // The engine finds a message's handler by taking its type as a property name: on a plain
    // object "__proto__", "constructor" or "toString" find the object's own machinery, which
    // it then calls and throws outside any handler, ending the process. Without a prototype
    // only the handlers registered here are found; every other type reaches the checked "*".
    this.onMessageHandlers = Object.assign(Object.create(null), this.onMessageHandlers);
    this.seatReservationTime = SEAT_LAPSE_SECONDS;
  }

  // Every new seat passes here in the room's own process: a player who holds its share of
  // this room gets none (the matchmaker then answers that the room is full).
  async _reserveSeat(sessionId, joinOptions, authData, seconds, allowReconnection, devModeReconnection) {
    if (!allowReconnection && authData && seatsIn(this, authData.userId) >= SEATS_PER_ROOM) return false;
    if (!ctx.rooms.has(this)) {
      ctx.rooms.add(this);
      this.seatHolders = new Set();
      this._events.once('dispose', () => forgetRoom(this));
      this._events.on('leave', (client) => { if (client.auth) pruneSeat(this, client.auth.userId); });
    }
    const reserved = await super._reserveSeat(sessionId, joinOptions, authData, seconds, allowReconnection, devModeReconnection);
    if (reserved && authData) noteSeat(this, authData.userId);
    if (reserved && !allowReconnection && this.reservedSeatTimeouts[sessionId]) {
      // The lapse runs on the rooms' clock (which tests move by hand), not the engine's timer.
      clearTimeout(this.reservedSeatTimeouts[sessionId]);
      delete this.reservedSeatTimeouts[sessionId];
      const seat = this.reservedSeats[sessionId];
      this.svc.timers.after((seconds ?? this.seatReservationTime) * 1000, () => {
        // Used (or being used), gone, or the room with it.
        if (!ctx.rooms.has(this) || this.reservedSeats[sessionId] !== seat || seat[2]) return;
        delete this.reservedSeats[sessionId];
        if (authData) pruneSeat(this, authData.userId);
        this._decrementClientCount().catch(() => {});
      });
    }
    return reserved;
  }

  // Matchmaking: the login token and the claimed service user id decide who joins.
  static async onAuth(token, options) {
    const c = ctx.current;
    const user = identify(c.store, token, options && options.userId);
    if (!mayReserve(user.id, options && options.roomKey)) throw new Error('too many seats held');
    return { userId: user.id };
  }

  get svc() { return ctx.current; }

  // A join the test switches refuse fails like one the room turned down.
  checkRefused(userId) {
    if (this.svc.switches.refuses(userId, this.roomName)) throw new Error('join refused');
  }

  // Takes the game's room id as the room's own; refuses a second room of the same id.
  async claimRoomId(options) {
    const key = options && options.roomKey;
    if (!isRoomId(key)) throw new Error('bad room id');
    const id = engineRoomId(key);
    const existing = await matchMaker.query({ roomId: id });
    if (existing.length > 0) throw new Error('room is full');
    this.roomId = id;
    this.roomKey = key;
    this.roomData = scalarRecord(options.roomData, 32, 1000) || {};
    return key;
  }

  startKeepAlive() {
    this.pingLoop = () => {
      this.cancelPing = this.svc.timers.after(PING_INTERVAL_MS, () => {
        for (const client of this.clients) this.pingClient(client);
        this.pingLoop();
      });
    };
    this.pingLoop();
  }

  pingClient(client) {
    const k = client.userData;
    if (!k) return;
    if (k.pingSentAt !== null) {
      if (!this.svc.timers.answerable(k.pingMark)) return; // still on its way
      // The last one went unanswered.
      this.setSlow(client, true);
      if (++k.missed >= MISSED_PINGS_TO_DROP) {
        client.leave();
        return;
      }
    }
    k.pingSentAt = this.svc.timers.now();
    k.pingMark = this.svc.timers.mark();
    this.sendTo(client, 'ping');
  }

  onPong(client) {
    const k = client.userData;
    if (!k || k.pingSentAt === null) return;
    const rtt = this.svc.timers.now() - k.pingSentAt;
    k.pingSentAt = null;
    k.missed = 0;
    this.setSlow(client, rtt > SLOW_MS);
  }

  setSlow(client, slow) {
    const k = client.userData;
    if (k.slow === slow) return;
    k.slow = slow;
    this.sendTo(client, 'slowConnection', slow);
  }

  keepAliveData(userId) { return { userId, pingSentAt: null, slow: false, missed: 0 }; }

  sendTo(client, type, ...args) {
    logMessage(this, 'sent', type, args);
    try {
      client.send(type, args);
    } catch (e) {
      console.error(`${this.roomName} ${this.roomId}: send failed: ${e.message}`);
    }
  }

  // Every message goes through here: checked against the room's table, then handled.
  listen(table, handler) {
    this.onMessage('*', (client, type, payload) => {
      logMessage(this, 'received', type, payload);
      const args = checkArgs(table, type, payload);
      if (args === null) {
        console.error(`${this.roomName} ${this.roomId}: dropped a bad "${String(type).slice(0, 40)}" message`);
        return;
      }
      if (type === 'pong') return this.onPong(client);
      try {
        handler(client, type, args);
      } catch (e) {
        console.error(`${this.roomName} ${this.roomId}: "${type}" failed: ${e.message}`);
      }
    });
  }

  stopKeepAlive() {
    if (this.cancelPing) this.cancelPing();
    this.pingLoop = () => {};
  }

  onDispose() { this.stopKeepAlive(); }
}

module.exports = {
  ServiceRoom, ctx, PING_INTERVAL_MS, SLOW_MS, MISSED_PINGS_TO_DROP, SEATS_PER_ROOM, SEATS_PER_PLAYER, SEAT_LAPSE_SECONDS,
};
