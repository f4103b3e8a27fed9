// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';

// The ticket lists are kept as text between changes. Every kind of change must show
// in the very next answer of every list, and the kept text must read as the list
// does when it is built afresh.

const { describe, it, before, after, beforeEach } = require('node:test');
const assert = require('node:assert/strict');
const { start, clientFor } = require('../testlib/helpers');

const LISTS = [
  ['open', '/api/MenuMaster/GetPoskotForShop?shop_id=42'],
  ['pending', '/api/MenuMaster/GetPoskotOrderByStatus?shop_id=42&status_id=1'],
  ['served', '/api/MenuMaster/GetPoskotOrderByStatus?shop_id=42&status_id=3'],
  ['cancelled-items', '/api/MenuMaster/GetPoskotOrderByStatus?shop_id=42&status_id=4'],
  ['cancelled', '/api/MenuMaster/GetCancelledPosKot?shop_id=42'],
];

describe('ticket lists kept between changes', { timeout: 20000 }, () => {
  let sim;
  let api;
  before(async () => {
    sim = await start();
    api = clientFor(sim);
  });
  after(() => sim.close());
  beforeEach(() => api.post('/__sim/reset'));

  async function expectFresh() {
    for (const [list, path] of LISTS) {
      const res = await api.get(path);
      assert.equal(res.status, 200, res.text);
      assert.equal(res.text, JSON.stringify(res.json), `${list}: the text is what serialising its value gives`);
      assert.deepEqual(Object.keys(res.json), ['success', 'data', 'message', 'responseCode']);
      const fresh = await api.get(`/__sim/tickets?shop_id=42&list=${list}`);
      assert.deepEqual(res.json.data.order_list, fresh.json.order_list, `${list} after the change`);
    }
  }

  const changes = [
    ['an item made ready', () => api.post('/api/MenuMaster/updatePoskotOrder?kot_id=KOT-203&order_id=1043&item_id=111&item_status=2&shop_id=42', {})],
    ['a ticket finished', () => api.post('/api/MenuMaster/updatePoskotOrder?kot_id=KOT-203&order_id=1043&item_id=&item_status=3&shop_id=42', {})],
    ['an end time', () => api.get('/api/MenuMaster/updatePoskotEndTime?order_id=1041&kot_id=KOT-201&shop_id=42&end_time=2026-12-14%2010:29:42.318')],
    ['a new order', () => api.post('/__sim/orders', { shop_id: '42', notify: false })],
    ['tickets in bulk', () => api.post('/__sim/tickets/bulk', { shop_id: '42', count: 20, state: 'mixed', notify: false })],
    ['a reset after a change', async () => {
      await api.post('/__sim/orders', { shop_id: '42', notify: false });
      await expectFresh();
      return api.post('/__sim/reset');
    }],
  ];
  for (const [name, change] of changes) {
    it(name, async () => {
      await expectFresh();
      const res = await change();
      assert.ok(res.status >= 200 && res.status < 300, res.text);
      await expectFresh();
    });
  }
});
