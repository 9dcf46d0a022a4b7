'use strict';
// The multiplayer service on one process with a hand-moved room clock: identity, the lobby,
// match rooms from greeting to result, rejoining, chat, the object store and the inbox.
const test = require('node:test');
const assert = require('node:assert/strict');
const seed = require('../seed/seed.json');
const { TURN_GRACE_MS, REPORT_GRACE_MS, SHOT_GUARD_MS } = require('../src/multiplayer/rooms/MatchRoom');
const { EightBallRules } = require('../src/multiplayer/rules');
const { readShotReport } = require('../src/multiplayer/codec');
const { startProcess, account, client, joinOrCreate, mpPost, snapshot, report, playShot, pairedMatch: pairedMatchIn } = require('./mp');

let api;
let port;
test.before(async () => {
  api = await startProcess();
  port = api.port;
});
test.after(() => api.close());

// The time-out only keeps a broken build from hanging the run; nothing waits on it.
const it = (name, fn) => test(name, { timeout: 120000 }, fn);

const advance = (ms) => api.admin('/rooms/advance', { ms });
let lobbyNo = 0;
const freshLobby = () => `lobby_v3.211_onevsone_below${400 + ++lobbyNo}`;

// Waits until the room has heard of the leaves: a closed socket reaches it on its own way,
// maybe after the next admin call, so this asks again until the room agrees (a room that
// never does is left to the test's time-out).
async function awayIn(roomKey, away) {
  for (;;) {
    const t = (await api.admin('/rooms/turn', { roomKey })).body;
    if (JSON.stringify(t.away) === JSON.stringify(away)) return t;
    assert.equal(t.error, undefined, 'the room is gone');
  }
}

// Two players paired through a fresh lobby, both in their match room and greeted; the first
// one's room data names a foreign back end, which the room never uses.
const pairedMatch = (options) => pairedMatchIn(api, freshLobby(), { roomDataA: { backendUrl: 'http://evil.example/' }, ...options });

it('a wrong, missing or foreign token is refused at the lobby', async () => {
  const a = await account(api);
  const b = await account(api);
  const lobby = freshLobby();
  const tries = [
    { name: 'unknown token', token: 'not-a-token', userId: a.userId },
    { name: 'no token', token: undefined, userId: a.userId },
    { name: 'another player\'s id', token: b.token, userId: a.userId },
    { name: 'u0', token: undefined, userId: 'u0' },
    { name: 'bad id form', token: a.token, userId: `${a.id}` },
  ];
  for (const t of tries) {
    await assert.rejects(client(port, t.token).joinOrCreate('QuickLobby', { userId: t.userId, roomKey: lobby }), Error, t.name);
  }
  const ok = await mpPost(port, '/auth', a.token, { userId: a.userId });
  assert.deepEqual([ok.status, ok.body], [200, { userId: a.userId }]);
  assert.equal((await mpPost(port, '/auth', b.token, { userId: a.userId })).status, 403);
  assert.equal((await mpPost(port, '/auth', 'x', { userId: a.userId })).status, 401);
  assert.equal((await mpPost(port, '/auth', undefined, { userId: 'u0' })).status, 200);
});

it('the stronger mode\'s lobby takes only players with the level and cups for it', async () => {
  const a = await account(api);
  const plus = 'lobby_v3.211_onevsone_plus';
  await assert.rejects(joinOrCreate(port, a, 'QuickLobby', plus), Error, 'a new account');
  await api.admin('/user', { id: a.id, set: { level: seed.config.alr, cups: seed.config.acr } });
  const la = await joinOrCreate(port, a, 'QuickLobby', plus);
  await la.leave();
});

it('the lobby pairs two players, the match room greets both with one seed', async () => {
  const { a, b, wa, wb, found } = await pairedMatch({ ready: false });
  assert.deepEqual(found.slice(1), [a.id, b.id]);
  assert.match(found[0], /^Quick_/);
  const ja = JSON.parse(wa[0]);
  const jb = JSON.parse(wb[0]);
  assert.equal(ja.ud.id, a.id);
  assert.equal(ja.oppud.id, b.id);
  assert.equal(jb.ud.id, b.id);
  assert.equal(ja.oppud.g, undefined, 'the opponent gets the public object only');
  assert.deepEqual([wa[1], wb[1]], [true, false]);
  assert.equal(wa[2], wb[2]);
  assert.ok(Number.isInteger(wa[2]) && wa[2] > 0);
  assert.equal(ja.common.table, jb.common.table);
  assert.deepEqual([ja.common.timeRejoin1, ja.common.timeRejoin2], [0, 0]);
});

it('a third client, and a reconstruct from outside, are refused from a match room', async () => {
  const { ma, roomId } = await pairedMatch({ ready: false });
  const c = await account(api, 'c');
  await assert.rejects(joinOrCreate(port, c, 'QuickMatch', roomId, { matchType: 1 }));
  await assert.rejects(joinOrCreate(port, c, 'QuickMatch', roomId, { reconstruct: true }));
  // A quick match room nobody was paired into cannot be made up.
  await assert.rejects(joinOrCreate(port, c, 'QuickMatch', 'Quick_made_up', { matchType: 1 }));
  ma.send('ready');
});

