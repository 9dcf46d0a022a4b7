'use strict';
// The eight-ball referee of an online match. It follows the device's local referee
// (src/billiard/rules/PoolRulesLocal) step for step so both judge a shot alike; the room
// owns the timing, so nothing here is delayed: a shot's end hands out the next turn at once.

const BallType = Object.freeze({ CUEBALL: 0, SOLIDS: 1, STRIPES: 2, EIGHTBALL: 3 });
const TurnType = Object.freeze({ NORMAL: 0, IN_HAND: 1, BREAKING: 2 });
const Faul = Object.freeze({
  POCKETED_CUE_BALL: 0,
  ILLEGAL_BREAK_NO_BALLS_HIT: 1,
  ILLEGAL_BREAK_NOT_ENOUGH_RAILING: 2,
  NO_BALLS_HIT: 3,
  FIRST_CONTACT_NOT_SOLID_OR_STRIPED: 4,
  FIRST_CONTACT_NOT_EIGHT_BALL: 5,
  FIRST_CONTACT_NOT_SOLID: 6,
  FIRST_CONTACT_NOT_STRIPED: 7,
  NO_RAILING_HIT: 8,
  POCKETED_8BALL_PREMATURELY: 9,
  TIMER_RUN_OUT: 10,
  WRONG_POCKET: 11,
});

function ballType(i) {
  if (i === 0) return BallType.CUEBALL;
  if (i < 8) return BallType.SOLIDS;
  if (i === 8) return BallType.EIGHTBALL;
  return BallType.STRIPES;
}

const validBall = (i) => Number.isInteger(i) && i >= 0 && i < 16;

class EightBallRules {
  // bonus: the two players' cue time values in seconds.
  constructor(bonus = [0, 0]) {
    this.bonus = [Number(bonus[0]) || 0, Number(bonus[1]) || 0];
    this.currentPlayer = 0;
    this.turnTime = 0;
    this.lastFaul = null; // a code, or 'early' for the eight ball pocketed before the group was cleared
    this.match = { isTableOpen: true, isRackBroken: false, isBreakShotPassed: false, isOver: false, isStarted: false };
    this.turn = { type: TurnType.NORMAL, playingForEightBall: false, selectedPocket: -1, shotResult: null, number: 0 };
    this.players = [{ groupType: null, groupBallsLeft: [] }, { groupType: null, groupBallsLeft: [] }];
    this.inPocket = new Array(16).fill(false);
    this.ballsToSpot = [];
    this.winner = -1;
  }

  start() {
    if (this.match.isStarted) return;
    this.lastFaul = null;
    this.match.isTableOpen = true;
    this.match.isBreakShotPassed = false;
    this.match.isOver = false;
    this.players = [{ groupType: null, groupBallsLeft: [] }, { groupType: null, groupBallsLeft: [] }];
    this.inPocket.fill(false);
    this.match.isStarted = true;
    this.giveTurn(0, TurnType.BREAKING);
  }

  isGroupCleared(p) { return p.groupType !== null && p.groupBallsLeft.length === 0; }

  giveTurn(player, type) {
    this.currentPlayer = player;
    this.turn = { type, playingForEightBall: false, selectedPocket: -1, shotResult: null, number: this.turn.number + 1 };
    const ps = this.players[player];
    this.turn.playingForEightBall = !this.match.isTableOpen && this.isGroupCleared(ps);
    this.turnTime = 19 + (this.match.isTableOpen ? 16 : 3 * ps.groupBallsLeft.length) + this.bonus[player];
    const spot = [];
    if (this.inPocket[0] || type === TurnType.BREAKING) {
      spot.push(0);
      this.inPocket[0] = false;
    }
    if (this.inPocket[8]) {
      spot.push(8);
      this.inPocket[8] = false;
    }
    this.ballsToSpot = spot;
  }

  pocketSelected(pocketIndex) {
    if (!Number.isInteger(pocketIndex) || pocketIndex < 0 || pocketIndex > 5) return false;
    this.turn.selectedPocket = pocketIndex;
    return true;
  }

  running() { return this.match.isStarted && !this.match.isOver && this.turn.shotResult === null; }

  // report: { bpoc, ppoc, rail, con1 } already validated. Returns false outside a running turn.
  shotEnd(report) {
    if (!this.running()) return false;
    const r = {
      legalBallPocketed: false, anyObjectBallPocketed: false, railingHitsAfterFirstContact: report.rail,
      cueBallPocketed: false, eightBallPocketed: false, firstContact: null, objectBallsPocketed: [],
    };
    if (validBall(report.con1)) {
      r.firstContact = report.con1;
      this.match.isRackBroken = true;
    }
    for (const b of report.bpoc) {
      if (!validBall(b)) continue;
      this.inPocket[b] = true;
      if (b === 0) {
        r.cueBallPocketed = true;
      } else {
        r.anyObjectBallPocketed = true;
        if (b === 8) r.eightBallPocketed = true;
        else r.objectBallsPocketed.push(b);
        if (this.isBallLegalTarget(b)) r.legalBallPocketed = true;
      }
      for (const p of this.players) p.groupBallsLeft = p.groupBallsLeft.filter((x) => x !== b);
    }
    this.turn.shotResult = r;
    this.lastFaul = this.determineFaul(r);
    this.endTurn();
    return true;
  }

