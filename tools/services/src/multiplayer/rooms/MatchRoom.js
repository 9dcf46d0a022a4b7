'use strict';
// One online match, refereed here: it admits only its two players, greets them with the
// seed, rules every shot with the eight-ball rules, relays the shooter's aiming, holds a
// rejoin window for a player who drops, and writes the result to both accounts.
const { ServiceRoom } = require('./base');
const { pairKey } = require('./QuickLobby');
const { EightBallRules } = require('../rules');
const { MATCH_MESSAGES, readShotReport, readSnapshot } = require('../codec');
const { writeResults } = require('../results');
const { HonorWatch } = require('../honors');
const { entryShortfall } = require('../entry');

const QUICK_JOIN_WINDOW_MS = 15000;
const REJOIN_WINDOW_MS = 60000;
// How long past its time a turn whose shot was never played waits for "outOfTime".
const TURN_GRACE_MS = 15000;
const CLOSE_AFTER_OVER_MS = 30000;
const READY_WINDOW_MS = 30000;
// How long the first report of a shot waits for the other player's before it rules alone.
const REPORT_GRACE_MS = 10000;

// The longest shot the clients can simulate, in world steps. The world takes one step of
// 1/60 s per frame whatever the frame rate, so a slow device takes longer for a shot, never
// more steps. From the client's physics limits:
// - a body moves at most 2 units and turns at most a quarter turn in one step: no ball is
//   faster than 120 units/s or turns faster than 30 pi rad/s, whatever the cue and power;
// - damping 0.9 leaves 1 / (1 + 0.9 / 60) of both speeds after every step (below 0.2 units/s
//   a ball also loses 6 % a frame, which only shortens the shot);
// - balls and cushions have no friction and restitution at most 0.99: collisions add no
//   energy and give no ball a turn, so the cue ball's side spin only decays:
//   30 pi -> 2 degrees/s (sleep tolerance) in ln(2700) / ln(1.015) = 531 steps;
// - only the cue ball's draw or follow adds energy: a push of at most 6 % of the cue's
//   impulse (power 1, force 10: 5.4, 2.65 units/s), applied while the cue ball is slower
//   than 14.8 units/s and shrunk by at least 6 % each time, so it is spent after 83 pushes
//   and adds at most 90 x 14.8 + 250 / (2 m) = 1396 to the 14664 of a 120 units/s cue
//   ball (m = 2.04); a frame it does not act in needs the cue ball at 224 or more of
//   kinetic energy, of which damping takes ln(1.015^2) = 0.0298 (in logarithm) a step,
//   and the pushes raise the logarithm by at most 1396 / 224: at most
//   (ln(14664 / 224) + 1396 / 224) / 0.0298 = 350 such frames. Spent within 83 + 350 =
//   433 steps, after which no ball is faster than sqrt(2 (14664 + 1396) / m) = 125.6
//   units/s and all are below 0.01 units/s within ln(12560) / ln(1.015) = 634 steps;
// - a body sleeps after 30 steps (0.5 s) below both tolerances.
// The longest shot: 433 + 634 + 30 = 1097 steps, taken as 1200 (the longest of a sweep of
// full-power shots with every spin, by a cue of force and spin 10, took 617).
const LONGEST_SHOT_STEPS = 1200;
// The slowest device the room waits for.
const SLOWEST_FRAMES_PER_SECOND = 15;
// The other player's device replays the shooter's aiming (at most one batch of 60 frames)
// before it plays the shot.
const REPLAY_LEAD_FRAMES = 60;
// The shot's way to the other device and the reports' to the room.
const SHOT_TRANSIT_MS = 5000;
// How long after the shot was played the room waits for a report before it rules without one:
// (1200 + 60) / 15 s + 5 s = 89 s.
// Aiming is relayed at the pace a device records it: a batch a second while aiming, one at
// each cue-ball drag start and end, and a world update after each drag. A turn's relay is
// bounded in messages (a bucket of AIM_BURST, refilled AIM_PER_SECOND a second on the room
// clock) and in characters, so a flood neither reaches the other player nor piles up in its
// connection. The shot's own batch, once a turn, is always relayed. An honest device sends at
// most about 1.3 KB of aiming a second.
const AIM_BURST = 30;
const AIM_PER_SECOND = 6;
const AIM_CHARS_PER_TURN = 256 * 1024;

