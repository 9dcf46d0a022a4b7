'use strict';
// The services against a hostile player who has nothing but free guest accounts: scripted
// clients speak the room protocol and HTTP to a service process of the test's own.
const test = require('node:test');
const assert = require('node:assert/strict');
const http = require('node:http');
const seed = require('../seed/seed.json');
const { startProcess, guest, joinOrCreate, mpPost, pairedMatch, playShot, report, shotMovie, snapshot } = require('./mp');

let api;
let port;
test.before(async () => {
  api = await startProcess({ logs: true });
  port = api.port;
});
test.after(() => api.close());

// The time-out only keeps a broken build from hanging the run; nothing waits on it.
const it = (name, fn) => test(name, { timeout: 120000 }, fn);
let lobbyNo = 0;
const freshLobby = () => `lobby_v3.211_onevsone_below${600 + ++lobbyNo}`;

// The process still answers, over HTTP and in its rooms.
async function stillUp(room, other) {
  assert.equal(api.exitCode(), null, `the process ended: ${api.log().slice(-400)}`);
  const t = await api.post('/getTime');
  assert.ok(t.d.t > 0);
  room.send('chat', 7);
  assert.deepEqual(await other.next('chat'), [7]);
}

it('a message type named like an object property is dropped, the process and its rooms go on', async () => {
  const { ma, mb } = await pairedMatch(api, freshLobby());
  const lobby = await joinOrCreate(port, await guest(api), 'QuickLobby', freshLobby());
  for (const type of ['__proto__', 'constructor', 'toString', 'hasOwnProperty', 'valueOf', '__defineGetter__', 'isPrototypeOf']) {
    ma.send(type);
    ma.room.send(type, { callback: 1 });
    lobby.room.send(type);
    await stillUp(ma, mb);
  }
  assert.match(api.log(), /dropped a bad "__proto__" message/);
});

// One POST of `size` bytes sent in 64 KiB chunks, with its length declared or chunked; answers
// the status and body, or `closed` when the service cut the connection before answering.
function rawPost(path, size, { declared = true, type = 'application/json' } = {}) {
  return new Promise((resolve) => {
    const headers = { 'content-type': type };
    if (declared) headers['content-length'] = size;
    const req = http.request({ host: '127.0.0.1', port, path, method: 'POST', headers }, (res) => {
      let body = '';
      res.setEncoding('utf8');
      res.on('data', (c) => { body += c; });
      res.on('end', () => resolve({ status: res.statusCode, type: res.headers['content-type'], body }));
      res.on('error', () => resolve({ status: res.statusCode, closed: true }));
    });
    req.on('error', () => resolve({ closed: true }));
    const chunk = Buffer.alloc(64 * 1024, 0x20);
    let left = size;
    const pump = () => {
      while (left > 0) {
        const n = Math.min(left, chunk.length);
        left -= n;
        if (!req.write(chunk.subarray(0, n))) return req.once('drain', pump);
      }
      req.end();
    };
    pump();
  });
}

it('every route refuses a body over its bound before reading it, the matchmaker\'s too', async () => {
  const routes = ['/matchmake/joinOrCreate/QuickLobby', '/matchmake/create/QuickMatch', '/api/login', '/mp/auth', '/mp/db/save'];
  for (const path of routes) {
    for (const declared of [true, false]) {
      const type = path.startsWith('/api') ? 'application/x-www-form-urlencoded' : 'application/json';
      const r = await rawPost(path, 4 * 1024 * 1024, { declared, type });
      assert.ok(r.closed || r.status === 413, `${path} ${declared ? 'declared' : 'chunked'}: ${JSON.stringify(r).slice(0, 200)}`);
    }
  }
  // A body within the bound still reaches the matchmaker, which answers it.
  const small = await rawPost('/matchmake/joinOrCreate/QuickLobby', 100);
  assert.equal(small.status, 200);
  assert.equal(api.exitCode(), null);
});

