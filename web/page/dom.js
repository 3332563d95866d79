// Building page nodes. Text always goes in as text, never as markup, so nothing in a problem file
// can inject HTML.

// el('p', {class: 'note', onclick: f}, 'text', childNode, [more, children]): attributes with a
// value of false, null or undefined are left out; 'on…' attributes become listeners.
export function el(tag, attributes, ...children) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes || {})) {
    if (value === false || value === null || value === undefined) {
      continue;
    }
    if (key.startsWith('on')) {
      node.addEventListener(key.slice(2), value);
    } else {
      node.setAttribute(key, value === true ? '' : String(value));
    }
  }
  for (const child of children.flat(Infinity)) {
    if (child !== null && child !== undefined && child !== false) {
      node.append(child instanceof Node ? child : String(child));
    }
  }
  return node;
}

// Calls `action` once `delayMs` have passed without another call; the last arguments win.
// cancel() drops a call that is still waiting.
export function debounced(action, delayMs) {
  let timer = 0;
  const call = (...args) => {
    clearTimeout(timer);
    timer = setTimeout(() => action(...args), delayMs);
  };
  call.cancel = () => clearTimeout(timer);
  return call;
}

// Offers `data` (a Uint8Array or a string) to the user as a file called `fileName`.
export function downloadFile(data, fileName, type) {
  const url = URL.createObjectURL(new Blob([data], {type}));
  const link = el('a', {href: url, download: fileName});
  document.body.append(link);
  link.click();
  link.remove();
  // The download has taken its copy by the time the click returns in every current browser; a
  // minute is a generous margin for slow ones.
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// Replaces the children of `parent` with `nodes`, appended one by one: an array spread into the
// arguments of one call overflows the stack once it holds some hundred thousand.
export function replaceContent(parent, nodes) {
  const fragment = document.createDocumentFragment();
  for (const node of nodes) {
    if (node !== null && node !== undefined) {
      fragment.append(node);
    }
  }
  parent.replaceChildren(fragment);
}
