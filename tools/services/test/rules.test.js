'use strict';
// The room's eight-ball referee: each case plays shot reports from the break and checks the
// turn record that follows (or the end of the match).
const test = require('node:test');
const assert = require('node:assert/strict');
const { EightBallRules, TurnType, Faul } = require('../src/multiplayer/rules');

const shot = (bpoc = [], con1 = -1, rail = 0) => ({ bpoc, ppoc: bpoc.map(() => 0), rail, con1 });
const BREAK_OK = shot([1, 9], 1, 4); // a solid and a stripe on the break, no foul
const SOLIDS = [1, 2, 3, 4, 5, 6, 7];

// Plays the break (scoring 1 and 9), then player 0 pockets ball 2: player 0 has solids.
function solidsForPlayer0() {
  const r = new EightBallRules([0, 0]);
  r.start();
  r.shotEnd(BREAK_OK);
  r.shotEnd(shot([2], 2, 1));
  return r;
}

const cases = [
  {
    name: 'first turn is a break by player 0 with the cue ball spotted',
    play: () => {},
    expect: { n: 1, p: 0, type: TurnType.BREAKING, time: 35, open: true, reqp: false, spot: [0], faul: -1, legal: [0, 1, 2] },
  },
  {
    name: 'break touching nothing is foul 1 and the opponent breaks again',
    play: (r) => r.shotEnd(shot([], -1, 5)),
    expect: { p: 1, type: TurnType.BREAKING, faul: Faul.ILLEGAL_BREAK_NO_BALLS_HIT, spot: [0] },
  },
  {
    name: 'break with contact, no legal ball and two cushions is foul 2, ball in hand',
    play: (r) => r.shotEnd(shot([], 3, 2)),
    expect: { p: 1, type: TurnType.IN_HAND, faul: Faul.ILLEGAL_BREAK_NOT_ENOUGH_RAILING },
  },
  {
    name: 'break pocketing a solid and a stripe keeps the shooter on an open table',
    play: (r) => r.shotEnd(BREAK_OK),
    expect: { p: 0, type: TurnType.NORMAL, open: true, faul: -1, gb1: [], gb2: [] },
  },
  {
    name: 'eight ball on the break ends nothing, is spotted again and is no legal ball',
    play: (r) => r.shotEnd(shot([8], 1, 4)),
    expect: { p: 1, type: TurnType.NORMAL, spot: [8], faul: -1 },
  },
  {
    name: 'second break without contact is foul 3 once the break counts as played',
    play: (r) => { r.shotEnd(shot([], -1, 0)); r.shotEnd(shot([], -1, 0)); },
    expect: { p: 0, type: TurnType.BREAKING, faul: Faul.NO_BALLS_HIT },
  },
  {
    name: 'open table: a stripe first, solid then stripe pocketed gives the shooter solids',
    play: (r) => { r.shotEnd(BREAK_OK); r.shotEnd(shot([3, 10], 10, 1)); },
    expect: { p: 0, open: false, gb1: [2, 4, 5, 6, 7], gb2: [11, 12, 13, 14, 15], legal: [1], time: 19 + 15 },
  },
  {
    name: 'open table: hitting the eight first is foul 4',
    play: (r) => { r.shotEnd(BREAK_OK); r.shotEnd(shot([], 8, 2)); },
    expect: { p: 1, type: TurnType.IN_HAND, faul: Faul.FIRST_CONTACT_NOT_SOLID_OR_STRIPED },
  },
  {
    name: 'a pocketed cue ball is foul 0 even with a legal ball down',
    play: (r) => { r.shotEnd(BREAK_OK); r.shotEnd(shot([2, 0], 2, 1)); },
    expect: { p: 1, type: TurnType.IN_HAND, faul: Faul.POCKETED_CUE_BALL, spot: [0], open: true },
  },
  {
    name: 'no ball down and no cushion after contact is foul 8',
    play: (r) => { r.shotEnd(BREAK_OK); r.shotEnd(shot([], 2, 0)); },
    expect: { p: 1, faul: Faul.NO_RAILING_HIT },
  },
  {
    name: 'closed table: solids player hitting a stripe first is foul 6',
    play: (r) => r.shotEnd(shot([], 11, 2)),
    from: solidsForPlayer0,
    expect: { p: 1, type: TurnType.IN_HAND, faul: Faul.FIRST_CONTACT_NOT_SOLID, legal: [2] },
  },
  {
    name: 'closed table: pocketing only the opponent\'s ball passes a normal turn',
    play: (r) => r.shotEnd(shot([11], 3, 1)),
    from: solidsForPlayer0,
    expect: { p: 1, type: TurnType.NORMAL, faul: -1, gb2: [10, 12, 13, 14, 15] },
  },
  {
    name: 'a run-out is foul 10 and passes the turn',
    play: (r) => r.runOut(),
    from: solidsForPlayer0,
    expect: { p: 1, type: TurnType.IN_HAND, faul: Faul.TIMER_RUN_OUT },
  },
  {
    // The run-out moves no ball: what the turn was to bring back is still in its pocket.
    name: 'a run-out with the cue ball to place leaves it to place on the next turn',
    play: (r) => { r.shotEnd(BREAK_OK); r.shotEnd(shot([2, 0], 2, 1)); r.runOut(); },
    expect: { p: 0, type: TurnType.IN_HAND, faul: Faul.TIMER_RUN_OUT, spot: [0] },
  },
  {
    name: 'a run-out with the eight ball to spot leaves it to spot on the next turn',
    play: (r) => { r.shotEnd(shot([8], 1, 4)); r.runOut(); },
    expect: { p: 0, type: TurnType.IN_HAND, faul: Faul.TIMER_RUN_OUT, spot: [8] },
  },
  {
    name: 'a spot is used up by the shot of its turn',
    play: (r) => { r.shotEnd(shot([8], 1, 4)); r.shotEnd(shot([], 3, 1)); },
    expect: { p: 0, type: TurnType.NORMAL, faul: -1, spot: [] },
  },
  {
    name: 'a run-out on the break passes a break and counts it as played',
    play: (r) => { r.runOut(); r.shotEnd(shot([], -1, 0)); },
    expect: { p: 0, type: TurnType.BREAKING, faul: Faul.NO_BALLS_HIT },
  },
  {
    name: 'cue time bonus adds to the turn time',
    bonus: [0, 4],
    play: (r) => r.shotEnd(shot([], -1, 0)),
    expect: { p: 1, time: 35 + 4 },
  },
];

