// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';

// The back office's kitchen data: accounts, shops with their terminals, the
// menu, and the orders with their kitchen order tickets (KOTs). Everything is
// kept in memory and rebuilt from the seed on reset.

const crypto = require('crypto');
const { formatTicketTime } = require('./timefmt');

const OPEN = new Set(['Pending', 'Ready']);
const FINAL_WORDS = new Set(['Served', 'Picked Up', 'Delivered']);
const ORDER_TYPES = ['Dine In', 'Take Away', 'Home Delivery'];

// Which tickets each list holds. "open" is what the kitchen still has to work
// on; "pending" the open tickets nobody has marked ready yet.
const LISTS = {
  open: (t) => OPEN.has(t.status),
  pending: (t) => t.status === 'Pending',
  ready: (t) => t.status === 'Ready',
  served: (t) => FINAL_WORDS.has(t.status),
  'cancelled-items': (t) => t.items.some((i) => i.cancelQuantity > 0 || i.status === 'Cancelled'),
  cancelled: (t) => t.status === 'Cancelled',
  all: () => true,
};

const STATUS_LISTS = { 0: 'open', 1: 'pending', 2: 'ready', 3: 'served', 4: 'cancelled-items', 5: 'cancelled' };

// The pieces a list's bytes are joined from, around its tickets' bytes.
const OPEN_BRACKET = Buffer.from('[');
const COMMA = Buffer.from(',');
const CLOSE_BRACKET = Buffer.from(']');

const MAX_BULK_TICKETS = 5000;
const GENERATOR_OPEN_CAP = 60;

class ApiError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

/** The word an item or ticket ends with, decided by the order type. */
function finalWord(orderType) {
  switch (String(orderType || '').toLowerCase()) {
    case 'home delivery':
      return 'Delivered';
    case 'take away':
      return 'Picked Up';
    default:
      return 'Served';
  }
}

/** Small deterministic generator so that a given --random-seed replays the same orders. */
function makeRandom(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return {
    next,
    int: (min, max) => min + Math.floor(next() * (max - min + 1)),
    pick: (list) => list[Math.floor(next() * list.length)],
    chance: (p) => next() < p,
  };
}

// Open lists leave out lines the kitchen has already handed over, as the board
// removes them too; every other list shows the ticket whole.
function hidesFinished(list) {
  return list === 'open' || list === 'pending' || list === 'ready';
}

function requireText(value, what) {
  if (typeof value !== 'string' || value === '') throw new Error(`seed: ${what} must be a non-empty text`);
  return value;
}

class Store {
  /**
   * @param {object} seed parsed seed file
   * @param {object} [options]
   * @param {number} [options.randomSeed] seed of the order generator's randomness
   * @param {() => Date} [options.now] clock, for tests
   */
  constructor(seed, options = {}) {
    this.seed = seed;
    this.randomSeed = options.randomSeed ?? Date.now();
    this.now = options.now ?? (() => new Date());
    this.reset();
  }

