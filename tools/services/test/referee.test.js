'use strict';
// The match room against forged shot reports, with the project's own referee program: a
// hostile player with free guest accounts reports whatever would win, and the match goes as
// the referee's replay of each shot says. What the replay must give, the test asks the same
// program itself, from the room's own table and the shot as it was sent.
const test = require('node:test');
const assert = require('node:assert/strict');
const seed = require('../seed/seed.json');
const { EightBallRules } = require('../src/multiplayer/rules');
const { Referee } = require('../src/multiplayer/referee');
const { startProcess, guest, pairedMatch, report } = require('./mp');
const { realReferee } = require('./referees');

let api;
let direct;
test.before(async () => {
  api = await startProcess({ logs: true, referee: realReferee() });
  direct = new Referee(realReferee());
});
test.after(() => {
  direct.close();
  return api.close();
});

const it = (name, fn) => test(name, { timeout: 120000 }, fn);
const guestCue = seed.cues.std.find((c) => c.id === seed.newAccount.cue);
const CUES = [[guestCue.f, guestCue.s], [guestCue.f, guestCue.s]];

// What a hostile phone reports: the eight ball and every ball it could want, into pocket 0.
const FORGED = report({ bpoc: [1, 2, 3, 4, 5, 6, 7, 8], ppoc: [0, 0, 0, 0, 0, 0, 0, 0], con1: 1, rail: 5 });
const FORGED_WORLD = JSON.stringify({ bxy: new Array(32).fill(0), bip: [0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0] });

it('forged shot reports change nothing: every shot goes as the replay of it says', async () => {
  const matchSeed = 4242;
  await api.admin('/rooms/pin', { seed: matchSeed, table: 0 });
  const hostile = await guest(api);
  const honest = await guest(api);
  const { ma, mb, wa, roomId } = await pairedMatch(api, 'lobby_v3.211_onevsone_below700', { accounts: [hostile, honest] });
  // Seat 0 breaks; the hostile player may sit in either.
  const seats = wa[1] === true ? [ma, mb] : [mb, ma];
  const hostileSeat = wa[1] === true ? 0 : 1;
  const rules = new EightBallRules([guestCue.t, guestCue.t]);
  rules.start();
  let world = null;
  const forgedWins = [];
  for (let shot = 1; shot <= 3; shot++) {
    const shooter = rules.currentPlayer;
    const movie = JSON.stringify({ a: [(shot * 2957) % 10000], p: [999 - shot * 100], spin: [0.3, -0.2], shot: 1 });
    const pocket = rules.turn.playingForEightBall ? 0 : -1;
    if (pocket >= 0) {
      seats[shooter].send('pocketSelected', pocket);
      rules.pocketSelected(pocket);
    }
    const replay = await direct.rule({ seed: matchSeed, turn: rules.turnRecord(), world, cue: null, pocket, movie, cues: CUES });
    assert.ok(replay.report && replay.world, `shot ${shot}: ${JSON.stringify(replay)}`);
    seats[shooter].send('preShotMovie', movie, true);
    await seats[1 - shooter].next('preShotMovie');
    // The hostile phone reports its forgery at once, three times; the honest one what it rolled.
    for (let i = 0; i < 3; i++) seats[hostileSeat].send('shotEndReport', FORGED, FORGED_WORLD);
    seats[1 - hostileSeat].send('shotEndReport', JSON.stringify(replay.report), JSON.stringify(replay.world));
    rules.shotEnd(replay.report);
    world = replay.world;
    forgedWins.push(JSON.stringify(replay.report) !== JSON.stringify(JSON.parse(FORGED)));
    if (rules.match.isOver) {
      const [over] = await seats[rules.winner].next('matchOver');
      assert.equal(JSON.parse(over).iw, true, `shot ${shot}: the replay's winner wins`);
      break;
    }
    const [rec, w] = await seats[0].next('turnStart');
    await seats[1].next('turnStart');
    assert.deepEqual(JSON.parse(rec), rules.turnRecord(), `shot ${shot}: the next turn is the replay's`);
    assert.deepEqual(JSON.parse(w), replay.world, `shot ${shot}: the table is the replay's`);
  }
  assert.ok(forgedWins.every(Boolean), 'every forgery claimed something the replay did not give');
  const record = (await api.admin('/rooms/record', { roomKey: roomId })).body;
  assert.ok(record.shots.length >= 1);
  for (const s of record.shots) {
    assert.equal(s.agree, false, `turn ${s.n}: the forged report is told apart`);
    assert.deepEqual(s.reports[hostileSeat].report, JSON.parse(FORGED));
  }
  assert.match(api.log(), /shotEndReport of turn 1 \(\d+ bytes\) differs from the replay/);
  assert.doesNotMatch(api.log(), new RegExp(hostile.name), 'no account names in the log');
});

it('a shot the referee cannot play as sent is no shot: the turn runs out, whatever the reports say', async () => {
  const { ma, mb } = await pairedMatch(api, 'lobby_v3.211_onevsone_below701', { accounts: [await guest(api), await guest(api)] });
  // Power 0: no phone plays it.
  ma.send('preShotMovie', JSON.stringify({ a: [10], p: [0], spin: [0, 0], shot: 1 }), true);
  await mb.next('preShotMovie');
  ma.send('shotEndReport', FORGED, FORGED_WORLD);
  mb.send('shotEndReport', FORGED, FORGED_WORLD);
  const [rec] = await ma.next('turnStart');
  await mb.next('turnStart');
  const r = JSON.parse(rec);
  assert.deepEqual([r.n, r.p, r.faul], [2, 1, 10]);
});

it('a referee program that cannot run answers every shot with an error, never with a result', async () => {
  const missing = new Referee('/nonexistent/referee');
  try {
    const answers = await Promise.all([1, 2, 3].map((n) => missing.rule({ seed: n })));
    for (const a of answers) assert.deepEqual([a.input, typeof a.error, a.report], [false, 'string', undefined]);
  } finally {
    missing.close();
  }
  const none = new Referee(null);
  assert.deepEqual(await none.rule({ seed: 1 }), { error: 'no referee', input: false });
});