it('"retry" when the paired player never comes, and the lobby takes the player again', async () => {
  const a = await account(api);
  const b = await account(api);
  const lobby = freshLobby();
  const la = await joinOrCreate(port, a, 'QuickLobby', lobby);
  const lb = await joinOrCreate(port, b, 'QuickLobby', lobby);
  const [found] = await Promise.all([la.next('opponentFound'), lb.next('opponentFound')]);
  await la.leave();
  const ma = await joinOrCreate(port, a, 'QuickMatch', found[0], { matchType: 1 });
  await advance(14999);
  assert.deepEqual(ma.types().filter((t) => t === 'retry'), []);
  await advance(1);
  await ma.next('retry');
  await ma.closed();
  const c = await account(api);
  const la2 = await joinOrCreate(port, a, 'QuickLobby', lobby);
  const lc = await joinOrCreate(port, c, 'QuickLobby', lobby);
  // b is still waiting from the first round? No: b was paired and is out of the queue.
  const [again] = await Promise.all([la2.next('opponentFound'), lc.next('opponentFound')]);
  assert.deepEqual(again.slice(1), [a.id, c.id]);
  await lb.leave();
});

it('turns: relay of the shooter\'s messages, rulings from the reports, bad input dropped', async () => {
  const { ma, mb } = await pairedMatch({ ready: false });
  ma.send('ready');
  mb.send('ready');
  const [t1] = await ma.next('turnStart');
  await mb.next('turnStart');
  assert.equal(JSON.parse(t1).p, 0);

  // Bad input: wrong kinds, out of range, extra arguments, unknown types.
  ma.send('pocketSelected', 9);
  ma.send('pocketSelected', '2');
  ma.send('chat', 3, 4);
  ma.send('worldUpdate', '{"bxy":[1]}');
  ma.send('shotEndReport', report({ con1: 99 }), snapshot());
  ma.send('nonsense');
  ma.send('chat', 5);
  assert.deepEqual(await mb.next('chat'), [5]);
  const relayed = ['pocketSelected', 'worldUpdate', 'preShotMovie', 'chat', 'turnStart'];
  assert.deepEqual(mb.types().filter((t) => relayed.includes(t)), []);

  // The opponent's aiming is not relayed; the shooter's is.
  mb.send('preShotMovie', 'from the wrong side', false);
  ma.send('worldUpdate', snapshot(1));
  ma.send('preShotMovie', 'batch 1', false);
  ma.send('preShotMovie', 'batch 2', true);
  assert.deepEqual(await mb.next('worldUpdate'), [snapshot(1)]);
  assert.deepEqual(await mb.next('preShotMovie'), ['batch 1', false]);
  assert.deepEqual(await mb.next('preShotMovie'), ['batch 2', true]);
  assert.deepEqual(ma.types().filter((t) => t === 'preShotMovie'), []);

  // The break touches nothing: foul 1, player 2 breaks; the world comes from the shooter's report.
  mb.send('shotEndReport', report({ con1: 3, rail: 5 }), snapshot(7)); // the other's report waits
  ma.send('shotEndReport', report({ con1: -1 }), snapshot(2));
  const t2 = await ma.next('turnStart');
  const t2b = await mb.next('turnStart');
  assert.deepEqual(t2, t2b);
  const rec = JSON.parse(t2[0]);
  assert.deepEqual([rec.n, rec.p, rec.type, rec.faul], [2, 1, 2, 1]);
  assert.equal(t2[1], snapshot(2));
  assert.equal(t2[2], '{}');
  assert.equal(t2[3], 35);

  // A report that comes before this turn's shot is a late one and is dropped.
  ma.send('shotEndReport', report({ con1: -1 }), snapshot(2));
  // The turn runs out on the room's clock: player 1 gets ball in hand? No: the rack is
  // not broken yet, so it is a break again.
  await advance(35000 + 15000);
  const [t3] = await ma.next('turnStart');
  const r3 = JSON.parse(t3);
  assert.deepEqual([r3.n, r3.p, r3.type, r3.faul], [3, 0, 2, 10]);
  mb.send('surrender');
  const [overA] = await ma.next('matchOver');
  const [overB] = await mb.next('matchOver');
  assert.equal(JSON.parse(overA).iw, true);
  assert.equal(JSON.parse(overB).iw, false);
});

it('a match starts without a "ready" that never comes', async () => {
  const { ma, mb } = await pairedMatch({ ready: false });
  ma.send('ready');
  await advance(29999);
  assert.deepEqual(ma.types().filter((t) => t === 'turnStart'), []);
  await advance(1);
  await ma.next('turnStart');
  await mb.next('turnStart');
});