  reset() {
    // The lists as JSON bytes by shop and list name, and each ticket's part of them,
    // made when first asked for after a change: a busy kitchen asks for the same
    // 1000 tickets after every new order.
    this.listBytes = new Map();
    this.ticketParts = new WeakMap();
    const seed = this.seed;
    this.random = makeRandom(this.randomSeed);
    this.categories = new Map();
    for (const c of seed.categories) this.categories.set(requireText(c.category_id, 'category_id'), c);
    this.sectionOfCategory = new Map();
    this.sections = seed.sections.map((s, index) => ({ ...s, index }));
    for (const s of this.sections) {
      for (const id of s.category_ids) this.sectionOfCategory.set(id, s);
    }
    this.menu = new Map();
    for (const m of seed.menu) {
      const id = requireText(m.item_id, 'menu item_id');
      if (!this.categories.has(m.category_id)) throw new Error(`seed: menu item ${id} has unknown category ${m.category_id}`);
      if (!this.sectionOfCategory.has(m.category_id)) throw new Error(`seed: category ${m.category_id} is in no section`);
      this.menu.set(id, m);
    }
    this.menuList = Array.from(this.menu.values());

    this.accounts = seed.accounts.map((a) => ({ ...a }));
    this.shops = new Map();
    for (const s of seed.shops) {
      const key = requireText(s.shop_id, 'shop_id');
      this.shops.set(key, {
        key,
        name: s.shop_name,
        kotFormat: s.kot_id_format || 'KOT-{n}',
        nextKotNo: s.next_kot_no,
        nextOrderNo: s.next_order_no,
        tables: s.tables || 10,
        posUsers: s.pos_users && s.pos_users.length ? s.pos_users : ['POS'],
        terminals: s.terminals.map((t) => ({ ...t })),
        orders: new Map(),
        tickets: [],
      });
    }
    for (const a of this.accounts) {
      if (!this.shops.has(String(a.shop_id))) throw new Error(`seed: account ${a.email_id} names unknown shop ${a.shop_id}`);
    }

    const now = this.now().getTime();
    const minutesAgo = (m) => new Date(now - m * 60000);
    for (const o of seed.orders) {
      const shop = this.shop(String(o.shop_id));
      const order = this.addOrder(shop, {
        orderId: requireText(o.order_id, 'order_id'),
        orderType: o.order_type,
        tableNo: o.table_no ?? '',
        posUserName: o.pos_user_name,
      });
      for (const t of o.tickets) {
        const status = t.kot_status || 'Pending';
        if (!OPEN.has(status) && !FINAL_WORDS.has(status) && status !== 'Cancelled') {
          throw new Error(`seed: ticket ${t.kot_no} has unknown kot_status ${status}`);
        }
        const items = t.items.map((i) => this.makeItem(i.item_id, {
          quantity: i.quantity,
          cancelQuantity: i.cancel_quantity || 0,
          status: i.item_status || this.defaultItemStatus(status, order.orderType),
          sizeName: i.size,
          choiceDetails: i.choice_details || '',
          customizationDetails: i.customization_details || '',
        }));
        this.addTicket(shop, order, {
          kotNo: t.kot_no,
          status,
          start: minutesAgo(t.start_minutes_ago || 0),
          end: t.end_minutes_ago == null ? null : minutesAgo(t.end_minutes_ago),
          items,
        });
      }
    }
  }

  defaultItemStatus(ticketStatus, orderType) {
    if (ticketStatus === 'Cancelled') return 'Cancelled';
    if (FINAL_WORDS.has(ticketStatus)) return finalWord(orderType);
    return 'Pending';
  }

  shop(key) {
    const shop = this.shops.get(key);
    if (!shop) throw new ApiError(404, 'Shop not found');
    return shop;
  }

  /** Shop named by a request's "shop_id" value: missing or empty is a bad request. */
  requestShop(shopId) {
    if (shopId === undefined || shopId === '') throw new ApiError(400, 'shop_id is required');
    return this.shop(shopId);
  }

  /** Forgets every list and ticket kept as bytes, for a change that may touch any ticket. */
  changed() {
    this.listBytes.clear();
    this.ticketParts = new WeakMap();
  }

  /** Forgets the bytes that show `ticket`, for a change to it alone (or a new one). */
  ticketChanged(ticket) {
    this.listBytes.clear();
    this.ticketParts.delete(ticket);
  }

  addOrder(shop, { orderId, orderType, tableNo, posUserName }) {
    this.listBytes.clear();
    if (shop.orders.has(orderId)) throw new Error(`order ${orderId} exists already in shop ${shop.key}`);
    const order = { orderId, orderType, tableNo, posUserName, shopKey: shop.key };
    shop.orders.set(orderId, order);
    return order;
  }

  makeItem(itemId, { quantity, cancelQuantity = 0, status = 'Pending', sizeName, choiceDetails = '', customizationDetails = '' }) {
    const menuItem = this.menu.get(String(itemId));
    if (!menuItem) throw new ApiError(400, `Unknown menu item ${itemId}`);
    let size = null;
    if (sizeName !== undefined && sizeName !== null) {
      size = (menuItem.sizes || []).find((s) => s.size_name === sizeName);
      if (!size) throw new ApiError(400, `Menu item ${itemId} has no size ${sizeName}`);
    }
    if (!Number.isInteger(quantity) || quantity < 1) throw new ApiError(400, 'quantity must be a whole number of at least 1');
    if (!Number.isInteger(cancelQuantity) || cancelQuantity < 0 || cancelQuantity > quantity) {
      throw new ApiError(400, 'cancel_quantity must be a whole number between 0 and the quantity');
    }
    return {
      menuItem,
      size,
      quantity,
      // A cancelled line has had all of its quantity cancelled.
      cancelQuantity: status === 'Cancelled' ? quantity : cancelQuantity,
      status,
      choiceDetails,
      customizationDetails,
    };
  }

