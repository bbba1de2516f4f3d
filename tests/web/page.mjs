// The web screen in headless chromium for a test: the page of a fresh live device and ways to act on it.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { emulator, startDevice, stopDevice } from './live_device.mjs';

export const scale = 2;
// The tab icons of the header with large icons, relative to the item.
export const calendarIcon = { x: 172, y: 11 }, tasksIcon = { x: 199, y: 11 };

// Opens the page of a fresh demo device before the file's tests and stops both after them.
export function usePage() {
  const session = {};
  before(async () => {
    session.device = await startDevice();
    session.browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                              args: ['--no-sandbox'] });
    session.page = await session.browser.newPage({ acceptDownloads: true });
    await session.page.goto(session.device.url);
    // Let the Today screen settle as `shot` does: right after boot the item reports its height and is reloaded
    // a second later, and a menu opened before that reload posts its command to a window that is gone.
    await session.page.waitForTimeout(4000);
  });
  after(async () => {
    await session.browser?.close();
    assert.equal(await stopDevice(session.device), 0);
  });
  return session;
}

export function actions(session) {
  const page = () => session.page;
  const shownText = (text) => page().locator('#texts li').filter({ hasText: text });
  const expectText = (text) => shownText(text).first().waitFor({ timeout: 20000 });
  const expectNoText = (text) => page().waitForFunction(
    (t) => ![...document.querySelectorAll('#texts li')].some((li) => li.textContent.includes(t)), text,
    { timeout: 20000 });
  // The page point over device screen point (x, y).
  async function pagePoint(x, y) {
    const box = await page().locator('#screen').boundingBox();
    return { x: box.x + (x + 0.5) * scale, y: box.y + (y + 0.5) * scale };
  }
  // A point of the Today item on the screen.
  async function inItem(at) {
    await page().waitForFunction(() => document.getElementById('screen').dataset.itemX !== undefined);
    const data = await page().locator('#screen').evaluate((img) => ({ ...img.dataset }));
    return { x: Number(data.itemX) + at.x, y: Number(data.itemY) + at.y };
  }
  // The centre of a listed text, as the device screen has it.
  async function textCentre(text) {
    await expectText(text);
    const d = await shownText(text).first().evaluate((li) => ({ ...li.dataset }));
    return { x: Number(d.x) + Math.floor(Number(d.w) / 2), y: Number(d.y) + Math.floor(Number(d.h) / 2) };
  }
  async function press(at, holdMs) {
    const p = await pagePoint(at.x, at.y);
    await page().mouse.move(p.x, p.y);
    await page().mouse.down();
    await page().waitForTimeout(holdMs);
    await page().mouse.up();
  }
  const tap = (at) => press(at, 50);
  async function upload(name, text) {
    await page().locator('#import-file').setInputFiles({ name, mimeType: 'text/plain', buffer: Buffer.from(text) });
    await page().locator('#import-form button').click();
  }
  return { expectText, expectNoText, inItem, textCentre, press, tap, upload };
}

// A one-event calendar file for today at 23:50 (local time).
export function calendarFile(summary) {
  const now = new Date();
  const day = `${now.getFullYear()}${String(now.getMonth() + 1).padStart(2, '0')}${String(now.getDate())
    .padStart(2, '0')}`;
  return ['BEGIN:VCALENDAR', 'VERSION:2.0', 'PRODID:-//Norvane tests//EN', 'BEGIN:VEVENT',
          `UID:${summary.replace(/\W/g, '-')}@norvane.test`, `DTSTART:${day}T235000`, `DTEND:${day}T235500`,
          `SUMMARY:${summary}`, 'END:VEVENT', 'END:VCALENDAR', ''].join('\r\n');
}

// Saves a downloaded recording, checks it with CHECK(text), adds EXPECTATIONS (scenario lines) and replays it
// on a fresh demo device of the same day; throws with the replay's reason when a line fails.
export async function replayRecording(download, check, expectations) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'norvane-replay-'));
  try {
    const scenario = path.join(folder, 'session.scn');
    await download.saveAs(scenario);
    check(fs.readFileSync(scenario, 'utf8'));
    fs.appendFileSync(scenario, expectations.map((line) => line + '\n').join(''));
    const replayDevice = path.join(folder, 'device');
    execFileSync(emulator, ['demo', replayDevice]);
    execFileSync(emulator, ['--device', replayDevice, 'script', scenario], { stdio: 'pipe' });
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}
