'use strict';
// Load run of scripted match rooms on loopback: MATCHES friendly matches held at once, each
// with two clients greeted and started, then ROUNDS relayed messages per match timed from the
// sender's send to the other client's receipt. Against one service process, and against two
// sharing one Redis (each match's players reach the service through different processes).
//
//   node tools/services/bench/load.js [--matches N] [--rounds K] [--interval MS] [--mode one|two|both]
//                                     [--referee PATH] [--shot-every S]
//
// Each match sends one message every MS milliseconds, the matches spread evenly over that
// interval (so N matches make N * 1000 / MS messages a second). With --shot-every S, every S
// rounds (each match in another round of the S) the match's shooter also plays a real shot (a full aiming batch and both players'
// reports), which the room has the referee program (--referee, default the debug build's)
// play again before it rules; the time from the last report to the next turn is timed too.
//
// Everything is bounded: the counts above and a time limit per phase (--limit seconds).
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { Client } = require('colyseus.js');
const { createServices, close } = require('../src/app');
const { parseArgs } = require('../src/settings');
const { startProcess, startRedis } = require('../test/mp');
const { realReferee } = require('../test/referees');

function options(argv) {
  const o = { matches: 1000, rounds: 5, mode: 'both', limit: 120, interval: 200, referee: null, shotEvery: 0 };
  for (let i = 0; i < argv.length; i += 2) {
    const v = argv[i + 1];
    if (argv[i] === '--matches') o.matches = Number(v);
    else if (argv[i] === '--rounds') o.rounds = Number(v);
    else if (argv[i] === '--mode') o.mode = v;
    else if (argv[i] === '--limit') o.limit = Number(v);
    else if (argv[i] === '--interval') o.interval = Number(v);
    else if (argv[i] === '--referee') o.referee = v;
    else if (argv[i] === '--shot-every') o.shotEvery = Number(v);
    else throw new Error(`unknown argument ${argv[i]}`);
  }
  if (!(o.matches >= 1 && o.matches <= 5000 && o.rounds >= 1 && o.rounds <= 100 && o.limit > 0)) throw new Error('bad counts');
  if (!(Number.isInteger(o.shotEvery) && o.shotEvery >= 0)) throw new Error('bad --shot-every');
  o.referee = o.referee || realReferee();
  return o;
}

// Accounts written straight into the database file, with their login tokens.
function makeAccounts(db, n) {
  const settings = { ...parseArgs(['--port', '0', '--referee', realReferee()], {}), db };
  const services = createServices(settings);
  const { store } = services.backend;
  const out = [];
  services.db.transaction(() => {
    for (let i = 0; i < n; i++) {
      const id = store.createUser({ username: `load${i}`, passHash: 'x', guest: 1, deviceId: `load-${i}`, deviceIos: 0 });
      const userId = typeof id === 'object' ? id.id : id;
      store.update(userId, { energy: 1000 });
      out.push({ id: userId, token: store.issueToken(userId) });
    }
  }).immediate();
  return close(services).then(() => out);
}

const withLimit = (p, seconds, what) => Promise.race([
  p, new Promise((_, reject) => setTimeout(() => reject(new Error(`${what}: over ${seconds} s`)), seconds * 1000).unref()),
]);

async function joinMatch(port, acct, roomKey) {
  const c = new Client(`ws://127.0.0.1:${port}`);
  c.auth.token = acct.token;
  const room = await c.joinOrCreate('FriendlyMatch', { userId: `u${acct.id}`, roomKey, roomData: { matchType: 2 }, joinData: {} });
  const waiting = new Map();
  room.onMessage('*', (type, args) => {
    if (type === 'ping') return room.send('pong', []);
    const w = waiting.get(type);
    if (w) {
      waiting.delete(type);
      w(type, args);
    }
  });
  const nextOf = (types) => new Promise((resolve) => {
    const done = (type, args) => {
      for (const t of types) waiting.delete(t);
      resolve({ type, args });
    };
    for (const t of types) waiting.set(t, done);
  });
  return { room, nextOf, next: (type) => nextOf([type]).then((m) => m.args) };
}

