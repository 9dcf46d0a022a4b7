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

  await t.test('purchases change gold and what is owned', async () => {
    const { tkn } = await buyer(1000, { level: 10 });
    const cue = await api.post('/buyCue', { tkn, id: '2' });
    assert.equal(cue.d.g, 850);
    assert.deepEqual(cue.d.c, [{ cid: 1, cc: 0 }, { cid: 2, cc: 50 }]);
    assert.equal(cue.d.cc, 1, 'buying does not equip');
    const equip = await api.post('/equipCue', { tkn, id: '2' });
    assert.equal(equip.d.cc, 2);
    const avatar = await api.post('/buyAvatar', { tkn, id: '4' });
    assert.equal(avatar.d.g, 750);
    assert.deepEqual(avatar.d.al, [1, 2, 3, 4]);
    assert.equal((await api.post('/equipAvatar', { tkn, id: '4' })).d.a, 4);
    const chat = await api.post('/buyChatPack', { tkn, id: '2' });
    assert.equal(chat.d.g, 630);
    assert.deepEqual(chat.d.ch, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);
    assert.deepEqual((await api.post('/getUserChats', { tkn })).d.ch, chat.d.ch);
    const energy = await api.post('/buyEnergy', { tkn, id: '2' });
    assert.equal(energy.d.g, 530);
    assert.equal(energy.d.e, 22);
    const slots = await api.post('/buyFriendSlot', { tkn, id: '2' });
    assert.equal(slots.d.g, 330);
    assert.equal(slots.d.frsp, 2);
    assert.deepEqual((await api.post('/getUserAvatars', { tkn })).d.al, [1, 2, 3, 4]);
    const cues = (await api.post('/getUserCues', { tkn })).d;
    assert.equal(cues.cc, 2);
    assert.equal(cues.g, 330);
  });

  await t.test('recharging: only an owned, depleted cue, for its recharge price', async () => {
    const { tkn, name } = await buyer(1000, { level: 10 });
    await api.post('/buyCue', { tkn, id: '3' });
    assert.deepEqual(codesOf(await api.post('/rechargeCue', { tkn, id: '3' })), [20]);
    assert.deepEqual(codesOf(await api.post('/rechargeCue', { tkn, id: '1' })), [20], 'the first cue never runs out');
    await api.admin('/user', { username: name, set: { cueCharge: { cue: 3, charge: 0 } } });
    assert.deepEqual(codesOf(await api.post('/equipCue', { tkn, id: '3' })), [23]);
    const r = await api.post('/rechargeCue', { tkn, id: '3' });
    assert.equal(r.d.g, 1000 - 400 - 35);
    assert.deepEqual(r.d.c.find((c) => c.cid === 3), { cid: 3, cc: 50 });
    assert.equal((await api.post('/equipCue', { tkn, id: '3' })).d.cc, 3);
  });

  await t.test('each refusal has its code', async () => {
    const rich = await buyer(5000, { level: 10 });
    await api.post('/buyCue', { tkn: rich.tkn, id: '2' });
    await api.post('/buyAvatar', { tkn: rich.tkn, id: '5' });
    const poor = await buyer(10, { level: 10 });
    const trial = await buyer(5000, { unlimitedEnergyUntil: 4102444800 });
    const cases = [
      [rich, '/buyCue', '99', 13], [rich, '/buyCue', 'x', 13], [rich, '/buyCue', '2', 14], [poor, '/buyCue', '2', 15],
      [poor, '/rechargeCue', '99', 13], [poor, '/rechargeCue', '2', 22], [poor, '/equipCue', '2', 22], [poor, '/equipCue', '99', 13],
      [rich, '/buyEnergy', '99', 16], [poor, '/buyEnergy', '1', 15], [trial, '/buyEnergy', '1', 19],
      [rich, '/buyChatPack', '99', 17], [rich, '/buyChatPack', '1', 18], [poor, '/buyChatPack', '2', 15],
      [rich, '/buyAvatar', '99', 25], [rich, '/buyAvatar', '1', 26], [rich, '/buyAvatar', '5', 26], [poor, '/buyAvatar', '4', 15],
      [poor, '/equipAvatar', '99', 25], [poor, '/equipAvatar', '6', 27],
      [poor, '/buyFriendSlot', '3', 15], [poor, '/buyFriendSlot', '1', -1], [poor, '/buyFriendSlot', '99', -1],
    ];
    for (const [who, path, id, code] of cases) {
      assert.deepEqual(codesOf(await api.post(path, { tkn: who.tkn, id })), [code], `${path} ${id}`);
    }
    assert.equal((await api.me(poor.tkn)).g, 10, 'refusals take no gold');
  });

  await t.test('a cue above the level is refused; a shard cue is made from its shards', async () => {
    const { tkn } = await buyer(5000, { level: 1 });
    assert.deepEqual(codesOf(await api.post('/buyCue', { tkn, id: '4' })), [-1]);
    assert.deepEqual(codesOf(await api.post('/buyCue', { tkn, id: '11' })), [-1]);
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
