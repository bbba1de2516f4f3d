// The web screen in a real browser (Debian's chromium, headless): the Today screen, taps and holds on the
// item, an import, and a recorded session replayed by norvane-emu script.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { emulator, startDevice, stopDevice } from './live_device.mjs';

const scale = 2;
let device, browser, page;

before(async () => {
  device = await startDevice();
  browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                    args: ['--no-sandbox'] });
  page = await browser.newPage({ acceptDownloads: true });
  await page.goto(device.url);
});
after(async () => {
  await browser?.close();
  assert.equal(await stopDevice(device), 0);
});

const texts = () => page.locator('#texts li');
const shownText = (text) => texts().filter({ hasText: text });
async function expectText(text) {
  await shownText(text).first().waitFor({ timeout: 10000 });
}
async function expectNoText(text) {
  await page.waitForFunction((t) => ![...document.querySelectorAll('#texts li')].some((li) => li.textContent
                                                                                     .includes(t)), text,
                             { timeout: 10000 });
}

// The page point over device screen point (x, y).
async function pagePoint(x, y) {
  const box = await page.locator('#screen').boundingBox();
  return { x: box.x + (x + 0.5) * scale, y: box.y + (y + 0.5) * scale };
}
async function itemOrigin() {
  await page.waitForFunction(() => document.getElementById('screen').dataset.itemX !== undefined);
  const data = await page.locator('#screen').evaluate((img) => ({ ...img.dataset }));
  return { x: Number(data.itemX), y: Number(data.itemY) };
}
// The centre of a listed text, as the device screen has it.
async function textCentre(text) {
  await expectText(text);
  const d = await shownText(text).first().evaluate((li) => ({ ...li.dataset }));
  return { x: Number(d.x) + Math.floor(Number(d.w) / 2), y: Number(d.y) + Math.floor(Number(d.h) / 2) };
}
async function press(at, holdMs) {
  const p = await pagePoint(at.x, at.y);
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  await page.waitForTimeout(holdMs);
  await page.mouse.up();
}
const tap = (at) => press(at, 50);
// The tab icons of the header with large icons, relative to the item.
const calendarIcon = { x: 172, y: 11 }, tasksIcon = { x: 199, y: 11 };
async function inItem(at) {
  const item = await itemOrigin();
  return { x: item.x + at.x, y: item.y + at.y };
}
const tasksTab = () => inItem(tasksIcon);

test('the page shows the Today screen with the item', async () => {
  await expectText('Calendar');
  await expectText('Today, ');
  assert.equal(await page.locator('#screen').getAttribute('width'), String(240 * scale));
  assert.match(await page.locator('#clock').textContent(), /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);
});

test('a hold on an appointment deletes it through its menu', async () => {
  await press(await textCentre('Lunch with Sam'), 900);
  await tap(await textCentre('Delete Appointment'));
  await tap(await textCentre('Yes'));
  await expectNoText('Lunch with Sam');
  await page.locator('#log li', { hasText: 'Lunch with Sam' }).first().waitFor();
});

test('an uploaded calendar file shows its appointment', async () => {
  const now = new Date();
  const day = `${now.getFullYear()}${String(now.getMonth() + 1).padStart(2, '0')}${String(now.getDate())
    .padStart(2, '0')}`;
  const ics = ['BEGIN:VCALENDAR', 'VERSION:2.0', 'PRODID:-//Norvane tests//EN', 'BEGIN:VEVENT',
               'UID:garden-party@norvane.test', `DTSTART:${day}T235000`, `DTEND:${day}T235500`,
               'SUMMARY:Garden party', 'END:VEVENT', 'END:VCALENDAR', ''].join('\r\n');
  await page.locator('#import-file').setInputFiles({ name: 'party.ics', mimeType: 'text/calendar',
                                                     buffer: Buffer.from(ics) });
  await page.locator('#import-form button').click();
  await page.locator('#pim-result', { hasText: 'imported 1 appointment' }).waitFor();
  // A new appointment shows at the item's next repaint: the tab is left and shown again.
  await tap(await tasksTab());
  await expectText('Tasks');
  await tap(await inItem(calendarIcon));
  await expectText('Garden party');
});

test('a refused import shows its FILE:LINE: reason', async () => {
  const broken = 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART:20261345T000000\r\nEND:VEVENT\r\n';
  await page.locator('#import-file').setInputFiles({ name: 'broken.ics', mimeType: 'text/calendar',
                                                     buffer: Buffer.from(broken) });
  await page.locator('#import-form button').click();
  await page.locator('#pim-result.error', { hasText: /^broken\.ics:\d+: / }).waitFor();
});

test('the Tasks tab icon shows the tasks', async () => {
  await tap(await tasksTab());
  await expectText('Tasks');
  await expectText('Send invoice to Miller');
});

test('a recorded session replays with norvane-emu script', async () => {
  await page.locator('#record').click();
  await page.locator('#record-stop:not([disabled])').waitFor();
  await expectText('Calendar');  // recording starts from a fresh Today screen
  await tap(await tasksTab());
  await expectText('Tasks');
  await page.locator('#pim-kind').selectOption('task');
  await page.locator('#field-subject').fill('Call the bank');
  await page.locator('#pim-add').click();
  await page.locator('#pim-result', { hasText: 'Added item' }).waitFor();
  await expectText('Call the bank');
  await page.locator('#record-stop').click();
  await page.locator('#record:not([disabled])').waitFor();
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#record-download').click()]);

  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'norvane-replay-'));
  try {
    const scenario = path.join(folder, 'session.scn');
    await download.saveAs(scenario);
    const recorded = fs.readFileSync(scenario, 'utf8');
    assert.match(recorded, /^clock \d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/m);
    assert.match(recorded, /^boot$/m);
    assert.match(recorded, /^tap 199 11 in Norvane$/m);
    assert.match(recorded, /^pim add task subject="Call the bank"$/m);
    // The new task shows once the Tasks tab is drawn again.
    fs.appendFileSync(scenario, ['expect text "Tasks"', 'expect pim tasks "[Subject] = \\"Call the bank\\"" 1',
                                 `tap ${calendarIcon.x} ${calendarIcon.y} in Norvane`,
                                 `tap ${tasksIcon.x} ${tasksIcon.y} in Norvane`, 'expect text "Call the bank"',
                                 ''].join('\n'));
    const replayDevice = path.join(folder, 'device');
    execFileSync(emulator, ['demo', replayDevice]);
    execFileSync(emulator, ['--device', replayDevice, 'script', scenario], { stdio: 'pipe' });
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
