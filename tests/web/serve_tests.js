#!/usr/bin/env node
// scripts/serve.js's caching: every file answered with an ETag and a
// Last-Modified date, a conditional request for the copy the browser holds
// answered 304 with no body, a changed file answered in full, and the
// page's content-hashed program files kept without asking.
// Usage: node tests/web/serve_tests.js
'use strict';
const assert = require('assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { serve } = require('../../scripts/serve.js');

function get(port, name, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, path: name, method, headers }, res => {
      const chunks = [];
      res.on('data', c => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers,
        body: Buffer.concat(chunks).toString() }));
    });
    req.on('error', reject);
    req.end();
  });
}

(async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kosmora-serve-'));
  const server = await serve(dir, 0);
  const port = server.address().port;
  let failures = 0;
  const check = async (what, test) => {
    try {
      await test();
    } catch (e) {
      ++failures;
      console.error(`FAIL ${what}: ${e.message}`);
    }
  };
  try {
    fs.writeFileSync(path.join(dir, 'index.html'), '<p>one</p>');
    const hashed = 'kosmora-web-0123456789abcdef.wasm';
    fs.writeFileSync(path.join(dir, hashed), 'wasm');
    const first = await get(port, '/index.html');
    const tag = first.headers.etag;
    const modified = first.headers['last-modified'];
    await check('a first answer', () => {
      assert.strictEqual(first.status, 200);
      assert.strictEqual(first.body, '<p>one</p>');
      assert.ok(tag, 'no ETag');
      assert.ok(!Number.isNaN(Date.parse(modified)), `Last-Modified ${modified}`);
      assert.strictEqual(first.headers['cache-control'], 'no-cache');
    });
    // [what, request headers, method, status wanted]
    const cases = [
      ['the same tag', { 'If-None-Match': tag }, 'GET', 304],
      ['the tag among others', { 'If-None-Match': `"x", ${tag}` }, 'GET', 304],
      ['the tag as a strong one', { 'If-None-Match': tag.replace(/^W\//, '') }, 'GET', 304],
      ['any tag', { 'If-None-Match': '*' }, 'GET', 304],
      ['the tag, HEAD', { 'If-None-Match': tag }, 'HEAD', 304],
      ['another tag', { 'If-None-Match': '"x"' }, 'GET', 200],
      ['the same date', { 'If-Modified-Since': modified }, 'GET', 304],
      ['a later date', { 'If-Modified-Since': new Date(Date.parse(modified) + 60000).toUTCString() }, 'GET', 304],
      ['an earlier date', { 'If-Modified-Since': new Date(Date.parse(modified) - 60000).toUTCString() }, 'GET', 200],
      ['a date that is none', { 'If-Modified-Since': 'yesterday-ish' }, 'GET', 200],
      // If-None-Match decides when both are sent.
      ['another tag, the same date', { 'If-None-Match': '"x"', 'If-Modified-Since': modified }, 'GET', 200],
    ];
    for (const [what, headers, method, want] of cases) {
      await check(what, async () => {
        const r = await get(port, '/index.html', headers, method);
        assert.strictEqual(r.status, want);
        if (want === 304) {
          assert.strictEqual(r.body, '', '304 with a body');
          assert.strictEqual(r.headers.etag, tag);
        } else if (method === 'GET') {
          assert.strictEqual(r.body, '<p>one</p>');
        }
      });
    }
    await check('a changed file', async () => {
      fs.writeFileSync(path.join(dir, 'index.html'), '<p>two, longer</p>');
      const later = new Date(Date.now() + 5000);
      fs.utimesSync(path.join(dir, 'index.html'), later, later);
      const r = await get(port, '/index.html', { 'If-None-Match': tag, 'If-Modified-Since': modified });
      assert.strictEqual(r.status, 200);
      assert.strictEqual(r.body, '<p>two, longer</p>');
      assert.notStrictEqual(r.headers.etag, tag);
    });
    await check('a hashed program file', async () => {
      const r = await get(port, '/' + hashed);
      assert.strictEqual(r.status, 200);
      assert.strictEqual(r.headers['content-type'], 'application/wasm');
      assert.match(r.headers['cache-control'], /immutable/);
    });
  } finally {
    server.closeAllConnections();
    await new Promise(r => server.close(r));
    fs.rmSync(dir, { recursive: true, force: true });
  }
  if (failures) process.exit(1);
  console.log('serve.js: ok');
})();
