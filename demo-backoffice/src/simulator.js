// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';

// Wires the three services together: the back office (HTTP, plus the
// /__sim/ control API for tests and demos), the order-notification service
// (HTTP) and the live-update server (Socket.IO), sharing one store.

const fs = require('fs');
const http = require('http');
const path = require('path');

const { Store, ApiError } = require('./store');
const { Faults, applyFault } = require('./faults');
const { LiveServer } = require('./live');
const { RequestLog } = require('./requestlog');
const { parseClientTime } = require('./timefmt');
const { JSON_TYPE, HttpError, parseQuery, splitUrl, readBody, sendRaw, sendJson, maskSecrets } = require('./httputil');
const { handleControl, CONTROL_PREFIX } = require('./control');

const DEFAULTS = {
  host: '127.0.0.1',
  backofficePort: 8080,
  notifyPort: 50000,
  livePort: 50001,
  orderIntervalSeconds: 20,
  seedPath: path.join(__dirname, '..', 'data', 'seed.json'),
  randomSeed: undefined,
  pingIntervalMs: 25000,
  pingTimeoutMs: 20000,
  logLimit: 20000,
  quiet: false,
};

function envelope(status, data, message) {
  return { status, value: { success: status >= 200 && status < 300, data, message, responseCode: status } };
}

function ok(data, message) {
  return envelope(200, data, message);
}

const LIST_MESSAGE = 'KOT list fetched successfully';
// What JSON.stringify makes of a list's answer, around the list.
const LIST_ANSWER_HEAD = Buffer.from('{"success":true,"data":{"order_list":');
const LIST_ANSWER_TAIL = Buffer.from(`},"message":${JSON.stringify(LIST_MESSAGE)},"responseCode":200}`);
// Each kept list's whole answer, for as long as the store keeps the list: an
// unchanged list is sent as it was.
const listAnswers = new WeakMap();

function ticketList(store, shopId, list) {
  const listBytes = store.ticketsBytes(shopId, list);
  let bytes = listAnswers.get(listBytes);
  if (bytes === undefined) {
    bytes = Buffer.concat([LIST_ANSWER_HEAD, listBytes, LIST_ANSWER_TAIL]);
    listAnswers.set(listBytes, bytes);
  }
  let value;
  return {
    status: 200,
    // Only faults look at the answer as a value; it is made for them alone.
    get value() {
      value ??= ok({ order_list: JSON.parse(listBytes.toString('utf8')) }, LIST_MESSAGE).value;
      return value;
    },
    bytes,
  };
}

/** The endpoints the kitchen screen calls, by service, path and method. */
function buildRoutes(sim) {
  const { store } = sim;
  const backoffice = {
    '/api/UserMaster/AdminUserPOSLogin': {
      name: 'login',
      method: 'GET',
      handle: ({ query }) => {
        const result = store.login(query.get('email_id'), query.get('pwd'));
        if (!result.success) {
          // A refusal is a normal answer with no data, so the screen can show its message.
          return { status: 200, value: { success: false, data: null, message: result.message, responseCode: 401 } };
        }
        const a = result.account;
        return ok([{
          shop_id: a.shop_id,
          shop_name: result.shop.name,
          user_id: a.user_id,
          user_name: a.user_name,
          email_id: a.email_id,
          role: a.role,
        }], result.message);
      },
    },
    '/api/KdsTerminalsSetting/GetAllTerminalListKDSForShop': {
      name: 'terminals',
      method: 'GET',
      handle: ({ query }) => ok(store.terminals(query.get('shop_id')), 'Terminal list fetched successfully'),
    },
    '/api/MenuMaster/GetPoskotOrderByStatus': {
      name: 'orders-by-status',
      method: 'GET',
      handle: ({ query }) => {
        const shopId = query.get('shop_id');
        store.requestShop(shopId);
        return ticketList(store, shopId, store.listForStatus(query.get('status_id')));
      },
    },
    '/api/MenuMaster/GetCancelledPosKot': {
      name: 'cancelled-orders',
      method: 'GET',
      handle: ({ query }) => ticketList(store, query.get('shop_id'), 'cancelled'),
    },
    '/api/MenuMaster/GetPoskotForShop': {
      name: 'live-orders',
      method: 'GET',
      handle: ({ query }) => ticketList(store, query.get('shop_id'), 'open'),
    },
    '/api/MenuMaster/updatePoskotOrder': {
      name: 'update-order',
      method: 'POST',
      handle: ({ query, body }) => {
        if (body.trim() !== '') {
          try {
            JSON.parse(body);
          } catch {
            throw new ApiError(400, 'Request body is not valid JSON');
          }
        }
        store.updateOrder({
          shopId: query.get('shop_id'),
          kotId: query.get('kot_id'),
          orderId: query.get('order_id'),
          itemId: query.get('item_id') || '',
          itemStatus: query.get('item_status'),
        });
        return ok(null, 'KOT status updated successfully');
      },
    },
    '/api/MenuMaster/updatePoskotEndTime': {
      name: 'end-time',
      method: 'GET',
      handle: ({ query }) => {
        const text = query.get('end_time');
        // Look the ticket up first so that an unknown ticket is a 404 whatever the time says.
        store.findTicket(query.get('shop_id'), query.get('kot_id'), query.get('order_id'));
        if (text === undefined || text === '') throw new ApiError(400, 'end_time is required');
        const endTime = parseClientTime(text);
        if (!endTime) throw new ApiError(400, 'end_time must look like 2026-12-14 10:29:42.318');
        store.setEndTime({
          shopId: query.get('shop_id'),
          kotId: query.get('kot_id'),
          orderId: query.get('order_id'),
          endTime,
        });
        return ok(null, 'KOT end time updated successfully');
      },
    },
  };
  const notify = {
    '/api/v1/order': {
      name: 'notify',
      method: 'POST',
      handle: ({ body }) => {
        let value;
        try {
          value = JSON.parse(body);
        } catch {
          throw new ApiError(400, 'Request body is not valid JSON');
        }
        const idText = (v) => (typeof v === 'string' ? v : typeof v === 'number' ? String(v) : null);
        const shopId = value && typeof value === 'object' ? idText(value.shopId) : null;
        const orderId = value && typeof value === 'object' ? idText(value.orderId) : null;
        if (!shopId || !orderId) throw new ApiError(400, 'shopId and orderId are required');
        const delivered = sim.live.emitToShop(shopId, 'update-order', { shopId, orderId });
        sim.logLine(`notify: update-order for shop "${shopId}" order ${orderId} to ${delivered} socket(s)`);
        return ok(null, 'Order update sent');
      },
    },
  };
  return { backoffice, notify };
}