const SHOT_GUARD_MS = Math.ceil((LONGEST_SHOT_STEPS + REPLAY_LEAD_FRAMES) * 1000 / SLOWEST_FRAMES_PER_SECOND) + SHOT_TRANSIT_MS;

class MatchRoom extends ServiceRoom {
  async onCreate(options) {
    const roomId = await this.claimRoomId(options); // the game's id
    // Two players, and room for one of them to come back before its old connection is gone.
    this.maxClients = 3;
    this.matchType = this.constructor.matchTypeOf(this.roomData);
    this.timerCancels = new Set();
    this.listen(MATCH_MESSAGES, (client, type, args) => this.onMatchMessage(client, type, args));

    const kept = this.svc.storage.keptResults(roomId);
    if (this.roomData.reconstruct === true) {
      // A rejoin of a room that is gone: only a kept result answers it.
      if (!kept) throw new Error('no such match');
      this.phase = 'over';
      this.results = kept;
      this.players = [...kept.keys()];
      return;
    }
    this.players = await this.resolvePlayers(roomId);
    if (!this.players || this.players[0] === this.players[1]) throw new Error('not a match room');
    this.phase = 'waiting'; // waiting → greeted → playing → over
    this.seats = [null, null]; // the client of each player, null while away
    // A player who left: the deadline of its time to come back, its timer, and whether that
    // time has passed (while the other player is still away and may come back).
    this.away = [null, null];
    // A player back while the other is still away: told how long the other has, and greeted
    // only when the other comes back too.
    this.held = [false, false];
    this.turnLeftMs = null; // the turn's time left while nobody is in play
    this.ready = [false, false];
    const pin = this.svc.switches.takePin();
    this.seed = pin ? pin.seed : 1 + Math.floor(Math.random() * 2147483646);
    this.table = pin && pin.table !== null ? pin.table : Math.floor(Math.random() * 4);
    this.world = null;
    this.svc.switches.rooms.add(this);
    if (this.svc.switches.recording) {
      this.record = this.svc.switches.record(roomId, {
        roomKey: roomId, roomType: this.roomName, seed: this.seed, table: this.table, players: this.players,
      });
    }
    this.startKeepAlive();
    if (this.matchType === 1 || this.matchType === 4) {
      this.joinWindow = this.after(QUICK_JOIN_WINDOW_MS, () => this.retryAlone());
    }
  }

  static matchTypeOf() { return 1; }

  after(ms, fn) {
    let cancel = null;
    const entry = () => {
      this.timerCancels.delete(cancel);
      fn();
    };
    cancel = this.svc.timers.after(ms, entry);
    this.timerCancels.add(cancel);
    return () => {
      this.timerCancels.delete(cancel);
      cancel();
    };
  }

  clearTimers() {
    for (const c of this.timerCancels) c();
    this.timerCancels.clear();
  }

  onJoin(client, options, auth) {
    this.checkRefused(auth.userId);
    const index = this.players.indexOf(auth.userId);
    if (index < 0) throw new Error('not a player of this match');
    if (this.phase === 'waiting') {
      const short = entryShortfall(this.svc, auth.userId, this.entryCosts());
      if (short) throw new Error(short);
    }
    client.userData = { ...this.keepAliveData(auth.userId), index };
    if (this.phase === 'over') {
      this.sendTo(client, 'matchOver', JSON.stringify(this.results.get(auth.userId) || {}));
      return;
    }
    const away = this.away[index];
    if (away && away.passed) throw new Error('the time to come back has passed');
    const old = this.seats[index];
    this.seats[index] = client;
    if (old && old !== client) {
      old.userData.replaced = true;
      old.leave();
    }
    const other = 1 - index;
    if (away) {
      away.cancel();
      this.away[index] = null;
      this.keepWhileAway();
      if (this.away[other] && this.away[other].passed) return this.finish(index, [index !== 0, index !== 1]);
      if (this.away[other]) return this.hold(index);
      this.resumeTurn();
      this.greetReturning(index);
      if (this.held[other]) {
        // The other player came back first and waited for this one.
        this.held[other] = false;
        this.greetReturning(other);
      } else if (this.seats[other]) {
        this.sendTo(this.seats[other], 'matchStart');
      }
      return;
    }
    if (this.held[index]) return this.hold(index);
    if (this.phase === 'waiting' && this.seats[0] && this.seats[1]) this.greet();
    else if (this.phase !== 'waiting') this.greetReturning(index);
  }