it('a match played to the eight ball: rulings turn by turn, the winner told', async () => {
  const { ma, mb } = await pairedMatch();
  let rec = await playShot(ma, mb, { bpoc: [1, 9], ppoc: [0, 1], con1: 1, rail: 4 });
  assert.deepEqual([rec.p, rec.type, rec.open, rec.faul], [0, 0, true, -1]);
  rec = await playShot(ma, mb, { bpoc: [2, 3, 4, 5, 6, 7], ppoc: [0, 0, 1, 1, 2, 2], con1: 2, rail: 1 });
  assert.deepEqual([rec.p, rec.open, rec.reqp, rec.gb1, rec.legal], [0, false, true, [], [3]]);
  ma.send('pocketSelected', 3);
  await mb.next('pocketSelected');
  ma.send('preShotMovie', 'aim', true);
  await mb.next('preShotMovie');
  ma.send('shotEndReport', report({ bpoc: [8], ppoc: [3], con1: 8, rail: 0 }), snapshot());
  mb.send('shotEndReport', report({ bpoc: [8], ppoc: [3], con1: 8, rail: 0 }), snapshot());
  const [wa] = await ma.next('matchOver');
  const [wb] = await mb.next('matchOver');
  assert.equal(JSON.parse(wa).iw, true);
  assert.equal(JSON.parse(wb).iw, false);
});

it('the room rules once both have reported; alone after the grace or when the other leaves', async () => {
  const { ma, mb } = await pairedMatch();
  ma.send('preShotMovie', 'aim', true);
  await mb.next('preShotMovie');
  ma.send('shotEndReport', report({ con1: 1, rail: 3 }), snapshot(1));
  await advance(9999);
  assert.deepEqual(ma.types().filter((t) => t === 'turnStart'), [], 'the other is still playing the shot out');
  mb.send('shotEndReport', report({ con1: 1, rail: 3 }), snapshot(1));
  const [rec, world] = await ma.next('turnStart');
  await mb.next('turnStart');
  assert.deepEqual([JSON.parse(rec).n, world], [2, snapshot(1)]);
  // The next shot: the other never reports.
  const shooter = JSON.parse(rec).p === 0 ? ma : mb;
  const other = shooter === ma ? mb : ma;
  shooter.send('preShotMovie', 'aim', true);
  await other.next('preShotMovie');
  shooter.send('shotEndReport', report({ con1: 2, rail: 3 }), snapshot(2));
  await advance(9999);
  assert.deepEqual(shooter.types().filter((t) => t === 'turnStart'), []);
  await advance(1);
  const [rec2] = await shooter.next('turnStart');
  await other.next('turnStart');
  assert.equal(JSON.parse(rec2).n, 3);
  // And a shot whose other player leaves before reporting.
  const third = JSON.parse(rec2).p === 0 ? ma : mb;
  const watcher = third === ma ? mb : ma;
  third.send('preShotMovie', 'aim', true);
  await watcher.next('preShotMovie');
  third.send('shotEndReport', report({ con1: 3, rail: 3 }), snapshot(3));
  await watcher.leave(false);
  const [rec3, world3] = await third.next('turnStart');
  assert.deepEqual([JSON.parse(rec3).n, world3], [4, snapshot(3)]);
});

// A played shot is ruled from the reports however long the devices take to roll it out
// (a device at 15 frames a second takes four times as long as one at 60); the room rules
// without them only after the longest shot such a device can take. A referee of the test's
// own, given the same reports, tells what each ruling must be.
it('a played shot never runs out of time: the reports rule it, one alone after the grace, none after the longest shot', async () => {
  const { ma, mb, roomId } = await pairedMatch();
  const referee = new EightBallRules([0, 0]);
  referee.start();
  const turn = async () => (await api.admin('/rooms/turn', { roomKey: roomId })).body;
  const played = async (shooter, other) => {
    shooter.send('preShotMovie', 'aim', true);
    await other.next('preShotMovie');
  };
  const stillRolling = async (n, why) => {
    const t = await turn();
    assert.deepEqual([t.phase, t.n, t.shotPlayed], ['playing', n, true], why);
    assert.deepEqual([...ma.types(), ...mb.types()].filter((x) => x === 'turnStart'), [], why);
  };
  const ruled = async (world, why) => {
    const [rec, w] = await ma.next('turnStart');
    assert.deepEqual(await mb.next('turnStart'), [rec, w, '{}', Math.trunc(referee.turnTime)]);
    assert.deepEqual([JSON.parse(rec), w], [referee.turnRecord(), world], why);
    return JSON.parse(rec);
  };
  const turnTimeMs = Math.trunc(referee.turnTime) * 1000;

  // Both report long after the turn's time.
  await played(ma, mb);
  await advance(turnTimeMs + TURN_GRACE_MS + 1);
  await stillRolling(1, 'both devices still rolling the break');
  ma.send('shotEndReport', report({ con1: -1 }), snapshot(2));
  mb.send('shotEndReport', report({ con1: -1 }), snapshot(2));
  referee.shotEnd(readShotReport(report({ con1: -1 })));
  assert.equal((await ruled(snapshot(2), 'ruled from the reports')).p, 1);

  // Only the other player's device reports.
  await played(mb, ma);
  await advance(turnTimeMs + TURN_GRACE_MS + 1);
  await stillRolling(2, 'the second shot still rolling');
  ma.send('shotEndReport', report({ con1: 1, rail: 4 }), snapshot(5));
  await advance(REPORT_GRACE_MS - 1);
  await stillRolling(2, 'the shooter\'s report may still come');
  await advance(1);
  referee.shotEnd(readShotReport(report({ con1: 1, rail: 4 })));
  assert.equal((await ruled(snapshot(5), 'ruled from the one report')).p, 0);

  // No report at all: the guard after the shot is bounded.
  await played(ma, mb);
  await advance(SHOT_GUARD_MS - 1);
  await stillRolling(3, 'the longest shot on a slow device is not over yet');
  await advance(1);
  referee.runOut();
  assert.equal((await ruled(snapshot(5), 'ran out of time')).faul, 10);
});

