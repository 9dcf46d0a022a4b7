'use strict';
// The rooms' timers. The real ones run on the event loop; the manual ones run only when a
// test moves them on (through /admin/rooms/advance), so no test waits on the wall clock.

class RealTimers {
  now() { return Date.now(); }
  // A ping sent at that mark could have been answered by now.
  mark() { return 0; }
  answerable() { return true; }
  after(ms, fn) {
    const t = setTimeout(() => {
      try {
        fn();
      } catch (e) {
        console.error(`room timer failed: ${e.message}`);
      }
    }, ms);
    return () => clearTimeout(t);
  }
}

class ManualTimers {
  constructor() {
    this.time = 0;
    this.jump = 0;
    this.queue = []; // { at, seq, fn, live }
    this.seq = 0;
  }
  now() { return this.time; }
  // One move of the clock runs its timers at once, so nothing sent during it can have been
  // answered before the move ends: a ping counts as missed only from a later move on.
  mark() { return this.jump; }
  answerable(mark) { return mark !== this.jump; }
  after(ms, fn) {
    const entry = { at: this.time + Math.max(0, ms), seq: this.seq++, fn, live: true };
    this.queue.push(entry);
    return () => { entry.live = false; };
  }
  // Runs every timer due within the next ms milliseconds, in time order, each at its time.
  advance(ms) {
    this.jump += 1;
    const end = this.time + Math.max(0, ms);
    for (;;) {
      this.queue = this.queue.filter((e) => e.live);
      this.queue.sort((a, b) => a.at - b.at || a.seq - b.seq);
      const next = this.queue[0];
      if (!next || next.at > end) break;
      this.queue.shift();
      this.time = Math.max(this.time, next.at);
      next.live = false;
      try {
        next.fn();
      } catch (e) {
        console.error(`room timer failed: ${e.message}`);
      }
    }
    this.time = end;
  }
  pending() { return this.queue.filter((e) => e.live).length; }
}

module.exports = { RealTimers, ManualTimers };