  // Back while the other player is away too: the countdown of the other's time to come back.
  hold(index) {
    this.held[index] = true;
    this.sendTo(this.seats[index], 'opponentStatus', false, this.msLeft(1 - index));
  }

  // In the room and in the match (not waiting for the other player to come back).
  inPlay(index) { return Boolean(this.seats[index]) && !this.held[index]; }

  // The room stays while a player may come back, also when nobody is in it.
  keepWhileAway() { this.autoDispose = !this.away.some(Boolean); }

  // While nobody is in play the turn's time stands still.
  pauseTurn() {
    if (this.phase !== 'playing' || this.shotPlayed || this.turnLeftMs !== null) return;
    this.turnLeftMs = Math.max(0, this.turnEndsAt - this.svc.timers.now());
    if (this.turnGuard) this.turnGuard();
    this.turnGuard = null;
  }

  resumeTurn() {
    if (this.turnLeftMs === null) return;
    this.turnEndsAt = this.svc.timers.now() + this.turnLeftMs;
    this.setGuard(this.turnLeftMs + TURN_GRACE_MS);
    this.turnLeftMs = null;
  }

  async onLeave(client) {
    const k = client.userData;
    if (!k || k.replaced || this.phase === 'over' || this.seats[k.index] !== client) return;
    this.seats[k.index] = null;
    this.held[k.index] = false;
    if (this.phase === 'waiting') {
      if (this.joinWindow && (this.matchType === 1 || this.matchType === 4)) {
        // A quick match the other player has not reached yet: back to the lobby.
        this.retryAlone();
      }
      return;
    }
    const windowMs = this.svc.switches.rejoinWindowMs ?? REJOIN_WINDOW_MS;
    const deadline = this.svc.timers.now() + windowMs;
    const cancel = this.after(windowMs, () => this.gaveUp(k.index));
    this.away[k.index] = { deadline, cancel, passed: false };
    this.keepWhileAway();
    const other = this.seats[1 - k.index];
    if (other) this.sendTo(other, 'opponentStatus', false, windowMs);
    if (!this.inPlay(1 - k.index)) this.pauseTurn();
    // A shot that waited for this player's report is ruled without it.
    this.ruleWhenReported();
  }

  turnState() {
    const r = this.rules;
    return {
      phase: this.phase,
      n: r ? r.turn.number : 0,
      shooter: r ? r.currentPlayer : -1,
      shotPlayed: Boolean(this.shotPlayed),
      reported: (this.reports || [null, null]).map(Boolean),
      away: this.away ? this.away.map(Boolean) : [false, false],
      held: this.held ? this.held.slice() : [false, false],
    };
  }

  // Cuts the connection of that account's seat as a network failure would (no leave
  // message), so the room takes it as a player gone away. Answers the seats cut.
  dropConnectionOf(userId) {
    let n = 0;
    for (const c of this.clients) {
      if (!c.userData || c.userData.userId !== userId) continue;
      if (c.ref && typeof c.ref.terminate === 'function') c.ref.terminate();
      else c.leave();
      n += 1;
    }
    return n;
  }

  retryAlone() {
    if (this.phase !== 'waiting') return;
    this.phase = 'over';
    this.clearTimers();
    for (const c of this.seats) if (c) this.sendTo(c, 'retry');
    this.disconnect();
  }

  msLeft(index) {
    const a = this.away[index];
    return a ? Math.max(0, Math.round(a.deadline - this.svc.timers.now())) : 0;
  }

  greetingJson(index) {
    const { store } = this.svc;
    const me = store.user(this.players[index]);
    const opp = store.user(this.players[1 - index]);
    return {
      ud: store.privateUser(me),
      oppud: store.publicUser(opp),
      common: { table: this.table, timeRejoin1: this.msLeft(1), timeRejoin2: this.msLeft(0) },
    };
  }

  greet() {
    if (!this.chargeEntry()) return;
    if (this.joinWindow) this.joinWindow();
    this.joinWindow = null;
    this.phase = 'greeted';
    const { store } = this.svc;
    this.bonus = this.players.map((id) => {
      const user = store.user(id);
      const cue = user && this.svc.catalog.cue(user.cue_current);
      return cue && Number.isFinite(cue.t) ? cue.t : 0;
    });
    this.rules = new EightBallRules(this.bonus);
    // Friendly matches bring no in-match honors.
    this.honorWatch = this.matchType === 2 ? null : new HonorWatch();
    // A client that never says it is ready does not hold the match up for ever.
    this.readyGuard = this.after(READY_WINDOW_MS, () => this.startPlay());
    for (let i = 0; i < 2; i++) this.sendTo(this.seats[i], 'matchLocked');
    for (let i = 0; i < 2; i++) this.sendTo(this.seats[i], 'welcome', JSON.stringify(this.greetingJson(i)), i === 0, this.seed);
  }