  addTicket(shop, order, { kotNo, status, start, end = null, items }) {
    this.listBytes.clear();
    const seen = new Set();
    for (const item of items) {
      // Status updates name an item by its menu id, so a ticket holds each menu item once.
      if (seen.has(item.menuItem.item_id)) throw new ApiError(400, `Menu item ${item.menuItem.item_id} appears twice on one ticket`);
      seen.add(item.menuItem.item_id);
    }
    if (kotNo === undefined) kotNo = shop.nextKotNo;
    shop.nextKotNo = Math.max(shop.nextKotNo, kotNo + 1);
    const ticket = {
      kotId: shop.kotFormat.replace('{n}', String(kotNo)),
      kotNo,
      order,
      status,
      start,
      end,
      items,
    };
    shop.tickets.push(ticket);
    return ticket;
  }

  // ---- login and terminals -------------------------------------------------

  login(email, password) {
    if (email === undefined || password === undefined) throw new ApiError(400, 'email_id and pwd are required');
    const wanted = email.toLowerCase();
    const account = this.accounts.find((a) => a.email_id.toLowerCase() === wanted);
    if (!account || !sameSecret(account.password, password)) {
      return { success: false, message: 'Invalid email or password', account: null };
    }
    if (account.active === false) {
      return { success: false, message: 'This account is disabled. Please contact your manager.', account: null };
    }
    return { success: true, message: 'Login successful', account, shop: this.shop(String(account.shop_id)) };
  }

  terminals(shopId) {
    const shop = this.requestShop(shopId);
    return shop.terminals.map((t) => ({
      terminal_id: t.terminal_id,
      terminal_name: t.terminal_name,
      food_category_id: t.food_category_id,
      shop_id: shop.key,
    }));
  }

  // ---- ticket lists --------------------------------------------------------

  listForStatus(statusId) {
    if (!/^\d+$/.test(statusId ?? '')) throw new ApiError(400, 'status_id must be a number');
    const list = STATUS_LISTS[Number(statusId)];
    if (!list) throw new ApiError(400, 'Unknown status_id');
    return list;
  }

  tickets(shopId, list) {
    const shop = this.requestShop(shopId);
    const keep = LISTS[list];
    if (!keep) throw new ApiError(400, `Unknown list ${list}`);
    return shop.tickets.filter(keep).map((t) => this.ticketJson(t, hidesFinished(list)));
  }

  /**
   * JSON.stringify(tickets(shopId, list)) as UTF-8 bytes, joined from each ticket's
   * bytes and kept until its tickets change. Kept as bytes, not text: encoding a list
   * of a thousand tickets costs milliseconds, copying the bytes of the unchanged
   * tickets next to nothing.
   */
  ticketsBytes(shopId, list) {
    const shop = this.requestShop(shopId);
    const keep = LISTS[list];
    if (!keep) throw new ApiError(400, `Unknown list ${list}`);
    const key = `${shop.key}\n${list}`;
    let bytes = this.listBytes.get(key);
    if (bytes === undefined) {
      const hideFinished = hidesFinished(list);
      const parts = [OPEN_BRACKET];
      for (const ticket of shop.tickets.filter(keep)) {
        if (parts.length > 1) parts.push(COMMA);
        parts.push(this.ticketBytes(ticket, hideFinished));
      }
      parts.push(CLOSE_BRACKET);
      bytes = Buffer.concat(parts);
      this.listBytes.set(key, bytes);
    }
    return bytes;
  }

  ticketBytes(ticket, hideFinished) {
    let parts = this.ticketParts.get(ticket);
    if (!parts) {
      parts = {};
      this.ticketParts.set(ticket, parts);
    }
    const which = hideFinished ? 'open' : 'whole';
    parts[which] ??= Buffer.from(JSON.stringify(this.ticketJson(ticket, hideFinished)), 'utf8');
    return parts[which];
  }

