// The web screen's script: shows what the device publishes and sends the person's input to it, in order.
'use strict';

const token = document.querySelector('meta[name="norvane-token"]').content;
const screen = document.getElementById('screen');
const fieldsByKind = {
  appointment: ['subject', 'location', 'start', 'end', 'allday', 'reminder', 'private', 'categories', 'rrule',
                'exdate'],
  task: ['subject', 'due', 'importance', 'complete', 'categories', 'private'],
  contact: ['first', 'last', 'company', 'mobile', 'home', 'home2', 'email1', 'email2', 'email3', 'birthday',
            'anniversary', 'categories'],
};
const folderOfKind = { appointment: 'calendar', task: 'tasks', contact: 'contacts' };
const hints = { start: 'YYYY-MM-DD HH:MM', end: 'YYYY-MM-DD HH:MM', due: 'YYYY-MM-DD', birthday: 'YYYY-MM-DD',
                anniversary: 'YYYY-MM-DD', allday: '0 or 1', reminder: '0 or 1', private: '0 or 1',
                complete: '0 or 1', importance: '0 to 2', rrule: 'FREQ=WEEKLY;BYDAY=MO',
                exdate: 'YYYY-MM-DD HH:MM, ...', categories: 'Work, Travel' };
let scale = 2;
let shownFrame = -1;
let items = [];

function showStatus(element, text, isError) {
  element.textContent = text;
  element.classList.toggle('error', !!isError);
}

// Every request goes out after the one before has been answered, so a press never overtakes its release.
let queue = Promise.resolve();
function request(method, path, body, contentType) {
  const run = async () => {
    const headers = { 'X-Norvane-Token': token };
    if (body !== undefined) headers['Content-Type'] = contentType || 'application/json';
    const response = await fetch(path, {
      method, headers,
      body: body === undefined ? undefined : contentType ? body : JSON.stringify(body),
    });
    const type = response.headers.get('Content-Type') || '';
    const answer = type.includes('json') ? await response.json() : await response.text();
    if (!response.ok) throw new Error(answer.error || answer || response.statusText);
    return answer;
  };
  const result = queue.then(run, run);
  queue = result.catch(() => {});
  return result;
}
const post = (path, body) => request('POST', path, body);
const deviceStatus = document.getElementById('status');
const reportFailure = (error) => showStatus(deviceStatus, error.message, true);

// ---- the screen: published frames and texts
function render(state) {
  if (state.frame !== shownFrame) {
    shownFrame = state.frame;
    screen.src = '/screen.png?frame=' + state.frame;
  }
  document.getElementById('clock').textContent = state.clock;
  const texts = document.getElementById('texts');
  texts.replaceChildren(...state.texts.map((t) => {
    const li = document.createElement('li');
    li.textContent = t.text;
    Object.assign(li.dataset, { x: t.x, y: t.y, w: t.w, h: t.h });
    li.title = `at ${t.x},${t.y} (${t.w}×${t.h})`;
    return li;
  }));
  const log = document.getElementById('log');
  log.replaceChildren(...state.log.map((line) => {
    const li = document.createElement('li');
    li.textContent = line;
    return li;
  }));
  log.start = state.logTotal - state.log.length + 1;
  log.scrollTop = log.scrollHeight;
  document.getElementById('record').disabled = state.recording;
  document.getElementById('record-stop').disabled = !state.recording;
  document.body.dataset.revision = state.revision;
  // Where the Today item is, for people and tests that tap inside it.
  if (state.item) Object.assign(screen.dataset, { itemX: state.item.x, itemY: state.item.y,
                                                  itemW: state.item.w, itemH: state.item.h });
}

function listen() {
  const events = new EventSource('/events');
  events.addEventListener('state', (e) => render(JSON.parse(e.data)));
  events.onopen = () => showStatus(deviceStatus, '');
  events.onerror = () => showStatus(deviceStatus, 'The device does not answer (stopped?); retrying…', true);
}

function setScale(value) {
  scale = value;
  screen.width = 240 * scale;
  screen.height = 320 * scale;
}
document.querySelectorAll('input[name="zoom"]').forEach((radio) =>
  radio.addEventListener('change', () => setScale(Number(radio.value))));

