// The sections that show a report, marked when they no longer belong to the text in the editor:
// dimmed and busy while a newer text is checked, and saying so in words once its check is
// stopped, so that nobody takes an older problem's answer for this one's. A section's
// data-report says which: "checking" or "older"; none when it is the text's own (or empty).

// `sections`: the elements that hold a report's parts, each with a p.stale-note of its own.
export function createStaleMarks(sections) {
  function mark(state, busy, note) {
    for (const section of sections) {
      if (state === null) {
        delete section.dataset.report;
        section.removeAttribute('aria-busy');
      } else {
        section.dataset.report = state;
        section.setAttribute('aria-busy', String(busy));
      }
      const noteNode = section.querySelector('.stale-note');
      noteNode.textContent = note;
      noteNode.hidden = note === '';
    }
  }

  return {
    // A newer text is being checked.
    checking() {
      mark('checking', true, '');
    },

    // The newer text's check was stopped: what is shown is an older problem's.
    stopped() {
      mark('older', false, 'Not this problem\'s: this is the answer for the text checked before it, whose lines '
        + 'may differ. Check again for this one.');
    },

    // What is shown belongs to the text in the editor, or nothing is shown.
    current() {
      mark(null, false, '');
    },
  };
}
