// SPDX-License-Identifier: ISC
// A decoded sound as a WAVE file of 24-bit samples (one or two channels), for our own reader to
// take what the browser decoded.
export function wavOfAudioBuffer(buffer) {
  const channels = Math.min(2, buffer.numberOfChannels);
  const frames = buffer.length;
  const dataBytes = frames * channels * 3;
  const bytes = new ArrayBuffer(44 + dataBytes);
  const view = new DataView(bytes);
  const text = (at, s) => {
    for (let i = 0; i < s.length; ++i) view.setUint8(at + i, s.charCodeAt(i));
  };
  text(0, 'RIFF');
  view.setUint32(4, 36 + dataBytes, true);
  text(8, 'WAVE');
  text(12, 'fmt ');
  view.setUint32(16, 16, true);
  view.setUint16(20, 1, true);
  view.setUint16(22, channels, true);
  view.setUint32(24, buffer.sampleRate, true);
  view.setUint32(28, buffer.sampleRate * channels * 3, true);
  view.setUint16(32, channels * 3, true);
  view.setUint16(34, 24, true);
  text(36, 'data');
  view.setUint32(40, dataBytes, true);
  const planes = [];
  for (let c = 0; c < channels; ++c) planes.push(buffer.getChannelData(c));
  let at = 44;
  for (let i = 0; i < frames; ++i) {
    for (let c = 0; c < channels; ++c) {
      const v = Math.round(Math.max(-1, Math.min(1, planes[c][i])) * 8388607);
      view.setUint8(at, v & 0xff);
      view.setUint8(at + 1, (v >> 8) & 0xff);
      view.setUint8(at + 2, (v >> 16) & 0xff);
      at += 3;
    }
  }
  return bytes;
}
