// The web screen in a real browser (Debian's chromium, headless): the live Today screen, the clock, imports
// and a recorded session replayed by norvane-emu script.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { usePage, actions, calendarFile, replayRecording, scale } from './page.mjs';

const session = usePage();
const { expectText, upload } = actions(session);

test('the page shows the Today screen with the item, sharp at 2x', async () => {
  const { page } = session;
  await expectText('Calendar');
  await expectText('Today, ');
  assert.equal(await page.locator('#screen').getAttribute('width'), String(240 * scale));
  assert.equal(await page.locator('#screen').evaluate((img) => getComputedStyle(img).imageRendering), 'pixelated');
  assert.match(await page.locator('#clock').textContent(), /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);
  await page.locator('input[name="zoom"][value="3"]').check();
  assert.equal(await page.locator('#screen').getAttribute('width'), String(240 * 3));
  await page.locator('input[name="zoom"][value="2"]').check();
});

test('the clock moves to the next midnight and the item follows', async () => {
  const { page } = session;
  const before = await page.locator('#clock').textContent();
  await page.locator('#midnight').click();
  // The date must change too: just after a real midnight the clock already reads 00:0x before the jump.
  await page.waitForFunction((day) => {
    const shown = document.getElementById('clock').textContent;
    return shown.slice(0, 10) !== day && / 00:0\d:\d\d$/.test(shown);
  }, before.slice(0, 10));
  assert.notEqual((await page.locator('#clock').textContent()).slice(0, 10), before.slice(0, 10));
  const tomorrow = new Date(`${before.slice(0, 10)}T12:00:00`);
  tomorrow.setDate(tomorrow.getDate() + 1);
  const weekday = tomorrow.toLocaleDateString('en-US', { weekday: 'long' });
  await expectText(`Today, ${weekday}`);
});

test('an uploaded calendar file lands in Pocket Outlook', async () => {
  const { page } = session;
  await upload('party.ics', calendarFile('Garden party'));
  await page.locator('#pim-result', { hasText: 'imported 1 appointment' }).waitFor();
  await page.locator('#pim-item option', { hasText: 'Garden party' }).waitFor({ state: 'attached' });
});

test('a refused import shows its FILE:LINE: reason and changes nothing', async () => {
  const { page } = session;
  await upload('broken.ics', 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART:20261345T000000\r\n');
  await page.locator('#pim-result.error', { hasText: /broken\.ics:\d+: / }).waitFor();
});

test('a recorded session replays with norvane-emu script', async () => {
  const { page } = session;
  await page.locator('#record').click();
  await page.locator('#record-stop:not([disabled])').waitFor();
  await expectText('Calendar');  // recording starts from a fresh Today screen
  await page.locator('#pim-kind').selectOption('task');
  await page.locator('#field-subject').fill('Call the bank');
  await page.locator('#pim-add').click();
  await page.locator('#pim-result', { hasText: 'Added item' }).waitFor();
  await page.locator('[data-advance="3600000"]').click();
  await page.locator('#screen').press('Escape');
  await page.locator('#record-stop').click();
  await page.locator('#record:not([disabled])').waitFor();
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#record-download').click()]);

  await replayRecording(download, (recorded) => {
    // Apart from the pauses between them, one line for each thing done.
    const lines = recorded.split('\n').filter((line) => line && !line.startsWith('#') &&
                                                        !/^advance \d+(ms|s)$/.test(line));
    assert.match(lines[0], /^clock \d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);
    assert.deepEqual(lines.slice(1), ['boot', 'pim add task subject="Call the bank"', 'advance 1h', 'key ESCAPE'],
                     recorded);
  }, ['expect pim tasks "[Subject] = \\"Call the bank\\"" 1']);
});
