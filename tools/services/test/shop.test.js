'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { start, codesOf } = require('./helpers');

test('shop', async (t) => {
  const api = await start();
  t.after(() => api.close());
  let n = 0;
  // A fresh account with the given gold (and level) for each case.
  const buyer = async (gold = 300, set = {}) => {
    const name = `buyer${++n}`;
    const tkn = await api.register(name);
    await api.admin('/user', { username: name, set: { gold, ...set } });
    return { tkn, name };
  };
  // Everything the database holds of an account that a purchase could change.
  const holdings = async (who) => {
    const { user, owned } = (await api.admin('/user', { username: who.name })).body;
    return { gold: user.gold, energy: user.energy, cue: user.cue_current, avatar: user.avatar, owned };
  };

  await t.test('purchases change gold and what is owned', async () => {
    const { tkn } = await buyer(2000);
    const cue = await api.post('/buyCue', { tkn, id: '11' });
    assert.equal(cue.d.g, 1400);
    assert.deepEqual(cue.d.c, [{ cid: 1, cc: 0 }, { cid: 11, cc: 80 }]);
    assert.equal(cue.d.cc, 1, 'buying does not equip');
    const equip = await api.post('/equipCue', { tkn, id: '11' });
    assert.equal(equip.d.cc, 11);
    const avatar = await api.post('/buyAvatar', { tkn, id: '4' });
    assert.equal(avatar.d.g, 1300);
    assert.deepEqual(avatar.d.al, [1, 2, 3, 4]);
    assert.equal((await api.post('/equipAvatar', { tkn, id: '4' })).d.a, 4);
    const chat = await api.post('/buyChatPack', { tkn, id: '2' });
    assert.equal(chat.d.g, 1180);
    assert.deepEqual(chat.d.ch, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);
    assert.deepEqual((await api.post('/getUserChats', { tkn })).d.ch, chat.d.ch);
    const energy = await api.post('/buyEnergy', { tkn, id: '2' });
    assert.equal(energy.d.g, 1080);
    assert.equal(energy.d.e, 22);
    const slots = await api.post('/buyFriendSlot', { tkn, id: '2' });
    assert.equal(slots.d.g, 880);
    assert.equal(slots.d.frsp, 2);
    assert.deepEqual((await api.post('/getUserAvatars', { tkn })).d.al, [1, 2, 3, 4]);
    const cues = (await api.post('/getUserCues', { tkn })).d;
    assert.equal(cues.cc, 11);
    assert.equal(cues.g, 880);
  });

  await t.test('a standard cue is earned by its level and shards, which are used up; no gold is spent', async () => {
    // Cue 2 asks for level 2 and 5 shards.
    for (const [level, shards, code] of [[1, 5, -1], [2, 4, -1], [2, 0, -1]]) {
      const who = await buyer(5000, { level, cueShards: { cue: 2, shards } });
      const before = await holdings(who);
      assert.deepEqual(codesOf(await api.post('/buyCue', { tkn: who.tkn, id: '2' })), [code], `level ${level}, ${shards} shards`);
      assert.deepEqual(await holdings(who), before, 'a refusal changes nothing');
    }
    const who = await buyer(5000, { level: 3, cueShards: { cue: 2, shards: 7 } });
    const got = await api.post('/buyCue', { tkn: who.tkn, id: '2' });
    assert.equal(got.d.g, 5000);
    assert.deepEqual(got.d.c.find((c) => c.cid === 2), { cid: 2, cc: 50 });
    assert.deepEqual(got.d.csh, [{ cid: 1, s: 0 }, { cid: 2, s: 2 }]);
    assert.deepEqual(codesOf(await api.post('/buyCue', { tkn: who.tkn, id: '2' })), [14]);
  });

  await t.test('a standard cue reached by level and shards becomes the player\'s as the cue shop loads, and after a match', async () => {
    // Cue 2 asks for level 2 and 5 shards, cue 3 for level 4 and 10.
    for (const [level, shards2, shards3, owns, left] of [
      [1, 5, 10, [1], [{ cid: 1, s: 0 }, { cid: 2, s: 5 }, { cid: 3, s: 10 }]],
      [2, 4, 0, [1], [{ cid: 1, s: 0 }, { cid: 2, s: 4 }, { cid: 3, s: 0 }]],
      [2, 6, 10, [1, 2], [{ cid: 1, s: 0 }, { cid: 2, s: 1 }, { cid: 3, s: 10 }]],
      [9, 5, 12, [1, 2, 3], [{ cid: 1, s: 0 }, { cid: 2, s: 0 }, { cid: 3, s: 2 }]],
    ]) {
      const who = await buyer(700, { level, cueShards: { cue: 2, shards: shards2 } });
      await api.admin('/user', { username: who.name, set: { cueShards: { cue: 3, shards: shards3 } } });
      const cues = (await api.post('/getUserCues', { tkn: who.tkn })).d;
      const why = `level ${level}, shards ${shards2} and ${shards3}`;
      assert.deepEqual(cues.c.map((c) => c.cid), owns, why);
      assert.deepEqual(cues.csh, left, why);
      assert.equal(cues.g, 700, 'no gold is spent');
      for (const c of cues.c.filter((x) => x.cid !== 1)) assert.equal(c.cc, 50, 'a full charge');
      assert.deepEqual((await api.post('/getUserCues', { tkn: who.tkn })).d.c, cues.c, 'earned once');
    }
    // A match result that brings the level there.
    const { writeResults } = require('../src/multiplayer/results');
    const { db, catalog, backend } = api.services;
    const a = await buyer(0, { level: 1, xp: 0, cueShards: { cue: 2, shards: 5 } });
    const b = await buyer(0);
    const ids = [a, b].map((w) => backend.store.userByName(w.name).id);
    await api.admin('/user', { username: a.name, set: { xp: backend.store.xpForLevel(1) - 1 } });
    const results = writeResults({ db, store: backend.store, catalog, switches: null }, { players: ids, winner: 0, matchType: 2 });
    const ud = results.get(ids[0]).ud;
    assert.equal(ud.l, 2);
    assert.deepEqual(ud.c.find((c) => c.cid === 2), { cid: 2, cc: 50 });
    // A count used up is told as 0, since the phone only merges the list.
    assert.deepEqual(ud.csh.find((c) => c.cid === 2), { cid: 2, s: 0 }, 'its shards were used up');
  });

  await t.test('recharging: only an owned, depleted cue, for its recharge cost in energy', async () => {
    const who = await buyer(1000, { energy: 50 });
    const { tkn, name } = who;
    await api.post('/buyCue', { tkn, id: '11' });
    assert.deepEqual(codesOf(await api.post('/rechargeCue', { tkn, id: '11' })), [20]);
    assert.deepEqual(codesOf(await api.post('/rechargeCue', { tkn, id: '1' })), [20], 'the first cue never runs out');
    await api.admin('/user', { username: name, set: { cueCharge: { cue: 11, charge: 0 } } });
    assert.deepEqual(codesOf(await api.post('/equipCue', { tkn, id: '11' })), [23]);
    const before = await holdings(who);
    assert.deepEqual(codesOf(await api.post('/rechargeCue', { tkn, id: '11' })), [21], 'the recharge costs 90 energy');
    assert.deepEqual(await holdings(who), before);
    await api.admin('/user', { username: name, set: { energy: 100 } });
    const r = await api.post('/rechargeCue', { tkn, id: '11' });
    assert.equal(r.d.g, 400, 'no gold is spent');
    assert.equal(r.d.e, 10);
    assert.deepEqual(r.d.c.find((c) => c.cid === 11), { cid: 11, cc: 80 });
    assert.equal((await api.post('/equipCue', { tkn, id: '11' })).d.cc, 11);
  });

  await t.test('each refusal has its code and changes nothing', async () => {
    const rich = await buyer(5000, { level: 10 });
    await api.post('/buyCue', { tkn: rich.tkn, id: '11' });
    await api.post('/buyAvatar', { tkn: rich.tkn, id: '5' });
    const poor = await buyer(10, { level: 10 });
    const low = await buyer(5000, { level: 2 });
    const trial = await buyer(5000, { unlimitedEnergyUntil: 4102444800 });
    const full = await buyer(5000);
    await api.post('/buyFriendSlot', { tkn: full.tkn, id: '3' });
    const cases = [
      [rich, '/buyCue', '99', 13], [rich, '/buyCue', 'x', 13], [rich, '/buyCue', '11', 14], [rich, '/buyCue', '1', 14],
      [poor, '/buyCue', '11', 15], [low, '/buyCue', '12', -1],
      [poor, '/rechargeCue', '99', 13], [poor, '/rechargeCue', '11', 22], [poor, '/equipCue', '11', 22], [poor, '/equipCue', '99', 13],
      [rich, '/buyEnergy', '99', 16], [poor, '/buyEnergy', '1', 15], [trial, '/buyEnergy', '1', 19],
      [rich, '/buyChatPack', '99', 17], [rich, '/buyChatPack', '1', 18], [poor, '/buyChatPack', '2', 15],
      [rich, '/buyAvatar', '99', 25], [rich, '/buyAvatar', '1', 26], [rich, '/buyAvatar', '5', 26], [poor, '/buyAvatar', '4', 15],
      [poor, '/equipAvatar', '99', 25], [poor, '/equipAvatar', '6', 27],
      [poor, '/buyFriendSlot', '3', 15], [poor, '/buyFriendSlot', '1', -1], [poor, '/buyFriendSlot', '99', -1],
      [full, '/buyFriendSlot', '2', -1], [full, '/buyFriendSlot', '3', -1],
    ];
    for (const [who, path, id, code] of cases) {
      const before = await holdings(who);
      assert.deepEqual(codesOf(await api.post(path, { tkn: who.tkn, id })), [code], `${path} ${id}`);
      assert.deepEqual(await holdings(who), before, `${path} ${id} changes nothing`);
    }
  });

  await t.test('discount codes: unknown, expired, used up, and a valid one checked twice', async () => {
    const a = await buyer();
    const b = await buyer();
    for (const [c, code] of [['NOPE', 68], ['', 68], ["x' OR 1=1 --", 68], ['SPRING25', 69], ['ONCE50', 71]]) {
      assert.deepEqual(codesOf(await api.post('/checkDiscountCode', { tkn: a.tkn, c })), [code], c);
    }
    assert.equal((await api.post('/checkDiscountCode', { tkn: a.tkn, c: 'welcome10' })).d.amt, 10);
    assert.equal((await api.post('/checkDiscountCode', { tkn: a.tkn, c: 'WELCOME10' })).d.amt, 10);
    assert.equal((await api.post('/checkDiscountCode', { tkn: b.tkn, c: 'FRIEND15' })).d.amt, 15);
  });
});
