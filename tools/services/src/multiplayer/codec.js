'use strict';
// Reading what clients send to rooms: every argument is checked for its kind, length and
// range while it is decoded. A reader returns null for anything it cannot take; the room
// logs and drops that message.

const MAX_JSON = 4096;
const MAX_MOVIE = 64 * 1024;
const MAX_COORD = 1 << 20; // far outside any table, in 1/128 table units

const isInt = (v, lo, hi) => Number.isInteger(v) && v >= lo && v <= hi;
const isNum = (v) => typeof v === 'number' && Number.isFinite(v);

function parseJsonText(text, max = MAX_JSON) {
  if (typeof text !== 'string' || text.length === 0 || text.length > max) return null;
  try {
    const v = JSON.parse(text);
    return v !== null && typeof v === 'object' && !Array.isArray(v) ? v : null;
  } catch {
    return null;
  }
}

function intList(v, max, lo, hi) {
  if (!Array.isArray(v) || v.length > max) return null;
  return v.every((x) => isInt(x, lo, hi)) ? v.slice() : null;
}

// The shot report: bpoc and ppoc of the same length, rail, con1.
function readShotReport(text) {
  const o = parseJsonText(text);
  if (!o) return null;
  const bpoc = intList(o.bpoc, 16, 0, 15);
  const ppoc = intList(o.ppoc, 16, 0, 5);
  if (!bpoc || !ppoc || bpoc.length !== ppoc.length) return null;
  if (!isInt(o.rail, 0, 100000) || !isInt(o.con1, -1, 15)) return null;
  return { bpoc, ppoc, rail: o.rail, con1: o.con1 };
}

// The world snapshot: 32 grid coordinates and 16 pocket flags, exactly these two keys.
function readSnapshot(text) {
  const o = parseJsonText(text);
  if (!o || Object.keys(o).length !== 2) return null;
  const bxy = intList(o.bxy, 32, -MAX_COORD, MAX_COORD);
  const bip = intList(o.bip, 16, 0, 1);
  if (!bxy || bxy.length !== 32 || !bip || bip.length !== 16) return null;
  return { bxy, bip };
}

// Argument kinds of each message a client may send to a match room.
const MATCH_MESSAGES = {
  ready: [],
  pong: [],
  outOfTime: [],
  surrender: [],
  pocketSelected: [(v) => isInt(v, 0, 5)],
  chat: [(v) => isInt(v, 0, 1000)],
  preShotMovie: [(v) => typeof v === 'string' && v.length <= MAX_MOVIE, (v) => typeof v === 'boolean'],
  worldUpdate: [(v) => readSnapshot(v) !== null],
  shotEndReport: [(v) => readShotReport(v) !== null, (v) => readSnapshot(v) !== null],
};

const CHAT_MESSAGES = {
  pong: [],
  chat: [(v) => typeof v === 'string' && v.length > 0 && v.length <= 500],
};

const LOBBY_MESSAGES = { pong: [] };

// The payload is the array of arguments; extra arguments are refused too.
function checkArgs(table, type, payload) {
  if (!Object.prototype.hasOwnProperty.call(table, type)) return null;
  const args = payload === undefined ? [] : payload;
  if (!Array.isArray(args)) return null;
  const kinds = table[type];
  if (args.length !== kinds.length) return null;
  for (let i = 0; i < kinds.length; i++) if (!kinds[i](args[i])) return null;
  return args;
}

// Room ids of the game: letters, digits, '_' and '.', at most 100. The engine's own room id
// is the same with '-' for '.', which its connection paths can carry.
const ROOM_ID = /^[A-Za-z0-9_.]{1,100}$/;
const isRoomId = (v) => typeof v === 'string' && ROOM_ID.test(v);
const engineRoomId = (roomId) => roomId.replace(/\./g, '-');

// Join data and room data are open records; only small scalar values are kept.
function scalarRecord(v, maxFields, maxString) {
  if (v === undefined || v === null) return {};
  if (typeof v !== 'object' || Array.isArray(v)) return null;
  const keys = Object.keys(v);
  if (keys.length > maxFields) return null;
  const out = {};
  for (const k of keys) {
    if (k.length > 64) return null;
    const x = v[k];
    if (typeof x === 'string') {
      if (x.length > maxString) return null;
    } else if (typeof x === 'number') {
      if (!Number.isFinite(x)) return null;
    } else if (typeof x !== 'boolean') {
      return null;
    }
    out[k] = x;
  }
  return out;
}

module.exports = {
  readShotReport, readSnapshot, parseJsonText, checkArgs, isRoomId, engineRoomId, scalarRecord, isInt, isNum,
  MATCH_MESSAGES, CHAT_MESSAGES, LOBBY_MESSAGES,
};