it('a broken body gets a short JSON answer and one log line, never a stack or an install path', async () => {
  const tries = [
    ['/mp/auth', 'application/json', '{"userId": '],
    ['/mp/db/load', 'application/json', '{'],
    ['/mp/db/save', 'application/json', '[1,'],
    ['/mp/auth', 'application/json; charset=klingon', '{}'],
    ['/api/login', 'application/x-www-form-urlencoded; charset=klingon', 'u=a'],
  ];
  for (const [path, type, body] of tries) {
    const before = api.log().split('\n').length;
    const res = await fetch(`${api.base}${path.slice(1)}`, { method: 'POST', headers: { 'content-type': type }, body });
    const text = await res.text();
    const what = `${path} ${type}: ${res.status} ${text.slice(0, 200)}`;
    assert.ok(res.status >= 400 && res.status < 500, what);
    assert.match(res.headers.get('content-type'), /^application\/json/, what);
    assert.ok(text.length < 200, what);
    assert.doesNotMatch(text, /<|\bat \S|node_modules|\/work\/|\/src\//, what);
    JSON.parse(text);
    const added = api.log().split('\n').slice(before - 1, -1);
    assert.equal(added.length, 1, `${what}: ${JSON.stringify(added)}`);
    assert.doesNotMatch(added[0], /\bat \S|node_modules|\/src\//, what);
  }
});

it('the debug log of room messages tells types and sizes, never a player\'s personal fields', async (t) => {
  const debug = await startProcess({ logs: true, env: { DEBUG: 'colyseus:*' } });
  t.after(() => debug.close());
  const { a, ma, mb } = await pairedMatch(debug, freshLobby(), { ready: false });
  const personal = { eml: 'secret.person@example.org', fn: 'Shirin', ln: 'Tehranian', ph: '+98 912 555 0147' };
  const filled = await debug.post('/setUserPersonalInfo', { tkn: a.token, ...personal });
  assert.equal(filled.d.ud.eml, personal.eml);
  ma.send('ready');
  mb.send('ready');
  await ma.next('turnStart');
  mb.send('surrender');
  const [over] = await ma.next('matchOver');
  assert.equal(JSON.parse(over).ud.ph, personal.ph, 'the result itself carries them');
  await mb.next('matchOver');
  const log = debug.log();
  for (const v of Object.values(personal)) assert.equal(log.includes(v), false, `the log holds ${v}`);
  assert.equal(log.includes(a.token), false, 'the log holds the login token');
  assert.match(log, /"matchOver" \(\d+ bytes\)/);
  assert.match(log, /"surrender" \(\d+ bytes\)/);
});

it('an honor is paid once, and only for what a match room saw the player do', async () => {
  const gold = (honorId) => seed.honors.find((h) => h.id === honorId).g || 0;
  const honorsOf = async (tkn) => (await api.me(tkn)).h;
  const setAchievement = (tkn, id) => api.post('/setAchievement', { tkn, achId: String(id) });

  // 100 claims with nothing seen: no gold, no honor.
  const idle = await guest(api);
  const idleBefore = await api.me(idle.token);
  const ids = [1, 2, 3, 4, 5, 21, 22, 23, 99, 0];
  for (let i = 0; i < 100; i++) await setAchievement(idle.token, ids[i % ids.length]);
  const idleAfter = await api.me(idle.token);
  assert.deepEqual([idleAfter.g, idleAfter.e, idleAfter.h], [idleBefore.g, idleBefore.e, []]);

  const { a, b, ma, mb } = await pairedMatch(api, freshLobby());
  const start = (await api.me(a.token)).g;
  // Claimed before it happens: kept waiting, not paid.
  assert.ok((await setAchievement(a.token, 21)).d);
  // The break drops a ball, the open table gives solids, then two solids in one shot.
  await playShot(ma, mb, { bpoc: [9], ppoc: [1], con1: 1, rail: 0 });
  await playShot(ma, mb, { bpoc: [1], ppoc: [0], con1: 1, rail: 0 });
  assert.deepEqual([(await api.me(a.token)).g, await honorsOf(a.token)], [start, []]);
  await playShot(ma, mb, { bpoc: [2, 3], ppoc: [0, 2], con1: 2, rail: 1 });
  // Seen, then claimed: paid once; the second claim is refused and pays nothing.
  assert.ok((await setAchievement(a.token, 23)).d);
  assert.ok((await setAchievement(a.token, 23)).err);
  assert.deepEqual(await honorsOf(a.token), [{ id: 23, c: 1 }]);
  assert.equal((await api.me(a.token)).g, start + gold(23));
  // The other player's claim of the same shot waits for a sight that never comes.
  const bBefore = await api.me(b.token);
  assert.ok((await setAchievement(b.token, 23)).d);
  assert.deepEqual([(await api.me(b.token)).g, (await api.me(b.token)).h], [bBefore.g, []]);

  // The rest of the solids, the eight called and sunk: eight legal balls in one visit, the
  // eight ball last, which the waiting claim now earns.
  const rec = await playShot(ma, mb, { bpoc: [4, 5, 6, 7], ppoc: [0, 1, 2, 3], con1: 4, rail: 0 });
  assert.deepEqual([rec.p, rec.legal], [0, [3]]);
  ma.send('pocketSelected', 3);
  await mb.next('pocketSelected');
  ma.send('preShotMovie', shotMovie({ bpoc: [8], ppoc: [3], con1: 8, rail: 0 }), true);
  await mb.next('preShotMovie');
  const eight = report({ bpoc: [8], ppoc: [3], con1: 8, rail: 0 });
  ma.send('shotEndReport', eight, snapshot());
  mb.send('shotEndReport', eight, snapshot());
  const [over] = await ma.next('matchOver');
  await mb.next('matchOver');
  assert.equal(JSON.parse(over).iw, true);
  const held = (await honorsOf(a.token)).map((h) => h.id).sort((x, y) => x - y);
  assert.deepEqual(held, [1, 21, 23], 'the first win, the clean sweep and the two in one shot');
  assert.ok((await setAchievement(a.token, 21)).err, 'held once');
});

// A seat reservation asked of the matchmaker, never used: answers whether a seat was given.
async function reserve(acct, type, roomKey) {
  const res = await fetch(`${api.base}matchmake/joinOrCreate/${type}`, {
    method: 'POST',
    headers: { 'content-type': 'application/json', authorization: `Bearer ${acct.token}` },
    body: JSON.stringify({ userId: acct.userId, roomKey, roomData: {}, joinData: {} }),
  });
  const body = await res.json();
  return Boolean(body.sessionId);
}

it('one player holds few seats, and seats it never uses lapse', async () => {
  const hog = await guest(api);
  const lobby = freshLobby();
  let given = 0;
  for (let i = 0; i < 40; i++) given += await reserve(hog, 'QuickLobby', lobby);
  assert.equal(given, 2, 'seats in one lobby');
  for (let i = 0; i < 20; i++) given += await reserve(hog, 'QuickLobby', freshLobby());
  assert.equal(given, 6, 'seats in all rooms');
  // Others still get in, and pair.
  const { ma } = await pairedMatch(api, lobby, { ready: false });
  ma.send('ready');
  // Unused, the seats lapse on the rooms' clock; then the player may ask again.
  await api.admin('/rooms/advance', { ms: 4999 });
  assert.equal(await reserve(hog, 'QuickLobby', lobby), false);
  await api.admin('/rooms/advance', { ms: 1 });
  assert.equal(await reserve(hog, 'QuickLobby', lobby), true);
  // The player itself still gets in.
  const room = await joinOrCreate(port, hog, 'QuickLobby', freshLobby());
  await room.leave();
});

it('password hashing leaves the event loop free, and failed logins are limited per account and address', async () => {
  const { scramble } = require('../src/backend/secrets');
  const { DEFAULT_PASSWORD_KEY } = require('../src/settings');
  const p = (text) => scramble(text, DEFAULT_PASSWORD_KEY);
  const from = (address) => ({ 'content-type': 'application/x-www-form-urlencoded', 'x-forwarded-for': address });
  const post = async (path, fields, address = '203.0.113.1') => (await fetch(`${api.base}api${path}`, {
    method: 'POST', headers: from(address), body: new URLSearchParams(fields).toString(),
  })).json();

  // Forty registrations, each hashing a password, and then one request that needs no hash:
  // it is answered while the hashes are still being made.
  let hashed = 0;
  const runs = [];
  for (let i = 0; i < 40; i++) {
    runs.push(post('/registerUser', { u: `hash${process.pid % 1000}x${i}`, p: p('secret1'), d: '0', i: `hash-dev-${i}-${Math.random()}` })
      .then((r) => { assert.ok(r.d, JSON.stringify(r)); hashed += 1; }));
  }
  await new Promise((resolve) => setImmediate(resolve));
  const time = await post('/getTime', {});
  const answeredBefore = hashed;
  await Promise.all(runs);
  assert.ok(time.d.t > 0);
  assert.ok(answeredBefore < 20, `${answeredBefore} of 40 hashes came before a request without one`);

  // Per account: five wrong passwords, then even the right one is refused until the window passes.
  const name = `lim${process.pid % 10000}`;
  await api.register(name, 'right1');
  for (let i = 0; i < 5; i++) assert.deepEqual((await post('/login', { u: name, p: p('wrong1'), d: '0', i: 'x' })).err, [{ id: 11 }]);
  assert.deepEqual((await post('/login', { u: name, p: p('right1'), d: '0', i: 'x' }, '203.0.113.2')).err, [{ id: 99 }]);
  await api.admin('/time', { advance: 901 });
  assert.ok((await post('/login', { u: name, p: p('right1'), d: '0', i: 'x' })).d.t);
  // Per address: twenty failures (accounts or none), then that address is refused, others not.
  for (let i = 0; i < 20; i++) await post('/login', { u: `nobody${i}`, p: p('wrong1'), d: '0', i: 'x' }, '198.51.100.7');
  assert.deepEqual((await post('/login', { u: name, p: p('right1'), d: '0', i: 'x' }, '198.51.100.7')).err, [{ id: 99 }]);
  assert.ok((await post('/login', { u: name, p: p('right1'), d: '0', i: 'x' }, '198.51.100.8')).d.t);
  await api.admin('/time', { now: null });
});

test('two processes on one database: no write fails for a locked database', { timeout: 300000 }, async (t) => {
  const fs = require('node:fs');
  const os = require('node:os');
  const path = require('node:path');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mp-two-db-'));
  const db = path.join(dir, 'services.sqlite');
  const one = await startProcess({ db, dir, logs: true });
  const two = await startProcess({ db, dir, logs: true });
  t.after(async () => {
    await one.close();
    await two.close();
    fs.rmSync(dir, { recursive: true, force: true });
  });
  const players = [];
  for (let i = 0; i < 40; i++) players.push(await guest(i % 2 ? two : one));
  // Operations that read and then write, 2,000 from each process at once.
  const ops = ['/getAppInit', '/equipAvatar', '/getConfig'];
  let tried = 0;
  const failed = [];
  await Promise.all([one, two].map(async (svc, s) => {
    const runs = [];
    for (let k = 0; k < 2000; k++) {
      const op = ops[k % ops.length];
      runs.push(svc.post(op, { tkn: players[(k + s) % players.length].token, id: '1', v: '0', l: 'frs' }).then((r) => {
        tried += 1;
        if (!r.d) failed.push(`${op}: ${JSON.stringify(r)}`);
      }));
    }
    await Promise.all(runs);
  }));
  assert.equal(tried, 4000);
  assert.deepEqual(failed.slice(0, 3), [], `${failed.length} of ${tried} failed`);
  assert.doesNotMatch(one.log() + two.log(), /database is locked/);
});

it('login tokens lapse unless the sign-in renews them, and a password change ends the other sessions', async () => {
  const { scramble } = require('../src/backend/secrets');
  const { DEFAULT_PASSWORD_KEY } = require('../src/settings');
  const { mpPost } = require('./mp');
  const p = (text) => scramble(text, DEFAULT_PASSWORD_KEY);
  const name = `tok${process.pid % 10000}`;
  const login = async (password = 'first1') => (await api.post('/login', { u: name, p: p(password), d: '0', i: 'x' })).d.t;
  const signsIn = async (tkn) => Boolean((await api.post('/getAppInit', { tkn })).d);
  const day = 86400;
  try {
    const kept = await api.register(name, 'first1');
    const idle = await login();
    const me = await api.me(kept);
    // Kept: signed in with every 29 days; idle: never used again.
    await api.admin('/time', { advance: 29 * day });
    assert.equal(await signsIn(kept), true);
    await api.admin('/time', { advance: 29 * day });
    assert.equal(await signsIn(kept), true, 'renewed by the sign-in');
    assert.deepEqual((await api.post('/getAppInit', { tkn: idle })).err, [{ id: 0 }], 'lapsed after 30 days');
    assert.equal((await mpPost(port, '/auth', idle, { userId: `u${me.id}` })).status, 401, 'in the rooms too');

    // A password change: the session that made it goes on, every other one ends.
    const other = await login();
    const third = await login();
    assert.ok((await api.post('/changePassword', { tkn: kept, op: p('first1'), p: p('second2') })).d);
    assert.equal(await signsIn(kept), true);
    for (const tkn of [other, third]) {
      assert.deepEqual((await api.post('/getAppInit', { tkn })).err, [{ id: 0 }]);
      assert.equal((await mpPost(port, '/auth', tkn, { userId: `u${me.id}` })).status, 401);
    }
    assert.ok(await signsIn(await login('second2')));
  } finally {
    await api.admin('/time', { now: null });
  }
});

it('aiming is relayed within its bound a turn: a flood reaches the other player only so far', async () => {
  const { ma, mb } = await pairedMatch(api, freshLobby());
  const batch = JSON.stringify({ a: Array.from({ length: 60 }, (_, i) => 1000 + i), spin: [0, 0] });
  for (let i = 0; i < 2000; i++) ma.send('preShotMovie', batch, false);
  // Messages of one connection keep their order: once the chat is there, every relay is.
  ma.send('chat', 7);
  assert.deepEqual(await mb.next('chat'), [7]);
  const relayed = mb.types().filter((t) => t === 'preShotMovie').length;
  assert.ok(relayed >= 20 && relayed <= 30, `relayed ${relayed} of 2000`);
  await api.logShows(/aiming of turn 1 dropped: too many messages/);

  // The bucket fills again with the room's time, not beyond its size.
  await api.admin('/rooms/advance', { ms: 4000 });
  for (let i = 0; i < 100; i++) ma.send('preShotMovie', batch, false);
  ma.send('chat', 8);
  assert.deepEqual(await mb.next('chat'), [8]);
  const more = mb.types().filter((t) => t === 'preShotMovie').length - relayed;
  assert.ok(more >= 20 && more <= 30, `relayed ${more} of 100 four seconds later`);

  // Big batches are bounded in characters as well, and the shot's batch always goes through.
  await api.admin('/rooms/advance', { ms: 4000 });
  const big = JSON.stringify({ a: Array.from({ length: 12000 }, () => 1234), spin: [0, 0] });
  for (let i = 0; i < 10; i++) ma.send('preShotMovie', big, false);
  ma.send('preShotMovie', batch, true);
  const [shot, last] = await mb.next('preShotMovie').then(async function skip(args) {
    return args[1] === true ? args : mb.next('preShotMovie').then(skip);
  });
  assert.equal(shot, batch);
  assert.equal(last, true);
  await api.logShows(/dropped: too many characters/);
});

it('a match is entered only with its entry paid: energy and a current cue with charge left', async () => {
  const setUser = (acct, set) => api.admin('/user', { id: acct.id, set });
  const energyOf = async (acct) => (await api.me(acct.token)).e;

  // Nobody without the energy, or with its current cue out of charge, is paired or seated.
  const broke = await guest(api);
  await setUser(broke, { energy: 0 });
  await assert.rejects(joinOrCreate(port, broke, 'QuickLobby', freshLobby()), /not enough energy/);
  const worn = await guest(api);
  await setUser(worn, { cueCharge: { cue: 2, charge: 0 } });
  await setUser(worn, { cueCurrent: 2 });
  await assert.rejects(joinOrCreate(port, worn, 'QuickLobby', freshLobby()), /no charge left/);
  const friend = await guest(api);
  await assert.rejects(joinOrCreate(port, broke, 'FriendlyMatch', `Friendly_${broke.id}_${friend.id}`, { matchType: 2 }),
    /not enough energy/);

  // Energy spent elsewhere between joining and the start calls the match off; neither pays.
  const a = await guest(api);
  const b = await guest(api);
  const ma = await joinOrCreate(port, a, 'FriendlyMatch', `Friendly_${a.id}_${b.id}`, { matchType: 2 });
  await setUser(a, { energy: 1 });
  const before = await energyOf(b);
  // The second player's join is the match's start: it fails, and the first player is let go.
  await assert.rejects(joinOrCreate(port, b, 'FriendlyMatch', `Friendly_${a.id}_${b.id}`, { matchType: 2 }));
  await ma.closed();
  assert.deepEqual(ma.types().filter((t) => t === 'welcome'), []);
  assert.equal(await energyOf(b), before);
  assert.equal(await energyOf(a), 1);
  await api.logShows(/called off at its start: not enough energy/);

  // A paid entry: both pay the friendly match's price once.
  const c = await guest(api);
  const d = await guest(api);
  const [ec, ed] = [await energyOf(c), await energyOf(d)];
  const mc = await joinOrCreate(port, c, 'FriendlyMatch', `Friendly_${c.id}_${d.id}`, { matchType: 2 });
  const md = await joinOrCreate(port, d, 'FriendlyMatch', `Friendly_${c.id}_${d.id}`, { matchType: 2 });
  await mc.next('welcome');
  await md.next('welcome');
  assert.deepEqual([await energyOf(c), await energyOf(d)], [ec - seed.config.pfc, ed - seed.config.pfc]);
});

// Chat rooms, game requests and presence objects, each against a guest with a real token.
it('a guest cannot enter another pair\'s chat room, nor chat with a player who is no friend', async () => {
  const a = await guest(api);
  const b = await guest(api);
  const c = await guest(api);
  assert.equal((await api.admin('/friends/befriend', { a: { id: a.id }, b: { id: b.id } })).status, 200);
  const ab = `ChatRoom_${Math.min(a.id, b.id)}_${Math.max(a.id, b.id)}`;
  const ac = `ChatRoom_${Math.min(a.id, c.id)}_${Math.max(a.id, c.id)}`;
  const ra = await joinOrCreate(port, a, 'Chat', ab, { u1: a.id, u2: b.id });
  await assert.rejects(joinOrCreate(port, c, 'Chat', ab, { u1: a.id, u2: b.id }), 'a third player is no member');
  await assert.rejects(joinOrCreate(port, c, 'Chat', ab, { u1: a.id, u2: b.id }, {}, { userId: a.userId }),
    'claiming a member\'s id with the own token');
  await assert.rejects(joinOrCreate(port, c, 'Chat', ac, { u1: c.id, u2: a.id }), 'no friends: no room');
  // The one line a stranger could leave in a's inbox through a room: none.
  const inbox = await mpPost(port, '/requests/refresh', a.token, { userId: a.userId });
  assert.deepEqual(inbox.body.requests, []);
  await ra.leave();
});

it('a chat room stops taking lines once the two are no longer friends', async () => {
  const a = await guest(api);
  const b = await guest(api);
  assert.equal((await api.admin('/friends/befriend', { a: { id: a.id }, b: { id: b.id } })).status, 200);
  const id = `ChatRoom_${Math.min(a.id, b.id)}_${Math.max(a.id, b.id)}`;
  const ra = await joinOrCreate(port, a, 'Chat', id, { u1: a.id, u2: b.id });
  ra.send('chat', 'while friends');
  assert.deepEqual(await ra.next('chat'), ['while friends', a.name, true]);
  const gone = await api.post('/unfriend', { tkn: b.token, id: String(a.id) });
  assert.ok(gone.d, JSON.stringify(gone));
  ra.send('chat', 'after');
  // A consented leave reaches the room after the line, so the line has been handled by then.
  await ra.leave();
  const inbox = await mpPost(port, '/requests/refresh', b.token, { userId: b.userId });
  assert.deepEqual(inbox.body.requests.map((r) => r.data.msg), ['while friends']);
  await assert.rejects(joinOrCreate(port, b, 'Chat', id, { u1: b.id, u2: a.id }), 'no room for former friends');
});

it('a game request carries its sender\'s own id, whatever its body claims', async () => {
  const a = await guest(api);
  const b = await guest(api);
  const c = await guest(api);
  const forged = [{ recipient: a.userId, type: 'challenge', sender: b.userId, senderUserId: b.userId, data: { id: b.id, state: 1 } }];
  assert.equal((await mpPost(port, '/requests/send', c.token, { userId: c.userId, requests: forged })).status, 200);
  assert.equal((await mpPost(port, '/requests/send', c.token, { userId: b.userId, requests: forged })).status, 403,
    'another player\'s id with the own token');
  assert.equal((await mpPost(port, '/requests/send', null, { userId: b.userId, requests: forged })).status, 401);
  const inbox = await mpPost(port, '/requests/refresh', a.token, { userId: a.userId });
  assert.deepEqual(inbox.body.requests.map((r) => [r.type, r.sender, r.data]), [['challenge', c.userId, { id: b.id, state: 1 }]],
    'the service names c, so the client\'s sender rule sees the claim of b as false');
  const other = await mpPost(port, '/requests/refresh', c.token, { userId: a.userId });
  assert.equal(other.status, 403, 'nobody reads another player\'s inbox');
  const del = await mpPost(port, '/requests/delete', c.token, { userId: c.userId, ids: [inbox.body.requests[0].id] });
  assert.equal(del.status, 200);
  const still = await mpPost(port, '/requests/refresh', a.token, { userId: a.userId });
  assert.equal(still.body.requests.length, 1, 'nobody deletes another player\'s requests');
});

it('a presence object is written only by its own player', async () => {
  const a = await guest(api);
  const c = await guest(api);
  const key = String(a.id);
  const post = (who, p, body, userId = who.userId) => mpPost(port, p, who.token, { userId, table: 'ChallengePings', ...body });
  assert.equal((await post(a, '/db/create', { key, object: { id: a.id, time: 100 } })).status, 200);
  const refused = [
    ['save under another key', () => post(c, '/db/save', { key, object: { id: a.id, time: 999999 } })],
    ['create under another key', () => post(c, '/db/create', { key: String(a.id + 1000000), object: { id: a.id, time: 1 } })],
    ['delete another player\'s object', () => post(c, '/db/delete', { keys: [key] })],
    ['claiming the owner\'s id with the own token', () => post(c, '/db/save', { key, object: { id: a.id, time: 999999 } }, a.userId)],
  ];
  for (const [name, attempt] of refused) {
    const r = await attempt();
    assert.ok(r.status === 403, `${name}: ${r.status}`);
  }
  const loaded = await post(c, '/db/load', { keys: [key] });
  assert.deepEqual(loaded.body.objects, [{ id: a.id, time: 100, key }], 'the object is as its owner wrote it');
});

it('the friends switches refuse what names no account', async () => {
  const a = await guest(api);
  for (const [route, body] of [
    ['/friends/befriend', { a: { id: a.id }, b: { id: 999999999 } }],
    ['/friends/befriend', { a: { id: a.id }, b: { id: a.id } }],
    ['/friends/request', { from: { id: a.id } }],
    ['/friends/chat', { from: { id: a.id }, to: { id: a.id }, msg: '' }],
  ]) {
    assert.equal((await api.admin(route, body)).status, 400, route);
  }
  const b = await guest(api);
  assert.equal((await api.admin('/friends/request', { from: { id: b.id }, to: { username: a.name } })).status, 200);
  const club = await api.post('/getFriendsClub', { tkn: a.token });
  assert.deepEqual(club.d.p.map((u) => u.id), [b.id]);
  assert.equal((await api.admin('/friends/chat', { from: { id: b.id }, to: { id: a.id }, lines: ['one', 'دو'] })).body.sent, 2);
  const inbox = await mpPost(port, '/requests/refresh', a.token, { userId: a.userId });
  assert.deepEqual(inbox.body.requests.map((r) => [r.sender, r.data.msg]), [[b.userId, 'one'], [b.userId, 'دو']]);
});

// A modified client's purchases. Prices, gold and owners are the database's, whatever the form
// says; the same key sent at once to two processes on one database is applied once; purchases
// racing for the same gold never take more than there is.
it('a modified client\'s purchases: forged fields are ignored, one key charges once and the gold never goes below zero', async () => {
  const fs = require('node:fs');
  const os = require('node:os');
  const path = require('node:path');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'shop-hostile-'));
  const db = path.join(dir, 'services.sqlite');
  const one = await startProcess({ db, dir: path.join(dir, 'one'), logs: true });
  const two = await startProcess({ db, dir: path.join(dir, 'two'), logs: true });
  try {
    const gold = async (who) => (await one.me(who.token)).g;
    const mark = await guest(one);
    const victim = await guest(one);
    // Fields a client has no say in: a price, its own gold, another account, a second id.
    const forged = await one.post('/buyAvatar', { tkn: mark.token, id: '4', p: '0', g: '999999', gold: '999999', u: String(victim.id), id2: '7' });
    assert.equal(forged.d.g, 300 - seed.avatars.find((a) => a.id === 4).p);
    assert.equal(await gold(victim), 300, 'the other account is untouched');
    const twice = await fetch(`${one.base}api/buyAvatar`, {
      method: 'POST', headers: { 'content-type': 'application/x-www-form-urlencoded' },
      body: `tkn=${encodeURIComponent(mark.token)}&id=5&id=6`,
    }).then((r) => r.json());
    assert.deepEqual(twice.err, [{ id: 25 }], 'a field sent twice is no field');

    // One key, twenty times at once, half to each process: one charge, one answer.
    const buyer = await guest(one);
    const pk = 'racekey0123456789abc';
    const answers = await Promise.all(Array.from({ length: 20 }, (_, i) => (i % 2 ? one : two).post('/buyEnergy', { tkn: buyer.token, id: '1', pk })));
    for (const a of answers) assert.deepEqual(a.d, answers[0].d);
    assert.equal(await gold(buyer), 300 - seed.energyPacks[0].p);

    // Purchases that together cost more than the gold held, at once on both processes.
    const racer = await guest(one);
    const wants = [['/buyAvatar', '4'], ['/buyAvatar', '5'], ['/buyAvatar', '6'], ['/buyChatPack', '2'], ['/buyChatPack', '3'],
      ['/buyEnergy', '3'], ['/buyEnergy', '2'], ['/buyFriendSlot', '2']];
    const price = { '/buyAvatar': (id) => seed.avatars.find((a) => a.id === id).p, '/buyChatPack': (id) => seed.chatPacks.find((p) => p.id === id).p,
      '/buyEnergy': (id) => seed.energyPacks.find((p) => p.id === id).p, '/buyFriendSlot': (id) => seed.friendSlots.find((p) => p.id === id).p };
    const results = await Promise.all(wants.map(([p, id], i) => (i % 2 ? one : two).post(p, { tkn: racer.token, id })));
    const spent = wants.reduce((sum, [p, id], i) => sum + (results[i].d ? price[p](Number(id)) : 0), 0);
    for (const r of results) if (r.err) assert.deepEqual(r.err, [{ id: 15 }]);
    const left = await gold(racer);
    assert.ok(left >= 0, `gold ${left}`);
    assert.equal(left, 300 - spent);
    assert.ok(results.some((r) => r.err), 'not everything could be paid for');
  } finally {
    await one.close();
    await two.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
