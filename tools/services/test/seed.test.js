'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { Catalog } = require('../src/backend/catalog');
const { DEFAULT_SEED } = require('../src/settings');

const good = () => JSON.parse(fs.readFileSync(DEFAULT_SEED, 'utf8'));

test('the shipped seed loads, and both languages have every text', () => {
  const c = new Catalog(good());
  const en = JSON.stringify(c.config('en'));
  const fa = JSON.stringify(c.config('frs'));
  assert.ok(!en.includes('"frs"') && !fa.includes('"en"'), 'no text left unresolved');
  assert.notEqual(c.config('frs').cues.std[0].n, c.config('en').cues.std[0].n);
  for (const pack of c.chatPacks) for (const id of pack.cs) assert.ok(c.chats.some((x) => x.id === id), `chat ${id}`);
  assert.ok(c.cue(c.newAccount.cue) && c.avatar(c.newAccount.avatar) && c.chatPack(c.newAccount.chatPack) && c.friendSlot(c.newAccount.friendSlotPack));
});

test('a broken seed is refused with a reason', () => {
  const breaks = {
    'not an object': () => null,
    'no version': (s) => { delete s.version; },
    'config version zero': (s) => { s.config.v = 0; },
    'cues not a list': (s) => { s.cues.std = {}; },
    'no cues': (s) => { delete s.cues; },
    'avatar without id': (s) => { s.avatars.push({ p: 3 }); },
    'pack without chats': (s) => { delete s.chatPacks[0].cs; },
    'rule not a number': (s) => { s.rules.pageSize = '20'; },
    'no rules': (s) => { delete s.rules; },
    'no new account': (s) => { s.newAccount = 5; },
    'tournament leagues': (s) => { s.tournament.leagueCups = [1, 2]; },
    'news without time': (s) => { s.news.push({ t: 'x' }); },
    'null news item': (s) => { s.news.push(null); },
    'discount above all of the price': (s) => { s.discountCodes.push({ code: 'MORE', amount: 101 }); },
    'negative discount': (s) => { s.discountCodes.push({ code: 'LESS', amount: -5 }); },
    'discount code of other characters': (s) => { s.discountCodes.push({ code: 'NO-PE', amount: 5 }); },
    'gold pack without a price': (s) => { delete s.goldPacks[0].p; },
  };
  for (const [name, edit] of Object.entries(breaks)) {
    const seed = good();
    const result = edit(seed);
    assert.throws(() => new Catalog(result === null ? null : seed), (e) => e.message.startsWith('seed:'), name);
  }
});