  // Both players pay the match's entry as it starts, in one transaction: a player who can no
  // longer pay (it spent its energy or its cue's charge elsewhere since it joined) calls the
  // match off, and neither pays. A quick match sends both back to the lobby.
  chargeEntry() {
    const costs = this.entryCosts();
    const { db, store } = this.svc;
    let short = null;
    db.transaction(() => {
      for (const id of this.players) {
        short = entryShortfall(this.svc, id, costs);
        if (short) return;
      }
      if (costs.energy > 0) for (const id of this.players) store.spendEnergy(store.user(id), costs.energy);
    }).immediate();
    if (!short) return true;
    console.error(`${this.roomName} ${this.roomId}: called off at its start: ${short}`);
    this.phase = 'over';
    this.clearTimers();
    if (this.matchType === 1 || this.matchType === 4) for (const c of this.seats) if (c) this.sendTo(c, 'retry');
    this.disconnect();
    return false;
  }

  // The energy the match costs and whether it asks for a cue with charge left.
  entryCosts() { return { energy: this.energyPrice(), cue: true }; }

  energyPrice() { return 0; }

  // A player back in the room: the greeting again, with the table as it stands once play began.
  greetReturning(index) {
    const client = this.seats[index];
    const json = this.greetingJson(index);
    if (this.phase === 'greeted') {
      this.sendTo(client, 'welcome', JSON.stringify(json), index === 0, this.seed);
      return;
    }
    const turnLeft = Math.max(0, (this.turnEndsAt - this.svc.timers.now()) / 1000);
    this.sendTo(client, 'rejoinWelcome', JSON.stringify({ ud: json.ud, oppud: json.oppud, common: { table: this.table } }),
      index === 0, this.world ? JSON.stringify(this.world) : '{}', JSON.stringify(this.rules.turnRecord()),
      this.shotPlayed && typeof this.shotMovie === 'string' ? this.shotMovie : '{}',
      turnLeft, this.seed);
  }

  onMatchMessage(client, type, args) {
    const index = client.userData.index;
    if (this.phase === 'over' || this.seats[index] !== client || this.held[index]) return;
    if (type === 'ready') {
      if (this.phase !== 'greeted') return;
      this.ready[index] = true;
      if (this.ready[0] && this.ready[1]) this.startPlay();
      return;
    }
    if (type === 'surrender') {
      if (this.phase === 'playing' || this.phase === 'greeted') this.finish(1 - index, [false, false]);
      return;
    }
    if (type === 'chat') return this.relay(index, 'chat', args);
    if (this.phase !== 'playing') return;
    const shooter = this.rules.currentPlayer;
    switch (type) {
      case 'preShotMovie':
        if (index !== shooter || this.shotPlayed) return;
        if (args[1] === true) {
          // The batch that ends with the shot: a player back during the shot replays it.
          this.shotPlayed = true;
          this.shotMovie = args[0];
          // The turn's time no longer counts: the shot is ruled from the reports, which a
          // slow device sends only once it has rolled the shot out.
          this.setGuard(SHOT_GUARD_MS);
          return this.relay(index, type, [args[0], args[1]]);
        }
        return this.relayAiming(index, type, [args[0], args[1]], args[0].length);
      case 'worldUpdate':
        if (index !== shooter || this.shotPlayed) return;
        this.world = readSnapshot(args[0]);
        return this.relayAiming(index, type, args, args[0].length);
      case 'pocketSelected':
        if (index !== shooter || this.pocketCalled || this.shotPlayed) return;
        this.pocketCalled = true;
        this.rules.pocketSelected(args[0]);
        return this.relay(index, type, args);
      case 'outOfTime':
        if (index !== shooter || this.shotPlayed) return;
        return this.runOut();
      case 'shotEndReport':
        return this.onReport(index, readShotReport(args[0]), readSnapshot(args[1]));
      default:
    }
  }