  ticketJson(ticket, hideFinished = false) {
    const items = hideFinished ? ticket.items.filter((i) => !FINAL_WORDS.has(i.status)) : ticket.items;
    const groups = new Map();
    for (const item of items) {
      const section = this.sectionOfCategory.get(item.menuItem.category_id);
      if (!groups.has(section)) groups.set(section, []);
      groups.get(section).push(item);
    }
    const sections = Array.from(groups.keys()).sort((a, b) => a.index - b.index);
    const categoryIds = [];
    for (const item of ticket.items) {
      if (!categoryIds.includes(item.menuItem.category_id)) categoryIds.push(item.menuItem.category_id);
    }
    const order = ticket.order;
    return {
      order_id: order.orderId,
      pos_user_name: order.posUserName,
      order_type: order.orderType,
      table_no: order.tableNo,
      kot_id: ticket.kotId,
      kot_start_time: formatTicketTime(ticket.start),
      kot_end_time: ticket.end ? formatTicketTime(ticket.end) : null,
      kot_status: ticket.status,
      category_ids: categoryIds.join(','),
      sectionData: sections.map((section) => {
        const sectionItems = groups.get(section);
        const ids = [];
        for (const i of sectionItems) if (!ids.includes(i.menuItem.category_id)) ids.push(i.menuItem.category_id);
        return {
          section_id: section.section_id,
          section_name: section.section_name,
          section_category_ids: ids.join(','),
          itemList: sectionItems.map((i) => this.itemJson(i)),
        };
      }),
    };
  }

  itemJson(item) {
    const m = item.menuItem;
    return {
      category_id: m.category_id,
      category_name: this.categories.get(m.category_id).category_name,
      item_id: m.item_id,
      itemName: m.name,
      size_id: item.size ? item.size.size_id : null,
      size_name: item.size ? item.size.size_name : null,
      customization_details: item.customizationDetails,
      choice_details: item.choiceDetails,
      item_status: item.status,
      quantity: String(item.quantity),
      cancel_quantity: String(item.cancelQuantity),
      weight: m.weight ?? '',
      unit: m.unit ?? '',
    };
  }

  // ---- updates -------------------------------------------------------------

  findTicket(shopId, kotId, orderId) {
    const shop = this.requestShop(shopId);
    if (kotId === undefined || kotId === '') throw new ApiError(400, 'kot_id is required');
    if (orderId === undefined || orderId === '') throw new ApiError(400, 'order_id is required');
    const ticket = shop.tickets.find((t) => t.kotId === kotId);
    if (!ticket || ticket.order.orderId !== orderId) throw new ApiError(404, 'KOT not found for this order');
    return ticket;
  }

  /**
   * Applies one status change from the kitchen. Item codes: 1 Pending,
   * 2 Ready, 3 handed over. Ticket codes (empty item id): 1 Pending,
   * 2 Ready, 3 finished.
   */
  updateOrder({ shopId, kotId, orderId, itemId, itemStatus }) {
    const ticket = this.findTicket(shopId, kotId, orderId);
    this.ticketChanged(ticket);
    if (!['1', '2', '3'].includes(itemStatus)) throw new ApiError(400, 'item_status must be 1, 2 or 3');
    if (ticket.status === 'Cancelled') throw new ApiError(409, 'KOT is cancelled');
    const code = Number(itemStatus);
    const done = finalWord(ticket.order.orderType);
    const now = this.now();

    if (itemId) {
      const item = ticket.items.find((i) => i.menuItem.item_id === itemId);
      if (!item) throw new ApiError(404, 'Item not found on this KOT');
      if (item.status === 'Cancelled') throw new ApiError(409, 'Item is cancelled');
      item.status = code === 1 ? 'Pending' : code === 2 ? 'Ready' : done;
      if (code === 2 && ticket.status === 'Pending') ticket.status = 'Ready';
      // Once every line that is still owed has been handed over, the ticket is done.
      const owed = ticket.items.filter((i) => i.status !== 'Cancelled');
      if (code === 3 && OPEN.has(ticket.status) && owed.every((i) => FINAL_WORDS.has(i.status))) {
        ticket.status = done;
        if (!ticket.end) ticket.end = now;
      }
      return ticket;
    }

    if (code === 3) {
      ticket.status = done;
      for (const item of ticket.items) if (item.status !== 'Cancelled') item.status = done;
      if (!ticket.end) ticket.end = now;
    } else {
      // Moving a finished ticket back reopens it, so its earlier end no longer holds.
      if (FINAL_WORDS.has(ticket.status)) ticket.end = null;
      ticket.status = code === 1 ? 'Pending' : 'Ready';
    }
    return ticket;
  }

  setEndTime({ shopId, kotId, orderId, endTime }) {
    const ticket = this.findTicket(shopId, kotId, orderId);
    this.ticketChanged(ticket);
    ticket.end = endTime;
    return ticket;
  }

  // ---- generated orders ----------------------------------------------------