function percentile(sorted, p) {
  if (sorted.length === 0) return NaN;
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

async function run(mode, o, accounts, dir) {
  const db = path.join(dir, `${mode}.sqlite`);
  fs.copyFileSync(path.join(dir, 'accounts.sqlite'), db);
  const redis = mode === 'two' ? await startRedis(dir) : null;
  const start = () => startProcess({ db, redis: redis && redis.url, manual: false, dir, referee: o.referee });
  const services = [await start()];
  if (mode === 'two') services.push(await start());
  const matches = [];
  try {
    const t0 = process.hrtime.bigint();
    // Joins in waves, so the run measures holding rooms rather than a thundering herd.
    for (let i = 0; i < o.matches; i += 50) {
      const wave = [];
      for (let j = i; j < Math.min(o.matches, i + 50); j++) {
        const a = accounts[2 * j];
        const b = accounts[2 * j + 1];
        const key = `Friendly_${a.id}_${b.id}`;
        wave.push((async () => {
          const pa = await joinMatch(services[j % services.length].port, a, key);
          const wa = pa.next('welcome');
          const pb = await joinMatch(services[(j + 1) % services.length].port, b, key);
          const wb = pb.next('welcome');
          await Promise.all([wa, wb]);
          const ta = pa.next('turnStart');
          const tb = pb.next('turnStart');
          pa.room.send('ready', []);
          pb.room.send('ready', []);
          const [[turn]] = await Promise.all([ta, tb]);
          return { pa, pb, turn: JSON.parse(turn), over: false };
        })());
      }
      matches.push(...await withLimit(Promise.all(wave), o.limit, 'joining'));
    }
    const joinSeconds = Number(process.hrtime.bigint() - t0) / 1e9;
    const held = (await services[0].admin('/rooms/list')).body.rooms.filter((r) => r.name === 'FriendlyMatch' && r.clients === 2).length;

    // Every match relays ROUNDS chat phrases from its shooter to its opponent, and every
    // --shot-every rounds plays a shot.
    const times = [];
    const shotTimes = [];
    const shoot = async (m, k) => {
      const seats = [m.pa, m.pb];
      const shooter = seats[m.turn.p];
      if (m.turn.reqp) shooter.room.send('pocketSelected', [0]);
      const batch = JSON.stringify({ a: [(k * 3571 + m.turn.n * 977) % 10000], p: [400 + ((k * 131) % 600)], spin: [0.2, -0.1], shot: 1 });
      const watcher = seats[1 - m.turn.p];
      const relayed = watcher.next('preShotMovie');
      const next = seats.map((c) => c.nextOf(['turnStart', 'matchOver']));
      shooter.room.send('preShotMovie', [batch, true]);
      const anyReport = JSON.stringify({ bpoc: [], ppoc: [], rail: 0, con1: -1 });
      const table = JSON.stringify({ bxy: new Array(32).fill(0), bip: new Array(16).fill(0) });
      // The reports follow the shot as a phone's would: the other phone's once the shot has
      // reached it, both once the shot has rolled out.
      await relayed;
      await new Promise((resolve) => setTimeout(resolve, 20));
      const sent = process.hrtime.bigint();
      for (const c of seats) c.room.send('shotEndReport', [anyReport, table]);
      const [a] = await Promise.all(next);
      shotTimes.push(Number(process.hrtime.bigint() - sent) / 1e6);
      if (a.type === 'matchOver') m.over = true;
      else m.turn = JSON.parse(a.args[0]);
    };
    const r0 = process.hrtime.bigint();
    const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
    await withLimit(Promise.all(matches.map(async (m, i) => {
      const { pa, pb } = m;
      await pause((i / matches.length) * o.interval);
      for (let k = 0; k < o.rounds && !m.over; k++) {
        const due = Number(r0 / 1000000n) + (i / matches.length) * o.interval + k * o.interval;
        await pause(Math.max(0, due - Number(process.hrtime.bigint() / 1000000n)));
        const got = pb.next('chat');
        const sent = process.hrtime.bigint();
        pa.room.send('chat', [(i + k) % 1000]);
        await got;
        times.push(Number(process.hrtime.bigint() - sent) / 1e6);
        // Each match's shots fall in another round, so the shots spread over the run.
        if (o.shotEvery > 0 && k % o.shotEvery === i % o.shotEvery) await shoot(m, k);
      }
    })), o.limit, 'round trips');
    const relaySeconds = Number(process.hrtime.bigint() - r0) / 1e9;
    times.sort((x, y) => x - y);
    shotTimes.sort((x, y) => x - y);
    return {
      shots: shotTimes.length, shotP50: percentile(shotTimes, 50), shotP99: percentile(shotTimes, 99), shotMax: shotTimes[shotTimes.length - 1],
      mode: mode === 'two' ? 'two processes, one Redis' : 'one process',
      matches: o.matches, held, rate: (o.matches * 1000) / o.interval, joinSeconds, messages: times.length, relaySeconds,
      p50: percentile(times, 50), p90: percentile(times, 90), p99: percentile(times, 99), max: times[times.length - 1],
    };
  } finally {
    await Promise.all(matches.map(({ pa, pb }) => Promise.all([pa.room.leave(), pb.room.leave()]).catch(() => {})));
    for (const s of services) await s.close();
    if (redis) await redis.stop();
  }
}

async function main() {
  const o = options(process.argv.slice(2));
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mp-load-'));
  try {
    const accounts = await makeAccounts(path.join(dir, 'accounts.sqlite'), o.matches * 2);
    const modes = o.mode === 'both' ? ['one', 'two'] : [o.mode];
    for (const mode of modes) {
      const r = await run(mode, o, accounts, dir);
      console.log(`${r.mode}: ${r.held}/${r.matches} matches held (joined in ${r.joinSeconds.toFixed(1)} s); ` +
        `${r.messages} relayed messages in ${r.relaySeconds.toFixed(2)} s (${r.rate} a second offered); round trip ms p50 ${r.p50.toFixed(2)} ` +
        `p90 ${r.p90.toFixed(2)} p99 ${r.p99.toFixed(2)} max ${r.max.toFixed(2)}` +
        (r.shots ? `; ${r.shots} shots refereed, last report to next turn ms p50 ${r.shotP50.toFixed(2)} p99 ${r.shotP99.toFixed(2)} max ${r.shotMax.toFixed(2)}` : ''));
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

main().then(() => process.exit(0), (e) => {
  console.error(`load: ${e.message}`);
  process.exit(1);
});
