'use strict';
// Whole tournaments on the service's moveable clock: who takes part, leagues filled with
// entrants the service plays, rounds at their times, tournament rooms that admit only the
// players the bracket seats there, results the rooms rule written back to the bracket, and
// no-shows decided at the entry deadline.
const test = require('node:test');
const assert = require('node:assert/strict');
const seed = require('../seed/seed.json');
const { serviceForFile, account, joinOrCreate, report, snapshot } = require('./mp');

const svc = serviceForFile(test);
const { it } = svc;

const T = seed.tournament;
const DAY = 1767225600; // a day's start: league 1 at +0, 2 at +600, 3 at +1200
const bracket = async (league) => (await svc.api.admin('/tournament/bracket', { league })).body;
const toRound = async (league, round, lead = 0) => {
  const r = await svc.api.admin('/tournament/round', { league, round, lead });
  assert.equal(r.status, 200, JSON.stringify(r.body));
  return r.body;
};
const roomOf = (m) => `TournamentMatch_${m.id}`;
const enter = (acct, m, roomData = {}) => joinOrCreate(svc.api.port, acct, 'TournamentMatch', roomOf(m), { matchType: 3, matchId: m.id, ...roomData });
const fill = async (body) => {
  const r = await svc.api.admin('/tournament/fill', body);
  assert.equal(r.status, 200, JSON.stringify(r.body));
  return r.body;
};

test.afterEach(async () => { await svc.api.admin('/time', { now: null }); });

// Two new accounts pinned at `seats` of a league filled for the edition `days` after DAY, the
// clock 100 s before that league's start.
async function pinnedPair({ days, league = 1, seats = [0, 2], play, prefix }) {
  await svc.api.admin('/time', { now: DAY + days * 86400 + (league - 1) * T.leagueOffset - 100 });
  const pair = [await account(svc.api, prefix), await account(svc.api, prefix)];
  const filled = await fill({ league, pin: pair.map((p, i) => ({ seat: seats[i], id: p.id })), ...(play === undefined ? {} : { play }) });
  return { pair, filled };
}

// Plays a match against the service's player from the welcome on: shots that touch nothing
// (fouls, the turn goes over) until the service player has had its two turns. Answers the
// shots played and the result.
async function beatServicePlayer(room, mine) {
  room.send('ready');
  let shots = 0;
  let serviceTurns = 0;
  while (serviceTurns < 2) {
    const rec = JSON.parse((await room.next('turnStart'))[0]);
    if (rec.p !== mine) {
      serviceTurns += 1;
      continue;
    }
    room.send('preShotMovie', 'aim', true);
    room.send('shotEndReport', report({ con1: -1 }), snapshot());
    shots += 1;
  }
  return { shots, over: JSON.parse((await room.next('matchOver'))[0]) };
}

it('the league a player takes part in: seated or, before the build, seated by cups; 0 otherwise', async () => {
  await svc.api.admin('/time', { now: DAY + 2 * 86400 - 100 });
  const a = await account(svc.api, 'tl');
  await svc.api.admin('/user', { id: a.id, set: { cups: 450 } });
  // Before league 2's bracket is built the cups decide: few enough ahead, so a seat.
  assert.equal((await svc.api.post('/getAppInit', { tkn: a.token })).d.tl, 2);
  // Filled without this player: no seat, no league.
  const other = await account(svc.api, 'tl');
  await fill({ league: 2, pin: [{ seat: 7, id: other.id }] });
  assert.equal((await svc.api.post('/getAppInit', { tkn: a.token })).d.tl, 0);
  assert.equal((await svc.api.post('/getAppInit', { tkn: other.token })).d.tl, 2);
  // Pinned in league 2 with the cups of league 3: league 3's draw does not seat it again.
  await svc.api.admin('/user', { id: other.id, set: { cups: 10 } });
  await svc.api.admin('/time', { now: DAY + 2 * 86400 + 1200 });
  const third = (await svc.api.post('/getTournamentAllData', { tkn: other.token, tl: '3' })).d;
  assert.ok(third.td[0].length === 128 && !third.u.some((u) => u.id === other.id));
  assert.equal((await svc.api.post('/getAppInit', { tkn: other.token })).d.tl, 2);
});

