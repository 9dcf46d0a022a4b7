'use strict';
// Daily knockout tournaments of three leagues: 256 seats, 8 rounds, seats by cups.
//
// A round starts at its time and is announced once the round before it is decided; a player has `waitForOpponent` seconds from then to come to the
// match room. At that deadline a match one player came to goes to that player, and one nobody
// came to goes to nobody (its seat in the next round stays empty, a walkover for the player
// there). A match both players came to is the room's to decide; one still undecided when its
// round ends goes to the player with more cups. Only the match room, from its own ruling,
// writes a played result; nothing a client sends names a winner.
const { codes, fail } = require('./codes');

const ROUNDS = 8;
const SEATS = 256;
// How long before its league's start the bracket is drawn (its seats fixed) and shown: the
// clients show the tournament ahead for the last five minutes before it.
const BRACKET_LEAD = 900;
// How long before its round's start a match room opens: the clients spread their joins over
// the 16 seconds around the start.
const EARLY_ENTRY = 10;
// Entrants the service plays itself.
const SCRIPTED_DECIDED = 1; // never comes to a room; its matches are the service's to decide
const SCRIPTED_PLAYS = 2; // a service player takes its seat in the room (and loses)

function register(backend) {
  const { store, catalog, db } = backend;
  const t = catalog.tournament;
  const q = {
    entrants: db.prepare('SELECT e.seat, e.scripted, u.* FROM tournament_entrants e JOIN users u ON u.id = e.user_id ' +
      'WHERE e.league = ? AND e.edition = ? ORDER BY e.seat'),
    entrantOf: db.prepare('SELECT league FROM tournament_entrants WHERE edition = ? AND user_id = ? ORDER BY league LIMIT 1'),
    scripted: db.prepare('SELECT user_id, scripted FROM tournament_entrants WHERE league = ? AND edition = ? AND scripted > 0'),
    addEntrant: db.prepare('INSERT INTO tournament_entrants (league, edition, seat, user_id, scripted) VALUES (?, ?, ?, ?, ?)'),
    dropEntrants: db.prepare('DELETE FROM tournament_entrants WHERE league = ? AND edition = ?'),
    matches: db.prepare('SELECT * FROM tournament_matches WHERE league = ? AND edition = ? ORDER BY round, idx'),
    match: db.prepare('SELECT * FROM tournament_matches WHERE league = ? AND edition = ? AND round = ? AND idx = ?'),
    addMatch: db.prepare('INSERT INTO tournament_matches (league, edition, round, idx, lid, rid, lo, ro, w) ' +
      'VALUES (@league, @edition, @round, @idx, @lid, @rid, 0, 0, -1)'),
    dropMatches: db.prepare('DELETE FROM tournament_matches WHERE league = ? AND edition = ?'),
    setMatch: db.prepare('UPDATE tournament_matches SET lid = @lid, rid = @rid, lo = @lo, ro = @ro, w = @w ' +
      'WHERE league = @league AND edition = @edition AND round = @round AND idx = @idx'),
    arrived: db.prepare('UPDATE tournament_matches SET la = CASE WHEN lid = @user THEN 1 ELSE la END, ' +
      'ra = CASE WHEN rid = @user THEN 1 ELSE ra END ' +
      'WHERE league = @league AND edition = @edition AND round = @round AND idx = @idx'),
    built: db.prepare('SELECT COUNT(*) AS n FROM tournament_matches WHERE league = ? AND edition = ?'),
    // A player seated in another league of the edition (pinned there) is not seated again.
    eligible: db.prepare('SELECT id, cups FROM users WHERE banned_until <= ? AND cups >= ? AND cups < ? ' +
      'AND id NOT IN (SELECT user_id FROM tournament_entrants WHERE edition = ?) ORDER BY cups DESC, id LIMIT ?'),
    ahead: db.prepare('SELECT COUNT(*) AS n FROM users WHERE banned_until <= @now AND cups >= @lo AND cups < @hi ' +
      'AND (cups > @cups OR (cups = @cups AND id < @id))'),
  };

  // The league a player of these cups plays in: 1 legends, 2 champions, 3 professionals.
  const leagueOf = (cups) => {
    for (let i = 0; i < t.leagueCups.length; i++) if (cups >= t.leagueCups[i]) return i + 1;
    return t.leagueCups.length;
  };
  // The cups of a league, from its lowest to below the next one's.
  const cupsOfLeague = (league) => ({
    lo: league >= t.leagueCups.length ? -Number.MAX_SAFE_INTEGER : t.leagueCups[league - 1],
    hi: league <= 1 ? Number.MAX_SAFE_INTEGER : t.leagueCups[league - 2],
  });

  const roundsLength = () => ROUNDS * t.roundLength + t.breakDuration;
  const editionStart = (edition) => t.anchor + edition * t.period;
  const leagueStart = (edition, league) => editionStart(edition) + (league - 1) * t.leagueOffset;
  const roundStart = (edition, league, round) =>
    leagueStart(edition, league) + round * t.roundLength + (round >= t.breakRound - 1 ? t.breakDuration : 0);
  const entryDeadline = (edition, league, round) => roundStart(edition, league, round) + t.waitForOpponent;

  // The edition a player sees now: the running one until its last league is over, then the next.
  const currentEdition = (now) => {
    const e = Math.floor((now - t.anchor) / t.period);
    const end = leagueStart(e, 3) + roundsLength();
    return now >= end ? e + 1 : e;
  };

  // Unique per slot: edition, league and the slot's place in the whole bracket.
  const matchId = (edition, league, round, idx) =>
    (edition % 100000) * 10000 + league * 1000 + (SEATS - (SEATS >> round)) + idx + 1;

  function addBracket(edition, league, seats, scripted = new Map()) {
    seats.forEach((id, seat) => { if (id) q.addEntrant.run(league, edition, seat, id, scripted.get(id) || 0); });
    for (let round = 0; round < ROUNDS; round++) {
      const count = SEATS >> (round + 1);
      for (let idx = 0; idx < count; idx++) {
        q.addMatch.run({ league, edition, round, idx, lid: round === 0 ? seats[2 * idx] : -1, rid: round === 0 ? seats[2 * idx + 1] : -1 });
      }
    }
  }

  function build(edition, league) {
    if (q.built.get(league, edition).n > 0) return;
    const { lo, hi } = cupsOfLeague(league);
    const players = q.eligible.all(store.now(), lo, hi, edition, SEATS);
    const seats = new Array(SEATS).fill(0);
    // Spread the players so that the strongest meet late.
    players.forEach((p, i) => { seats[(i % 2 === 0 ? i / 2 : SEATS - 1 - (i - 1) / 2)] = p.id; });
    addBracket(edition, league, seats);
  }

  // The league the player takes part in this edition, 0 for none: its seat in a bracket that
  // is built, or, before its league's bracket is built, the seat the player's cups would give.
  function takesPart(user, now) {
    if (!user || user.banned_until > now) return 0;
    const edition = currentEdition(now);
    const seated = q.entrantOf.get(edition, user.id);
    if (seated) return seated.league;
    const league = leagueOf(user.cups);
    if (q.built.get(league, edition).n > 0) return 0;
    const { lo, hi } = cupsOfLeague(league);
    return q.ahead.get({ now, lo, hi, cups: user.cups, id: user.id }).n < SEATS ? league : 0;
  }

  // Decides what the clock and the rooms have decided, and moves winners on, round by round.
  function settle(edition, league, now) {
    const rows = q.matches.all(league, edition);
    const byKey = new Map(rows.map((m) => [`${m.round}:${m.idx}`, m]));
    const people = q.entrants.all(league, edition);
    const cups = new Map(people.map((u) => [u.id, u.cups]));
    const scripted = new Map(people.filter((u) => u.scripted > 0).map((u) => [u.id, u.scripted]));
    const byCups = (m) => {
      const l = cups.get(m.lid) || 0, r = cups.get(m.rid) || 0;
      return l > r || (l === r && m.lid < m.rid) ? m.lid : m.rid;
    };
    for (const m of rows) {
      if (m.w !== -1 || m.lid < 0 || m.rid < 0) continue;
      const start = roundStart(edition, league, m.round);
      const came = [m.la || scripted.get(m.lid) === SCRIPTED_PLAYS, m.ra || scripted.get(m.rid) === SCRIPTED_PLAYS];
      if (m.lid === 0 || m.rid === 0) {
        // An empty seat: a walkover (nobody at all when both are empty).
        m.w = m.lid || m.rid;
        m.lo = m.lid === 0 ? 1 : 0;
        m.ro = m.rid === 0 ? 1 : 0;
      } else if (now < start) {
        continue;
      } else if (scripted.has(m.lid) && scripted.has(m.rid)) {
        m.w = byCups(m);
      } else if (now >= entryDeadline(edition, league, m.round) && !(came[0] && came[1])) {
        // Whoever came wins; nobody came, nobody goes on.
        m.w = came[0] ? m.lid : came[1] ? m.rid : 0;
        m.lo = came[0] ? 0 : 1;
        m.ro = came[1] ? 0 : 1;
      } else if (now >= start + t.roundLength) {
        m.w = byCups(m);
      } else {
        continue;
      }
      q.setMatch.run({ ...m, league, edition });
      const next = byKey.get(`${m.round + 1}:${m.idx >> 1}`);
      if (next) {
        if (m.idx % 2 === 0) next.lid = m.w; else next.rid = m.w;
        q.setMatch.run({ ...next, league, edition });
      }
    }
    return rows;
  }

  // The bracket from BRACKET_LEAD seconds before its league's start, or earlier once the test
  // switches filled it.
  function bracketAnswer(league, whole) {
    const now = store.now();
    const edition = currentEdition(now);
    const out = { t: now };
    if (now < leagueStart(edition, league) - BRACKET_LEAD && q.built.get(league, edition).n === 0) {
      // Not drawn yet.
      return out;
    }
    build(edition, league);
    const rows = settle(edition, league, now);
    // The current round is the first with a match still to be played: once every match of a
    // round is decided the next one is announced, its start still ahead. None left: over.
    const open = rows.find((m) => m.w === -1);
    const over = !open;
    const td = [];
    for (const m of rows) {
      (td[m.round] = td[m.round] || []).push({ id: matchId(edition, league, m.round, m.idx), lid: m.lid, rid: m.rid, lo: !!m.lo, ro: !!m.ro, w: m.w });
    }
    if (whole || !over) out.td = td;
    if (!over) {
      out.cr = open.round + 1;
      out.nrt = roundStart(edition, league, out.cr - 1);
      out.ml = rows.filter((m) => m.round === out.cr - 1 && m.w === -1).length;
      out.wot = t.waitForOpponent;
      out.bd = t.breakDuration;
      out.br = t.breakRound;
      out.mtm = t.maxPlayerTimeForMatch;
    }
    out.u = q.entrants.all(league, edition).map((u) => ({ id: u.id, u: u.username, cp: u.cups, a: u.avatar, i: u.seat }));
    return out;
  }

  function answer(fields, whole) {
    const league = Number(fields.tl);
    if (![1, 2, 3].includes(league)) fail(codes.SOMETHING_WENT_WRONG);
    return bracketAnswer(league, whole);
  }

  // The bracket slot of a match id, with its stored row, or null.
  function slotOf(id) {
    if (!Number.isSafeInteger(id) || id <= 0) return null;
    const edition = Math.floor(id / 10000);
    const league = Math.floor((id % 10000) / 1000);
    const slot = (id % 1000) - 1;
    if (![1, 2, 3].includes(league) || slot < 0 || slot >= SEATS - 1) return null;
    let round = 0;
    while (round < ROUNDS - 1 && slot >= SEATS - (SEATS >> (round + 1))) round++;
    const idx = slot - (SEATS - (SEATS >> round));
    const m = q.match.get(league, edition, round, idx);
    return m ? { edition, league, round, idx, m } : null;
  }

  // The slot as the clock has left it: settled first.
  function settledSlotOf(id) {
    const s = slotOf(id);
    if (!s) return null;
    settle(s.edition, s.league, store.now());
    return slotOf(id);
  }

  // The two seated players of a match (-1 for a seat not known yet, 0 for an empty one) and
  // its winner, or null.
  function matchPlayers(id) {
    const s = settledSlotOf(id);
    return s ? { left: s.m.lid, right: s.m.rid, winner: s.m.w } : null;
  }

  // Whether this player may come into the match's room now: seated in it, the match still
  // undecided, its round about to start or started, and either before the entry deadline or
  // back in a room the player came to before. Throws the reason otherwise.
  function admit(id, userId) {
    const s = settledSlotOf(id);
    if (!s) throw new Error('no such tournament match');
    const { edition, league, round, m } = s;
    const index = m.lid === userId ? 0 : m.rid === userId ? 1 : -1;
    if (index < 0 || m.lid <= 0 || m.rid <= 0) throw new Error('not a player of this match');
    if (m.w !== -1) throw new Error('the match is decided');
    const now = store.now();
    if (now < roundStart(edition, league, round) - EARLY_ENTRY) throw new Error('the round has not started');
    const came = index === 0 ? m.la : m.ra;
    if (!came && now >= entryDeadline(edition, league, round)) throw new Error('the entry deadline has passed');
    return index;
  }

  // A seated player came into the match's room.
  function noteArrival(id, userId) {
    const s = slotOf(id);
    if (!s) return;
    q.arrived.run({ user: userId, league: s.league, edition: s.edition, round: s.round, idx: s.idx });
  }

  // The seat (0 left, 1 right) of an entrant the service plays itself in the room, or -1.
  function serviceSeat(id) {
    const s = slotOf(id);
    if (!s) return -1;
    const plays = new Set(q.scripted.all(s.league, s.edition).filter((e) => e.scripted === SCRIPTED_PLAYS).map((e) => e.user_id));
    if (plays.has(s.m.lid) && !plays.has(s.m.rid)) return 0;
    if (plays.has(s.m.rid) && !plays.has(s.m.lid)) return 1;
    return -1;
  }

  // A match room's result: the winner (one of the two seats) and who stayed away. Answers
  // false for an unknown match, a decided one or a winner not seated in it.
  function recordResult(id, winnerId, { leftOffline = false, rightOffline = false } = {}) {
    const s = settledSlotOf(id);
    if (!s) return false;
    const { edition, league, round, idx, m } = s;
    if (m.w !== -1 || m.lid <= 0 || m.rid <= 0 || (winnerId !== m.lid && winnerId !== m.rid)) return false;
    q.setMatch.run({ ...m, league, edition, w: winnerId, lo: leftOffline ? 1 : 0, ro: rightOffline ? 1 : 0 });
    const next = q.match.get(league, edition, round + 1, idx >> 1);
    if (next) {
      if (idx % 2 === 0) next.lid = winnerId; else next.rid = winnerId;
      q.setMatch.run({ ...next, league, edition });
    }
    settle(edition, league, store.now());
    return true;
  }

  // Test switches: a league filled with entrants the service plays, seats pinned for given
  // accounts, the clock moved to a round's start, the stored bracket.
  function mountAdmin(route, { findUser, clock }) {
    const leagueIn = (b) => {
      if (![1, 2, 3].includes(b.league)) throw new Error('"league" must be 1, 2 or 3');
      return b.league;
    };
    route('/tournament/fill', (b) => {
      const league = leagueIn(b);
      const pins = b.pin === undefined ? [] : b.pin;
      if (!Array.isArray(pins) || pins.length > SEATS) throw new Error('"pin" must be a list of seats');
      if (b.play !== undefined && typeof b.play !== 'boolean') throw new Error('"play" must be true or false');
      const mode = b.play === false ? SCRIPTED_DECIDED : SCRIPTED_PLAYS;
      const seats = new Array(SEATS).fill(0);
      const pinned = [];
      for (const p of pins) {
        if (!p || !Number.isInteger(p.seat) || p.seat < 0 || p.seat >= SEATS) throw new Error('a pin needs "seat" 0 to 255');
        const user = findUser(p);
        if (seats[p.seat] || seats.includes(user.id)) throw new Error('a seat or an account is pinned twice');
        seats[p.seat] = user.id;
        pinned.push({ seat: p.seat, id: user.id, username: user.username });
      }
      const now = store.now();
      const edition = currentEdition(now);
      const scripted = new Map();
      db.transaction(() => {
        q.dropMatches.run(league, edition);
        q.dropEntrants.run(league, edition);
        for (let seat = 0; seat < SEATS; seat++) {
          if (seats[seat]) continue;
          const username = `scripted${league}s${seat}`;
          const user = store.userByName(username) ||
            store.createUser({ username, passHash: null, guest: false, deviceId: '', deviceIos: false });
          seats[seat] = user.id;
          scripted.set(user.id, mode);
        }
        addBracket(edition, league, seats, scripted);
      }).immediate();
      return { league, edition, pinned, leagueStart: leagueStart(edition, league) };
    });
    route('/tournament/round', (b) => {
      const league = leagueIn(b);
      if (!Number.isInteger(b.round) || b.round < 1 || b.round > ROUNDS) throw new Error('"round" must be 1 to 8');
      const lead = b.lead === undefined ? 0 : b.lead;
      if (!Number.isInteger(lead) || lead < -3600 || lead > 3600) throw new Error('"lead" must be whole seconds, at most an hour');
      if (b.running !== undefined && typeof b.running !== 'boolean') throw new Error('"running" must be true or false');
      const edition = currentEdition(store.now());
      const nrt = roundStart(edition, league, b.round - 1);
      if (b.running) {
        // The clock goes on from there at the wall clock's pace.
        clock.reset();
        clock.advance(nrt - lead - clock.now());
      } else {
        clock.set(nrt - lead);
      }
      return { now: clock.now(), nrt, deadline: entryDeadline(edition, league, b.round - 1) };
    });
    route('/tournament/bracket', (b) => {
      const league = leagueIn(b);
      const out = bracketAnswer(league, true);
      const edition = currentEdition(store.now());
      out.scripted = q.scripted.all(league, edition).map((e) => e.user_id);
      return out;
    });
  }

  // What the match rooms call runs in a transaction of its own that takes the write lock as it
  // begins: rooms of several processes may share the database.
  const locked = (fn) => (...args) => db.transaction(() => fn(...args)).immediate();
  backend.tournaments = {
    recordResult: locked(recordResult), matchPlayers: locked(matchPlayers), admit: locked(admit),
    noteArrival: locked(noteArrival), serviceSeat: locked(serviceSeat), leagueOf, mountAdmin,
  };

  backend.op('/getTournamentCrrData', { token: true }, ({ fields }) => answer(fields, false));
  backend.op('/getTournamentAllData', { token: true }, ({ fields }) => answer(fields, true));

  // The app-init keys: seconds to league 1's start, the league offset and the league the
  // player takes part in (0: none).
  backend.tournamentInit = (user) => {
    const now = store.now();
    const edition = currentEdition(now);
    return { ttlo: t.leagueOffset, tt: leagueStart(edition, 1) - now, tl: takesPart(user, now) };
  };
}

module.exports = { register, ROUNDS, SEATS, EARLY_ENTRY, BRACKET_LEAD };