it('while the shooter is away the other player\'s report rules the shot', async () => {
  const { ma, mb } = await pairedMatch();
  ma.send('preShotMovie', 'aim', true);
  await mb.next('preShotMovie');
  await ma.leave(false);
  await mb.next('opponentStatus');
  mb.send('shotEndReport', report({ con1: -1 }), snapshot(4));
  const [rec, world] = await mb.next('turnStart');
  assert.deepEqual([JSON.parse(rec).p, JSON.parse(rec).faul, world], [1, 1, snapshot(4)]);
});

it('back before the first turn: "welcome" again with the same seed', async () => {
  const { a, ma, mb, wa, roomId } = await pairedMatch({ ready: false });
  await ma.leave(false);
  assert.deepEqual(await mb.next('opponentStatus'), [false, 60000]);
  const back = await joinOrCreate(port, a, 'QuickMatch', roomId, { reconstruct: true });
  const w = await back.next('welcome');
  assert.equal(w[2], wa[2]);
  assert.equal(w[1], true);
  await mb.next('matchStart');
});

it('a pocket call is relayed once, the echo is not', async () => {
  const { ma, mb } = await pairedMatch();
  ma.send('pocketSelected', 4);
  assert.deepEqual(await mb.next('pocketSelected'), [4]);
  mb.send('pocketSelected', 4);
  ma.send('chat', 1);
  await mb.next('chat');
  mb.send('chat', 2);
  await ma.next('chat');
  assert.deepEqual(ma.types().filter((t) => t === 'pocketSelected'), []);
});

it('"matchOver" writes the result to both accounts', async () => {
  const { a, b, ma, mb } = await pairedMatch();
  const before = [await api.me(a.token), await api.me(b.token)];
  ma.send('surrender');
  const [ra] = await ma.next('matchOver');
  const [rb] = await mb.next('matchOver');
  const win = JSON.parse(rb);
  const loss = JSON.parse(ra);
  const after = [await api.me(a.token), await api.me(b.token)];
  assert.equal(win.iw, true);
  assert.equal(loss.iw, false);
  assert.equal(after[1].cp, before[1].cp + win.cd);
  assert.ok(win.cd > 0);
  assert.equal(after[0].cp, Math.max(0, before[0].cp + loss.cd));
  assert.equal(after[1].g, before[1].g + win.b.gd + seed.honors.find((h) => h.id === 1).g, 'box and honor gold');
  assert.equal(win.ud.cp, after[1].cp);
  assert.equal(after[1].w, before[1].w + 1);
  assert.deepEqual([after[0].gp, after[1].gp], [before[0].gp + 1, before[1].gp + 1]);
  assert.deepEqual(win.h, [1], 'first win honor');
  assert.ok(after[1].x + (after[1].l - before[1].l) * 100 > before[1].x);
});

it('ping, pong and the slow-connection flag follow the room clock; a silent client is dropped', async () => {
  const { ma, mb } = await pairedMatch();
  ma.autoPong = false;
  await advance(5000);
  await ma.next('ping');
  await advance(5000); // the first went unanswered
  assert.deepEqual(await ma.next('slowConnection'), [true]);
  await ma.next('ping');
  ma.send('pong');
  assert.deepEqual(await ma.next('slowConnection'), [false]);
  assert.deepEqual(mb.types().filter((t) => t === 'slowConnection'), [], 'the other answers in time');
  // Four unanswered in a row: the service counts the player as gone. (Each move of the room
  // clock is one ping period; a ping sent during a move cannot count as missed in it.)
  for (let i = 0; i < 4; i++) await advance(5000);
  assert.deepEqual(mb.types().filter((t) => t === 'opponentStatus'), []);
  await advance(5000);
  await ma.closed();
  assert.deepEqual(await mb.next('opponentStatus'), [false, 60000]);
});

