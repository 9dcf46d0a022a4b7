'use strict';
// The rooms' test switches: the pinned seed and table, the seeded account, the shorter
// rejoin window, the dropped connection, the refused join and the room's record.
const test = require('node:test');
const assert = require('node:assert/strict');
const seed = require('../seed/seed.json');
const { startProcess, account, joinOrCreate, snapshot, report, shotMovie, pairedMatch: pairedMatchIn } = require('./mp');

let api;
let port;
test.before(async () => {
  api = await startProcess();
  port = api.port;
});
test.after(() => api.close());
test.afterEach(() => api.admin('/rooms/clear'));

const it = (name, fn) => test(name, { timeout: 120000 }, fn);
const advance = (ms) => api.admin('/rooms/advance', { ms });
let lobbyNo = 0;
const freshLobby = () => `lobby_v3.211_onevsone_below${700 + ++lobbyNo}`;

const pairedMatch = (options) => pairedMatchIn(api, freshLobby(), { prefixes: ['sa', 'sb'], ...options });

it('a pinned seed and table go to the next match only; bad pins are refused', async () => {
  for (const bad of [{ seed: 0 }, { seed: 2147483647 }, { seed: 1.5 }, { seed: '7' }, { seed: 5, table: 4 }, { seed: 5, table: -1 }]) {
    assert.equal((await api.admin('/rooms/pin', bad)).status, 400, JSON.stringify(bad));
  }
  assert.equal((await api.admin('/rooms/pin', { seed: 424242, table: 2 })).status, 200);
  const first = await pairedMatch({ ready: false });
  for (const w of [first.wa, first.wb]) {
    assert.equal(w[2], 424242);
    assert.equal(JSON.parse(w[0]).common.table, 2);
  }
  const second = await pairedMatch({ ready: false });
  assert.notEqual(second.wa[2], 424242, 'the pin is used up');
  // A pin without a table leaves the table to the room.
  await api.admin('/rooms/pin', { seed: 99 });
  const third = await pairedMatch({ ready: false });
  assert.equal(third.wa[2], 99);
  assert.ok([0, 1, 2, 3].includes(JSON.parse(third.wa[0]).common.table));
});

it('a seeded account levels up, spends its last charge and gets its box, won or lost', async () => {
  const { a, b, ma, mb } = await pairedMatch();
  const cue = seed.newAccount.cue;
  const seededA = await api.admin('/seedAccount', { id: a.id });
  assert.equal(seededA.status, 200);
  assert.equal(seededA.body.xp, seededA.body.xpForLevel - 1);
  assert.deepEqual(seededA.body.box, { gd: 20, s: [{ cid: cue, sd: 1 }] });
  const seededB = await api.admin('/seedAccount', { id: b.id, box: { gd: 3, s: [{ cid: cue, sd: 2 }] } });
  assert.equal(seededB.status, 200);
  const before = [await api.me(a.token), await api.me(b.token)];
  ma.send('surrender'); // a loses, b wins
  const lost = JSON.parse((await ma.next('matchOver'))[0]);
  const won = JSON.parse((await mb.next('matchOver'))[0]);
  assert.deepEqual([lost.iw, won.iw], [false, true]);
  assert.deepEqual([lost.il, won.il], [true, true], 'both level up');
  assert.deepEqual(lost.b, { gd: 20, s: [{ cid: cue, sd: 1, s: 1 }] }, 'the loser has its box');
  assert.deepEqual(won.b, { gd: 3, s: [{ cid: cue, sd: 2, s: 2 }] }, 'the seeded box stands in for the win box');
  const after = [await api.me(a.token), await api.me(b.token)];
  assert.equal(after[0].l, before[0].l + 1);
  assert.equal(after[0].g, before[0].g + 20);
  // The match used the last charge of both current cues.
  for (const [i, r] of [lost, won].entries()) {
    assert.deepEqual(r.ud.c.find((c) => c.cid === cue), { cid: cue, cc: 0 }, `player ${i}`);
  }
  assert.deepEqual(after[1].csh, [{ cid: cue, s: 2 }]);
  // The box is used up: the next match pays the ordinary way.
  const next = await pairedMatch();
  next.ma.send('surrender');
  const plainLoss = JSON.parse((await next.ma.next('matchOver'))[0]);
  assert.equal(plainLoss.b, undefined);
});

