'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { start, codesOf } = require('./helpers');

test('configuration, application data, profiles, news, tournaments', async (t) => {
  const api = await start();
  t.after(() => api.close());
  const tkn = await api.register('player1');
  const me = await api.me(tkn);

  await t.test('the configuration: whole when the version differs, nothing when it is held, in both languages', async () => {
    const en = (await api.post('/getConfig', { v: '0', l: 'en' })).d.cfg;
    assert.equal(en.v, 8);
    assert.equal(en.va, 3.211);
    assert.equal(en.vaa, 1.02);
    for (const key of ['pfc', 'pooc', 'pa', 'alr', 'acr', 'tbi', 'oob', 'ti', 'pn', 'cues', 'a', 'ch', 'e', 'g', 'h', 'frsp']) {
      assert.ok(key in en, key);
    }
    assert.equal(en.cues.std[0].n, 'Apprentice');
    assert.equal(typeof en.pn.fe.t, 'string');
    assert.equal(en.ch.c.find((c) => c.id === 5).c, '#e1#');
    assert.deepEqual(Object.keys(en.ch.chp[0]).sort(), ['cs', 'id', 't']);
    const fa = (await api.post('/getConfig', { v: '3', l: 'frs' })).d.cfg;
    assert.equal(fa.cues.std[0].n, 'نوآموز');
    assert.equal(fa.h[0].n, 'اولین برد');
    assert.deepEqual((await api.post('/getConfig', { v: '8', l: 'en' })).d, {});
    assert.equal((await api.post('/getConfig', { v: 'x', l: 'de' })).d.cfg.cues.std[0].n, 'Apprentice');
  });

  await t.test('application data carries every key start-up reads', async () => {
    await api.admin('/time', { now: 1767225600 + 100 });
    const d = (await api.post('/getAppInit', { tkn })).d;
    assert.equal(d.ud.id, me.id);
    assert.equal(d.ud.u, 'player1');
    assert.deepEqual(Object.keys(d.fc).sort(), ['f', 'frsp', 'ft', 'p', 's']);
    assert.equal(d.t, 1767225700);
    assert.equal(d.ttlo, 600);
    assert.equal(d.tt, -100);
    assert.equal(d.tl, 3);
    assert.equal(d.nt, 1767000000);
    assert.equal(d.h, undefined);
    await api.admin('/time', { now: null });
  });

  await t.test('free energy: none before the personal data, then a countdown, then a gift', async () => {
    await api.admin('/time', { now: 50000 });
    assert.equal((await api.post('/getFreeEnergy', { tkn })).d.ud.fer, undefined);
    await api.post('/setUserPersonalInfo', { tkn, eml: 'p1@example.com', fn: 'P', ln: 'One' });
    await api.admin('/time', { advance: 400 });
    const early = (await api.post('/getFreeEnergy', { tkn })).d.ud;
    assert.equal(early.fer, undefined);
    assert.equal(early.fet, 14000);
    assert.equal(early.e, 15);
    await api.admin('/time', { advance: 14000 });
    assert.equal((await api.post('/getAppInit', { tkn })).d.ud.fet, 0);
    const gift = (await api.post('/getFreeEnergy', { tkn })).d.ud;
    assert.equal(gift.fer, 1);
    assert.equal(gift.fet, 14400);
    assert.equal(gift.e, 20);
    assert.equal((await api.post('/getFreeEnergy', { tkn })).d.ud.fer, undefined);
    await api.admin('/time', { now: null });
  });

  await t.test('honors: the client reports only in-match ones, which wait for a match room to see them', async () => {
    const before = await api.me(tkn);
    for (const id of ['1', '5', '99', 'x']) assert.deepEqual(codesOf(await api.post('/setAchievement', { tkn, achId: id })), [-1], id);
    assert.ok((await api.post('/setAchievement', { tkn, achId: '22' })).d);
    const after = await api.me(tkn);
    assert.deepEqual([after.h, after.g, after.e], [[], before.g, before.e]);
  });

  await t.test('honors earned elsewhere are told once in the application data', async () => {
    const other = await api.register('honored1');
    await api.admin('/honor', { username: 'honored1', honor: 3 });
    await api.admin('/honor', { username: 'honored1', honor: 2 });
    assert.deepEqual((await api.post('/getAppInit', { tkn: other })).d.h, [2, 3]);
    assert.equal((await api.post('/getAppInit', { tkn: other })).d.h, undefined);
    assert.equal((await api.admin('/honor', { username: 'honored1', honor: 77 })).status, 400);
  });

  await t.test('a match entry without enough energy is refused with 21', () => {
    const { store } = api.services.backend;
    const user = store.userByName('player1');
    store.update(user.id, { energy: 2 });
    assert.throws(() => store.spendEnergy(store.fresh(user), 3), (e) => e.entries[0].id === 21);
    store.spendEnergy(store.fresh(user), 2);
    assert.equal(store.fresh(user).energy, 0);
    store.update(user.id, { unlimited_energy_until: store.now() + 60 });
    store.spendEnergy(store.fresh(user), 5);
    assert.equal(store.fresh(user).energy, 0);
    store.update(user.id, { unlimited_energy_until: 0, energy: 20 });
  });

  await t.test('profiles: public of another player, 24 for nobody; private with the name price', async () => {
    const other = await api.register('viewed1');
    const id = (await api.me(other)).id;
    const pub = (await api.post('/getUserPublicProfile', { tkn, id: String(id) })).d;
    assert.equal(pub.u, 'viewed1');
    assert.equal(pub.g, undefined, 'no gold in a public profile');
    assert.equal(pub.eml, undefined);
    for (const key of ['id', 'u', 'a', 'l', 'x', 'xl', 'cp', 'gp', 'w', 'p', 'h', 'cc', 'c']) assert.ok(key in pub, key);
    assert.deepEqual(codesOf(await api.post('/getUserPublicProfile', { tkn, id: '424242' })), [24]);
    assert.deepEqual(codesOf(await api.post('/getUserPublicProfile', { tkn, id: '-1' })), [24]);
    assert.equal((await api.post('/getUserPrivateProfile', { tkn })).d.ucp, 0);
  });

  await t.test('search: by part of the name, the exact name first, patterns taken literally', async () => {
    await api.register('findme1');
    await api.register('findme2');
    await api.register('xfindme2x');
    const found = (await api.post('/searchUser', { tkn, s: 'FINDME', page: '0' })).d.usrs.map((u) => u.u).sort();
    assert.deepEqual(found, ['findme1', 'findme2', 'xfindme2x']);
    const exact = (await api.post('/searchUser', { tkn, s: 'findme2', page: '0' })).d.usrs.map((u) => u.u);
    assert.deepEqual(exact, ['findme2', 'xfindme2x']);
    assert.deepEqual((await api.post('/searchUser', { tkn, s: '%', page: '0' })).d.usrs, []);
    assert.deepEqual((await api.post('/searchUser', { tkn, s: '_', page: '0' })).d.usrs, []);
    assert.deepEqual((await api.post('/searchUser', { tkn, s: 'player1', page: '0' })).d.usrs, [], 'not oneself');
    assert.deepEqual((await api.post('/searchUser', { tkn, s: '', page: '0' })).d.usrs, []);
  });

  await t.test('leaderboard: pages of consecutive positions, with the own row', async () => {
    for (let i = 0; i < 25; i++) {
      const name = `ranked${String(i).padStart(2, '0')}`;
      await api.register(name);
      await api.admin('/user', { username: name, set: { cups: 1000 + i } });
    }
    const p1 = (await api.post('/getLeaderboard', { tkn, page: '1' })).d;
    assert.equal(p1.lb.length, 20);
    assert.deepEqual(p1.lb.map((u) => u.p), Array.from({ length: 20 }, (_, i) => i + 1));
    assert.equal(p1.lb[0].u, 'ranked24');
    const p2 = (await api.post('/getLeaderboard', { tkn, page: '2' })).d;
    assert.equal(p2.lb[0].p, 21);
    assert.equal(p2.me.u, 'player1');
    assert.ok(p2.me.p > 25);
    assert.deepEqual((await api.post('/getLeaderboard', { tkn, page: '99' })).d.lb, []);
  });

  await t.test('news: one item per page, then none; pictures served here', async () => {
    const one = (await api.post('/getNews', { tkn, page: '1' })).d.n;
    assert.match(one.i, /^http:\/\/127\.0\.0\.1:\d+\/news\/1\.png$/);
    assert.equal(typeof one.t, 'string');
    assert.equal(one.l, undefined);
    const two = (await api.post('/getNews', { tkn, page: '2' })).d.n;
    assert.equal(two.i, undefined);
    assert.ok(two.l);
    assert.deepEqual((await api.post('/getNews', { tkn, page: '4' })).d, {});
    const png = Buffer.from(await (await fetch(one.i)).arrayBuffer());
    assert.deepEqual([...png.subarray(1, 4)], [0x50, 0x4e, 0x47]);
    assert.equal((await fetch(`${api.base}news/999.png`)).status, 404);
  });

  await t.test('the Telegram page grants its reward once, told in the next user object', async () => {
    assert.equal((await fetch(`${api.base}jointelegram/not-a-token`)).status, 404);
    assert.equal((await fetch(`${api.base}jointelegram/${tkn}`)).status, 200);
    assert.equal((await fetch(`${api.base}jointelegram/${tkn}`)).status, 200);
    assert.equal((await api.me(tkn)).trwrd, 10);
    assert.equal((await api.me(tkn)).trwrd, undefined);
  });

  await t.test('server time', async () => {
    await api.admin('/time', { now: 1234567 });
    assert.deepEqual((await api.post('/getTime')).d, { t: 1234567 });
    await api.admin('/time', { now: null });
  });
});

