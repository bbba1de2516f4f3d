// Starts norvane-emu run on a free loopback port for a test and stops it again (SIGINT, as Ctrl+C does).
import { spawn } from 'node:child_process';

export const emulator = process.env.NORVANE_EMU;
if (!emulator) throw new Error('NORVANE_EMU names the norvane-emu to test');

// Resolves with { url, child, stderr() } once the address is printed; rejects if it does not come in time.
export function startDevice(args = []) {
  return new Promise((resolve, reject) => {
    const child = spawn(emulator, ['run', '--port', '0', ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '', err = '';
    const timer = setTimeout(() => { child.kill('SIGKILL'); reject(new Error('no address printed:\n' + err)); },
                             30000);
    child.stderr.on('data', (d) => { err += d; });
    child.stdout.on('data', (d) => {
      out += d;
      const match = out.match(/http:\/\/\S+\//);
      if (match) {
        clearTimeout(timer);
        resolve({ url: match[0], child, stderr: () => err });
      }
    });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error(`exited ${code}:\n${err}`)); });
  });
}

// Ctrl+C, then the exit status (the device must stop by itself within the limit).
export function stopDevice(device, limitMs = 15000) {
  return new Promise((resolve, reject) => {
    if (device.child.exitCode !== null) return resolve(device.child.exitCode);
    const timer = setTimeout(() => { device.child.kill('SIGKILL'); reject(new Error('did not stop on SIGINT')); },
                             limitMs);
    device.child.on('exit', (code) => { clearTimeout(timer); resolve(code); });
    device.child.kill('SIGINT');
  });
}

// The page's per-run token.
export async function pageToken(url) {
  const html = await (await fetch(url)).text();
  return html.match(/name="norvane-token" content="([0-9a-f]+)"/)[1];
}
