// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { start, clientFor } = require('../testlib/helpers');

const LOGIN = '/api/UserMaster/AdminUserPOSLogin';
const TERMINALS = '/api/KdsTerminalsSetting/GetAllTerminalListKDSForShop';
const BY_STATUS = '/api/MenuMaster/GetPoskotOrderByStatus';
const CANCELLED = '/api/MenuMaster/GetCancelledPosKot';
const LIVE = '/api/MenuMaster/GetPoskotForShop';

const TICKET_KEYS = ['order_id', 'pos_user_name', 'order_type', 'table_no', 'kot_id', 'kot_start_time',
  'kot_end_time', 'kot_status', 'category_ids', 'sectionData'];
const SECTION_KEYS = ['section_id', 'section_name', 'section_category_ids', 'itemList'];
const ITEM_KEYS = ['category_id', 'category_name', 'item_id', 'itemName', 'size_id', 'size_name',
  'customization_details', 'choice_details', 'item_status', 'quantity', 'cancel_quantity', 'weight', 'unit'];
const FINAL_WORDS = ['Served', 'Picked Up', 'Delivered'];

function loginPath(email, pwd) {
  return `${LOGIN}?email_id=${encodeURIComponent(email)}&pwd=${encodeURIComponent(pwd)}` +
    '&device_type=2&device_id&login_datetime=2026-12-14%2010:29:42.318';
}

/** The client reads these records strictly: text or null everywhere, arrays where it expects lists. */
function assertTextOrNull(record, where) {
  for (const [key, value] of Object.entries(record)) {
    if (key === 'sectionData' || key === 'itemList') continue;
    assert.ok(value === null || typeof value === 'string', `${where}.${key} is ${JSON.stringify(value)}`);
  }
}

function assertTicketListEnvelope(body, where) {
  assert.equal(body.success, true, where);
  assert.ok(Number.isInteger(body.responseCode), `${where}: responseCode`);
  assert.equal(typeof body.message, 'string', where);
  assert.ok(Array.isArray(body.data.order_list), `${where}: order_list`);
  for (const ticket of body.data.order_list) {
    const at = `${where} ${ticket.kot_id}`;
    for (const key of TICKET_KEYS) assert.ok(key in ticket, `${at} lacks ${key}`);
    assertTextOrNull(ticket, at);
    assert.match(ticket.kot_start_time, /^\d{2}\/\d{2}\/\d{4} \d{2}:\d{2}:\d{2}$/, at);
    assert.ok(ticket.kot_end_time === null || /^\d{2}\/\d{2}\/\d{4} \d{2}:\d{2}:\d{2}$/.test(ticket.kot_end_time), at);
    assert.match(ticket.kot_id, /^[^-]+-\d+(-|$)/, `${at}: kot_id carries its number after the first "-"`);
    assert.ok(Array.isArray(ticket.sectionData), at);
    for (const section of ticket.sectionData) {
      for (const key of SECTION_KEYS) assert.ok(key in section, `${at} section lacks ${key}`);
      assertTextOrNull(section, at);
      assert.ok(Array.isArray(section.itemList), at);
      for (const item of section.itemList) {
        for (const key of ITEM_KEYS) assert.ok(key in item, `${at} item lacks ${key}`);
        assertTextOrNull(item, `${at} item ${item.item_id}`);
        assert.match(item.quantity, /^\d+$/, at);
        assert.match(item.cancel_quantity, /^\d+$/, at);
      }
    }
  }
}

/** Reads "MM/DD/YYYY HH:mm:ss" as local time. */
function readTicketTime(text) {
  const [date, time] = text.split(' ');
  const [month, day, year] = date.split('/').map(Number);
  const [h, m, s] = time.split(':').map(Number);
  return new Date(year, month - 1, day, h, m, s);
}

