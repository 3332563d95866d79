// A list shown a page at a time, with Previous, Next and where the page lies ("51–100 of 3000"):
// the one pager of the dependencies, the schemes and the warnings.

import {el} from './dom.js';

// Draws a page of a list whose items a large report may have left in the worker, into `list`:
// `here` (undefined where an item did not come) at once when it holds them all; else, saying that
// they are being fetched, the items that `fetch()` brings, unless `stillShown()` has turned false
// meanwhile, or in their place why they could not be. `what` names the items ("schemes").
export function drawPage(list, here, fetch, stillShown, draw, what) {
  if (here.every((item) => item !== undefined)) {
    draw(here);
    return;
  }
  list.replaceChildren(el('li', {class: 'note'}, `Fetching these ${what}…`));
  fetch().then((items) => {
    if (stillShown()) {
      draw(items);
    }
  }, (error) => {
    if (stillShown()) {
      list.replaceChildren(el('li', {class: 'note failed'}, `These ${what} could not be fetched: ${error.message}.`));
    }
  });
}

// `elements`: pager (the nav, hidden when one page holds everything), previous, next, position.
// `onTurn()` is told that the user turned the page; it draws the page that range() gives.
export function createPager(elements, perPage, onTurn) {
  let page = 0;
  let count = 0;

  const pageCount = () => Math.max(1, Math.ceil(count / perPage));

  function range() {
    const first = page * perPage;
    return {first, last: Math.min(first + perPage, count)};
  }

  function update() {
    const {first, last} = range();
    elements.pager.hidden = count <= perPage;
    elements.position.textContent = `${first + 1}–${last} of ${count}`;
    elements.previous.disabled = page === 0;
    elements.next.disabled = page >= pageCount() - 1;
  }

  elements.previous.addEventListener('click', () => {
    page = Math.max(0, page - 1);
    update();
    onTurn();
  });
  elements.next.addEventListener('click', () => {
    page = Math.min(pageCount() - 1, page + 1);
    update();
    onTurn();
  });

  return {
    // Sets the list's length and the page, by default the one shown, to the last page if it is
    // past it; returns the page's range [first, last).
    show(itemCount, onPage = page) {
      count = itemCount;
      page = Math.max(0, Math.min(onPage, pageCount() - 1));
      update();
      return range();
    },

    // The page that holds item `index`.
    pageOf(index) {
      return Math.floor(Math.max(0, index) / perPage);
    },

    range,
  };
}
