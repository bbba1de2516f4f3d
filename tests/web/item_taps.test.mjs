// The Today item through the web screen in a real browser: tab icons, a tap-and-hold menu with its message
// box, an import shown on the item, and a recorded tap replayed by norvane-emu script.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { usePage, actions, calendarFile, replayRecording, calendarIcon, tasksIcon } from './page.mjs';

const session = usePage();
const { expectText, expectNoText, inItem, textCentre, press, tap, upload } = actions(session);

test('a hold on an appointment deletes it through its menu', async () => {
  await press(await textCentre('Lunch with Sam'), 900);
  await tap(await textCentre('Delete Appointment'));
  await tap(await textCentre('Yes'));
  await expectNoText('Lunch with Sam');
  await session.page.locator('#log li', { hasText: 'Lunch with Sam' }).first().waitFor();
});

test('the Tasks tab icon shows the tasks', async () => {
  await tap(await inItem(tasksIcon));
  await expectText('Tasks');
  await expectText('Send invoice to Miller');
});

test('an uploaded calendar file shows its appointment on the item', async () => {
  await upload('party.ics', calendarFile('Garden party'));
  await session.page.locator('#pim-result', { hasText: 'imported 1 appointment' }).waitFor();
  // A new appointment shows at the item's next repaint: the Calendar tab is shown again.
  await tap(await inItem(calendarIcon));
  await expectText('Garden party');
});

test('a recorded tap replays with norvane-emu script', async () => {
  const { page } = session;
  await page.locator('#record').click();
  await page.locator('#record-stop:not([disabled])').waitFor();
  await expectText('Calendar');
  await tap(await inItem(tasksIcon));
  await expectText('Tasks');
  await page.locator('#record-stop').click();
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#record-download').click()]);
  await replayRecording(download, (recorded) =>
    assert.match(recorded, new RegExp(`^tap ${tasksIcon.x} ${tasksIcon.y} in Norvane$`, 'm')),
  ['advance 3s', 'expect text "Tasks"', 'expect text "Send invoice to Miller"']);
});