describe('back office endpoints', { timeout: 20000 }, () => {
  let sim;
  let api;
  before(async () => {
    sim = await start();
    api = clientFor(sim);
  });
  after(() => sim.close());

  describe('login', () => {
    const cases = [
      { name: 'numeric shop id', email: 'kitchen@copperpot.test', pwd: 'CopperPot#2026', shop: 42 },
      { name: 'text shop id', email: 'chef@harbourbistro.test', pwd: 'Harbour-Galley-7', shop: 'HB-07' },
      { name: 'e-mail in another letter case', email: 'Kitchen@CopperPot.test', pwd: 'CopperPot#2026', shop: 42 },
      { name: 'password with & = + and blanks', email: 'nightshift@copperpot.test', pwd: 'Tea & Toast=4+2', shop: 42 },
      { name: 'wrong password', email: 'kitchen@copperpot.test', pwd: 'copperpot#2026', refused: 'Invalid email or password' },
      { name: 'unknown e-mail', email: 'nobody@copperpot.test', pwd: 'CopperPot#2026', refused: 'Invalid email or password' },
      { name: 'password with trailing blank', email: 'kitchen@copperpot.test', pwd: 'CopperPot#2026 ', refused: 'Invalid email or password' },
      { name: 'disabled account', email: 'frozen@copperpot.test', pwd: 'CopperPot#2026', refused: 'This account is disabled. Please contact your manager.' },
    ];
    for (const c of cases) {
      it(c.name, async () => {
        const res = await api.get(loginPath(c.email, c.pwd));
        assert.equal(res.status, 200);
        assert.equal(res.headers['content-type'], 'application/json; charset=utf-8');
        if (c.refused) {
          assert.deepEqual(res.json, { success: false, data: null, message: c.refused, responseCode: 401 });
        } else {
          assert.equal(res.json.success, true);
          assert.ok(Number.isInteger(res.json.responseCode));
          assert.strictEqual(res.json.data[0].shop_id, c.shop);
        }
      });
    }

    it('reads an unencoded "+" as a blank, as web stacks do', async () => {
      const path = `${LOGIN}?email_id=nightshift%40copperpot.test&pwd=Tea%20%26%20Toast%3D4+2&device_type=2&device_id&login_datetime=x`;
      const res = await api.get(path);
      assert.equal(res.json.success, false);
    });

    for (const [name, path] of [
      ['without pwd', `${LOGIN}?email_id=kitchen%40copperpot.test&device_type=2&device_id&login_datetime=x`],
      ['without email_id', `${LOGIN}?pwd=x&device_type=2`],
      ['with a broken percent escape', `${LOGIN}?email_id=%E0%A4%A&pwd=x`],
    ]) {
      it(`answers 400 ${name}`, async () => {
        const res = await api.get(path);
        assert.equal(res.status, 400);
        assert.equal(res.json.success, false);
        assert.equal(res.json.data, null);
      });
    }

    it('refuses other methods', async () => {
      const res = await api.post(loginPath('kitchen@copperpot.test', 'CopperPot#2026'), {});
      assert.equal(res.status, 405);
      assert.equal(res.headers.allow, 'GET');
    });
  });

  describe('terminal list', () => {
    it('lists the four kitchen terminals of a shop with text fields', async () => {
      const res = await api.get(`${TERMINALS}?shop_id=42`);
      assert.equal(res.status, 200);
      assert.deepEqual(res.json.data.map((t) => [t.terminal_name, t.food_category_id]), [
        ['Grill', '1,2,3'], ['Cold Kitchen', '4,5,6'], ['Bar', '7,8,9'], ['Pastry', '10,11,12'],
      ]);
    });

    it('gives an empty list for a shop without terminals', async () => {
      const res = await api.get(`${TERMINALS}?shop_id=HB-07`);
      assert.equal(res.status, 200);
      assert.deepEqual(res.json.data, []);
    });

    for (const [query, status] of [['shop_id=99', 404], ['shop_id=', 400], ['', 400]]) {
      it(`answers ${status} for "${query}"`, async () => {
        const res = await api.get(`${TERMINALS}?${query}`);
        assert.equal(res.status, status);
        assert.equal(res.json.success, false);
      });
    }
  });

  describe('ticket lists', () => {
    const lists = [];
    for (const shop of ['42', 'HB-07']) {
      for (const status of ['0', '1', '2', '3', '4']) lists.push([`${BY_STATUS}?shop_id=${shop}&status_id=${status}`, shop]);
      lists.push([`${CANCELLED}?shop_id=${shop}`, shop]);
      lists.push([`${LIVE}?&shop_id=${shop}`, shop]);
    }

    it('answer every list with the client\'s JSON types', async () => {
      for (const [path] of lists) {
        const res = await api.get(path);
        assert.equal(res.status, 200, path);
        assert.equal(res.headers['content-type'], 'application/json; charset=utf-8');
        assertTicketListEnvelope(res.json, path);
      }
    });

    const byKind = [
      { name: 'status 0 holds the open tickets', path: `${BY_STATUS}?shop_id=42&status_id=0`, ok: (t) => ['Pending', 'Ready'].includes(t.kot_status) },
      { name: 'the live list holds the open tickets', path: `${LIVE}?&shop_id=42`, ok: (t) => ['Pending', 'Ready'].includes(t.kot_status) },
      { name: 'status 1 holds the tickets nobody has started', path: `${BY_STATUS}?shop_id=42&status_id=1`, ok: (t) => t.kot_status === 'Pending' },
      { name: 'status 3 holds finished tickets with their end time', path: `${BY_STATUS}?shop_id=42&status_id=3`, ok: (t) => FINAL_WORDS.includes(t.kot_status) && t.kot_end_time !== null },
      { name: 'status 4 holds tickets with cancelled items',
        path: `${BY_STATUS}?shop_id=42&status_id=4`,
        ok: (t) => t.sectionData.some((s) => s.itemList.some((i) => Number(i.cancel_quantity) > 0)) },
      { name: 'the cancelled list holds fully cancelled tickets', path: `${CANCELLED}?shop_id=42`,
        ok: (t) => t.kot_status === 'Cancelled' && t.sectionData.every((s) => s.itemList.every((i) => i.item_status === 'Cancelled')) },
    ];
    for (const c of byKind) {
      it(c.name, async () => {
        const res = await api.get(c.path);
        const tickets = res.json.data.order_list;
        assert.ok(tickets.length > 0, 'seed has tickets for this list');
        for (const t of tickets) assert.ok(c.ok(t), `${t.kot_id} (${t.kot_status}) does not belong here`);
      });
    }

    it('status 4 also lists fully cancelled tickets, for the client to filter', async () => {
      const res = await api.get(`${BY_STATUS}?shop_id=42&status_id=4`);
      assert.ok(res.json.data.order_list.some((t) => t.kot_status === 'Cancelled'));
    });

    it('the live list and status 0 agree', async () => {
      const live = await api.get(`${LIVE}?&shop_id=42`);
      const zero = await api.get(`${BY_STATUS}?shop_id=42&status_id=0`);
      assert.deepEqual(live.json.data, zero.json.data);
    });

    it('dates tickets in local time relative to start-up', async () => {
      const res = await api.get(`${LIVE}?&shop_id=42`);
      const ticket = res.json.data.order_list.find((t) => t.kot_id === 'KOT-207');
      const ageSeconds = (Date.now() - readTicketTime(ticket.kot_start_time).getTime()) / 1000;
      assert.ok(ageSeconds > 50 && ageSeconds < 70, `seeded one minute ago, got ${ageSeconds} s`);
    });

    for (const [name, path, status] of [
      ['unknown status', `${BY_STATUS}?shop_id=42&status_id=9`, 400],
      ['status that is not a number', `${BY_STATUS}?shop_id=42&status_id=abc`, 400],
      ['missing status', `${BY_STATUS}?shop_id=42`, 400],
      ['unknown shop', `${BY_STATUS}?shop_id=7&status_id=0`, 404],
      ['empty shop', `${LIVE}?&shop_id=`, 400],
      ['unknown shop on the cancelled list', `${CANCELLED}?shop_id=nope`, 404],
      ['unknown path', '/api/MenuMaster/GetPoskotForShops?&shop_id=42', 404],
      ['path in another letter case', '/api/menumaster/getposkotforshop?&shop_id=42', 404],
    ]) {
      it(`answers ${status} for ${name}`, async () => {
        const res = await api.get(path);
        assert.equal(res.status, status);
        assert.equal(res.json.success, false);
        assert.equal(res.json.responseCode, status);
      });
    }
  });
});
