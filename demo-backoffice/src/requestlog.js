// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';

// Every request the kitchen screen sends, as it arrived: tests read it to
// check the exact URLs and bodies, and can wait for a request to show up
// instead of polling.

const { EventEmitter } = require('events');

const DEFAULT_LIMIT = 20000;

class RequestLog extends EventEmitter {
  constructor(limit = DEFAULT_LIMIT) {
    super();
    this.setMaxListeners(0);
    this.limit = limit;
    this.entries = [];
    this.seq = 0;
    this.dropped = 0;
  }

  add({ service, method, url, path, body }) {
    const now = new Date();
    const entry = {
      seq: ++this.seq,
      time: now.toISOString(),
      time_ms: now.getTime(),
      service,
      method,
      url,
      path,
      body,
      status: null,
      fault: null,
    };
    this.entries.push(entry);
    // A long demo must not grow without bound; the oldest entries go first.
    if (this.entries.length > this.limit) {
      const excess = this.entries.length - this.limit;
      this.entries.splice(0, excess);
      this.dropped += excess;
    }
    this.emit('entry', entry);
    return entry;
  }

  clear() {
    this.entries = [];
    this.dropped = 0;
  }

  find(filter) {
    return this.entries.filter((e) => matches(e, filter));
  }

  /**
   * Resolves once at least `count` entries match, or when `timeoutMs` runs
   * out ({timedOut: true} with what matched so far).
   */
  waitFor(filter, count, timeoutMs) {
    return new Promise((resolve) => {
      const check = () => {
        const found = this.find(filter);
        if (found.length >= count) {
          finish({ timedOut: false, entries: found });
          return true;
        }
        return false;
      };
      const onEntry = () => check();
      const timer = setTimeout(() => finish({ timedOut: true, entries: this.find(filter) }), timeoutMs);
      const finish = (result) => {
        clearTimeout(timer);
        this.off('entry', onEntry);
        resolve(result);
      };
      if (!check()) this.on('entry', onEntry);
    });
  }
}

function matches(entry, filter) {
  if (filter.since !== undefined && entry.seq <= filter.since) return false;
  if (filter.service !== undefined && entry.service !== filter.service) return false;
  if (filter.method !== undefined && entry.method !== filter.method) return false;
  if (filter.path !== undefined && entry.path !== filter.path) return false;
  if (filter.contains !== undefined && !entry.url.includes(filter.contains)) return false;
  return true;
}

module.exports = { RequestLog };
