'use strict';
// What a match room sees of the in-match honors in the shots it rules, judged as the
// shooter's device judges them: by the turn record the shot was played under (its legal ball
// types and open table) and the balls of the ruled report in the order they dropped.
const { IN_MATCH_HONORS } = require('../backend/store');
const { ballType } = require('./rules');

class HonorWatch {
  constructor() {
    this.runs = [0, 0]; // legal balls each player pocketed since the other last had a turn
  }

  // Every turn start ends the run of the player not on turn.
  turnStarted(player) {
    this.runs[1 - player] = 0;
  }

  // The honors one ruled shot shows for its shooter. `called`: the pocket called for the
  // shot, -1 for none. Whether the cue ball met a cushion before the ball it sent in is not in
  // a report: for that honor the room sees a legal ball dropping (into the called pocket, when
  // one was called) in a shot whose cue ball touched a ball.
  shot(record, report, called) {
    const shooter = record.p;
    const legal = (b) => record.legal.includes(ballType(b));
    const seen = new Set();
    let legalInShot = 0;
    report.bpoc.forEach((b, i) => {
      if (!legal(b)) return;
      this.runs[shooter] += 1;
      if (this.runs[shooter] >= 8 && b === 8) seen.add(IN_MATCH_HONORS.CLEAR_ALL_BALLS);
      if (record.open) return;
      legalInShot += 1;
      if (legalInShot > 1) seen.add(IN_MATCH_HONORS.MULTIPLE_POCKET_ON_SHOT);
      if (report.con1 >= 0 && (called < 0 || report.ppoc[i] === called)) seen.add(IN_MATCH_HONORS.POCKET_BALL_AFTER_RAILING);
    });
    return [...seen];
  }
}

module.exports = { HonorWatch };
