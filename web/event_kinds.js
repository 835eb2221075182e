// The kinds of event the page queues for the host, numbered as
// src/host/web/input_queue.h numbers them (EventKind); tests/web checks that
// the two tables agree. An event is [kind, a, b, c]: what a, b and c hold for
// each kind is written beside it in the header.
export const EventKind = Object.freeze({
  Key: 1,         // a: HID usage, b: pressed, c: Ctrl held
  Pointer: 2,     // a, b: the picture pixel under the pointer, c: over the picture
  Buttons: 3,     // a: the buttons down (left 1, right 2, middle 4)
  Blur: 4,        // the page lost the focus: every key and button comes up
  Screenshot: 5,  // the person asks for a screenshot (the host's, not the PC's)
});