it('an account made to play with another cue it owns spends that cue\'s last charge', async () => {
  const { a, ma, mb } = await pairedMatch();
  const other = seed.cues.std.find((c) => c.id !== seed.newAccount.cue && c.c > 0).id;
  // Not owned yet: refused; an unknown cue too.
  for (const v of [other, 987654, 'x']) {
    assert.equal((await api.admin('/user', { id: a.id, set: { cueCurrent: v } })).status, 400, String(v));
  }
  const set = await api.admin('/user', { id: a.id, set: { cueCharge: { cue: other, charge: 5 }, cueCurrent: other } });
  assert.equal(set.status, 200);
  assert.equal(set.body.user.cue_current, other);
  const seeded = await api.admin('/seedAccount', { id: a.id });
  assert.deepEqual([seeded.body.cue, seeded.body.charge], [other, 1]);
  mb.send('surrender');
  const result = JSON.parse((await ma.next('matchOver'))[0]);
  assert.equal(result.ud.cc, other);
  assert.deepEqual(result.ud.c.find((c) => c.cid === other), { cid: other, cc: 0 });
  assert.deepEqual(result.b, { gd: 20, s: [{ cid: other, sd: 1, s: 1 }] });
});

it('seeding refuses unknown accounts, unknown cues and bad amounts', async () => {
  const a = await account(api, 'sc');
  const bad = [
    { id: 999999 },
    { id: a.id, cueCharge: -1 },
    { id: a.id, cueCharge: 'one' },
    { id: a.id, box: { gd: -5 } },
    { id: a.id, box: { s: [{ cid: 987654, sd: 1 }] } },
    { id: a.id, box: { s: [{ cid: seed.newAccount.cue, sd: 0 }] } },
    { id: a.id, box: [1] },
  ];
  for (const body of bad) assert.equal((await api.admin('/seedAccount', body)).status, 400, JSON.stringify(body));
});

it('a shortened rejoin window is told to the other player and ends the match when it runs out', async () => {
  const { ma, mb } = await pairedMatch();
  assert.equal((await api.admin('/rooms/rejoinWindow', { ms: -1 })).status, 400);
  assert.equal((await api.admin('/rooms/rejoinWindow', { ms: 5000 })).status, 200);
  await mb.leave(false);
  assert.deepEqual(await ma.next('opponentStatus'), [false, 5000]);
  await advance(4999);
  assert.deepEqual(ma.types().filter((t) => t === 'matchOver'), []);
  await advance(1);
  assert.equal(JSON.parse((await ma.next('matchOver'))[0]).iw, true);
});

it('a dropped connection counts as a player gone away, who can come back', async () => {
  const { a, b, ma, mb, roomId } = await pairedMatch();
  assert.equal((await api.admin('/rooms/drop', { id: 999999 })).status, 400);
  const drop = await api.admin('/rooms/drop', { id: a.id });
  assert.deepEqual([drop.status, drop.body], [200, { dropped: 1 }]);
  const code = await ma.closed();
  assert.notEqual(code, 4000, 'not a consented leave');
  assert.deepEqual(await mb.next('opponentStatus'), [false, 60000]);
  const back = await joinOrCreate(port, a, 'QuickMatch', roomId, { reconstruct: true });
  await back.next('rejoinWelcome');
  await mb.next('matchStart');
  // A player in no match room cannot be dropped.
  await back.leave();
  await mb.leave();
  assert.equal((await api.admin('/rooms/drop', { id: b.id })).status, 400);
});

it('a refused join fails once, for that player and room type only', async () => {
  const { a, b, ma, mb, roomId } = await pairedMatch();
  assert.equal((await api.admin('/rooms/refuseJoin', { id: a.id, room: 'QuickMatch' })).status, 200);
  assert.equal((await api.admin('/rooms/refuseJoin', { id: a.id, count: 0 })).status, 400);
  // Another room type is not refused.
  const lobby = await joinOrCreate(port, a, 'QuickLobby', freshLobby());
  await lobby.leave();
  await ma.leave(false);
  await mb.next('opponentStatus');
  await assert.rejects(joinOrCreate(port, a, 'QuickMatch', roomId, { reconstruct: true }), Error, 'the first try is refused');
  const back = await joinOrCreate(port, a, 'QuickMatch', roomId, { reconstruct: true });
  await back.next('rejoinWelcome');
  // Without an account the next join of anyone is refused.
  await api.admin('/rooms/refuseJoin', {});
  await assert.rejects(joinOrCreate(port, b, 'QuickLobby', freshLobby()));
  const fine = await joinOrCreate(port, b, 'QuickLobby', freshLobby());
  await fine.leave();
});

