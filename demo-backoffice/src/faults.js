// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';

// Planned misbehaviour: "the next N requests of this endpoint" answer with an
// error status, a broken body, a field of the wrong JSON type, a body of the
// caller's choosing, a delay, or never at all. Tests use it to drive the
// client's failure paths against a real peer.

const { STATUS_CODES } = require('http');
const { ApiError } = require('./store');

const ENDPOINTS = [
  'login',
  'terminals',
  'orders-by-status',
  'cancelled-orders',
  'live-orders',
  'update-order',
  'end-time',
  'notify',
];

const KINDS = ['status', 'malformed', 'wrong-type', 'body', 'delay', 'never'];

// The field whose type a "wrong-type" fault flips when none is named: the one
// whose type the client checks first for that answer.
const DEFAULT_FIELD = {
  login: 'success',
  terminals: 'data',
  'orders-by-status': 'quantity',
  'cancelled-orders': 'quantity',
  'live-orders': 'quantity',
  'update-order': 'success',
  'end-time': 'success',
  notify: 'success',
};

const MAX_DELAY_MS = 10 * 60 * 1000;

function optionalInt(value, name, min, max) {
  if (value === undefined) return undefined;
  if (!Number.isInteger(value) || value < min || value > max) {
    throw new ApiError(400, `${name} must be a whole number from ${min} to ${max}`);
  }
  return value;
}

/** A value of another JSON type than the one given. */
function flipType(value) {
  if (typeof value === 'string') {
    const n = Number(value);
    return value.trim() !== '' && Number.isFinite(n) ? n : 0;
  }
  if (typeof value === 'number' || typeof value === 'boolean') return String(value);
  if (value === null) return 0;
  if (Array.isArray(value)) return {};
  return [];
}

/** Flips the first occurrence (depth first) of `field`; true when one was found. */
function flipField(node, field) {
  if (node === null || typeof node !== 'object') return false;
  if (!Array.isArray(node) && Object.prototype.hasOwnProperty.call(node, field)) {
    node[field] = flipType(node[field]);
    return true;
  }
  for (const child of Object.values(node)) {
    if (flipField(child, field)) return true;
  }
  return false;
}

class Faults {
  constructor() {
    this.pending = [];
    this.nextId = 1;
    this.held = new Set();
  }

  add(plan) {
    if (plan === null || typeof plan !== 'object' || Array.isArray(plan)) throw new ApiError(400, 'fault must be a JSON object');
    const endpoint = plan.endpoint;
    if (endpoint !== '*' && !ENDPOINTS.includes(endpoint)) {
      throw new ApiError(400, `endpoint must be "*" or one of ${ENDPOINTS.join(', ')}`);
    }
    if (!KINDS.includes(plan.kind)) throw new ApiError(400, `kind must be one of ${KINDS.join(', ')}`);
    if (plan.match !== undefined && typeof plan.match !== 'string') throw new ApiError(400, 'match must be a text');
    if (plan.field !== undefined && (typeof plan.field !== 'string' || plan.field === '')) throw new ApiError(400, 'field must be a text');
    if (plan.content_type !== undefined && typeof plan.content_type !== 'string') throw new ApiError(400, 'content_type must be a text');
    if (plan.kind === 'body' && plan.body === undefined) throw new ApiError(400, 'a body fault needs "body"');
    if (plan.kind === 'delay' && plan.delay_ms === undefined) throw new ApiError(400, 'a delay fault needs "delay_ms"');
    const fault = {
      id: this.nextId++,
      endpoint,
      kind: plan.kind,
      remaining: optionalInt(plan.count, 'count', 1, 1000000) ?? 1,
      status: optionalInt(plan.status, 'status', 100, 599),
      body: plan.body,
      content_type: plan.content_type,
      field: plan.field,
      match: plan.match,
      delay_ms: optionalInt(plan.delay_ms, 'delay_ms', 0, MAX_DELAY_MS),
    };
    this.pending.push(fault);
    return { ...fault };
  }

  list() {
    return this.pending.map((f) => ({ ...f }));
  }

  /** Consumes one use of the oldest fault that fits this request, if any. */
  take(endpoint, rawUrl) {
    const index = this.pending.findIndex((f) =>
      (f.endpoint === '*' || f.endpoint === endpoint) && (f.match === undefined || rawUrl.includes(f.match)));
    if (index < 0) return null;
    const fault = this.pending[index];
    fault.remaining -= 1;
    if (fault.remaining <= 0) this.pending.splice(index, 1);
    return { ...fault };
  }

  /** Keeps a response open without answering, until released. */
  hold(res) {
    this.held.add(res);
    res.on('close', () => this.held.delete(res));
  }

  heldCount() {
    return this.held.size;
  }

  /** Cuts every held request's connection, so its client sees a transport error. */
  releaseHeld() {
    for (const res of this.held) {
      res.destroy();
    }
    this.held.clear();
  }

  clear() {
    this.pending = [];
    this.releaseHeld();
  }
}

/**
 * Turns a normal answer into the faulty one. `answer` is {status, value};
 * the result is {status, text, contentType}, or null when the answer stays
 * as it is (a pure delay).
 */
function applyFault(fault, endpoint, answer, jsonType) {
  switch (fault.kind) {
    case 'status': {
      const status = fault.status ?? 500;
      if (fault.body !== undefined) return bodyAnswer(fault, status, jsonType);
      return {
        status,
        contentType: jsonType,
        text: JSON.stringify({ success: false, data: null, message: STATUS_CODES[status] || 'Error', responseCode: status }),
      };
    }
    case 'malformed': {
      const full = JSON.stringify(answer.value);
      // Half a JSON document: the content type still promises JSON, the text cannot be parsed.
      return { status: fault.status ?? answer.status, contentType: jsonType, text: full.slice(0, Math.max(1, Math.floor(full.length / 2))) };
    }
    case 'wrong-type': {
      const value = JSON.parse(JSON.stringify(answer.value));
      const field = fault.field ?? DEFAULT_FIELD[endpoint] ?? 'success';
      if (!flipField(value, field)) flipField(value, 'success');
      return { status: fault.status ?? answer.status, contentType: jsonType, text: JSON.stringify(value) };
    }
    case 'body':
      return bodyAnswer(fault, fault.status ?? 200, jsonType);
    default:
      return null;
  }
}

function bodyAnswer(fault, status, jsonType) {
  const text = typeof fault.body === 'string' ? fault.body : JSON.stringify(fault.body);
  return { status, contentType: fault.content_type ?? jsonType, text };
}

module.exports = { Faults, applyFault, ENDPOINTS, KINDS, flipType };