it('a filled league: pinned seats, every other seat an entrant the service plays', async () => {
  await svc.api.admin('/time', { now: DAY + 3 * 86400 - 100 });
  const a = await account(svc.api, 'fa');
  const b = await account(svc.api, 'fb');
  const filled = await fill({ league: 1, pin: [{ seat: 0, id: a.id }, { seat: 2, username: b.name }] });
  assert.deepEqual(filled.pinned.map((p) => [p.seat, p.id]), [[0, a.id], [2, b.id]]);
  // Bad fills change nothing.
  for (const body of [{ league: 4 }, { league: 1, pin: [{ seat: 256, id: a.id }] }, { league: 1, pin: [{ seat: 1, id: a.id }, { seat: 3, id: a.id }] },
    { league: 1, pin: [{ seat: 5, id: 987654321 }] }, { league: 1, play: 'yes' }]) {
    assert.equal((await svc.api.admin('/tournament/fill', body)).status, 400, JSON.stringify(body));
  }
  // Before the start the clients see the drawn bracket, nothing decided yet.
  const ahead = (await svc.api.post('/getTournamentAllData', { tkn: a.token, tl: '1' })).d;
  assert.equal(ahead.cr, 1);
  assert.ok(ahead.td[0].every((m) => m.w === -1));
  // A clock moved to run on from a round's start: there now, within the call's own time.
  const running = (await svc.api.admin('/tournament/round', { league: 1, round: 1, lead: 30, running: true })).body;
  assert.ok(running.now >= running.nrt - 30 && running.now <= running.nrt - 28, JSON.stringify(running));
  const round1 = await toRound(1, 1);
  assert.equal(round1.nrt, DAY + 3 * 86400);
  assert.equal(round1.deadline, round1.nrt + T.waitForOpponent);
  const all = (await svc.api.post('/getTournamentAllData', { tkn: a.token, tl: '1' })).d;
  assert.equal(all.cr, 1);
  assert.equal(all.td[0][0].lid, a.id);
  assert.equal(all.td[0][1].lid, b.id);
  assert.equal(all.u.length, 256);
  const stored = await bracket(1);
  assert.equal(stored.scripted.length, 254);
  // Matches between two service entrants are decided as their round starts.
  const served = new Set(stored.scripted);
  const botPairs = all.td[0].filter((m) => served.has(m.lid) && served.has(m.rid));
  assert.equal(botPairs.length, 126);
  assert.ok(botPairs.every((m) => m.w === m.lid || m.w === m.rid));
  assert.equal(all.ml, 2);
  // The winners wait in round 2; the pinned players' matches there wait for them.
  assert.ok(all.td[1].slice(1).every((m) => served.has(m.lid) && served.has(m.rid)));
  assert.deepEqual([all.td[1][0].lid, all.td[1][0].rid], [-1, -1]);
});

it('a tournament room refuses a player the bracket does not seat there, and a round not started', async () => {
  const [a, b] = (await pinnedPair({ days: 4, play: false, prefix: 'r' })).pair;
  await toRound(1, 1, 60);
  const { td } = await bracket(1);
  const mine = td[0][0];
  // A minute before the round: closed to everyone.
  await assert.rejects(enter(a, mine));
  await toRound(1, 1, 5);
  // Another match's player, whatever the room data claims.
  await assert.rejects(enter(b, mine, { lid: b.id, rid: a.id, players: `${b.id},${a.id}` }));
  // A match id no bracket has, a slot of a round not seated yet.
  await assert.rejects(joinOrCreate(svc.api.port, a, 'TournamentMatch', 'TournamentMatch_99999999', { matchType: 3 }));
  await assert.rejects(enter(a, td[1][0]));
  const room = await enter(a, mine);
  await room.leave();
});

it('a service player takes its seat, gives its turn away and surrenders: the result reaches the bracket', async () => {
  const [a, b] = (await pinnedPair({ days: 5, prefix: 'p' })).pair;
  await toRound(1, 1);
  const { td } = await bracket(1);
  const room = await enter(a, td[0][0]);
  const [, first] = await room.next('welcome');
  assert.equal(first, true);
  const { shots, over } = await beatServicePlayer(room, 0);
  assert.equal(over.iw, true);
  assert.ok(shots >= 1, 'the client played');
  const after = await bracket(1);
  assert.equal(after.td[0][0].w, a.id);
  assert.equal(after.td[1][0].lid, a.id);
  // b never came: at the entry deadline its match goes to the service player.
  await svc.api.admin('/time', { now: after.nrt + T.waitForOpponent });
  const late = await bracket(1);
  assert.equal(late.td[0][1].w, late.td[0][1].rid);
  assert.equal(late.td[0][1].lo, true);
  // Round 1 is decided: round 2 is announced ahead of its start.
  assert.equal(late.cr, 2);
  assert.equal(late.nrt, after.nrt + T.roundLength);
  assert.equal(late.ml, 64);
  await room.leave();
});