  openTicketCount(shopKey) {
    return this.shop(shopKey).tickets.filter(LISTS.open).length;
  }

  randomItems(count) {
    const pool = this.menuList.slice();
    const chosen = [];
    while (chosen.length < count && pool.length) {
      chosen.push(pool.splice(Math.floor(this.random.next() * pool.length), 1)[0]);
    }
    return chosen;
  }

  randomLine(menuItem, { allowCancel }) {
    const r = this.random;
    const choiceParts = [];
    let sizeName;
    if (menuItem.sizes && menuItem.sizes.length) {
      sizeName = r.pick(menuItem.sizes).size_name;
      choiceParts.push(`Size:${sizeName}`);
    }
    for (const [group, options] of Object.entries(menuItem.choices || {})) {
      choiceParts.push(`${group}:${r.pick(options)}`);
    }
    const customs = [];
    if (menuItem.customizations && r.chance(0.35)) {
      const pool = menuItem.customizations.slice();
      const n = Math.min(pool.length, r.int(1, 2));
      for (let k = 0; k < n; k++) customs.push(pool.splice(Math.floor(r.next() * pool.length), 1)[0]);
    }
    const isDrink = ['7', '8', '9'].includes(menuItem.category_id);
    const quantity = r.int(1, isDrink ? 4 : 3);
    let cancelQuantity = 0;
    if (allowCancel && r.chance(0.08)) cancelQuantity = r.int(1, quantity);
    return {
      quantity,
      cancelQuantity,
      status: cancelQuantity === quantity ? 'Cancelled' : 'Pending',
      sizeName,
      choiceDetails: choiceParts.join(','),
      customizationDetails: customs.join('***'),
    };
  }

  /**
   * Creates one order with its tickets, as the POS would. Every field is
   * optional; what is left out is made up.
   * @param {string} shopKey
   * @param {object} wanted order_type, table_no, pos_user_name, tickets (count),
   *   items (list of {item_id, quantity, cancel_quantity, size, choice_details,
   *   customization_details}, used for the first ticket), state ("open",
   *   "served" or "cancelled"), start (Date)
   */
  createOrder(shopKey, wanted = {}) {
    const shop = this.shop(shopKey);
    const r = this.random;
    const orderType = wanted.order_type ?? r.pick(ORDER_TYPES);
    if (typeof orderType !== 'string' || orderType === '') throw new ApiError(400, 'order_type must be a text');
    const isDineIn = orderType.toLowerCase() === 'dine in';
    const tableNo = wanted.table_no ?? (isDineIn ? String(r.int(1, shop.tables)) : '');
    const posUserName = wanted.pos_user_name ?? r.pick(shop.posUsers);
    for (const [key, value] of [['table_no', tableNo], ['pos_user_name', posUserName]]) {
      if (typeof value !== 'string') throw new ApiError(400, `${key} must be a text`);
    }
    const ticketCount = wanted.tickets ?? (r.chance(0.3) ? 2 : 1);
    if (!Number.isInteger(ticketCount) || ticketCount < 1 || ticketCount > 10) {
      throw new ApiError(400, 'tickets must be a whole number from 1 to 10');
    }
    const state = wanted.state ?? 'open';
    if (!['open', 'served', 'cancelled'].includes(state)) throw new ApiError(400, 'state must be open, served or cancelled');
    if (wanted.items !== undefined && (!Array.isArray(wanted.items) || wanted.items.length === 0)) {
      throw new ApiError(400, 'items must be a non-empty list');
    }

    // Build every ticket before storing anything, so a bad request leaves no half order.
    const now = this.now();
    const start = wanted.start ?? now;
    const done = finalWord(orderType);
    const planned = [];
    for (let n = 0; n < ticketCount; n++) {
      let items;
      if (n === 0 && wanted.items) {
        items = wanted.items.map((i) => {
          if (i === null || typeof i !== 'object') throw new ApiError(400, 'each item must be an object');
          const cancelQuantity = i.cancel_quantity ?? 0;
          const quantity = i.quantity ?? 1;
          return this.makeItem(i.item_id, {
            quantity,
            cancelQuantity,
            status: Number.isInteger(quantity) && cancelQuantity === quantity ? 'Cancelled' : 'Pending',
            sizeName: i.size,
            choiceDetails: textOr(i.choice_details, 'choice_details'),
            customizationDetails: textOr(i.customization_details, 'customization_details'),
          });
        });
      } else {
        items = this.randomItems(r.int(1, 5)).map((m) =>
          this.makeItem(m.item_id, this.randomLine(m, { allowCancel: state !== 'cancelled' })));
        if (items.every((i) => i.status === 'Cancelled')) {
          // Made-up tickets keep at least one line to cook, so "open" loads give open tickets.
          items[0].status = 'Pending';
          items[0].cancelQuantity = 0;
        }
      }
      planned.push(items);
    }
    const seen = new Set();
    for (const items of planned) {
      seen.clear();
      for (const i of items) {
        if (seen.has(i.menuItem.item_id)) throw new ApiError(400, `Menu item ${i.menuItem.item_id} appears twice on one ticket`);
        seen.add(i.menuItem.item_id);
      }
    }

    const order = this.addOrder(shop, {
      orderId: String(shop.nextOrderNo++),
      orderType,
      tableNo,
      posUserName,
    });
    const tickets = planned.map((items, n) => {
      const ticketStart = new Date(start.getTime() + n * 1000);
      let end = null;
      let status = 'Pending';
      if (state === 'served') {
        status = done;
        end = new Date(ticketStart.getTime() + r.int(4, 25) * 60000);
        for (const i of items) if (i.status !== 'Cancelled') i.status = done;
      } else if (state === 'cancelled') {
        status = 'Cancelled';
        end = new Date(ticketStart.getTime() + r.int(1, 5) * 60000);
        for (const i of items) {
          i.status = 'Cancelled';
          i.cancelQuantity = i.quantity;
        }
      } else if (items.every((i) => i.status === 'Cancelled')) {
        // A ticket whose every line was cancelled at the till is a cancelled ticket.
        status = 'Cancelled';
        end = ticketStart;
      }
      return this.addTicket(shop, order, { status, start: ticketStart, end, items });
    });
    return { order, tickets };
  }

