'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { start, codesOf } = require('./helpers');

test('friends club', async (t) => {
  const api = await start();
  t.after(() => api.close());
  const users = {};
  for (const name of ['alice1', 'bobby1', 'carol1', 'davey1']) {
    const tkn = await api.register(name);
    users[name] = { tkn, id: (await api.me(tkn)).id };
  }
  const { alice1: alice, bobby1: bob, carol1: carol, davey1: dave } = users;
  const ids = (list) => list.map((u) => u.id);

  await t.test('a request, its acceptance and an unfriending, seen from both sides', async () => {
    const sent = await api.post('/addFriend', { tkn: alice.tkn, id: String(bob.id) });
    assert.deepEqual(ids(sent.d.s), [bob.id]);
    assert.deepEqual(sent.d.f, []);
    assert.equal(sent.d.frsp, 1);
    const bobClub = (await api.post('/getFriendsClub', { tkn: bob.tkn, ft: '0' })).d;
    assert.deepEqual(ids(bobClub.p), [alice.id]);
    assert.equal(bobClub.p[0].u, 'alice1');

    const accepted = await api.post('/respondFriendRequest', { tkn: bob.tkn, id: String(alice.id), s: '1' });
    assert.deepEqual(ids(accepted.d.f), [alice.id]);
    assert.deepEqual(accepted.d.p, []);
    const aliceClub = (await api.post('/getFriendsClub', { tkn: alice.tkn, ft: '0' })).d;
    assert.deepEqual(ids(aliceClub.f), [bob.id]);
    assert.deepEqual(aliceClub.s, []);

    const after = await api.post('/unfriend', { tkn: alice.tkn, id: String(bob.id) });
    assert.deepEqual(after.d.f, []);
    assert.deepEqual((await api.post('/getFriendsClub', { tkn: bob.tkn, ft: '0' })).d.f, []);
  });

  await t.test('the friends time stamp: unchanged answers nothing, a change answers the whole club', async () => {
    const club = (await api.post('/getFriendsClub', { tkn: carol.tkn, ft: '0' })).d;
    assert.deepEqual((await api.post('/getFriendsClub', { tkn: carol.tkn, ft: String(club.ft) })).d, {});
    await api.post('/addFriend', { tkn: dave.tkn, id: String(carol.id) });
    const changed = (await api.post('/getFriendsClub', { tkn: carol.tkn, ft: String(club.ft) })).d;
    assert.ok(changed.ft > club.ft);
    assert.deepEqual(ids(changed.p), [dave.id]);
    const cancelled = await api.post('/cancelFriendRequest', { tkn: dave.tkn, id: String(carol.id) });
    assert.deepEqual(cancelled.d.s, []);
    assert.deepEqual(codesOf(await api.post('/respondFriendRequest', { tkn: carol.tkn, id: String(dave.id), s: '1' })), [64]);
  });

  await t.test('declined three times, no more requests', async () => {
    for (let i = 0; i < 3; i++) {
      assert.ok((await api.post('/addFriend', { tkn: dave.tkn, id: String(alice.id) })).d);
      assert.ok((await api.post('/respondFriendRequest', { tkn: alice.tkn, id: String(dave.id), s: '0' })).d);
    }
    assert.deepEqual(codesOf(await api.post('/addFriend', { tkn: dave.tkn, id: String(alice.id) })), [60]);
  });

  await t.test('friend slots: requests sent count, and a full club refuses with 59', async () => {
    const tkn = await api.register('social1');
    const me = (await api.me(tkn)).id;
    const others = [];
    for (let i = 0; i < 10; i++) {
      const other = await api.register(`pal${i}x`);
      others.push({ tkn: other, id: (await api.me(other)).id });
      assert.ok((await api.post('/addFriend', { tkn, id: String(others[i].id) })).d, `request ${i}`);
    }
    const extra = await api.register('palextra');
    const extraId = (await api.me(extra)).id;
    assert.deepEqual(codesOf(await api.post('/addFriend', { tkn, id: String(extraId) })), [59]);
    // A request to a full club cannot be accepted either.
    await api.post('/addFriend', { tkn: extra, id: String(me) });
    assert.deepEqual(codesOf(await api.post('/respondFriendRequest', { tkn, id: String(extraId), s: '1' })), [59]);
    await api.admin('/user', { username: 'social1', set: { gold: 500 } });
    assert.equal((await api.post('/buyFriendSlot', { tkn, id: '2' })).d.frsp, 2);
    assert.deepEqual(ids((await api.post('/respondFriendRequest', { tkn, id: String(extraId), s: '1' })).d.f), [extraId]);
  });

  await t.test('bad targets: oneself, nobody, a friend already, a request that is not there', async () => {
    assert.deepEqual(codesOf(await api.post('/addFriend', { tkn: alice.tkn, id: String(alice.id) })), [-1]);
    assert.deepEqual(codesOf(await api.post('/addFriend', { tkn: alice.tkn, id: '999999' })), [-1]);
    assert.deepEqual(codesOf(await api.post('/addFriend', { tkn: alice.tkn, id: '1 OR 1' })), [-1]);
    assert.deepEqual(codesOf(await api.post('/unfriend', { tkn: alice.tkn, id: String(carol.id) })), [-1]);
    assert.deepEqual(codesOf(await api.post('/cancelFriendRequest', { tkn: alice.tkn, id: String(carol.id) })), [64]);
    await api.post('/addFriend', { tkn: carol.tkn, id: String(bob.id) });
    assert.deepEqual(codesOf(await api.post('/respondFriendRequest', { tkn: bob.tkn, id: String(carol.id), s: '7' })), [-1]);
  });
});