// ---- stylus: press, moves while pressed, release; a press held in place becomes a tap-and-hold by itself
function screenPoint(e) {
  const box = screen.getBoundingClientRect();
  const x = Math.floor((e.clientX - box.left) / scale), y = Math.floor((e.clientY - box.top) / scale);
  return { x: Math.min(239, Math.max(0, x)), y: Math.min(319, Math.max(0, y)) };
}
let pressed = null;
screen.addEventListener('pointerdown', (e) => {
  if (e.button !== 0) return;
  e.preventDefault();
  screen.focus();
  screen.setPointerCapture(e.pointerId);
  pressed = screenPoint(e);
  post('/api/input', { kind: 'down', ...pressed }).catch(reportFailure);
});
screen.addEventListener('pointermove', (e) => {
  if (!pressed) return;
  const at = screenPoint(e);
  if (at.x === pressed.x && at.y === pressed.y) return;
  pressed = at;
  post('/api/input', { kind: 'move', ...at }).catch(reportFailure);
});
function release(e) {
  if (!pressed) return;
  const at = e.type === 'pointercancel' ? pressed : screenPoint(e);
  pressed = null;
  post('/api/input', { kind: 'up', ...at }).catch(reportFailure);
}
screen.addEventListener('pointerup', release);
screen.addEventListener('pointercancel', release);
screen.addEventListener('contextmenu', (e) => e.preventDefault());

// ---- keys: named keys as key presses, characters as typed text
const namedKeys = { Enter: 'ENTER', Escape: 'ESCAPE', Tab: 'TAB', Backspace: 'BACK', Delete: 'DELETE',
                    ArrowLeft: 'LEFT', ArrowRight: 'RIGHT', ArrowUp: 'UP', ArrowDown: 'DOWN', Home: 'HOME',
                    End: 'END' };
screen.addEventListener('keydown', (e) => {
  let body = null;
  if (namedKeys[e.key] || /^F([1-9]|1[0-2])$/.test(e.key)) {
    body = { kind: 'key', name: namedKeys[e.key] || e.key, shift: e.shiftKey, ctrl: e.ctrlKey };
  } else if (e.ctrlKey && /^[a-z0-9]$/i.test(e.key)) {
    body = { kind: 'key', name: e.key.toUpperCase(), shift: e.shiftKey, ctrl: true };
  } else if (e.key.length === 1 && !e.ctrlKey && !e.altKey && !e.metaKey) {
    body = { kind: 'type', text: e.key };
  }
  if (!body) return;
  e.preventDefault();
  post('/api/input', body).catch(reportFailure);
});

// ---- clock
function pad(n) { return String(n).padStart(2, '0'); }
document.getElementById('clock-form').addEventListener('submit', (e) => {
  e.preventDefault();
  let time = document.getElementById('clock-time').value;
  if (time.length === 5) time += ':00';
  post('/api/clock', { action: 'set', date: document.getElementById('clock-date').value, time })
    .catch(reportFailure);
});
document.querySelectorAll('[data-advance]').forEach((button) => button.addEventListener('click', () =>
  post('/api/clock', { action: 'advance', ms: Number(button.dataset.advance) }).catch(reportFailure)));