  /**
   * Adds `count` generated tickets at once, for load tests. `state` is
   * "open", "served", "cancelled" or "mixed" (mostly open, some served and
   * cancelled). Start times spread over the last `spreadMinutes`.
   */
  bulkTickets(shopKey, count, state = 'open', spreadMinutes = 45) {
    const shop = this.shop(shopKey);
    if (!Number.isInteger(count) || count < 1 || count > MAX_BULK_TICKETS) {
      throw new ApiError(400, `count must be a whole number from 1 to ${MAX_BULK_TICKETS}`);
    }
    if (!['open', 'served', 'cancelled', 'mixed'].includes(state)) {
      throw new ApiError(400, 'state must be open, served, cancelled or mixed');
    }
    const now = this.now().getTime();
    const r = this.random;
    const created = [];
    while (created.length < count) {
      let orderState = state;
      if (state === 'mixed') {
        const roll = r.next();
        orderState = roll < 0.7 ? 'open' : roll < 0.9 ? 'served' : 'cancelled';
      }
      const tickets = Math.min(count - created.length, r.chance(0.3) ? 2 : 1);
      const start = new Date(now - r.int(0, spreadMinutes * 60) * 1000);
      const result = this.createOrder(shop.key, { tickets, state: orderState, start });
      created.push(...result.tickets);
    }
    return created;
  }

  /** Called by the order generator; skips a shop whose kitchen is already swamped. */
  generateOrder(shopKey) {
    if (this.openTicketCount(shopKey) >= GENERATOR_OPEN_CAP) return null;
    return this.createOrder(shopKey, {});
  }

  summary() {
    return Array.from(this.shops.values()).map((shop) => {
      const counts = {};
      for (const [name, keep] of Object.entries(LISTS)) counts[name] = shop.tickets.filter(keep).length;
      return {
        shop_id: shop.key,
        shop_name: shop.name,
        terminals: shop.terminals.map((t) => t.terminal_name),
        orders: shop.orders.size,
        tickets: counts,
      };
    });
  }
}

function textOr(value, key) {
  if (value === undefined || value === null) return '';
  if (typeof value !== 'string') throw new ApiError(400, `${key} must be a text`);
  return value;
}

/** Compares secrets in time that does not depend on where they first differ. */
function sameSecret(expected, given) {
  const a = crypto.createHash('sha256').update(String(expected)).digest();
  const b = crypto.createHash('sha256').update(String(given)).digest();
  return crypto.timingSafeEqual(a, b);
}

module.exports = { Store, ApiError, finalWord, LISTS, MAX_BULK_TICKETS };