it('a dropped player: the other hears of it, the rejoin greeting carries the table and the seed', async () => {
  const { a, ma, mb, wa, roomId } = await pairedMatch();
  ma.send('worldUpdate', snapshot(3));
  await mb.next('worldUpdate');
  await ma.leave(false);
  const status = await mb.next('opponentStatus');
  assert.deepEqual(status, [false, 60000]);
  await advance(20000);
  const back = await joinOrCreate(port, a, 'QuickMatch', roomId, { player1_id: 0, player2_id: 0, matchType: 1, reconstruct: true });
  const rw = await back.next('rejoinWelcome');
  await mb.next('matchStart');
  const j = JSON.parse(rw[0]);
  assert.equal(j.ud.id, a.id);
  assert.equal(j.common.table, JSON.parse(wa[0]).common.table);
  assert.equal(rw[1], true);
  assert.equal(rw[2], snapshot(3));
  assert.equal(JSON.parse(rw[3]).n, 1);
  assert.equal(rw[4], '{}');
  assert.equal(rw[5], 15); // 35 s turn, 20 s gone
  assert.equal(rw[6], wa[2]);
});

it('a player who does not come back loses; a late rejoin gets the kept result for 20 minutes', async () => {
  const { a, b, ma, mb, roomId } = await pairedMatch();
  await mb.leave(false);
  await ma.next('opponentStatus');
  await advance(60000);
  const [won] = await ma.next('matchOver');
  assert.equal(JSON.parse(won).iw, true);
  await ma.leave();
  const late = await joinOrCreate(port, b, 'QuickMatch', roomId, { reconstruct: true });
  const [lost] = await late.next('matchOver');
  assert.equal(JSON.parse(lost).iw, false);
  await late.leave();
  const c = await account(api, 'c');
  await assert.rejects(joinOrCreate(port, c, 'QuickMatch', roomId, { reconstruct: true }), Error, 'only the two players');
  await api.admin('/time', { advance: 20 * 60 + 1 });
  await assert.rejects(joinOrCreate(port, a, 'QuickMatch', roomId, { reconstruct: true }), Error, 'kept for 20 minutes only');
  await api.admin('/time', { now: null });
});

// The first player drops, the second hears of it and drops 10 s later.
async function dropBoth(first, second, roomKey) {
  await first.leave(false);
  await second.next('opponentStatus');
  await advance(10000);
  await second.leave(false);
  await awayIn(roomKey, [true, true]);
}

// Both players gone from a running match: the room keeps both times to come back, the first
// back is told how long the other has and waits for it, and the turn's time stands still
// while nobody is in play.
it('both drop: the first back counts the other down, both are greeted when the other is back, and play goes on', async () => {
  const { a, b, ma, mb, wa, roomId } = await pairedMatch();
  const turn = async () => (await api.admin('/rooms/turn', { roomKey: roomId })).body;
  await advance(5000);
  await dropBoth(ma, mb, roomId);
  await advance(20000);
  assert.deepEqual((await turn()).away, [true, true], 'the room is still there with both away');

  const backA = await joinOrCreate(port, a, 'QuickMatch', roomId, { reconstruct: true });
  assert.deepEqual(await backA.next('opponentStatus'), [false, 40000], 'the other player has 40 s left');
  const t = await turn();
  assert.deepEqual([t.away, t.held], [[false, true], [true, false]]);
  await advance(10000);
  assert.deepEqual(backA.types().filter((x) => ['rejoinWelcome', 'welcome', 'turnStart', 'matchOver'].includes(x)), [],
    'the first one back waits for the other');

  const backB = await joinOrCreate(port, b, 'QuickMatch', roomId, { reconstruct: true });
  const rb = await backB.next('rejoinWelcome');
  const ra = await backA.next('rejoinWelcome');
  assert.deepEqual([ra[1], rb[1]], [true, false]);
  assert.deepEqual([JSON.parse(ra[3]).n, ra[5], rb[5]], [1, 20, 20], 'the turn kept the 20 s it had when both were gone');
  assert.deepEqual([ra[6], rb[6]], [wa[2], wa[2]]);
  assert.deepEqual((await turn()).held, [false, false]);

  // Play goes on: the shooter's shot is relayed and ruled, and the turn's time runs again.
  backA.send('preShotMovie', 'aim', true);
  await backB.next('preShotMovie');
  backA.send('shotEndReport', report({ con1: -1 }), snapshot(6));
  backB.send('shotEndReport', report({ con1: -1 }), snapshot(6));
  const [rec, world] = await backA.next('turnStart');
  await backB.next('turnStart');
  assert.deepEqual([JSON.parse(rec).n, JSON.parse(rec).p, world], [2, 1, snapshot(6)]);
  backB.send('surrender');
  assert.equal(JSON.parse((await backA.next('matchOver'))[0]).iw, true);
});

