'use strict';
// The match rooms' referee: the project's own referee program (tools/referee), started as
// child processes and fed one shot per line, which it plays with the game's own engine and
// rules and answers with the shot's report and the table after it. Requests queue; a process
// that dies or stops answering is replaced and its requests go again. A request that cannot
// be answered resolves to an error, never to a guess: the rooms never fall back to the
// players' word.
const { spawn } = require('node:child_process');
const readline = require('node:readline');

// A shot takes milliseconds; a process silent this long is taken for hung and replaced.
const ANSWER_TIMEOUT_MS = 20000;
// How often one request is tried (each try on a fresh process when the last one died).
const MAX_TRIES = 3;
// A process that fails to start is tried again only after this pause.
const RESTART_PAUSE_MS = 200;
// The longest answer line taken.
const MAX_ANSWER = 64 * 1024;

const unavailable = (why) => ({ error: why, input: false });

class RefereeProcess {
  constructor(path, onLost) {
    this.jobs = []; // in flight, in the order sent
    this.alive = true;
    this.onLost = onLost;
    this.child = spawn(path, [], { stdio: ['pipe', 'pipe', 'ignore'] });
    this.child.on('error', (e) => this.lost(`the referee could not run: ${e.code || e.message}`));
    this.child.on('exit', (code, signal) => this.lost(`the referee ended (${signal || code})`));
    this.child.stdin.on('error', () => {}); // the exit handler deals with a closed pipe
    const lines = readline.createInterface({ input: this.child.stdout, crlfDelay: Infinity });
    lines.on('line', (line) => this.onLine(line));
  }

  send(job) {
    this.jobs.push(job);
    this.armWatch();
    this.child.stdin.write(`${job.line}\n`);
  }

  onLine(line) {
    const job = this.jobs.shift();
    this.armWatch();
    if (!job) return;
    let answer = null;
    if (line.length <= MAX_ANSWER) {
      try {
        answer = JSON.parse(line);
      } catch {
        answer = null;
      }
    }
    if (answer === null || typeof answer !== 'object' || Array.isArray(answer)) answer = unavailable('the referee answered nonsense');
    job.resolve(answer);
  }

  // One timer for the oldest request in flight: no answer in time and the process goes.
  armWatch() {
    if (this.watch) clearTimeout(this.watch);
    this.watch = null;
    if (!this.alive || this.jobs.length === 0) return;
    this.watch = setTimeout(() => {
      console.error('referee: no answer in time, the process is replaced');
      this.child.kill('SIGKILL');
    }, ANSWER_TIMEOUT_MS);
    this.watch.unref();
  }

  lost(why) {
    if (!this.alive) return;
    this.alive = false;
    if (this.watch) clearTimeout(this.watch);
    const jobs = this.jobs;
    this.jobs = [];
    this.onLost(this, why, jobs);
  }

  close() {
    this.alive = false;
    if (this.watch) clearTimeout(this.watch);
    this.child.stdin.end();
    this.child.kill();
    for (const job of this.jobs) job.resolve(unavailable('the services are closing'));
    this.jobs = [];
  }
}

class Referee {
  // path: the referee program, or null (then every request is answered with an error).
  constructor(path, { processes = 1 } = {}) {
    this.path = path || null;
    this.size = Math.max(1, Math.min(16, Math.trunc(processes) || 1));
    this.procs = [];
    this.waiting = []; // requests waiting for a process
    this.closed = false;
    this.pausedUntil = 0;
    this.restartTimer = null;
    if (!this.path) console.error('referee: none given (--referee); match rooms cannot rule shots');
  }

  get available() { return Boolean(this.path) && !this.closed; }

  // The answer to one request (an object): always resolves.
  rule(request) {
    if (!this.available) return Promise.resolve(unavailable('no referee'));
    return new Promise((resolve) => {
      this.waiting.push({ line: JSON.stringify(request), resolve, tries: 0 });
      this.pump();
    });
  }

  pump() {
    if (this.closed) return;
    while (this.waiting.length > 0) {
      const proc = this.pick();
      if (!proc) return;
      const job = this.waiting.shift();
      job.tries += 1;
      proc.send(job);
    }
  }

  // The live process with the fewest requests in flight, starting one while the pool has room.
  pick() {
    this.procs = this.procs.filter((p) => p.alive);
    const idle = this.procs.find((p) => p.jobs.length === 0);
    if (idle) return idle;
    if (this.procs.length < this.size) {
      const now = Date.now();
      if (now < this.pausedUntil) {
        this.schedulePump(this.pausedUntil - now);
        if (this.procs.length === 0) return null;
      } else {
        const p = new RefereeProcess(this.path, (proc, why, jobs) => this.onLost(proc, why, jobs));
        this.procs.push(p);
        return p;
      }
    }
    if (this.procs.length === 0) return null;
    return this.procs.reduce((a, b) => (b.jobs.length < a.jobs.length ? b : a));
  }

  schedulePump(ms) {
    if (this.restartTimer) return;
    this.restartTimer = setTimeout(() => {
      this.restartTimer = null;
      this.pump();
    }, ms);
    this.restartTimer.unref();
  }

  onLost(proc, why, jobs) {
    console.error(`referee: ${why}`);
    this.procs = this.procs.filter((p) => p !== proc);
    this.pausedUntil = Date.now() + RESTART_PAUSE_MS;
    // Its requests go again, first in the queue, unless they were tried enough.
    const again = [];
    for (const job of jobs) {
      if (job.tries >= MAX_TRIES) job.resolve(unavailable('the referee is not available'));
      else again.push(job);
    }
    this.waiting.unshift(...again);
    if (this.closed) {
      for (const job of this.waiting) job.resolve(unavailable('the services are closing'));
      this.waiting = [];
      return;
    }
    this.pump();
  }

  close() {
    this.closed = true;
    if (this.restartTimer) clearTimeout(this.restartTimer);
    for (const p of this.procs) p.close();
    this.procs = [];
    for (const job of this.waiting) job.resolve(unavailable('the services are closing'));
    this.waiting = [];
  }
}

module.exports = { Referee, ANSWER_TIMEOUT_MS, MAX_TRIES };
