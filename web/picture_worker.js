// The worker that draws the picture (picture.js) on the page's canvas, handed
// over to it once. Frames come straight from the program's worker, on a port
// of a channel the page makes for each program it loads; the page gives the
// picture's box and hears which frame is shown.
import { ToPage, ToPicture } from './messages.js';
import { Picture } from './picture.js';

let picture = null;
let program = null;

self.onmessage = ({ data }) => {
  switch (data.kind) {
    case ToPicture.Canvas:
      picture = new Picture(data.canvas, (hash) => postMessage({ kind: ToPage.Shown, hash }),
        (width, height) => new OffscreenCanvas(width, height));
      break;
    case ToPicture.Box:
      picture.setBox(data.width, data.height);
      break;
    case ToPicture.Program:
      program?.close();
      program = data.port;
      program.onmessage = ({ data: { rgba, width, height, hash } }) => picture.show(rgba, width, height, hash);
      break;
    default:
      break;
  }
};