it('both drop and neither comes back: once both times have passed the result is written and the room goes', async () => {
  const { a, b, ma, mb, roomId } = await pairedMatch();
  const before = [await api.me(a.token), await api.me(b.token)];
  const turn = () => api.admin('/rooms/turn', { roomKey: roomId });
  await dropBoth(ma, mb, roomId);
  await advance(50000);
  const t = await turn();
  assert.deepEqual([t.status, t.body.phase, t.body.away], [200, 'playing', [true, true]],
    'the first time has passed, the other player may still come back');
  assert.equal((await api.me(a.token)).gp, before[0].gp, 'no result yet');
  await assert.rejects(joinOrCreate(port, a, 'QuickMatch', roomId, { reconstruct: true }), Error, 'too late to come back');
  await advance(10000);

  assert.equal((await turn()).status, 400, 'the room is gone');
  const after = [await api.me(a.token), await api.me(b.token)];
  assert.deepEqual([after[0].gp, after[1].gp], [before[0].gp + 1, before[1].gp + 1]);
  assert.deepEqual([after[0].w, after[1].w], [before[0].w, before[1].w + 1], 'the one who left first lost');
  const { result } = (await api.admin('/rooms/record', { roomKey: roomId })).body;
  assert.deepEqual([result.winner, result.offline], [1, [true, true]]);
  const late = await joinOrCreate(port, b, 'QuickMatch', roomId, { reconstruct: true });
  const [won] = await late.next('matchOver');
  assert.deepEqual([JSON.parse(won).iw, JSON.parse(won).cd], [true, result.results[b.id].cd]);
  await late.leave();
});

it('both drop, one comes back within its time and the other does not: the one back wins', async () => {
  const cases = [
    // Back while the other's time runs: the countdown, then the win once it has passed.
    { first: 1, backAfter: 10000, countdown: 40000 },
    // Back after the other's time has passed: the win at once.
    { first: 0, backAfter: 55000, countdown: null },
  ];
  for (const c of cases) {
    const m = await pairedMatch();
    const seats = [[m.a, m.ma], [m.b, m.mb]];
    const [gone, back] = [seats[c.first], seats[1 - c.first]];
    const played = [(await api.me(m.a.token)).gp, (await api.me(m.b.token)).gp];
    await dropBoth(gone[1], back[1], m.roomId);
    await advance(c.backAfter);
    const again = await joinOrCreate(port, back[0], 'QuickMatch', m.roomId, { reconstruct: true });
    if (c.countdown !== null) {
      assert.deepEqual(await again.next('opponentStatus'), [false, c.countdown]);
      await advance(c.countdown - 1);
      assert.deepEqual(again.types().filter((x) => x === 'matchOver'), []);
      await advance(1);
    }
    const [won] = await again.next('matchOver');
    assert.equal(JSON.parse(won).iw, true);
    const { result } = (await api.admin('/rooms/record', { roomKey: m.roomId })).body;
    const offline = [false, false];
    offline[c.first] = true;
    assert.deepEqual([result.winner, result.offline], [1 - c.first, offline]);
    assert.deepEqual([(await api.me(m.a.token)).gp, (await api.me(m.b.token)).gp], played.map((n) => n + 1));
    await again.leave();
  }
});

it('a reconstruct of a room the service never held is refused', async () => {
  const a = await account(api);
  await assert.rejects(joinOrCreate(port, a, 'QuickMatch', 'Quick_never', { reconstruct: true }));
  await assert.rejects(joinOrCreate(port, a, 'FriendlyMatch', `Friendly_${a.id}_${a.id + 1}`, { reconstruct: true }));
});

it('friendly rooms admit the two players their id names', async () => {
  const a = await account(api);
  const b = await account(api);
  const c = await account(api);
  const id = `Friendly_${a.id}_${b.id}`;
  const ma = await joinOrCreate(port, a, 'FriendlyMatch', id, { matchType: 2 });
  await assert.rejects(joinOrCreate(port, c, 'FriendlyMatch', id, { matchType: 2 }));
  await assert.rejects(joinOrCreate(port, c, 'FriendlyMatch', `Friendly_${c.id}_${c.id}`, { matchType: 2 }));
  const mb = await joinOrCreate(port, b, 'FriendlyMatch', id, { matchType: 2 });
  const w = await ma.next('welcome');
  await mb.next('welcome');
  assert.equal(w[1], true);
  const before = await api.me(b.token);
  ma.send('surrender');
  const [r] = await mb.next('matchOver');
  assert.equal(JSON.parse(r).cd, 0, 'a friendly match moves no cups');
  assert.equal((await api.me(b.token)).cp, before.cp);
});