function delay(ms, res) {
  return new Promise((resolve) => {
    const timer = setTimeout(resolve, ms);
    res.on('close', () => {
      clearTimeout(timer);
      resolve();
    });
  });
}

const STORE_TRACKED_CONTROL = new Set([`${CONTROL_PREFIX}/orders`, `${CONTROL_PREFIX}/tickets/bulk`]);

async function handleService(sim, service, req, res) {
  let body;
  const rawUrl = req.url;
  const { path: urlPath, query: rawQuery } = splitUrl(rawUrl);
  const isControl = service === 'backoffice' && (urlPath === CONTROL_PREFIX || urlPath.startsWith(`${CONTROL_PREFIX}/`));
  try {
    body = await readBody(req);
  } catch (err) {
    const status = err instanceof HttpError ? err.status : 400;
    if (!isControl) {
      // Logged without its body, which was refused unread.
      const entry = sim.requestLog.add({ service, method: req.method, url: rawUrl, path: urlPath, body: '' });
      entry.status = status;
    }
    sendJson(res, status, envelope(status, null, err.message).value, { Connection: 'close' });
    return;
  }
  if (isControl) {
    // A control call may change the tickets in ways the store does not see; one that
    // adds orders goes through the store, which forgets what the new tickets touch,
    // as it does for the orders the generator makes.
    if (req.method !== 'GET' && !STORE_TRACKED_CONTROL.has(urlPath)) sim.store.changed();
    await handleControl(sim, req, res, urlPath, rawQuery, body);
    return;
  }

  const entry = sim.requestLog.add({ service, method: req.method, url: rawUrl, path: urlPath, body });
  const finish = (status, contentType, text, headers) => {
    entry.status = status;
    sendRaw(res, status, contentType, text, headers);
    sim.logLine(`${service}: ${req.method} ${maskSecrets(rawUrl)} -> ${status}${entry.fault ? ` (fault: ${entry.fault})` : ''}`);
  };

  const route = sim.routes[service][urlPath];
  if (!route) {
    const answer = envelope(404, null, 'Resource not found');
    finish(answer.status, JSON_TYPE, JSON.stringify(answer.value));
    return;
  }
  if (req.method !== route.method) {
    const answer = envelope(405, null, `Use ${route.method} for this resource`);
    finish(405, JSON_TYPE, JSON.stringify(answer.value), { Allow: route.method });
    return;
  }

  const fault = sim.faults.take(route.name, rawUrl);
  if (fault) entry.fault = fault.kind;
  if (fault && fault.kind === 'never') {
    sim.faults.hold(res);
    sim.logLine(`${service}: ${req.method} ${maskSecrets(rawUrl)} held without answer (fault: never)`);
    return;
  }
  if (fault && fault.delay_ms) await delay(fault.delay_ms, res);
  if (res.destroyed) return;

  let answer;
  if (fault && fault.kind === 'status') {
    // The request fails before the back office acts on it.
    answer = { status: 500, value: null };
  } else {
    try {
      let query;
      try {
        query = parseQuery(rawQuery);
      } catch (err) {
        throw new ApiError(err.status || 400, err.message);
      }
      answer = route.handle({ query, body, rawUrl });
    } catch (err) {
      if (!(err instanceof ApiError)) throw err;
      answer = envelope(err.status, null, err.message);
    }
  }
  const changed = fault ? applyFault(fault, route.name, answer, JSON_TYPE) : null;
  if (changed) finish(changed.status, changed.contentType, changed.text);
  else finish(answer.status, JSON_TYPE, answer.bytes ?? JSON.stringify(answer.value));
}

