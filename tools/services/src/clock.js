'use strict';
// The services' clock in Unix seconds; tests move it through the admin switches.
class ServiceClock {
  constructor() { this.fixed = null; this.offset = 0; }
  now() { return this.fixed !== null ? this.fixed : Math.floor(Date.now() / 1000) + this.offset; }
  set(seconds) { this.fixed = seconds; }
  advance(seconds) { if (this.fixed !== null) this.fixed += seconds; else this.offset += seconds; }
  reset() { this.fixed = null; this.offset = 0; }
}
module.exports = { ServiceClock };