it('join only: an existing room by its engine id, a missing one refused', async () => {
  const a = await account(api);
  const b = await account(api);
  const lobby = freshLobby();
  const la = await joinOrCreate(port, a, 'QuickLobby', lobby);
  const room = await client(port, b.token).joinById(lobby.replace(/\./g, '-'), { userId: b.userId, joinData: {} });
  const found = await la.next('opponentFound');
  assert.deepEqual(found.slice(1), [a.id, b.id]);
  await room.leave();
  await assert.rejects(client(port, b.token).joinById('lobby_v9-9_none', { userId: b.userId }));
  await assert.rejects(client(port, 'bad').joinById(lobby.replace(/\./g, '-'), { userId: b.userId }));
});

it('tournament rooms admit only the seated players', async () => {
  const c = await account(api);
  await assert.rejects(joinOrCreate(port, c, 'TournamentMatch', 'TournamentMatch_1', { matchType: 3 }));
});

it('chat: lines come back with the writer and the own-line flag; an absent friend finds them in the inbox', async () => {
  const a = await account(api);
  const b = await account(api);
  const c = await account(api);
  assert.equal((await api.admin('/friends/befriend', { a: { id: a.id }, b: { id: b.id } })).status, 200);
  const id = `ChatRoom_${Math.min(a.id, b.id)}_${Math.max(a.id, b.id)}`;
  await assert.rejects(joinOrCreate(port, c, 'Chat', id, { u1: c.id, u2: a.id }));
  await assert.rejects(joinOrCreate(port, a, 'Chat', `ChatRoom_${b.id}_${a.id}`, {}), Error, 'ids in order only');
  const ra = await joinOrCreate(port, a, 'Chat', id, { u1: a.id, u2: b.id });
  ra.send('chat', 'hello there');
  assert.deepEqual(await ra.next('chat'), ['hello there', a.name, true]);
  const inbox = await mpPost(port, '/requests/refresh', b.token, { userId: b.userId });
  assert.deepEqual(inbox.body.requests.map((r) => [r.type, r.sender, r.data]),
    [['chat', a.userId, { id: a.id, msg: 'hello there' }]]);
  const rb = await joinOrCreate(port, b, 'Chat', id, { u1: b.id, u2: a.id });
  rb.send('chat', 'hi');
  assert.deepEqual(await ra.next('chat'), ['hi', b.name, false]);
  assert.deepEqual(await rb.next('chat'), ['hi', b.name, true]);
  ra.send('chat', 'x'.repeat(501));
  ra.send('chat', 42);
  ra.send('chat', 'ok');
  assert.deepEqual(await rb.next('chat'), ['ok', a.name, false]);
  const again = await mpPost(port, '/requests/refresh', a.token, { userId: a.userId });
  assert.deepEqual(again.body.requests, [], 'a friend in the room gets no stored line');
});

it('object store: own key only, nothing before login', async () => {
  const a = await account(api);
  const b = await account(api);
  const own = String(a.id);
  const post = (who, path, body) => mpPost(port, path, who.token, { userId: who.userId, table: 'ChallengePings', ...body });
  assert.equal((await post(a, '/db/create', { key: own, object: { id: a.id, time: 100 } })).status, 200);
  assert.equal((await post(a, '/db/create', { key: own, object: { id: a.id, time: 100 } })).status, 409);
  assert.equal((await post(a, '/db/save', { key: own, object: { id: a.id, time: 103 } })).status, 200);
  const loaded = await post(b, '/db/load', { keys: [own, String(b.id)] });
  assert.deepEqual(loaded.body.objects, [{ id: a.id, time: 103, key: own }]);

  const refused = [
    ['another player\'s key', () => post(b, '/db/save', { key: own, object: { id: b.id, time: 1 } }), 403],
    ['create under another key', () => post(b, '/db/create', { key: '999', object: { id: b.id } }), 403],
    ['delete another player\'s key', () => post(b, '/db/delete', { keys: [own] }), 403],
    ['unknown table', () => post(a, '/db/load', { table: 'Migrants', keys: [own] }), 400],
    ['nested object', () => post(a, '/db/save', { key: own, object: { id: { x: 1 } } }), 400],
    ['u0 load', () => mpPost(port, '/db/load', undefined, { userId: 'u0', table: 'ChallengePings', keys: [own] }), 403],
    ['u0 save', () => mpPost(port, '/db/save', undefined, { userId: 'u0', table: 'ChallengePings', key: '0', object: {} }), 403],
    ['forged user id', () => mpPost(port, '/db/save', b.token, { userId: a.userId, table: 'ChallengePings', key: own, object: {} }), 403],
  ];
  for (const [name, call, status] of refused) assert.equal((await call()).status, status, name);
  assert.deepEqual((await post(b, '/db/load', { keys: [own] })).body.objects[0].time, 103, 'nothing changed');
  assert.equal((await post(a, '/db/delete', { keys: [own] })).status, 200);
  assert.deepEqual((await post(b, '/db/load', { keys: [own] })).body.objects, []);
});

