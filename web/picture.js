// The picture: each frame the host shows, scaled sharply to the box the page
// gives it (nearest neighbour up to the whole multiple of the frame's size that
// covers the box, which the browser then scales smoothly down to it), so every
// pixel of the PC's stays the same size however odd the box. A frame is drawn
// at once, since waiting for the next display frame would cost the answer to
// a key a frame; more frames in the same display frame (a fade's 70 a second)
// give way to the last of them, drawn at the next one.
//
// It draws in a worker of its own (picture_worker.js) on the page's canvas,
// handed over to it, where the browser can: then neither the page's thread nor
// the program's spends anything on the scaling. Elsewhere the page draws.

export const imageOf = (rgba, width, height) =>
  new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.byteLength), width, height);

// The size to draw `width` x `height` at for a box of `boxWidth` x `boxHeight`
// device pixels.
export function coveringSize(width, height, boxWidth, boxHeight) {
  return [width * Math.max(1, Math.ceil(boxWidth / width)), height * Math.max(1, Math.ceil(boxHeight / height))];
}

const nextDisplayFrame = (callback) =>
  (typeof requestAnimationFrame === 'function' ? requestAnimationFrame(callback) : setTimeout(callback, 16));

export class Picture {
  // `target`: the canvas drawn on; `shown(hash)`: told the frame each drawing
  // shows; `makeCanvas(width, height)`: a canvas to hold a frame's pixels.
  constructor(target, shown, makeCanvas) {
    this.target = target;
    this.shown = shown;
    this.makeCanvas = makeCanvas;
    this.box = [0, 0];     // in device pixels
    this.frame = null;     // the last frame shown: { rgba, width, height, hash }
    this.source = null;
    this.pending = false;  // the frame or the box changed since the last drawing
    this.waiting = false;  // a drawing was made in this display frame
  }

  show(rgba, width, height, hash) {
    this.frame = { rgba, width, height, hash };
    this.update();
  }

  setBox(width, height) {
    this.box = [width, height];
    this.update();
  }

  update() {
    this.pending = true;
    if (!this.waiting) this.draw();
  }

  draw() {
    this.pending = false;
    const { frame, target } = this;
    if (frame === null) return;
    if (this.source === null || this.source.width !== frame.width || this.source.height !== frame.height) {
      this.source = this.makeCanvas(frame.width, frame.height);
    }
    this.source.getContext('2d').putImageData(imageOf(frame.rgba, frame.width, frame.height), 0, 0);
    const [width, height] = coveringSize(frame.width, frame.height, ...this.box);
    if (target.width !== width || target.height !== height) {
      target.width = width;
      target.height = height;
    }
    // Opaque: the compositor need not blend the picture with what lies under it.
    const context = target.getContext('2d', { alpha: false });
    context.imageSmoothingEnabled = false;
    context.drawImage(this.source, 0, 0, width, height);
    this.shown(frame.hash);
    this.waiting = true;
    nextDisplayFrame(() => {
      this.waiting = false;
      if (this.pending) this.draw();
    });
  }
}