test('tournaments: not ready before the league starts, then a bracket that settles round by round', async (t) => {
  const api = await start();
  t.after(() => api.close());
  const day = 1767225600; // a day's start: league 1 at +0, 2 at +600, 3 at +1200
  const players = [];
  for (let i = 0; i < 5; i++) {
    const name = `cupper${i}`;
    const tkn = await api.register(name);
    await api.admin('/user', { username: name, set: { cups: 1000 + 10 * i } });
    players.push({ tkn, id: (await api.me(tkn)).id, cups: 1000 + 10 * i });
  }
  const tkn = players[0].tkn;
  await api.admin('/time', { now: day - 901 });
  assert.equal((await api.post('/getAppInit', { tkn })).d.tt, 901);
  assert.equal((await api.post('/getAppInit', { tkn })).d.tl, 1);
  assert.deepEqual((await api.post('/getTournamentAllData', { tkn, tl: '1' })).d, { t: day - 901 });
  assert.deepEqual(codesOf(await api.post('/getTournamentAllData', { tkn, tl: '4' })), [-1]);
  // Drawn 15 minutes ahead: the first round, not started.
  await api.admin('/time', { now: day - 900 });
  const ahead = (await api.post('/getTournamentAllData', { tkn, tl: '1' })).d;
  assert.deepEqual([ahead.cr, ahead.nrt, ahead.td.length], [1, day, 8]);
  assert.ok(ahead.td[0].every((m) => m.w === -1 || m.lid === 0 || m.rid === 0));

  await api.admin('/time', { now: day + 10 });
  const all = (await api.post('/getTournamentAllData', { tkn, tl: '1' })).d;
  assert.equal(all.t, day + 10);
  assert.equal(all.cr, 1);
  assert.equal(all.nrt, day);
  assert.equal(all.td.length, 8);
  assert.deepEqual(all.td.map((r) => r.length), [128, 64, 32, 16, 8, 4, 2, 1]);
  assert.equal(all.u.length, 5);
  assert.equal(new Set(all.td.flat().map((m) => m.id)).size, 255);
  const seated = all.td[0].flatMap((m) => [m.lid, m.rid]).filter((id) => id > 0).sort();
  assert.deepEqual(seated, players.map((p) => p.id).sort());
  assert.equal(all.wot, 60);
  // Matches against an empty seat are won at once; the one real pairing waits for its round.
  const real = all.td[0].filter((m) => m.lid > 0 && m.rid > 0);
  assert.equal(real.length, 2);
  assert.ok(real.every((m) => m.w === -1));
  assert.equal(all.ml, real.length);

  // A result reported by the match room stands over the cups rule.
  const record = api.services.backend.backend.tournaments.recordResult;
  const upset = real[0];
  const weaker = [upset.lid, upset.rid].sort((a, b) => players.find((p) => p.id === a).cups - players.find((p) => p.id === b).cups)[0];
  assert.equal(record(upset.id, 424242), false, 'not seated');
  assert.equal(record(upset.id + 100000, weaker), false, 'no such match');
  assert.equal(record(upset.id, weaker, { rightOffline: true }), true);
  assert.equal(record(upset.id, weaker), false, 'decided already');
  const reported = (await api.post('/getTournamentCrrData', { tkn, tl: '1' })).d.td[0][all.td[0].indexOf(upset)];
  assert.deepEqual(reported, { ...upset, w: weaker, ro: true });

  // Both players of the other pairings came to their rooms; nobody reported a result.
  const { noteArrival } = api.services.backend.backend.tournaments;
  for (const m of real.slice(1)) for (const id of [m.lid, m.rid]) noteArrival(m.id, id);
  await api.admin('/time', { now: day + 420 + 1 });
  const crr = (await api.post('/getTournamentCrrData', { tkn, tl: '1' })).d;
  assert.equal(crr.cr, 2);
  assert.ok(crr.td[0].every((m) => m.w !== -1));
  for (const m of real.slice(1)) {
    const decided = crr.td[0][all.td[0].indexOf(m)];
    const byCups = Math.max(...[m.lid, m.rid].map((id) => players.find((p) => p.id === id).cups));
    assert.equal(players.find((p) => p.id === decided.w).cups, byCups, 'undecided at the round end: more cups wins');
  }

  // Nobody comes to a room of a later round: at each entry deadline those matches go to
  // nobody, both seats offline, and the seat they feed stays empty.
  await api.admin('/time', { now: day + 8 * 420 + 300 + 5 });
  const over = (await api.post('/getTournamentCrrData', { tkn, tl: '1' })).d;
  assert.equal(over.td, undefined);
  assert.equal(over.cr, undefined);
  const td = (await api.post('/getTournamentAllData', { tkn, tl: '1' })).d.td;
  assert.ok(td.flat().every((m) => m.w !== -1), 'every match decided');
  const noShow = td[1].find((m) => m.lid > 0 && m.rid > 0);
  assert.ok(noShow, 'a second-round match of two players');
  assert.deepEqual([noShow.w, noShow.lo, noShow.ro], [0, true, true]);
  const fed = td[2][td[1].indexOf(noShow) >> 1];
  assert.equal(td[1].indexOf(noShow) % 2 === 0 ? fed.lid : fed.rid, 0);
});
