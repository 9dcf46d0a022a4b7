'use strict';
// Reading room input: a table of messages that must be taken or dropped, and a seeded fuzz
// run of mutated messages through every reader (none may throw; what is taken is in range).
const test = require('node:test');
const assert = require('node:assert/strict');
const { checkArgs, readShotReport, readSnapshot, MATCH_MESSAGES, CHAT_MESSAGES, isRoomId, engineRoomId } = require('../src/multiplayer/codec');

const snap = JSON.stringify({ bxy: new Array(32).fill(5), bip: new Array(16).fill(0) });
const rep = (o) => JSON.stringify({ bpoc: [3, 0], ppoc: [2, 4], rail: 3, con1: 3, ...o });

const cases = [
  ['ready', [], true],
  ['ready', [1], false],
  ['pocketSelected', [0], true],
  ['pocketSelected', [5], true],
  ['pocketSelected', [6], false],
  ['pocketSelected', [-1], false],
  ['pocketSelected', [2.5], false],
  ['pocketSelected', ['2'], false],
  ['chat', [7], true],
  ['chat', [7, 8], false],
  ['preShotMovie', ['{}', true], true],
  ['preShotMovie', ['{}', 1], false],
  ['preShotMovie', ['x'.repeat(64 * 1024 + 1), false], false],
  ['worldUpdate', [snap], true],
  ['worldUpdate', [JSON.stringify({ bxy: new Array(31).fill(0), bip: new Array(16).fill(0) })], false],
  ['worldUpdate', [JSON.stringify({ bxy: new Array(32).fill(0.5), bip: new Array(16).fill(0) })], false],
  ['worldUpdate', [JSON.stringify({ bxy: new Array(32).fill(0), bip: new Array(16).fill(2) })], false],
  ['worldUpdate', [JSON.stringify({ bxy: new Array(32).fill(0), bip: new Array(16).fill(0), x: 1 })], false],
  ['worldUpdate', ['not json'], false],
  ['shotEndReport', [rep({}), snap], true],
  ['shotEndReport', [rep({ con1: -1, bpoc: [], ppoc: [] }), snap], true],
  ['shotEndReport', [rep({ bpoc: [16], ppoc: [0] }), snap], false],
  ['shotEndReport', [rep({ ppoc: [2, 6] }), snap], false],
  ['shotEndReport', [rep({ ppoc: [2] }), snap], false],
  ['shotEndReport', [rep({ rail: -1 }), snap], false],
  ['shotEndReport', [rep({ rail: 1e400 }), snap], false],
  ['shotEndReport', [rep({ con1: 16 }), snap], false],
  ['shotEndReport', [rep({}), '{}'], false],
  ['shotEndReport', ['[]', snap], false],
  ['surrender', [], true],
  ['welcome', [], false],
  ['__proto__', [], false],
  ['toString', [], false],
];

test('match-room messages: kinds, counts and ranges', () => {
  for (const [type, args, ok] of cases) {
    assert.equal(checkArgs(MATCH_MESSAGES, type, args) !== null, ok, `${type} ${JSON.stringify(args).slice(0, 80)}`);
  }
  assert.equal(checkArgs(MATCH_MESSAGES, 'ready', 'not a list'), null);
  assert.notEqual(checkArgs(MATCH_MESSAGES, 'ready', undefined), null);
  assert.equal(checkArgs(CHAT_MESSAGES, 'chat', ['']), null);
  assert.equal(checkArgs(CHAT_MESSAGES, 'chat', ['x'.repeat(500)]).length, 1);
  assert.equal(checkArgs(CHAT_MESSAGES, 'chat', ['x'.repeat(501)]), null);
});

test('room ids: the game\'s form, mapped one to one onto the engine\'s', () => {
  for (const id of ['lobby_v3.211_onevsone_below400', 'Friendly_1_2', 'ChatRoom_3_9', 'TournamentMatch_0']) assert.ok(isRoomId(id), id);
  for (const id of ['', 'a/b', 'a-b', 'x'.repeat(101), 'room id', 5, null]) assert.equal(isRoomId(id), false, String(id));
  assert.equal(engineRoomId('lobby_v3.211_onevsone_below400'), 'lobby_v3-211_onevsone_below400');
});

// A small deterministic generator, so a failing case can be replayed.
function rng(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 4294967296;
  };
}

function mutate(text, r) {
  const chars = text.split('');
  const n = 1 + Math.floor(r() * 4);
  const alphabet = '{}[]",:-0123456789.eE truefalsnul\\';
  for (let i = 0; i < n; i++) {
    const at = Math.floor(r() * (chars.length + 1));
    const op = r();
    if (op < 0.4) chars.splice(at, 1);
    else if (op < 0.8) chars.splice(at, 0, alphabet[Math.floor(r() * alphabet.length)]);
    else chars[at] = alphabet[Math.floor(r() * alphabet.length)];
  }
  return chars.join('');
}

test('fuzz: mutated shot reports and snapshots never throw, and what is read is in range', () => {
  const r = rng(20261226);
  const seeds = [rep({}), snap, rep({ con1: -1, bpoc: [], ppoc: [] })];
  for (let i = 0; i < 20000; i++) {
    const text = mutate(seeds[i % seeds.length], r);
    const report = readShotReport(text);
    if (report) {
      assert.equal(report.bpoc.length, report.ppoc.length);
      assert.ok(report.bpoc.every((b) => Number.isInteger(b) && b >= 0 && b <= 15));
      assert.ok(report.ppoc.every((p) => Number.isInteger(p) && p >= 0 && p <= 5));
      assert.ok(Number.isInteger(report.con1) && report.con1 >= -1 && report.con1 <= 15);
    }
    const s = readSnapshot(text);
    if (s) assert.ok(s.bxy.length === 32 && s.bip.every((b) => b === 0 || b === 1));
    const kinds = [text, Number(text), r() < 0.5, null, [text], { text }];
    const type = Object.keys(MATCH_MESSAGES)[i % Object.keys(MATCH_MESSAGES).length];
    checkArgs(MATCH_MESSAGES, type, [kinds[i % kinds.length], kinds[(i + 1) % kinds.length]]);
  }
});
