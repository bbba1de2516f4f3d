// The web screen's HTTP defences: loopback binding, the Host check, the token, size limits, malformed requests.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { emulator, startDevice, stopDevice, pageToken } from './live_device.mjs';

let device, token;
before(async () => {
  device = await startDevice();
  token = await pageToken(device.url);
});
after(async () => assert.equal(await stopDevice(device), 0));

// A raw request, so the Host header can be anything.
function raw(method, path, { host, headers = {}, body } = {}) {
  const url = new URL(device.url);
  return new Promise((resolve, reject) => {
    const req = http.request({ host: url.hostname, port: url.port, method, path,
                               headers: { Host: host ?? url.host, ...headers } }, (res) => {
      let text = '';
      res.on('data', (d) => { text += d; });
      res.on('end', () => resolve({ status: res.statusCode, text }));
    });
    req.on('error', reject);
    if (body !== undefined) req.write(body);
    req.end();
  });
}
const json = (path, body, extra = {}) =>
  raw('POST', path, { body: JSON.stringify(body),
                      headers: { 'Content-Type': 'application/json', 'X-Norvane-Token': token, ...extra } });
async function taskCount() {
  const res = await raw('GET', '/api/items?folder=tasks', { headers: { 'X-Norvane-Token': token } });
  assert.equal(res.status, 200, res.text);
  return JSON.parse(res.text).length;
}

test('listens on loopback only by default', async () => {
  assert.match(device.url, /^http:\/\/127\.0\.0\.1:\d+\/$/);
  const port = new URL(device.url).port;
  const outside = Object.values(os.networkInterfaces()).flat().find((a) => a.family === 'IPv4' && !a.internal);
  if (!outside) return;  // no other address on this machine to try
  await assert.rejects(fetch(`http://${outside.address}:${port}/`));
});

test('refuses requests whose Host is not the listening address and port', async () => {
  const port = new URL(device.url).port;
  const rows = [
    [`127.0.0.1:${port}`, 200],
    [`rebound.example:${port}`, 403],
    [`localhost:${port}`, 403],
    ['127.0.0.1:1', 403],
  ];
  for (const [host, status] of rows) {
    const res = await raw('GET', '/', { host });
    assert.equal(res.status, status, `Host: ${host}`);
  }
  const refused = await raw('GET', '/screen.png', { host: `rebound.example:${port}` });
  assert.match(refused.text, /refused: open the device as http:\/\/127\.0\.0\.1/);
  const withoutHost = await new Promise((resolve, reject) => {
    const socket = net.connect(Number(port), '127.0.0.1', () => socket.write('GET / HTTP/1.0\r\n\r\n'));
    let text = '';
    socket.on('data', (d) => { text += d; });
    socket.on('end', () => resolve(text));
    socket.on('error', reject);
  });
  assert.match(withoutHost, /^HTTP\/1\.[01] 403/);
});

test('every request that drives the device needs this run token', async () => {
  const tap = { kind: 'down', x: 5, y: 5 };
  const rows = [[undefined, 403], ['0'.repeat(32), 403], [token.slice(0, -1), 403], [token, 200]];
  for (const [given, status] of rows) {
    const headers = { 'Content-Type': 'application/json' };
    if (given !== undefined) headers['X-Norvane-Token'] = given;
    const res = await raw('POST', '/api/input', { body: JSON.stringify(tap), headers });
    assert.equal(res.status, status, `token ${given}`);
  }
  assert.equal((await json('/api/input', { kind: 'up', x: 5, y: 5 })).status, 200);
  const read = await raw('GET', '/api/items?folder=tasks');
  assert.equal(read.status, 403);
});

