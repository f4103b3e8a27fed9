// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';

// The control API under /__sim/: a path the kitchen screen never calls.
// Tests and demos use it to add orders, plan faults, read the request log and
// steer the live-update server. It has no login of its own, which is why the
// simulator listens on the loopback address unless told otherwise.

const { ApiError } = require('./store');
const { ENDPOINTS, KINDS } = require('./faults');
const { HttpError, parseQuery, sendJson } = require('./httputil');

const CONTROL_PREFIX = '/__sim';
const MAX_WAIT_MS = 60000;
const DEFAULT_WAIT_MS = 10000;

function jsonBody(text) {
  if (text.trim() === '') return {};
  let value;
  try {
    value = JSON.parse(text);
  } catch {
    throw new HttpError(400, 'Body is not valid JSON');
  }
  if (value === null || typeof value !== 'object' || Array.isArray(value)) throw new HttpError(400, 'Body must be a JSON object');
  return value;
}

function intParam(query, name, fallback, min, max) {
  const text = query.get(name);
  if (text === undefined || text === '') return fallback;
  if (!/^-?\d+$/.test(text)) throw new HttpError(400, `${name} must be a whole number`);
  const n = Number(text);
  if (n < min || n > max) throw new HttpError(400, `${name} must be from ${min} to ${max}`);
  return n;
}

function shopParam(sim, value) {
  if (value === undefined || value === null || value === '') throw new HttpError(400, 'shop_id is required');
  const key = String(value);
  if (!sim.store.shops.has(key)) throw new HttpError(404, `Unknown shop ${key}`);
  return key;
}

function logFilter(query) {
  const filter = {};
  for (const key of ['service', 'method', 'path', 'contains']) {
    const v = query.get(key);
    if (v !== undefined && v !== '') filter[key] = v;
  }
  const since = intParam(query, 'since', undefined, 0, Number.MAX_SAFE_INTEGER);
  if (since !== undefined) filter.since = since;
  return filter;
}

function liveSummary(sim) {
  return {
    running: sim.live.running,
    port: sim.live.port,
    connections: sim.live.connections(),
  };
}

function waitForConnections(sim, shopId, min, max, timeoutMs) {
  const count = () => sim.live.connections().filter((c) => shopId === undefined || c.shop_id === shopId).length;
  return new Promise((resolve) => {
    const check = () => {
      const n = count();
      if (n >= min && n <= max) {
        done(false);
        return true;
      }
      return false;
    };
    const timer = setTimeout(() => done(true), timeoutMs);
    const done = (timedOut) => {
      clearTimeout(timer);
      sim.live.off('change', check);
      resolve(timedOut);
    };
    if (!check()) sim.live.on('change', check);
  });
}