for (const c of cases) {
  test(`rules: ${c.name}`, () => {
    let r;
    if (c.from) r = c.from();
    else {
      r = new EightBallRules(c.bonus || [0, 0]);
      r.start();
    }
    c.play(r);
    assert.equal(r.match.isOver, false);
    const rec = r.turnRecord();
    for (const [k, v] of Object.entries(c.expect)) assert.deepEqual(rec[k], v, `${k} of ${JSON.stringify(rec)}`);
  });
}

// Clears player 0's solids but for the ones given, leaving player 0 on turn.
function solidsLeft(left) {
  const r = solidsForPlayer0();
  const down = SOLIDS.filter((b) => b !== 1 && b !== 2 && !left.includes(b));
  if (down.length) r.shotEnd(shot(down, down[0], 1));
  return r;
}

const endings = [
  { name: 'eight called and pocketed cleanly wins', left: [], shot: shot([8], 8, 1), winner: 0, faul: -1 },
  { name: 'eight with the cue ball down loses', left: [], shot: shot([8, 0], 8, 1), winner: 1, faul: Faul.POCKETED_CUE_BALL },
  { name: 'eight with the last group ball loses as early', left: [7], shot: shot([7, 8], 7, 1), winner: 1, faul: Faul.POCKETED_8BALL_PREMATURELY },
  { name: 'eight while playing for it but hitting another first loses', left: [], shot: shot([8], 12, 1), winner: 1, faul: Faul.FIRST_CONTACT_NOT_EIGHT_BALL },
];

for (const e of endings) {
  test(`rules ending: ${e.name}`, () => {
    const r = solidsLeft(e.left);
    assert.equal(r.turnRecord().p, 0);
    if (e.left.length === 0) {
      assert.equal(r.turnRecord().reqp, true);
      assert.deepEqual(r.turnRecord().legal, [3]);
      assert.equal(r.turnRecord().time, 19);
    }
    assert.equal(r.shotEnd(e.shot), true);
    assert.equal(r.match.isOver, true);
    assert.equal(r.winner, e.winner);
    assert.equal(r.turnRecord().faul, e.faul);
    assert.equal(r.shotEnd(shot([], 1, 1)), false, 'no shot after the end');
    assert.equal(r.runOut(), false);
  });
}

test('rules: start twice gives one first turn', () => {
  const r = new EightBallRules();
  r.start();
  r.start();
  assert.equal(r.turnRecord().n, 1);
});