document.getElementById('midnight').addEventListener('click', () =>
  post('/api/clock', { action: 'midnight' }).catch(reportFailure));
{
  const now = new Date();
  document.getElementById('clock-date').value = `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
  document.getElementById('clock-time').value = `${pad(now.getHours())}:${pad(now.getMinutes())}:00`;
}

// ---- recording
function download(name, text, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}
document.getElementById('record').addEventListener('click', () =>
  post('/api/record', { action: 'start' }).catch(reportFailure));
document.getElementById('record-stop').addEventListener('click', () =>
  post('/api/record', { action: 'stop' }).catch(reportFailure));
document.getElementById('record-download').addEventListener('click', () =>
  request('GET', '/api/recording').then((text) => download('norvane-session.scn', text, 'text/plain'))
    .catch(reportFailure));

// ---- Pocket Outlook: import and the item forms
const pimResult = document.getElementById('pim-result');
document.getElementById('import-form').addEventListener('submit', (e) => {
  e.preventDefault();
  const file = document.getElementById('import-file').files[0];
  if (!file) return showStatus(pimResult, 'Choose an .ics or .vcf file first.', true);
  request('POST', '/api/import?name=' + encodeURIComponent(file.name), file, 'application/octet-stream')
    .then((answer) => { showStatus(pimResult, answer.output.trim()); loadItems(); })
    .catch((error) => showStatus(pimResult, error.message, true));
});

const kindSelect = document.getElementById('pim-kind');
const itemSelect = document.getElementById('pim-item');
function fieldInputs() { return [...document.querySelectorAll('#pim-fields input')]; }
function buildFields() {
  const box = document.getElementById('pim-fields');
  box.replaceChildren();
  for (const name of fieldsByKind[kindSelect.value]) {
    const label = document.createElement('label');
    label.textContent = name;
    label.htmlFor = 'field-' + name;
    const input = document.createElement('input');
    input.id = 'field-' + name;
    input.name = name;
    input.placeholder = hints[name] || '';
    box.append(label, input);
  }
}
function itemTitle(item) {
  const f = item.fields;
  if (kindSelect.value === 'contact') return `${f.first || ''} ${f.last || ''}`.trim() || '(no name)';
  const title = f.subject || '(no subject)';
  return kindSelect.value === 'task' ? `${title} ${f.due || ''}` : `${title} ${f.start || ''}`;
}
async function loadItems() {
  const kind = kindSelect.value;
  try {
    items = await request('GET', '/api/items?folder=' + folderOfKind[kind]);
  } catch (error) {
    return showStatus(pimResult, error.message, true);
  }
  if (kind !== kindSelect.value) return;
  const chosen = itemSelect.value;
  itemSelect.replaceChildren(new Option('(new)', ''),
    ...items.map((item) => new Option(`${item.oid}: ${itemTitle(item)}`, item.oid)));
  // A new item being typed keeps its fields; a chosen one shows what the store now holds.
  if (items.some((item) => String(item.oid) === chosen)) {
    itemSelect.value = chosen;
    fillFields();
  }
}
function chosenItem() { return items.find((item) => String(item.oid) === itemSelect.value); }
function fillFields() {
  const item = chosenItem();
  for (const input of fieldInputs()) input.value = item ? item.fields[input.name] || '' : '';
}
kindSelect.addEventListener('change', () => { itemSelect.value = ''; buildFields(); loadItems(); });
itemSelect.addEventListener('change', fillFields);
function pimAnswer(message) {
  return (answer) => { showStatus(pimResult, message(answer)); loadItems(); };
}
document.getElementById('pim-form').addEventListener('submit', (e) => {
  e.preventDefault();
  const fields = {};
  for (const input of fieldInputs()) if (input.value !== '') fields[input.name] = input.value;
  post('/api/pim', { op: 'add', kind: kindSelect.value, fields })
    .then(pimAnswer((answer) => `Added item ${answer.output.trim()}.`))
    .catch((error) => showStatus(pimResult, error.message, true));
});
document.getElementById('pim-save').addEventListener('click', () => {
  const item = chosenItem();
  if (!item) return showStatus(pimResult, 'Choose an item to change.', true);
  const fields = {};
  for (const input of fieldInputs())
    if (input.value !== (item.fields[input.name] || '')) fields[input.name] = input.value;
  if (Object.keys(fields).length === 0) return showStatus(pimResult, 'Nothing changed.');
  post('/api/pim', { op: 'set', oid: item.oid, fields })
    .then(pimAnswer(() => `Changed item ${item.oid}.`))
    .catch((error) => showStatus(pimResult, error.message, true));
});
document.getElementById('pim-delete').addEventListener('click', () => {
  const item = chosenItem();
  if (!item) return showStatus(pimResult, 'Choose an item to delete.', true);
  post('/api/pim', { op: 'delete', oid: item.oid })
    .then(pimAnswer(() => `Deleted item ${item.oid}.`))
    .catch((error) => showStatus(pimResult, error.message, true));
});

setScale(2);
buildFields();
loadItems();
listen();