  startPlay() {
    if (this.phase !== 'greeted') return;
    if (this.readyGuard) this.readyGuard();
    this.phase = 'playing';
    this.rules.start();
    this.startTurn();
  }

  relay(from, type, args) {
    if (this.inPlay(1 - from)) this.sendTo(this.seats[1 - from], type, ...args);
  }

  // Relays a piece of the shooter's aiming within the turn's bound; what is over it is dropped
  // (logged once a turn for each bound). So a player who stops reading holds at most a turn's bound of it.
  relayAiming(from, type, args, chars) {
    const a = this.aim;
    const now = this.svc.timers.now();
    a.tokens = Math.min(AIM_BURST, a.tokens + ((now - a.at) * AIM_PER_SECOND) / 1000);
    a.at = now;
    let why = null;
    if (a.tokens < 1) why = 'too many messages';
    else if (a.chars + chars > AIM_CHARS_PER_TURN) why = 'too many characters';
    if (why) {
      if (!a.warned.has(why)) console.error(`${this.roomName} ${this.roomId}: aiming of turn ${this.rules.turn.number} dropped: ${why}`);
      a.warned.add(why);
      return;
    }
    a.tokens -= 1;
    a.chars += chars;
    this.relay(from, type, args);
  }

  // A report counts once per player per shot, and only once the shot was played: a late
  // one from the turn before is dropped.
  onReport(index, report, snapshot) {
    if (!this.shotPlayed || this.reports[index]) return;
    this.reports[index] = { report, snapshot };
    this.ruleWhenReported();
  }

  // Both players play every shot out, so the room waits for both reports before it rules
  // (a next turn sent earlier would cut the other player's shot short). The shooter's
  // report rules; it rules alone once the other player is away. A report that stays alone
  // rules once the grace after it has passed (the shooter's first, if both came by then).
  ruleWhenReported() {
    if (this.phase !== 'playing' || !this.shotPlayed) return;
    const shooter = this.rules.currentPlayer;
    const own = this.reports[shooter];
    const other = this.reports[1 - shooter];
    if (own && (other || !this.inPlay(1 - shooter))) return this.rule(own, shooter);
    if (!own && other && !this.inPlay(shooter)) return this.rule(other, 1 - shooter);
    if ((own || other) && !this.reportGrace) {
      const turn = this.rules.turn.number;
      this.reportGrace = this.after(REPORT_GRACE_MS, () => {
        this.reportGrace = null;
        if (this.rules.turn.number === turn) this.ruleFromReports();
      });
    }
  }

  // Ends the turn with what the players reported, the shooter's report first. Without a
  // report the turn ran out of time: its shot was never played, or never reported within
  // the longest shot a slow device can take.
  ruleFromReports() {
    if (this.phase !== 'playing') return;
    const shooter = this.rules.currentPlayer;
    const from = this.reports[shooter] ? shooter : this.reports[1 - shooter] ? 1 - shooter : -1;
    if (from >= 0) this.rule(this.reports[from], from);
    else this.runOut();
  }

  // The one timer that ends a turn nobody ended: replaced when the shot is played.
  setGuard(ms) {
    if (this.turnGuard) this.turnGuard();
    this.turnGuard = this.after(ms, () => {
      this.turnGuard = null;
      this.ruleFromReports();
    });
  }

  rule({ report, snapshot }, from) {
    const { currentPlayer: shooter, turn: { number: n } } = this.rules;
    const other = this.reports[1 - from];
    if (other && JSON.stringify(other.snapshot) !== JSON.stringify(snapshot)) {
      console.error(`${this.roomName} ${this.roomId}: the players' tables differ after turn ${n}`);
    }
    this.world = snapshot;
    const agree = other ? JSON.stringify(other) === JSON.stringify(this.reports[from]) : null;
    const record = this.rules.turnRecord();
    const called = this.rules.turn.selectedPocket;
    const ruled = this.rules.shotEnd(report);
    if (ruled) this.sawHonors(shooter, record, report, called);
    this.afterRuling(ruled, { n, shooter, from, report, world: snapshot, agree });
  }

  // The in-match honors the ruled shot shows, noted for its shooter: a report of the same
  // honor from the shooter's device, before or after, earns it.
  sawHonors(shooter, record, report, called) {
    if (!this.honorWatch) return;
    const { db, store } = this.svc;
    for (const id of this.honorWatch.shot(record, report, called)) {
      try {
        db.transaction(() => store.noteInMatchHonor(this.players[shooter], id, 'seen')).immediate();
      } catch (e) {
        console.error(`${this.roomName} ${this.roomId}: honor ${id} not noted: ${e.message}`);
      }
    }
  }

