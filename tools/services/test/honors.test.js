'use strict';
// What a match room sees of the in-match honors in the shots it rules.
const test = require('node:test');
const assert = require('node:assert/strict');
const { HonorWatch } = require('../src/multiplayer/honors');

const SOLIDS = 1;
const EIGHT = 3;
const turn = (p, legal, open = false) => ({ p, legal, open });
const shot = (bpoc, ppoc = bpoc.map(() => 0), con1 = bpoc.length ? bpoc[0] : -1) => ({ bpoc, ppoc, con1, rail: 0 });

test('in-match honors seen in ruled shots', () => {
  const cases = [
    { name: 'two of the own group', shots: [[turn(0, [SOLIDS]), shot([1, 2])]], seen: [22, 23] },
    { name: 'own and opponent ball', shots: [[turn(0, [SOLIDS]), shot([1, 9])]], seen: [22] },
    { name: 'two balls on the open table', shots: [[turn(0, [0, 1, 2], true), shot([1, 9])]], seen: [] },
    { name: 'called pocket missed', shots: [[turn(0, [EIGHT]), shot([8], [2]), 3]], seen: [] },
    { name: 'called pocket hit', shots: [[turn(0, [EIGHT]), shot([8], [3]), 3]], seen: [22] },
    { name: 'cue ball touched nothing', shots: [[turn(0, [SOLIDS]), shot([1], [0], -1)]], seen: [] },
    {
      name: 'seven legal balls then the eight in one visit',
      shots: [[turn(0, [0, 1, 2], true), shot([9, 1])], [turn(0, [SOLIDS]), shot([2, 3, 4, 5, 6])], [turn(0, [EIGHT]), shot([8])]],
      seen: [21, 22],
    },
    {
      name: 'a turn of the opponent in between',
      shots: [[turn(0, [SOLIDS]), shot([1, 2, 3, 4, 5, 6, 7])], [turn(1, [2]), shot([])], [turn(0, [EIGHT]), shot([8])]],
      seen: [22],
    },
    { name: 'the eight after only six', shots: [[turn(0, [SOLIDS]), shot([1, 2, 3, 4, 5, 6])], [turn(0, [EIGHT]), shot([8])]], seen: [22] },
  ];
  for (const c of cases) {
    const watch = new HonorWatch();
    let last = [];
    for (const [record, report, called = -1] of c.shots) {
      watch.turnStarted(record.p);
      last = watch.shot(record, report, called);
    }
    assert.deepEqual(last.sort((x, y) => x - y), c.seen, c.name);
  }
});