  determineFaul(r) {
    if (r.cueBallPocketed) return Faul.POCKETED_CUE_BALL;
    if (!this.match.isBreakShotPassed) {
      if (r.firstContact === null) return Faul.ILLEGAL_BREAK_NO_BALLS_HIT;
      if (!r.legalBallPocketed && r.railingHitsAfterFirstContact < 3) return Faul.ILLEGAL_BREAK_NOT_ENOUGH_RAILING;
      return null;
    }
    if (r.firstContact === null) return Faul.NO_BALLS_HIT;
    const first = ballType(r.firstContact);
    const ps = this.players[this.currentPlayer];
    if (this.match.isTableOpen) {
      if (first === BallType.EIGHTBALL) return Faul.FIRST_CONTACT_NOT_SOLID_OR_STRIPED;
    } else if (this.turn.playingForEightBall) {
      if (first !== BallType.EIGHTBALL) return Faul.FIRST_CONTACT_NOT_EIGHT_BALL;
    } else if (ps.groupType === BallType.SOLIDS) {
      if (first !== BallType.SOLIDS) return Faul.FIRST_CONTACT_NOT_SOLID;
    } else if (ps.groupType === BallType.STRIPES) {
      if (first !== BallType.STRIPES) return Faul.FIRST_CONTACT_NOT_STRIPED;
    }
    if (!r.anyObjectBallPocketed && r.railingHitsAfterFirstContact === 0) return Faul.NO_RAILING_HIT;
    return null;
  }

  endTurn() {
    const eight = this.turn.shotResult !== null && this.turn.shotResult.eightBallPocketed;
    if (eight && this.match.isBreakShotPassed) this.match.isOver = true;
    if (this.match.isOver) this.endMatch();
    else this.startNextTurn();
  }

  startNextTurn() {
    const r = this.turn.shotResult || { legalBallPocketed: false, objectBallsPocketed: [] };
    const foul = this.lastFaul !== null;
    let passes = foul;
    if (!this.match.isBreakShotPassed) {
      // Whatever happened on the break, it counts as played; groups are never taken on the break.
      this.match.isBreakShotPassed = true;
      if (!r.legalBallPocketed) passes = true;
    } else if (this.match.isTableOpen) {
      const firstObject = r.objectBallsPocketed.length ? r.objectBallsPocketed[0] : -1;
      if (!foul && r.legalBallPocketed && firstObject > 0) this.assignGroups(firstObject);
      else passes = true;
    } else if (!r.legalBallPocketed) {
      passes = true;
    }
    const type = !this.match.isRackBroken ? TurnType.BREAKING : foul ? TurnType.IN_HAND : TurnType.NORMAL;
    this.giveTurn(passes ? 1 - this.currentPlayer : this.currentPlayer, type);
  }

  assignGroups(firstObjectBall) {
    const own = ballType(firstObjectBall);
    const other = own === BallType.SOLIDS ? BallType.STRIPES : BallType.SOLIDS;
    this.players[this.currentPlayer].groupType = own;
    this.players[1 - this.currentPlayer].groupType = other;
    for (const p of this.players) {
      p.groupBallsLeft = [];
      for (let i = 0; i < 16; i++) if (ballType(i) === p.groupType && !this.inPocket[i]) p.groupBallsLeft.push(i);
    }
    this.match.isTableOpen = false;
  }

  endMatch() {
    if (this.lastFaul === null && !this.turn.playingForEightBall) this.lastFaul = 'early';
    this.winner = this.lastFaul !== null ? 1 - this.currentPlayer : this.currentPlayer;
  }

  // The turn's time ran out before a shot: an empty shot with the run-out foul. Nothing was
  // played, so the table stands as the turn found it: a ball it was to bring back from a
  // pocket is still in there, and the next turn brings it back.
  runOut() {
    if (!this.running()) return false;
    for (const b of this.ballsToSpot) this.inPocket[b] = true;
    this.turn.shotResult = {
      legalBallPocketed: false, anyObjectBallPocketed: false, railingHitsAfterFirstContact: 0,
      cueBallPocketed: false, eightBallPocketed: false, firstContact: null, objectBallsPocketed: [],
    };
    this.lastFaul = Faul.TIMER_RUN_OUT;
    this.endTurn();
    return true;
  }

  isBallLegalTarget(i) {
    if (!validBall(i)) return false;
    if (this.turn.playingForEightBall) return i === 8;
    if (this.match.isTableOpen) return i !== 8;
    const g = this.players[this.currentPlayer].groupType;
    return g !== null && ballType(i) === g;
  }

  // The ball-type codes whose balls are legal first contacts.
  legalCodes() {
    if (this.turn.playingForEightBall) return [BallType.EIGHTBALL];
    if (this.match.isTableOpen) return [BallType.CUEBALL, BallType.SOLIDS, BallType.STRIPES];
    const g = this.players[this.currentPlayer].groupType;
    return g === null ? [] : [g];
  }

  // The foul code the room sends; the early eight ball travels as its own code.
  faulCode() {
    if (this.lastFaul === null) return -1;
    if (this.lastFaul === 'early') return Faul.POCKETED_8BALL_PREMATURELY;
    return this.lastFaul;
  }

  // The turn record of the turn in force.
  turnRecord() {
    return {
      n: this.turn.number,
      p: this.currentPlayer,
      type: this.turn.type,
      time: this.turnTime,
      open: this.match.isTableOpen,
      reqp: this.turn.playingForEightBall,
      spot: this.ballsToSpot.slice(),
      faul: this.faulCode(),
      gb1: this.players[0].groupBallsLeft.slice(),
      gb2: this.players[1].groupBallsLeft.slice(),
      legal: this.legalCodes(),
    };
  }
}

module.exports = { EightBallRules, TurnType, Faul, BallType, ballType };