it('inbox: the sender is the caller, deletion only of own requests', async () => {
  const a = await account(api);
  const b = await account(api);
  const send = (body) => mpPost(port, '/requests/send', a.token, { userId: a.userId, ...body });
  const r = await send({ requests: [{ recipient: b.userId, type: 'challenge', data: { id: a.id, state: 1 }, sender: 'u1' }] });
  assert.equal(r.status, 200);
  assert.equal((await send({ requests: [{ recipient: 'u999999', type: 'challenge', data: {} }] })).status, 400);
  assert.equal((await send({ requests: [{ recipient: b.userId, type: 'Bad Type', data: {} }] })).status, 400);
  assert.equal((await mpPost(port, '/requests/send', undefined, { userId: 'u0', requests: [] })).status, 403);
  const inbox = (await mpPost(port, '/requests/refresh', b.token, { userId: b.userId })).body.requests;
  assert.deepEqual(inbox.map((q) => [q.type, q.sender, q.data]), [['challenge', a.userId, { id: a.id, state: 1 }]]);
  // a cannot delete b's request; b can.
  await mpPost(port, '/requests/delete', a.token, { userId: a.userId, ids: [inbox[0].id] });
  assert.equal((await mpPost(port, '/requests/refresh', b.token, { userId: b.userId })).body.requests.length, 1);
  await mpPost(port, '/requests/delete', b.token, { userId: b.userId, ids: [inbox[0].id] });
  assert.deepEqual((await mpPost(port, '/requests/refresh', b.token, { userId: b.userId })).body.requests, []);
});

it('fuzz: garbage frames on a room socket leave the room and the service working', async () => {
  const WebSocket = require('ws');
  const { ma, mb } = await pairedMatch();
  const c = await account(api);
  const id = `ChatRoom_${c.id}_${c.id + 1000000}`;
  const res = await fetch(`http://127.0.0.1:${port}/matchmake/joinOrCreate/Chat`, {
    method: 'POST',
    headers: { 'content-type': 'application/json', authorization: `Bearer ${c.token}` },
    body: JSON.stringify({ userId: c.userId, roomKey: id }),
  });
  const seat = await res.json();
  const ws = new WebSocket(`ws://127.0.0.1:${port}/${seat.room.processId}/${seat.room.roomId}?sessionId=${seat.sessionId}`);
  await new Promise((resolve, reject) => { ws.once('open', resolve); ws.once('error', reject); });
  let x = 12345;
  const next = () => { x = (x * 1103515245 + 12345) % 2147483648; return x; };
  const closed = new Promise((resolve) => ws.once('close', resolve));
  for (let i = 0; i < 300 && ws.readyState === WebSocket.OPEN; i++) {
    const len = next() % 40;
    const frame = Buffer.alloc(len + 1);
    frame[0] = [10, 13, 13, 13, 12, 14, 99][i % 7];
    for (let k = 1; k <= len; k++) frame[k] = next() % 256;
    ws.send(frame);
  }
  ws.close();
  await closed;
  // The match next door goes on.
  ma.send('chat', 9);
  assert.deepEqual(await mb.next('chat'), [9]);
  assert.equal((await mpPost(port, '/auth', c.token, { userId: c.userId })).status, 200);
});

it('a tournament match: only its seated players, and the result goes to the bracket', async () => {
  const day = 1767225600; // a day's start, league 1 begins
  const players = [];
  for (let i = 0; i < 4; i++) {
    const p = await account(api, 't');
    await api.admin('/user', { id: p.id, set: { cups: 5000 + 10 * i } });
    players.push(p);
  }
  await api.admin('/time', { now: day + 10 });
  try {
    const all = (await api.post('/getTournamentAllData', { tkn: players[0].token, tl: '1' })).d;
    const m = all.td[0].find((x) => x.lid > 0 && x.rid > 0 && x.w === -1);
    const left = players.find((p) => p.id === m.lid);
    const right = players.find((p) => p.id === m.rid);
    const other = players.find((p) => p !== left && p !== right);
    const id = `TournamentMatch_${m.id}`;
    await assert.rejects(joinOrCreate(port, other, 'TournamentMatch', id, { matchType: 3, matchId: m.id }));
    const ml = await joinOrCreate(port, left, 'TournamentMatch', id, { matchType: 3, matchId: m.id });
    const mr = await joinOrCreate(port, right, 'TournamentMatch', id, { matchType: 3, matchId: m.id });
    assert.equal((await ml.next('welcome'))[1], true);
    await mr.next('welcome');
    mr.send('surrender');
    assert.equal(JSON.parse((await ml.next('matchOver'))[0]).iw, true);
    const crr = (await api.post('/getTournamentCrrData', { tkn: left.token, tl: '1' })).d;
    assert.equal(crr.td[0].find((x) => x.id === m.id).w, left.id);
    // A decided match has no room to open again.
    await ml.leave();
    await mr.leave();
    await assert.rejects(joinOrCreate(port, left, 'TournamentMatch', id, { matchType: 3 }));
  } finally {
    await api.admin('/time', { now: null });
  }
});