function makeHttpServer(sim, service) {
  const server = http.createServer((req, res) => {
    handleService(sim, service, req, res).catch((err) => {
      // A fault in the simulator must never take it down; the caller just sees a 500.
      sim.logLine(`${service}: internal error on ${req.method} ${maskSecrets(req.url)}: ${err && err.stack ? err.stack : err}`);
      if (!res.headersSent) sendJson(res, 500, envelope(500, null, 'Internal server error').value);
      else res.destroy();
    });
  });
  server.on('clientError', (err, socket) => {
    if (socket.writable && !socket.destroyed) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n');
    else socket.destroy();
  });
  return server;
}

function listen(server, port, host) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.off('error', reject);
      resolve(server.address().port);
    });
  });
}

function closeServer(server) {
  return new Promise((resolve) => {
    if (!server.listening) {
      resolve();
      return;
    }
    server.close(() => resolve());
    if (typeof server.closeAllConnections === 'function') server.closeAllConnections();
  });
}

/** Starts all three services; resolves with their ports and a close(). */
async function startSimulator(userOptions = {}) {
  const options = { ...DEFAULTS };
  for (const [key, value] of Object.entries(userOptions)) if (value !== undefined) options[key] = value;
  const seed = JSON.parse(fs.readFileSync(options.seedPath, 'utf8'));

  const sim = {
    options,
    store: new Store(seed, { randomSeed: options.randomSeed }),
    faults: new Faults(),
    requestLog: new RequestLog(options.logLimit),
    logLine: options.quiet ? () => {} : (line) => process.stderr.write(`[demo-backoffice] ${line}\n`),
    generatorTimer: null,
    orderIntervalSeconds: options.orderIntervalSeconds,
  };
  sim.routes = buildRoutes(sim);
  sim.live = new LiveServer({
    host: options.host,
    port: options.livePort,
    pingInterval: options.pingIntervalMs,
    pingTimeout: options.pingTimeoutMs,
    logLine: sim.logLine,
    onRequest: (req) => {
      const { path: urlPath } = splitUrl(req.url);
      sim.requestLog.add({ service: 'live', method: req.method, url: req.url, path: urlPath, body: '' });
    },
  });

  /** Tells the shop's screens that an order arrived. */
  sim.announceOrder = (shopKey, { order, tickets }) => {
    const count = sim.live.emitToShop(shopKey, 'new-order', {
      shopId: shopKey,
      orderId: order.orderId,
      kotIds: tickets.map((t) => t.kotId),
    });
    sim.logLine(`orders: order ${order.orderId} (${tickets.map((t) => t.kotId).join(', ')}) for shop "${shopKey}", new-order to ${count} socket(s)`);
    return count;
  };

  sim.setOrderInterval = (seconds) => {
    if (sim.generatorTimer) clearInterval(sim.generatorTimer);
    sim.generatorTimer = null;
    sim.orderIntervalSeconds = seconds;
    if (seconds > 0) {
      sim.generatorTimer = setInterval(() => {
        for (const shopKey of sim.store.shops.keys()) {
          const created = sim.store.generateOrder(shopKey);
          if (created) sim.announceOrder(shopKey, created);
        }
      }, seconds * 1000);
      sim.generatorTimer.unref();
    }
  };

  sim.reset = () => {
    sim.store.reset();
    sim.faults.clear();
    sim.requestLog.clear();
    sim.setOrderInterval(options.orderIntervalSeconds);
  };

  const backofficeServer = makeHttpServer(sim, 'backoffice');
  const notifyServer = makeHttpServer(sim, 'notify');
  const close = async () => {
    sim.setOrderInterval(0);
    sim.faults.releaseHeld();
    await Promise.all([closeServer(backofficeServer), closeServer(notifyServer), sim.live.stop()]);
  };
  try {
    sim.ports = {
      backoffice: await listen(backofficeServer, options.backofficePort, options.host),
      notify: await listen(notifyServer, options.notifyPort, options.host),
      live: await sim.live.start(),
    };
  } catch (err) {
    await close();
    throw err;
  }
  sim.setOrderInterval(options.orderIntervalSeconds);
  sim.close = close;
  return sim;
}

module.exports = { startSimulator, DEFAULTS };
