'use strict';
// The desktop push service: registration, tags, posted reminders, what it refuses, and the
// test switches that read it and that replace the news list.
const test = require('node:test');
const assert = require('node:assert/strict');
const { start } = require('./helpers');

const APP = '0f3c2a9e-6b1d-4e57-a8c4-93d2e7b5f016';

test('push service and news switch', async (t) => {
  const api = await start();
  t.after(() => api.close());
  const push = async (path, body, raw) => {
    const res = await fetch(`${api.base}push${path}`, {
      method: 'POST', headers: { 'content-type': 'application/json' }, body: raw !== undefined ? raw : JSON.stringify(body),
    });
    return { status: res.status, body: await res.json().catch(() => null) };
  };
  const reminder = (id, extra = {}) => ({
    include_player_ids: [id], headings: { en: 'Free energy' }, contents: { en: 'Come and collect it' },
    send_after: new Date((api.services.clock.now() + 3600) * 1000).toUTCString(), small_icon: 'icon', large_icon: 'icon', ...extra,
  });

  await t.test('a device registers, tags its record and posts a reminder that the switch reads', async () => {
    const reg = await push('/players', { app_id: APP });
    assert.equal(reg.status, 200);
    assert.match(reg.body.id, /^[0-9a-f-]{36}$/);
    assert.ok(reg.body.token.length >= 16);
    assert.equal((await push(`/players/${reg.body.id}/tags`, { app_id: APP, tags: { lang: 'frs' } })).status, 200);
    assert.equal((await push(`/players/${reg.body.id}/tags`, { app_id: APP, tags: { user_id: '42', lang: 'en' } })).status, 200);
    const posted = await push('/notifications', { app_id: APP, notification: reminder(reg.body.id) });
    assert.equal(posted.status, 200);
    const seen = (await api.admin('/push', {})).body;
    const device = seen.devices.find((d) => d.id === reg.body.id);
    assert.deepEqual(device.tags, { lang: 'en', user_id: '42' });
    const post = seen.posts.find((p) => p.player === reg.body.id);
    assert.deepEqual(post.headings, { en: 'Free energy' });
    assert.equal(post.sendAfter, api.services.clock.now() + 3600);
    assert.equal(post.smallIcon, 'icon');
    await api.admin('/push', { clear: true });
    assert.deepEqual((await api.admin('/push', {})).body, { devices: [], posts: [] });
  });

  await t.test('what a modified client may send is refused and changes nothing', async () => {
    const reg = (await push('/players', { app_id: APP })).body;
    const other = 'aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee';
    const bad = [
      ['/players', { app_id: 'not-an-id' }],
      ['/players', {}],
      [`/players/${reg.id}/tags`, { app_id: other, tags: { lang: 'en' } }],
      ['/players/nobody/tags', { app_id: APP, tags: { lang: 'en' } }],
      [`/players/${reg.id}/tags`, { app_id: APP, tags: { lang: 5 } }],
      [`/players/${reg.id}/tags`, { app_id: APP, tags: { 'Bad Key': 'x' } }],
      [`/players/${reg.id}/tags`, { app_id: APP, tags: { lang: 'x'.repeat(129) } }],
      [`/players/${reg.id}/tags`, { app_id: APP, tags: Object.fromEntries([...Array(17)].map((_, i) => [`k${String.fromCharCode(97 + i)}`, 'v'])) }],
      [`/players/${reg.id}/tags`, { app_id: APP, tags: [] }],
      ['/notifications', { app_id: APP, notification: reminder('') }],
      ['/notifications', { app_id: APP, notification: reminder(other) }],
      ['/notifications', { app_id: APP, notification: reminder(reg.id, { include_player_ids: [reg.id, reg.id] }) }],
      ['/notifications', { app_id: APP, notification: reminder(reg.id, { headings: { en: 5 } }) }],
      ['/notifications', { app_id: APP, notification: reminder(reg.id, { contents: 'text' }) }],
      ['/notifications', { app_id: APP, notification: reminder(reg.id, { send_after: 'soon' }) }],
      ['/notifications', { app_id: APP, notification: reminder(reg.id, { send_after: new Date(Date.UTC(2999, 0, 1)).toUTCString() }) }],
      ['/notifications', { app_id: other, notification: reminder(reg.id) }],
    ];
    for (const [path, body] of bad) {
      const r = await push(path, body);
      assert.equal(r.status, 400, `${path} ${JSON.stringify(body)}`);
      assert.ok(Array.isArray(r.body.errors));
    }
    assert.equal((await push('/players', null, '{"app_id":')).status, 400);
    assert.equal((await push('/players', null, JSON.stringify({ app_id: APP, pad: 'x'.repeat(20000) }))).status, 400);
    const seen = (await api.admin('/push', {})).body;
    assert.deepEqual(seen.devices.find((d) => d.id === reg.id).tags, {});
    assert.equal(seen.posts.length, 0);
  });

  await t.test('the news switch replaces the list that "/getNews" pages through', async () => {
    const tkn = await api.register('newsreader');
    assert.equal((await api.admin('/news', { news: 'x' })).status, 400);
    assert.equal((await api.admin('/news', { news: [{ l: 5 }] })).status, 400);
    assert.equal((await api.admin('/news', { news: [{ l: 'file:///etc/passwd', t: { en: 'a', frs: 'ب' } }, { t: 'two' }] })).status, 200);
    assert.deepEqual((await api.post('/getNews', { tkn, page: '1' })).d, { n: { t: 'a', l: 'file:///etc/passwd' } });
    assert.deepEqual((await api.post('/getNews', { tkn, page: '2' })).d, { n: { t: 'two' } });
    assert.deepEqual((await api.post('/getNews', { tkn, page: '3' })).d, {});
  });
});
