// The frame a watched demo closes on, as the page grabbed it (Module.tyvokPage.grabFrame),
// against the harness's PNG of that frame: shared by the web and the board tests.
'use strict';

// The stage's top line shows the last frame's measured time in real
// milliseconds (three digits after "Stage 01, "): the real clock's, not the
// script's, so those pixels are not compared.
const ELAPSED_BOX = {x: 176, y: 0, w: 24, h: 16};

// Waits for the grab, then answers in one look at the page (the playback
// goes on meanwhile): the frame grabbed, how many pixels differ from the PNG
// at pngUrl outside the box (-1: another size), the first that differs, the
// real time a frame took, the music's position, the effects played and the status line.
async function closingFrame(page, pngUrl, timeout) {
  await page.waitForFunction(() => Module.tyvokPage.grabbed !== null, {timeout});
  return page.evaluate(async (png, box) => {
    const p = Module.tyvokPage;
    const blob = await (await fetch(png)).blob();
    const bitmap = await createImageBitmap(blob, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    const work = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    work.drawImage(bitmap, 0, 0);
    const want = work.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const got = p.grabbed.pixels;
    let differ = want.length === got.length ? 0 : -1, first = -1;
    for (let i = 0; differ >= 0 && i < want.length; i += 4) {
      const x = (i / 4) % 640, y = Math.floor(i / 4 / 640);
      if (x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h) continue;
      if (got[i] !== want[i] || got[i + 1] !== want[i + 1] || got[i + 2] !== want[i + 2]) {
        if (first < 0) first = i / 4;
        ++differ;
      }
    }
    return {frame: p.grabbed.frame, differ, first, msPerFrame: (p.grabbed.ms - p.firstStageFrameAt) / (p.grabbed.frame - 1),
            music: p.musicPlayer ? p.musicPlayer.currentTime : -1, effects: p.effects,
            status: document.getElementById('status').textContent};
  }, pngUrl, ELAPSED_BOX);
}

module.exports = {closingFrame, ELAPSED_BOX};