it('the room keeps a record of its rulings and the result', async () => {
  await api.admin('/rooms/pin', { seed: 77, table: 1 });
  const { ma, mb, roomId } = await pairedMatch();
  ma.send('preShotMovie', shotMovie({ bpoc: [0], ppoc: [1], con1: 3, rail: 4 }, snapshot(1)), true);
  await mb.next('preShotMovie');
  ma.send('shotEndReport', report({ bpoc: [0], ppoc: [1], con1: 3, rail: 4 }), snapshot(1));
  mb.send('shotEndReport', report({ bpoc: [0], ppoc: [1], con1: 3, rail: 4 }), snapshot(1));
  await ma.next('turnStart');
  await mb.next('turnStart');
  mb.send('surrender');
  await ma.next('matchOver');
  const r = await api.admin('/rooms/record', { roomKey: roomId });
  assert.equal(r.status, 200);
  assert.deepEqual([r.body.roomType, r.body.seed, r.body.table], ['QuickMatch', 77, 1]);
  assert.equal(r.body.shots.length, 1);
  const [shot] = r.body.shots;
  assert.deepEqual([shot.n, shot.shooter, shot.faul, shot.over, shot.agree], [1, 0, 0, false, true]);
  assert.deepEqual(shot.world, JSON.parse(snapshot(1)));
  assert.deepEqual(shot.report, JSON.parse(report({ bpoc: [0], ppoc: [1], con1: 3, rail: 4 })));
  assert.deepEqual(shot.reports.map((x) => x.world), [JSON.parse(snapshot(1)), JSON.parse(snapshot(1))]);
  assert.deepEqual([shot.next.p, shot.next.type], [1, 1], 'ball in hand for the other player');
  assert.equal(r.body.result.winner, 0);
  assert.equal((await api.admin('/rooms/record', { roomKey: 'Quick_none' })).status, 400);
});

it('a reconstruct of a finished room answers the kept result; of an unknown room it is refused', async () => {
  const { a, ma, mb, roomId } = await pairedMatch();
  ma.send('surrender');
  await ma.next('matchOver');
  await mb.next('matchOver');
  await ma.leave();
  await mb.leave();
  // The room closes; the kept result still answers.
  await advance(30000);
  const late = await joinOrCreate(port, a, 'QuickMatch', roomId, { reconstruct: true });
  assert.equal(JSON.parse((await late.next('matchOver'))[0]).iw, false);
  await late.leave();
  await assert.rejects(joinOrCreate(port, a, 'QuickMatch', `${roomId}x`, { reconstruct: true }));
});

it('a player back during a shot gets the batch that ended with it; between shots none', async () => {
  const { a, ma, mb, roomId } = await pairedMatch();
  const movie = JSON.stringify({ a: [1200, 1250], p: [500], spin: [0.1, -0.2] });
  ma.send('preShotMovie', JSON.stringify({ a: [1] }), false);
  await mb.next('preShotMovie');
  const before = await api.admin('/rooms/turn', { roomKey: roomId });
  assert.deepEqual(before.body, { phase: 'playing', n: 1, shooter: 0, shotPlayed: false, reported: [false, false], away: [false, false], held: [false, false] });
  assert.equal((await api.admin('/rooms/turn', { roomKey: 'Quick_none' })).status, 400);
  await api.admin('/rooms/drop', { id: a.id });
  await ma.closed();
  await mb.next('opponentStatus');
  const between = await joinOrCreate(port, a, 'QuickMatch', roomId, { reconstruct: true });
  assert.equal((await between.next('rejoinWelcome'))[4], '{}', 'no shot played yet');
  between.send('preShotMovie', movie, true);
  await mb.next('preShotMovie');
  await api.admin('/rooms/drop', { id: a.id });
  await between.closed();
  await mb.next('opponentStatus');
  assert.deepEqual((await api.admin('/rooms/turn', { roomKey: roomId })).body.away, [true, false]);
  assert.equal((await api.admin('/rooms/turn', { roomKey: roomId })).body.shotPlayed, true);
  const during = await joinOrCreate(port, a, 'QuickMatch', roomId, { reconstruct: true });
  const rw = await during.next('rejoinWelcome');
  assert.equal(rw[4], movie);
  assert.equal(JSON.parse(rw[3]).n, 1, 'the turn still runs');
});

it('a message of any kind can be sent to a match room\'s players as if the room sent it', async () => {
  const { a, ma, mb, roomId } = await pairedMatch();
  const bad = [{ roomKey: roomId, type: '' }, { roomKey: roomId, type: 'x', args: [{}] }, { roomKey: roomId, type: 'x', args: 'no' },
    { roomKey: 'Quick_none', type: 'x' }];
  for (const body of bad) assert.equal((await api.admin('/rooms/send', body)).status, 400, JSON.stringify(body));
  const one = await api.admin('/rooms/send', { roomKey: roomId, id: a.id, type: 'turnStart', args: ['{"type":7}', '{}', '{}', 30] });
  assert.deepEqual(one.body, { sent: 1 });
  assert.deepEqual(await ma.next('turnStart'), ['{"type":7}', '{}', '{}', 30]);
  const all = await api.admin('/rooms/send', { roomKey: roomId, type: 'nonsense', args: [1, true] });
  assert.deepEqual(all.body, { sent: 2 });
  await ma.next('nonsense');
  await mb.next('nonsense');
  assert.deepEqual(mb.types().filter((t) => t === 'turnStart'), []);
});
