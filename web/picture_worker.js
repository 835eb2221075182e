// The worker that draws the picture (picture.js) and the keyboard's lights
// (lamps.js) on the page's canvases, handed over to it once. Frames and lights
// come straight from the program's worker, on a port of a channel the page
// makes for each program it loads; the page gives the boxes and hears which
// frame is shown.
import { Lamps } from './lamps.js';
import { ToPage, ToPicture } from './messages.js';
import { Picture } from './picture.js';

const makeCanvas = (width, height) => new OffscreenCanvas(width, height);
let picture = null;
let lamps = null;
let program = null;

const fromProgram = {
  [ToPicture.Frame]: ({ rgba, width, height, hash }) => picture.show(rgba, width, height, hash),
  [ToPicture.Lights]: ({ lights }) => lamps.show(lights),
};

self.onmessage = ({ data }) => {
  switch (data.kind) {
    case ToPicture.Canvas:
      picture = new Picture(data.canvas, (hash) => postMessage({ kind: ToPage.Shown, hash }), makeCanvas);
      lamps = new Lamps(data.lamps, makeCanvas);
      break;
    case ToPicture.Box:
      picture.setBox(...data.box);
      lamps.setSize(...data.lamp, data.ratio);
      break;
    case ToPicture.Program:
      program?.close();
      program = data.port;
      program.onmessage = ({ data: message }) => fromProgram[message.kind]?.(message);
      break;
    default:
      break;
  }
};
