// The status line under the picture, and a notice about the files the person
// gave, kept until the next pick.
import { $, state } from './state.js';

export function setStatus(text, isError = false) {
  state.status = text;
  $('status').textContent = text;
  $('status').classList.toggle('error', isError);
}

export function setNotice(text) {
  $('notice').textContent = text;
  $('notice').hidden = text === '';
}