  runOut() {
    const { currentPlayer: shooter, turn: { number: n } } = this.rules;
    this.afterRuling(this.rules.runOut(), { n, shooter, report: null, world: this.world });
  }

  afterRuling(ruled, shot) {
    if (!ruled) return;
    if (this.record) {
      const r = this.rules;
      this.record.shots.push({
        ...shot, faul: r.faulCode(), over: r.match.isOver, winner: r.winner,
        next: r.match.isOver ? null : r.turnRecord(),
      });
    }
    if (this.rules.match.isOver) this.finish(this.rules.winner, [false, false]);
    else this.startTurn();
  }

  startTurn() {
    if (this.reportGrace) this.reportGrace();
    this.reportGrace = null;
    this.shotPlayed = false;
    this.shotMovie = null;
    this.pocketCalled = false;
    this.reports = [null, null];
    this.aim = { tokens: AIM_BURST, at: this.svc.timers.now(), chars: 0, warned: new Set() };
    const record = this.rules.turnRecord();
    if (this.honorWatch) this.honorWatch.turnStarted(record.p);
    const seconds = Math.trunc(record.time);
    this.turnEndsAt = this.svc.timers.now() + seconds * 1000;
    this.turnLeftMs = null;
    this.setGuard(seconds * 1000 + TURN_GRACE_MS);
    if (!this.inPlay(0) && !this.inPlay(1)) this.pauseTurn();
    const world = this.world ? JSON.stringify(this.world) : '{}';
    for (let i = 0; i < 2; i++) {
      if (this.inPlay(i)) this.sendTo(this.seats[i], 'turnStart', JSON.stringify(record), world, '{}', seconds);
    }
  }

  // A player's time to come back has passed. While the other is away too and may still come
  // back, the match waits for it (it wins when it does); once both times have passed, the
  // player whose time passed first loses.
  gaveUp(index) {
    if (this.phase === 'over') return;
    const other = this.away[1 - index];
    if (other && !other.passed) {
      this.away[index].passed = true;
      return;
    }
    this.finish(other ? index : 1 - index, [index === 0 || Boolean(other), index === 1 || Boolean(other)]);
  }

  onTournamentResult() {}

  finish(winner, offline) {
    this.phase = 'over';
    this.clearTimers();
    this.stopKeepAlive();
    this.autoDispose = true;
    const { svc } = this;
    this.results = writeResults(svc, { players: this.players, winner, matchType: this.matchType });
    this.onTournamentResult(winner, offline);
    svc.storage.keepResults(this.roomKey, this.results);
    if (this.record) this.record.result = { winner, offline, results: Object.fromEntries(this.results) };
    this.seats.forEach((c, i) => {
      if (c) this.sendTo(c, 'matchOver', JSON.stringify(this.results.get(this.players[i])));
    });
    // Nobody left to tell: the result is kept for a late rejoin, the room goes.
    if (this.clients.length === 0) this.disconnect();
    else this.svc.timers.after(CLOSE_AFTER_OVER_MS, () => this.disconnect());
  }

  onDispose() {
    super.onDispose();
    if (this.svc) this.svc.switches.rooms.delete(this);
    if (this.timerCancels) this.clearTimers();
  }
}

class QuickMatch extends MatchRoom {
  static matchTypeOf() { return 1; }

  async resolvePlayers(roomId) {
    const pair = await this.presence.get(pairKey(roomId));
    if (!pair) return null;
    const { players, matchType } = JSON.parse(pair);
    if (!Array.isArray(players) || players.length !== 2 || !players.every(Number.isSafeInteger)) return null;
    this.matchType = matchType === 4 ? 4 : 1; // the lobby's mode, whatever the room data says
    return players;
  }

  energyPrice() {
    const config = this.svc.catalog.seed.config;
    return this.matchType === 4 ? config.pa : config.pooc;
  }
}

class FriendlyMatch extends MatchRoom {
  static matchTypeOf() { return 2; }

  async resolvePlayers(roomId) {
    const m = /^Friendly_([1-9][0-9]{0,9})_([1-9][0-9]{0,9})$/.exec(roomId);
    if (!m) return null;
    const players = [Number(m[1]), Number(m[2])];
    return players.every((id) => this.svc.store.user(id)) ? players : null;
  }