test('bounds requests and uploads in size, with a clear message', async () => {
  const before = await taskCount();
  const big = await json('/api/pim', { op: 'add', kind: 'task', fields: { subject: 'x'.repeat(20000) } });
  assert.equal(big.status, 413);
  assert.match(JSON.parse(big.text).error, /request too large: at most 16384 bytes/);
  const upload = await raw('POST', '/api/import?name=huge.ics', {
    body: 'X'.repeat(5 * 1024 * 1024),
    headers: { 'Content-Type': 'application/octet-stream', 'X-Norvane-Token': token } });
  assert.equal(upload.status, 413);
  assert.match(upload.text, /too large: at most 4194304 bytes/);
  assert.equal(await taskCount(), before);
});

test('a malformed request changes nothing', async () => {
  const before = await taskCount();
  const rows = [
    ['/api/pim', '{"op":"add","kind":"task"', 400],
    ['/api/pim', '[1,2]', 400],
    ['/api/pim', '{"op":"add","kind":"task","fields":{"subject":"Late","due":"soon"}}', 422],
    ['/api/pim', '{"op":"add","kind":"task","fields":{"subject":"Late","colour":"red"}}', 422],
    ['/api/pim', '{"op":"add","kind":"task","fields":{"subject":7}}', 400],
    ['/api/pim', '{"op":"drop","oid":1}', 400],
    ['/api/pim', '{"op":"delete","oid":4000000}', 422],
    ['/api/input', '{"kind":"down","x":"1","y":2}', 400],
    ['/api/input', '{"kind":"down","x":900,"y":2}', 422],
    ['/api/clock', '{"action":"set","date":"2026-02-30","time":"10:00"}', 400],
    ['/api/clock', '{"action":"advance","ms":-5}', 422],
    ['/api/import?name=bad.ics', 'BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:nonsense\r\n', 422],
  ];
  for (const [path, body, status] of rows) {
    const res = await raw('POST', path, { body, headers: { 'Content-Type': 'application/json',
                                                           'X-Norvane-Token': token } });
    assert.equal(res.status, status, `${path} ${body}: ${res.text}`);
    assert.ok(JSON.parse(res.text).error, res.text);
  }
  assert.equal(await taskCount(), before);
});

test('an import refused shows the file name and line', async () => {
  const res = await raw('POST', '/api/import?name=../../broken.ics', {
    body: 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART:2026-13-45\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n',
    headers: { 'X-Norvane-Token': token, 'Content-Type': 'application/octet-stream' } });
  assert.equal(res.status, 422);
  assert.match(JSON.parse(res.text).error, /^broken\.ics:\d+: .*skipped$/m);
});

test('listening elsewhere is said on stderr', async () => {
  const open = await startDevice(['--listen', '0.0.0.0']);
  try {
    // Standard error is a pipe of its own: its line may come after the address.
    for (let i = 0; i < 50 && !/listening on 0\.0\.0\.0/.test(open.stderr()); i++)
      await new Promise((resolve) => setTimeout(resolve, 100));
    assert.match(open.stderr(), /listening on 0\.0\.0\.0, reachable from other machines/);
  } finally {
    assert.equal(await stopDevice(open), 0);
  }
});

test('Ctrl+C shuts the device down with every change kept', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'norvane-kept-'));
  try {
    const dir = path.join(folder, 'device');
    execFileSync(emulator, ['demo', dir]);
    const live = await startDevice(['--device', dir]);
    const liveToken = await pageToken(live.url);
    const added = await fetch(live.url + 'api/pim', {
      method: 'POST', headers: { 'Content-Type': 'application/json', 'X-Norvane-Token': liveToken },
      body: JSON.stringify({ op: 'add', kind: 'task', fields: { subject: 'Water the plants', due: '2027-03-01' } }) });
    assert.equal(added.status, 200, await added.text());
    assert.equal(await stopDevice(live), 0);
    const found = execFileSync(emulator, ['--device', dir, 'pim', 'find', 'tasks', '[Subject] = "Water the plants"'],
                               { encoding: 'utf8' });
    assert.match(found, /\tWater the plants\t2027-03-01\t0$/m);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
