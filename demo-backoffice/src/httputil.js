// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';

const JSON_TYPE = 'application/json; charset=utf-8';
const MAX_BODY_BYTES = 1024 * 1024;

class HttpError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

function decodeComponent(text) {
  // Query strings from web clients use "+" for a blank; a literal plus must
  // arrive as %2B. Reading it the way common web stacks do means a client that
  // forgets to encode "+" fails here just as it would against the real thing.
  return decodeURIComponent(text.replace(/\+/g, ' '));
}

/**
 * Splits a raw query ("a=1&&b&c=") into its parameters. A bare key ("b") and
 * an empty value ("c=") both read as the empty text; a key that is not there
 * reads as undefined. The first occurrence of a repeated key wins.
 * Malformed percent escapes raise a 400.
 */
function parseQuery(rawQuery) {
  const values = new Map();
  for (const part of rawQuery.split('&')) {
    if (part === '') continue;
    const eq = part.indexOf('=');
    const rawKey = eq < 0 ? part : part.slice(0, eq);
    const rawValue = eq < 0 ? '' : part.slice(eq + 1);
    let key;
    let value;
    try {
      key = decodeComponent(rawKey);
      value = decodeComponent(rawValue);
    } catch {
      throw new HttpError(400, 'Malformed percent-encoding in query');
    }
    if (!values.has(key)) values.set(key, value);
  }
  return {
    get: (key) => values.get(key),
    has: (key) => values.has(key),
    entries: () => Array.from(values.entries()),
  };
}

function splitUrl(rawUrl) {
  const q = rawUrl.indexOf('?');
  return q < 0 ? { path: rawUrl, query: '' } : { path: rawUrl.slice(0, q), query: rawUrl.slice(q + 1) };
}

function readBody(req, limit = MAX_BODY_BYTES) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    let failed = false;
    req.on('data', (chunk) => {
      if (failed) return;
      size += chunk.length;
      if (size > limit) {
        failed = true;
        reject(new HttpError(413, 'Request body too large'));
        return;
      }
      chunks.push(chunk);
    });
    req.on('end', () => {
      if (!failed) resolve(Buffer.concat(chunks).toString('utf8'));
    });
    req.on('error', (err) => {
      if (!failed) {
        failed = true;
        reject(err);
      }
    });
  });
}

/** Sends `body`: text (sent as UTF-8) or bytes. */
function sendRaw(res, status, contentType, body, extraHeaders = {}) {
  if (res.headersSent || res.destroyed) return;
  if (!Buffer.isBuffer(body)) body = Buffer.from(body, 'utf8');
  res.writeHead(status, {
    'Content-Type': contentType,
    'Content-Length': body.length,
    ...extraHeaders,
  });
  res.end(body);
}

function sendJson(res, status, value, extraHeaders) {
  sendRaw(res, status, JSON_TYPE, JSON.stringify(value), extraHeaders);
}

/** Hides the password of a login URL so that console output never shows it. */
function maskSecrets(rawUrl) {
  return rawUrl.replace(/([?&]pwd=)[^&]*/gi, '$1***');
}

module.exports = {
  JSON_TYPE,
  HttpError,
  parseQuery,
  splitUrl,
  readBody,
  sendRaw,
  sendJson,
  maskSecrets,
};