  energyPrice() { return this.svc.catalog.seed.config.pfc; }
}

// How often a tournament room looks at the bracket, which decides a match at the round's entry
// deadline (for the player who came) and at the round's end (by cups).
const BRACKET_WATCH_MS = 2000;

class TournamentMatch extends MatchRoom {
  static matchTypeOf() { return 3; }

  // The players, in the bracket's left-right order, come from the back end's bracket named by
  // the room id; nothing of the room data the client sends picks them.
  async resolvePlayers(roomId) {
    const m = /^TournamentMatch_([1-9][0-9]{0,12})$/.exec(roomId);
    if (!m) return null;
    this.matchId = Number(m[1]);
    const seated = this.svc.tournaments.matchPlayers(this.matchId);
    if (!seated || seated.winner !== -1 || seated.left <= 0 || seated.right <= 0) return null;
    return [seated.left, seated.right];
  }

  // A round's entry was paid when the player took its seat in the league; a cue out of charge
  // does not forfeit a round.
  entryCosts() { return { energy: 0, cue: false }; }

  async onCreate(options) {
    await super.onCreate(options);
    if (this.phase !== 'waiting') return;
    this.seatServicePlayer();
    this.watchBracket();
  }

  // Only a player the bracket seats in this match, while its round lets the player in. Once
  // the room is over, its players are only told the result.
  onJoin(client, options, auth) {
    if (this.phase === 'over') return super.onJoin(client, options, auth);
    this.svc.tournaments.admit(this.matchId, auth.userId);
    super.onJoin(client, options, auth);
    this.svc.tournaments.noteArrival(this.matchId, auth.userId);
  }

  onTournamentResult(winner, offline) {
    // The players were taken in the bracket's left-right order. A match the bracket decided
    // meanwhile (its round ended) keeps that decision.
    this.svc.tournaments.recordResult(this.matchId, this.players[winner],
      { leftOffline: offline[0], rightOffline: offline[1] });
  }

  // The bracket may decide the match while the room holds it: the other player missed the
  // entry deadline (the one who came is told it won), or the round ended first (the bracket's
  // decision stands, and the room ends with it).
  watchBracket() {
    this.after(BRACKET_WATCH_MS, () => {
      if (this.phase === 'over') return;
      const seated = this.svc.tournaments.matchPlayers(this.matchId);
      const winner = seated ? this.players.indexOf(seated.winner) : -1;
      if (seated && seated.winner !== -1) {
        if (winner >= 0) this.finish(winner, [winner !== 0, winner !== 1]);
        else this.disconnect();
        return;
      }
      this.watchBracket();
    });
  }

  // An entrant the service plays itself takes its seat at once: it says it is ready, gives
  // its first turn away and surrenders at its next, so the client's player plays and wins.
  seatServicePlayer() {
    const index = this.svc.tournaments.serviceSeat(this.matchId);
    if (index < 0) return;
    this.serviceIndex = index;
    this.serviceTurns = 0;
    this.servicePlayer = {
      userData: { ...this.keepAliveData(this.players[index]), index, service: true },
      send: (type) => { if (type === 'welcome') this.serviceMoves('ready'); },
      leave() {},
    };
    this.seats[index] = this.servicePlayer;
  }

  serviceMoves(type) {
    setImmediate(() => {
      if (this.phase === 'over' || this.seats[this.serviceIndex] !== this.servicePlayer) return;
      this.onMatchMessage(this.servicePlayer, type, []);
    });
  }

  // The service player never plays a shot out, so no shot waits for its report.
  inPlay(index) {
    if (this.servicePlayer && this.seats[index] === this.servicePlayer) return false;
    return super.inPlay(index);
  }

  startTurn() {
    super.startTurn();
    if (!this.servicePlayer || this.phase !== 'playing' || this.rules.currentPlayer !== this.serviceIndex) return;
    this.serviceMoves(this.serviceTurns++ === 0 ? 'outOfTime' : 'surrender');
  }
}

module.exports = {
  MatchRoom, QuickMatch, FriendlyMatch, TournamentMatch, REJOIN_WINDOW_MS, QUICK_JOIN_WINDOW_MS, TURN_GRACE_MS, REPORT_GRACE_MS, SHOT_GUARD_MS,
};
