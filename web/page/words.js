// Counted words, as the page writes them in its sentences.

// "1 scheme", "2 schemes".
export function plural(count, one, many) {
  return count + ' ' + (count === 1 ? one : many);
}