it('a forged result advances nobody; a no-show loses at the entry deadline', async () => {
  const [c, d] = (await pinnedPair({ days: 6, league: 2, seats: [0, 1], play: false, prefix: 'n' })).pair;
  const { nrt, deadline } = await toRound(2, 1);
  const { td } = await bracket(2);
  const match = td[0][0];
  assert.deepEqual([match.lid, match.rid], [c.id, d.id]);
  // c comes alone and claims the match in every way a client could.
  const room = await enter(c, match, { w: c.id, winner: c.id, result: 1, iw: true });
  room.send('matchOver', JSON.stringify({ iw: true }));
  room.send('gameOver', c.id);
  room.send('win');
  room.send('shotEndReport', report({ bpoc: [8] }), snapshot());
  await svc.api.admin('/rooms/advance', { ms: 2000 });
  const still = await bracket(2);
  assert.equal(still.td[0][0].w, -1, 'a client names no winner');
  assert.equal(still.td[1][0].lid, -1, 'nobody goes on');

  // Past the entry deadline d has not come: c wins, d is marked offline, and the room tells c.
  await svc.api.admin('/time', { now: deadline });
  assert.ok(deadline > nrt);
  await svc.api.admin('/rooms/advance', { ms: 2000 });
  const over = JSON.parse((await room.next('matchOver'))[0]);
  assert.equal(over.iw, true);
  const decided = await bracket(2);
  assert.equal(decided.td[0][0].w, c.id);
  assert.equal(decided.td[0][0].ro, true);
  assert.equal(decided.td[0][0].lo, false);
  assert.equal(decided.td[1][0].lid, c.id);
  // Too late for d: the room only tells it the result, and once the room is gone the
  // decided match has no room to open again.
  const lateRoom = await enter(d, match);
  assert.equal(JSON.parse((await lateRoom.next('matchOver'))[0]).iw, false);
  await lateRoom.leave();
  await room.leave();
  await svc.api.admin('/rooms/advance', { ms: 31000 });
  await assert.rejects(enter(d, match));
  assert.equal((await bracket(2)).td[0][0].w, c.id);
});

it('a match still played when its round ends ends with the bracket\'s decision', async () => {
  const [e, f] = (await pinnedPair({ days: 7, league: 3, seats: [0, 1], play: false, prefix: 'e' })).pair;
  await svc.api.admin('/user', { id: e.id, set: { cups: 120 } });
  await svc.api.admin('/user', { id: f.id, set: { cups: 80 } });
  const { nrt } = await toRound(3, 1);
  const match = (await bracket(3)).td[0][0];
  const re = await enter(e, match);
  const rf = await enter(f, match);
  await re.next('welcome');
  await rf.next('welcome');
  re.send('ready');
  rf.send('ready');
  await re.next('turnStart');
  // Both came: the deadline decides nothing; the round's end does, by cups.
  await svc.api.admin('/time', { now: nrt + T.waitForOpponent + 1 });
  await svc.api.admin('/rooms/advance', { ms: 2000 });
  assert.equal((await bracket(3)).td[0][0].w, -1);
  await svc.api.admin('/time', { now: nrt + T.roundLength });
  await svc.api.admin('/rooms/advance', { ms: 2000 });
  assert.equal(JSON.parse((await re.next('matchOver'))[0]).iw, true);
  assert.equal(JSON.parse((await rf.next('matchOver'))[0]).iw, false);
  assert.equal((await bracket(3)).td[0][0].w, e.id);
  await re.leave();
  await rf.leave();
});

it('two players pinned apart beat the service players and meet in round 2', async () => {
  const [a, b] = (await pinnedPair({ days: 8, prefix: 'm' })).pair;
  await toRound(1, 1);
  let { td } = await bracket(1);
  for (const [who, m] of [[a, td[0][0]], [b, td[0][1]]]) {
    const room = await enter(who, m);
    await room.next('welcome');
    assert.equal((await beatServicePlayer(room, 0)).over.iw, true);
    await room.leave();
  }
  const r2 = await bracket(1);
  assert.equal(r2.cr, 2);
  assert.deepEqual([r2.td[1][0].lid, r2.td[1][0].rid], [a.id, b.id]);
  // Round 2 opens at its time for the two of them only.
  await assert.rejects(enter(a, r2.td[1][0]));
  await toRound(1, 2);
  td = (await bracket(1)).td;
  const ra = await enter(a, td[1][0]);
  const rb = await enter(b, td[1][0]);
  await ra.next('welcome');
  await rb.next('welcome');
  rb.send('surrender');
  assert.equal(JSON.parse((await ra.next('matchOver'))[0]).iw, true);
  assert.equal(JSON.parse((await rb.next('matchOver'))[0]).iw, false);
  const r3 = await bracket(1);
  assert.equal(r3.td[1][0].w, a.id);
  assert.equal(r3.td[2][0].lid, a.id);
  assert.ok(!r3.td.slice(2).flat().some((m) => m.lid === b.id || m.rid === b.id), 'b is out');
  await ra.leave();
  await rb.leave();
});