/** Control routes: "METHOD /path" -> handler(sim, query, body) -> [status, value]. */
const ROUTES = {
  'GET /health': (sim) => [200, { ok: true, ports: sim.ports }],

  'GET /state': (sim) => [200, {
    ports: sim.ports,
    shops: sim.store.summary(),
    generator: { interval_seconds: sim.orderIntervalSeconds },
    live: { running: sim.live.running, port: sim.live.port, connections: sim.live.connections().length },
    faults: sim.faults.list().length,
    held_requests: sim.faults.heldCount(),
    request_log: { entries: sim.requestLog.entries.length, last_seq: sim.requestLog.seq, dropped: sim.requestLog.dropped },
  }],

  'GET /tickets': (sim, query) => {
    const shopId = shopParam(sim, query.get('shop_id'));
    return [200, { order_list: sim.store.tickets(shopId, query.get('list') || 'all') }];
  },

  'POST /orders': (sim, query, body) => {
    const shopId = shopParam(sim, body.shop_id);
    const wanted = {};
    for (const key of ['order_type', 'table_no', 'pos_user_name', 'tickets', 'items', 'state']) {
      if (body[key] !== undefined) wanted[key] = body[key];
    }
    const { order, tickets } = sim.store.createOrder(shopId, wanted);
    const notified = body.notify === false ? 0 : sim.announceOrder(shopId, { order, tickets });
    return [201, {
      order_id: order.orderId,
      kot_ids: tickets.map((t) => t.kotId),
      tickets: tickets.map((t) => sim.store.ticketJson(t)),
      notified_sockets: notified,
    }];
  },

  'POST /tickets/bulk': (sim, query, body) => {
    const shopId = shopParam(sim, body.shop_id);
    const spread = body.spread_minutes ?? 45;
    if (!Number.isInteger(spread) || spread < 0 || spread > 1440) throw new HttpError(400, 'spread_minutes must be a whole number from 0 to 1440');
    const tickets = sim.store.bulkTickets(shopId, body.count, body.state ?? 'open', spread);
    let notified = 0;
    if (body.notify !== false) {
      notified = sim.live.emitToShop(shopId, 'new-order', { shopId, orderId: tickets[tickets.length - 1].order.orderId, kotIds: [] });
    }
    return [201, {
      created: tickets.length,
      first_kot_id: tickets[0].kotId,
      last_kot_id: tickets[tickets.length - 1].kotId,
      notified_sockets: notified,
    }];
  },

  'POST /reset': (sim, query, body) => {
    sim.reset();
    // Screens that are open would otherwise show the old tickets until their next fetch.
    let notified = 0;
    if (body.notify === true) {
      for (const shopId of sim.store.shops.keys()) notified += sim.live.emitToShop(shopId, 'new-order', { shopId, reset: true });
    }
    return [200, { ok: true, notified_sockets: notified }];
  },

  'GET /generator': (sim) => [200, { interval_seconds: sim.orderIntervalSeconds }],

  'POST /generator': (sim, query, body) => {
    const seconds = body.interval_seconds;
    if (typeof seconds !== 'number' || !Number.isFinite(seconds) || seconds < 0 || seconds > 86400) {
      throw new HttpError(400, 'interval_seconds must be a number from 0 (off) to 86400');
    }
    sim.setOrderInterval(seconds);
    return [200, { interval_seconds: seconds }];
  },

  'GET /faults': (sim) => [200, { faults: sim.faults.list(), held_requests: sim.faults.heldCount(), endpoints: ENDPOINTS, kinds: KINDS }],

  'POST /faults': (sim, query, body) => [201, { fault: sim.faults.add(body) }],

  'DELETE /faults': (sim) => {
    const released = sim.faults.heldCount();
    sim.faults.clear();
    return [200, { ok: true, released_requests: released }];
  },

  'GET /requests': (sim, query) => [200, {
    entries: sim.requestLog.find(logFilter(query)),
    last_seq: sim.requestLog.seq,
    dropped: sim.requestLog.dropped,
  }],

  'DELETE /requests': (sim) => {
    sim.requestLog.clear();
    return [200, { ok: true, last_seq: sim.requestLog.seq }];
  },

  'GET /requests/wait': async (sim, query) => {
    const count = intParam(query, 'count', 1, 1, 1000000);
    const timeout = intParam(query, 'timeout_ms', DEFAULT_WAIT_MS, 0, MAX_WAIT_MS);
    const result = await sim.requestLog.waitFor(logFilter(query), count, timeout);
    return [result.timedOut ? 408 : 200, { timed_out: result.timedOut, entries: result.entries, last_seq: sim.requestLog.seq }];
  },

  'GET /live': (sim) => [200, liveSummary(sim)],

  'GET /live/wait': async (sim, query) => {
    const shopId = query.get('shop_id');
    const min = intParam(query, 'min', 1, 0, 100000);
    const max = intParam(query, 'max', Number.MAX_SAFE_INTEGER, 0, Number.MAX_SAFE_INTEGER);
    const timeout = intParam(query, 'timeout_ms', DEFAULT_WAIT_MS, 0, MAX_WAIT_MS);
    const timedOut = await waitForConnections(sim, shopId, min, max, timeout);
    return [timedOut ? 408 : 200, { timed_out: timedOut, ...liveSummary(sim) }];
  },

  'POST /live/drop': (sim, query, body) => {
    const mode = body.mode ?? 'close';
    if (!['close', 'terminate', 'kick'].includes(mode)) throw new HttpError(400, 'mode must be close, terminate or kick');
    return [200, { dropped: sim.live.drop(mode), mode }];
  },

  'POST /live/stop': async (sim) => {
    await sim.live.stop();
    return [200, liveSummary(sim)];
  },

  'POST /live/start': async (sim) => {
    await sim.live.start();
    return [200, liveSummary(sim)];
  },

  'POST /live/emit': (sim, query, body) => {
    if (typeof body.event !== 'string' || body.event === '') throw new HttpError(400, 'event is required');
    const payload = body.payload ?? {};
    let delivered;
    if (body.shop_id === undefined) delivered = sim.live.emitToAll(body.event, payload);
    else delivered = sim.live.emitToShop(String(body.shop_id), body.event, payload);
    return [200, { delivered_sockets: delivered }];
  },
};

async function handleControl(sim, req, res, urlPath, rawQuery, bodyText) {
  const sub = urlPath.slice(CONTROL_PREFIX.length) || '/';
  const route = ROUTES[`${req.method} ${sub}`];
  if (!route) {
    const known = Object.keys(ROUTES).some((k) => k.endsWith(` ${sub}`));
    sendJson(res, known ? 405 : 404, { error: known ? 'Method not allowed' : 'Unknown control endpoint' });
    return;
  }
  try {
    const query = parseQuery(rawQuery);
    const body = req.method === 'POST' ? jsonBody(bodyText) : {};
    const [status, value] = await route(sim, query, body);
    sendJson(res, status, value);
    sim.logLine(`control: ${req.method} ${urlPath} -> ${status}`);
  } catch (err) {
    if (!(err instanceof HttpError) && !(err instanceof ApiError)) throw err;
    sendJson(res, err.status, { error: err.message });
    sim.logLine(`control: ${req.method} ${urlPath} -> ${err.status} (${err.message})`);
  }
}

module.exports = { handleControl, CONTROL_PREFIX };
