// The keyboard's lights, drawn as lamps on small canvases beside the picture
// by whoever draws the picture (picture_worker.js, or the page). The chaser
// steps twice a second while the menu waits; drawn as page elements, each
// step cost the page's thread a whole frame (style, layout, paint). Their
// words are the page's (display.js), in attributes nothing is drawn from.

const ON = { fill: '#5ee65e', text: '#102010' };
const OFF = { fill: null, edge: '#333', text: '#777' };

export class Lamps {
  // `lamps`: [{ canvas, label, bit }]: a canvas for each light, its name
  // ("Num") and its bit of the BIOS lock bits; `makeCanvas(width, height)`:
  // a canvas to keep a lamp's look in.
  constructor(lamps, makeCanvas) {
    this.lamps = lamps;
    this.makeCanvas = makeCanvas;
    this.bits = 0;
    this.size = [0, 0];  // each lamp's, in device pixels
    this.ratio = 1;      // device pixels to a CSS pixel
    this.looks = new Map();  // label -> [off, on]: each drawn once a size
  }

  setSize(width, height, ratio) {
    if (width === this.size[0] && height === this.size[1] && ratio === this.ratio) return;
    this.size = [width, height];
    this.ratio = ratio;
    this.looks.clear();
    for (const lamp of this.lamps) this.draw(lamp);
  }

  show(bits) {
    const changed = bits ^ this.bits;
    this.bits = bits;
    for (const lamp of this.lamps) if ((changed & lamp.bit) !== 0) this.draw(lamp);
  }

  draw({ canvas, label, bit }) {
    const [width, height] = this.size;
    if (width === 0 || height === 0) return;
    if (!this.looks.has(label)) this.looks.set(label, [OFF, ON].map((look) => this.paint(label, look)));
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    const context = canvas.getContext('2d');
    context.clearRect(0, 0, width, height);
    context.drawImage(this.looks.get(label)[(this.bits & bit) !== 0 ? 1 : 0], 0, 0);
  }

  // A lamp's look, on or off, drawn with its name: text is the costly part,
  // drawn once for each size rather than at every step of the chaser.
  paint(label, look) {
    const [width, height] = this.size;
    const canvas = this.makeCanvas(width, height);
    const context = canvas.getContext('2d');
    const edge = this.ratio;
    context.beginPath();
    if (context.roundRect) context.roundRect(edge / 2, edge / 2, width - edge, height - edge, 3 * this.ratio);
    else context.rect(edge / 2, edge / 2, width - edge, height - edge);
    if (look.fill) {
      context.fillStyle = look.fill;
      context.fill();
    } else {
      context.lineWidth = edge;
      context.strokeStyle = look.edge;
      context.stroke();
    }
    context.fillStyle = look.text;
    context.font = `${11 * this.ratio}px system-ui, sans-serif`;
    context.textAlign = 'center';
    context.textBaseline = 'middle';
    context.fillText(label, width / 2, height / 2);
    return canvas;
  }
}
